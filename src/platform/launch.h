// Opening a web address or a file with the user's default application,
// through GIO's launcher: the address or path is handed over as one
// argument, never through a shell. The program does not wait.
#pragma once

#include <string>

// Opens an absolute URI ("https://...", "file:///..."); false when no
// application took it.
bool oLaunchUri(const std::string& uri);
// The file URI of an absolute or relative path (made absolute against the
// current folder); "" when it has none.
std::string oFileUri(const std::string& path);
