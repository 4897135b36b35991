// What the crash reporter knows of the program.
#pragma once

#include <string>

// Name, platform and version of the program, for crash reports.
extern std::string productVersion;

// Composes productVersion from general messages 630, 631 and 628.
void mInitErrors();
