// Opening a web address or a file with the user's default application,
// through GIO's launcher: the address or path is handed over as one
// argument, never through a shell. The program does not wait, and a
// failure to open is not reported.
#pragma once

#include <string>

// Opens an absolute URI ("https://...", "file:///...").
void oLaunchUri(const std::string& uri);
// The file URI of an absolute or relative path (made absolute against the
// current folder); "" when it has none.
std::string oFileUri(const std::string& path);
