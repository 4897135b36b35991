// How closely the curve a shot shows follows a function: the plotting
// box in screen pixels (every edge included) and the ranges drawn in it;
// where a shot shows the frames of graphs and the arrows of popups.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/xscreen.h"

struct PlotBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct CurveFit {
  double worst = 0;      // the farthest pixel of the curve from y = f(x)
  int emptyColumns = 0;  // columns of the box without a pixel of it
};

// The curve's pixels are of the colour ink (0xRRGGBB).
CurveFit FitOfCurve(const XPixels& shot, const PlotBox& box, double x0, double x1, double y0, double y1,
                    const std::function<double(double)>& f, uint32_t ink = 0xFF0000);

// A graph's frame in pixels.
struct FrameSize {
  int width = 0, height = 0;
};

// The frames of graphs a shot shows inside the rectangle, from the top:
// rows with a black run as long as a frame of one of the sizes less its
// icon (up to 40 pixels shorter, one longer), ending at the frame's right
// edge, each frame once. With turnsDown only runs whose end turns down into
// the frame's right edge count.
std::vector<PlotBox> GraphFrames(const XPixels& shot, const PlotBox& within, const std::vector<FrameSize>& sizes,
                                 bool turnsDown = false);

// The popups' arrows between two rows of the shot, from left to right of
// the columns given, in reading order: small black triangles pointing
// down, each row two pixels shorter at both ends than the one above.
std::vector<PlotBox> PopupArrows(const XPixels& shot, int left, int right, int top, int bottom);
