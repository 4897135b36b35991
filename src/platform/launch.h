// Opening a web address or a file with the user's default application,
// through GIO's launcher: the address or path is handed over as one
// argument, never through a shell. The program does not wait, and a
// failure to open is not reported.
#pragma once

#include <functional>
#include <string>

// Opens an absolute URI ("https://...", "file:///...").
void oLaunchUri(const std::string& uri);
// Opens the file at an absolute or relative path (taken as its file URI).
void oLaunchPath(const std::string& path);

// Tests replace the launcher: while set, each launch hands its URI to the
// function instead of opening it; an empty function restores the launcher.
void oSetLaunchRecorder(std::function<void(const std::string& uri)> recorder);
