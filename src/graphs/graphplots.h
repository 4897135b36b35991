// The contents of a new graph: its plot set, axes, grids and title tag,
// written in terms of the chosen variables and of the graph-limit
// constants (64 to 72) so that they follow the graph's ranges. Axes and
// grids are declarations of the graph; plots and tags are appended.
#pragma once

#include <cstdint>

struct Obj;

// max(lo, min(0, hi)) of two graph limits: where an axis crosses the other
// direction, 0 when the window holds it, else the nearer end.
Obj** AxisCrossing(int32_t lo, int32_t hi);
void SpecialPlots(int32_t minortype, int32_t majortype);
void SpecialCurvePlots(int32_t minortype);
void SpecialSurfacePlots(int32_t minortype);
void SpecialContourPlots(int32_t minortype);
void SpecialFieldPlots(int32_t minortype);
void SpecialScatterPlots(int32_t minortype, int32_t majortype);
void SpecialAxes(int32_t minortype);
void SpecialGrids(int32_t minortype);
// Asks for the title's text (dialog 851); Cancel builds nothing.
void SpecialTag(int32_t minortype);
