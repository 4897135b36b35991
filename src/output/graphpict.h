// The picture of a graph for the picture-file export: the graph's own
// drawing (vectors, or one bitmap) and, when the settings ask for it, the
// graph drawn in PostScript inside PostScript comments (190 begin, 191
// end, 192 the text, at most 1024 bytes each), wrapped in PostScript that
// maps it onto the picture's frame in the WordExtras form or the FMExtras
// form. The graph is drawn by a drawer the caller gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/port.h"
#include "platform/mufo.h"

struct GraphPictSettings {
  bool postscriptPict = false;  // embed the PostScript drawing
  bool MSWPICTPS = false;       // the WordExtras form at 576 dpi; else FMExtras at 72
  bool bitmapPict = false;      // the own drawing is one bitmap, at 72 dpi
};

struct GraphPictDrawer {
  // The graph's visible bounds at a resolution (device units per 16 points).
  std::function<oZone(oCoord sixteenPoints)> bounds;
  // The graph's own drawing on a port.
  std::function<void(oGraphPort* port)> draw;
  // The graph drawn as PostScript into *text (upside down for the
  // WordExtras form); the code of the drawing's error, 0 when none.
  std::function<int16_t(bool upsideDown, std::string* text)> drawPostScript;
};

// The picture's resolution in dots per inch for the settings.
int32_t GraphPictResolution(const GraphPictSettings& settings);
// A number of the PostScript texts: decimal, blanks after it to three
// characters.
std::string GraphPictNumber(int32_t value);
// The PostScript that maps the embedded drawing onto a frame of W by H.
std::string WordExtrasFrameMapping(int32_t width, int32_t height);
std::string FMExtrasFrameMapping(int32_t width, int32_t height);

// The graph's picture; an error of the PostScript drawing is raised and
// no picture is made.
mUFO* mGraphPict(const GraphPictSettings& settings, const GraphPictDrawer& drawer);
