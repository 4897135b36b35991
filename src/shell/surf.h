// Opening web pages and files with the user's default application (the
// browser for a web page). The program does not wait; failures are not
// reported.
#pragma once

class oFilename;

// Opens a web address (ASCII); returns 0.
int oWebSurfTo(const char* url);
// Opens the file the file name names (by its full path); returns 0.
int oFileSurfTo(const oFilename* fn);
