// Opening web pages and files with the user's default application (the
// browser for a web page), through the back end's launcher. The program
// does not wait; a launcher that cannot open what it is given is shown
// and answered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class oFilename;

constexpr int16_t kErrAddressRefused =
    13396; // not an http, https or file address
constexpr int16_t kErrNotLaunched =
    13397; // no program took the address or file

// Opens a web address (Mac Roman): blanks, characters outside ASCII and
// those no address may hold are percent-encoded (non-ASCII as UTF-8). An
// address whose scheme is not http, https or file is refused
// (kErrAddressRefused, in the error dialog); one the launcher does not
// take answers kErrNotLaunched and shows the address in the web page
// dialog to copy from. Returns 0 when it was handed over.
int oWebSurfTo(const char *url);
// Opens the file the file name names (by its full path). A name without a
// path answers its error; a file the launcher does not take answers
// kErrNotLaunched, shown in the error dialog with the file's name.
// Returns 0 when it was handed over.
int oFileSurfTo(const oFilename *fn);

// Tests and the crash page helper replace the launcher: while set, each
// launch hands its URI to the function instead of opening it, and the
// function answers whether it was taken; an empty function restores the
// launcher.
void oSetLaunchRecorder(std::function<bool(const std::string &uri)> recorder);

// Set-up of the question whether to launch the browser (dialog 806); it
// has nothing to set up.
void mInitWebSurfAsk();
