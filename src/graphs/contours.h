// Contour plots 'O': an elevation sampled with a point expression over the
// grid of two range variables, each sample's elevation kept as a 16-bit
// level code in a sheet cache; levels evenly spaced on a round step, each
// cell's crossings drawn as straight segments, and one number label a
// level at most.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "graphs/surfaces.h"

struct ContourPlot {
  sch** cache;
  Obj** vector;
  Obj** range1;
  Obj** range2;
  Obj** elevation;  // e, or e = lo:hi fixing the span of the levels
  popm spacepopup;  // 1 the zero level only, v: 2^(v - 1) intervals; menu 201
  LineStart lines[8];
  popm colorpopup;  // menu 212
  popm stylepopup;  // line style, menu 200
  oColor color;
  popm respopup;     // 1 the graph's resolution, v: resolution 11 - v; menu 203
  popm labelspopup;  // 1 labels, 2 none; menu 202
};

inline ContourPlot* ContourPlotOf(Obj** plot) { return reinterpret_cast<ContourPlot*>(&(*plot)->data); }

constexpr uint16_t kNoElevation = 0xFFFF;
constexpr uint16_t kNoLabel = 0xFFFF;
constexpr uint16_t kStartLevelCode = 0x1000;

Obj** NewContourPlot(Obj** vec, Obj** r1, Obj** r2, Obj** elev, int32_t resolution);
// Positions, levels and the elevation codes brought up to date; the plot's
// label table emptied.
void PrepContour(Obj** plot);
void PlotContour(Obj** plot);
// The segments of the cell with corners a, b, c, d around it; the level
// number it labelled, else kNoLabel.
uint16_t ContourPanel(Obj** plot, Point3D* a, Point3D* b, Point3D* c, Point3D* d, bool labelok, const oColor* color,
                      int linestyle);
// The label of the level number, when it has a place.
void ContourLabel(Obj** plot, uint16_t id, const oColor* color);
// The level code of an elevation for a lowest level start and a spacing inc
// within the span mini...maxi.
uint16_t EncodeElevation(double e, double start, double inc, double mini, double maxi);
// The levels of a span of elevations for a spacing popup value: the lowest
// level, the step and the top.
struct ContourLevels {
  double start, inc, top;
};
ContourLevels Reckoning(double mini, double maxi, int spacing);
// Drops the label tables of every contour plot.
void ForgetContourLabels();
