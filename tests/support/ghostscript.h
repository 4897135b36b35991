// Renders PostScript with Ghostscript for tests of what the program
// writes: at 72 dots per inch, safe mode, EPS documents cropped to their
// bounding box, into an RGB image read back here; and runs the other
// tools that read what it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ink.h"

struct RenderedPage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, three bytes a pixel
};

// Renders the file (an EPS file cropped to its box unless wholePage) and
// answers the first page; width 0 when Ghostscript failed, with its
// messages in *messages.
RenderedPage RenderPostScript(const std::string& path, bool wholePage = false, std::string* messages = nullptr);

// Runs a program with the arguments, its output and errors into the log
// file and then into *output; true for status 0.
bool RunTool(const std::vector<std::string>& arguments, const std::string& log, std::string* output);
// The same with the program's output dropped: its errors alone into the
// log file and then into *errors.
bool RunToolForErrors(const std::vector<std::string>& arguments, const std::string& log, std::string* errors);
// A binary portable pixmap file (P6); width 0 when it is not one.
RenderedPage ReadPixmapFile(const std::string& path);

// The box of the pixels whose darkest channel is below 128.
Ink InkOfPage(const RenderedPage& page);
// The same for the rows of one band of the page only.
Ink InkOfRows(const RenderedPage& page, int top, int bottom);
// How many pixels of the square (size pixels a side, its top left at
// left, top) are not white: their darkest channel below 224.
int MarkedPixels(const RenderedPage& page, int left, int top, int size);
