// The system's real type, its special values and their tests, small nudges
// of a real, and thin wrappers over system services: the beep, the date and
// time text, the colour chooser, the user's name and time-stamped file names.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "base/color.h"

using oReal = double;

constexpr oReal oPi = 3.141592653589793;
constexpr oReal oE = 2.718281828459045;

// Set by mInitMath at start-up; 0 until then.
extern oReal oInfinity;
extern oReal oNegInfinity;
extern oReal oNAN;  // the quiet NaN with bits 0x7FF8064000000000

void mInitMath();

// Tests on the bits, so that they hold whatever the floating-point mode.
bool oIsNAN(oReal val);
bool oIsInfinity(oReal val);
bool oIsWicked(oReal val);  // NaN or infinity

// Moves *pr up or down by 1e-13 of its magnitude; zero moves to +-2.3e-308.
void oNextHigherReal(oReal* pr);
void oNextLowerReal(oReal* pr);

// atan2 with an x of either signed zero taken as +0.
oReal mAtan2(oReal y, oReal x);

void oBeep();

// Lets the user choose a colour, prompt (Mac Roman) shown, starting at
// *color; true with the choice in red, green and blue (alpha kept), false
// when cancelled or when the screen shows no colours.
bool oColorWheelDialog(const char* prompt, oColor* color);

// Writes " <date> <time>": the current local date in long form and the time
// with seconds, in the user's time locale. Empty when it does not fit.
void oGetTimeStamp(char* buf, size_t size);

// Writes the user's full name, the password entry's GECOS field up to its
// first comma, truncated to fit; empty when there is none.
void oGetUserName(char* buf, size_t size);

// True when the two length-prefixed strings have the same length and bytes.
bool mStrCmpPstr(const unsigned char* a, const unsigned char* b);

// Writes "_YYYY-MM-DD-hh-mm-ss.txt" for the moment in UTC, truncated to fit.
void oTimestampText(char* buf, size_t size, time_t when);

// basename followed by the time-stamp text of the moment.
std::string oTimestampedName(const char* basename, time_t when);
