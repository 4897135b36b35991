// Scatter plots: markers at the values of a vector over a range. Until
// they are built, making one reports that it is not available yet (13134).
#pragma once

#include <cstdint>

struct Obj;

// A scatter plot of the values over the range with markers of the sizes,
// which it takes; raises 13134 for now.
Obj** NewScatPlot(Obj** values, Obj** range, Obj** sizes, int32_t resolution);
void PlotScatPlot(Obj** plot);
