// How closely the red curve a shot shows follows a function: the plotting
// box in screen pixels (every edge included) and the ranges drawn in it.
#pragma once

#include <functional>

#include "gui/xscreen.h"

struct PlotBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct CurveFit {
  double worst = 0;      // the farthest red pixel from y = f(x), in pixels
  int emptyColumns = 0;  // columns of the box without a red pixel
};

CurveFit FitOfCurve(const XPixels& shot, const PlotBox& box, double x0, double x1, double y0, double y1,
                    const std::function<double(double)>& f);
