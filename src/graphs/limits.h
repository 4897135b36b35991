// The limits of the current graph: its frame, plot area and plotting box
// in device units, the ends of its axes and, in 3D, the view, perspective
// and magnification the projection reads. One graph is current at a time;
// each entry point sets it afresh.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct Obj;

enum : int16_t {
  kErrNotAnAxisRange = 13179,
  kErrEmptyAxisRange = 13305,
};

extern oZone vbounds;  // the frame at the graph's laid-out position
extern oZone fbounds;  // the plot area: the frame less its margins
extern double hmax, vmax;
extern double xmin, xmax, ymin, ymax, zmin, zmax, xspan, yspan, zspan;
// Which axis the view looks along: 0 x, 2 y, 4 z, plus 1 looking down it.
extern uint8_t orientation;

// The frame and plot area; the graph's absolute position is in tWhere.
void SetBounds(Obj** graph);
void SetFBounds(Obj** graph);
// The frame of a graph laid out in the notebook.
void GetFBounds(Obj** graph, oZone* frame);
// The two ends of a range node; an empty range is widened, and is the one
// SetGraphLimits reports.
void setrange(Obj** range, double* lo, double* hi);
void SetupSFMatrix();
// Everything below the frame: ranges, spans, scales, the view. Raises
// 13305 for an empty range once all of it is set.
void SetGraphLimits(Obj** graph);
// The graph's theory current, its bounds and limits set, the theory reset.
void SetLimits(Obj** graph);
