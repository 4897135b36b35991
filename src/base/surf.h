// Opening web pages and files with the user's default application (the
// browser for a web page), through the back end's launcher. The program
// does not wait; failures are not reported.
#pragma once

#include <functional>
#include <string>

class oFilename;

// Opens a web address (ASCII); returns 0.
int oWebSurfTo(const char* url);
// Opens the file the file name names (by its full path); returns 0.
int oFileSurfTo(const oFilename* fn);

// Tests and the crash page helper replace the launcher: while set, each
// launch hands its URI to the function instead of opening it; an empty
// function restores the launcher.
void oSetLaunchRecorder(std::function<void(const std::string& uri)> recorder);

// Set-up of the question whether to launch the browser (dialog 806); it
// has nothing to set up.
void mInitWebSurfAsk();
