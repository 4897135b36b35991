// The calls a recording port recorded (platform/recordport.h) drawn again
// on a cairo context: the peer of the benchmarks that write a document of
// the program's drawing, cairo drawing the same calls itself.
#pragma once

#include <cairo.h>

#include <string>

// One recorded call drawn in device units of a drawing sixteenPoints units
// to 16 points: text in Times at its font's size, numbered images as
// images of their pixel size, zones, lines and clips; false for a call it
// does not draw.
bool ReplayRecordedCall(cairo_t* cr, const std::string& call, int sixteenPoints);
