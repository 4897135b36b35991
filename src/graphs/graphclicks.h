// Presses inside a graph: the buttons, the resize corner, the home handle
// of a 3D graph, and drags in the frame: zoom box or knife in knife mode,
// else rotation (3D) or scrolling (2D). Every drag runs in the active
// view's tracking loop with points in view coordinates; its state below is
// set at the press and lives until the release.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/zone.h"

struct Obj;

extern Obj** clickgraph;          // the graph being dragged
extern oPoint downpoint, lasthere;  // the press and the last point handled
extern int32_t downtime;          // ticks at the press
extern bool significantdrag;      // the press has become a drag

// The press on a graph prop; false when no part of the graph took it.
bool ClickGraph(Obj** graph, oPoint* point);
// A right press on a graph prop is handled as a press.
bool RClickGraph(Obj** graph, oPoint* point);
// A drag once the mouse moved more than 6 pixels (|dx| + |dy|) from the
// reference, or, when timed, more than 15 ticks after the press.
void CheckForSignificantDrag(const oPoint& point, const oPoint& reference, bool timed);
// General message 305 of the length (layout units) in points, inches and
// hundredths, millimetres.
void fmt(char* buffer, size_t size, int32_t length);
void DragGraphSize(oPoint* point, Obj** graph);
void ScrollDrag(oPoint* point, Obj** graph);
// Both ranges of clickgraph shifted by the amounts when doit: during a
// scroll drag the ranges it had at the press, else its present ranges.
void do2dGraphInc(double hinc, double vinc, bool doit);
