// The depth-sorted scene of a 3D graph: every plot turned into small
// elements (a pane, a contour cell, a segment of a curve, grid line or
// axis, an axis label, a marker, an arrow or a tag), each with a depth,
// sorted from far to near and painted in that order. A two-part progress
// bar is painted across the graph in its notebook's views meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "base/color.h"
#include "base/zone.h"
#include "graphs/curvecache.h"

struct Obj;

struct Element {
  Obj** plot;
  int32_t serial;  // which part of the plot, by kind
  int32_t z;       // larger is farther from the viewer
};

// The member curves of a family of curves (a curve plot over a product of
// two ranges), kept for one call: an element of member i carries i in the
// upper half of its serial.
struct SceneFamily {
  Obj** plot;
  std::vector<cch**> members;
};

// The scene of the call under way: its elements with their capacity and
// count, the families of curves, and the progress bar.
struct Scene {
  std::vector<Element> elements;
  std::vector<SceneFamily> families;
  int32_t total = 0;  // the capacity while filling, then the count
  int32_t index = 0;  // elements filled so far
  int32_t fills = 0;  // filling passes of the last call
  bool drawbar = false;
  oZone barwhole = {};
  int32_t breakbetween = 0;
  int64_t nsorted = 0;
  int64_t totalsort = 0;
};
extern Scene gScene;

// The colours of the progress bar's unfinished parts; the finished ones
// are dark grey.
extern const oColor ltblue;

// Computes, sorts and draws the scene of a 3D graph into DrawPort.
void SortNDrawGraph(Obj** graph);
// Adds to the scene's index an upper estimate of the elements of the plots
// of a graph or theory.
void CountElements(Obj** theory);
void FillElements(Obj** theory);
// Appends one element; reaching the capacity raises the overflow signal
// that refills with twice the room.
void Fill1Element(Obj** plot, int32_t serial, int32_t z);
// Sorts elements start to end - 1 by falling depth.
void SortElements(int32_t start, int32_t end);
void DrawElements();
// The segment from point segno to the next of the curve cache.
void DrawLineSeg(cch** cache, int32_t segno, const oColor* color, int style);
// The progress bar of the graph: painted unless the graph is being dragged,
// graphs are drawn for export, or the graph is in no notebook.
void initBargraph(Obj** graph);
void drawEitherBargraph(bool second, int64_t proportion, int64_t total);
