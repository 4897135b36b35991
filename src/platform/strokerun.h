// A run of square-capped segments of a solid opaque pen, stroked together
// without antialiasing on a 32-bit image, inked without a Cairo path: the
// same pixels as Cairo's stroke of the run as one path of separate
// subpaths, found as Cairo finds them (the stroke's outline in 24.8 fixed
// point, cut at the clip's box, sampled at pixel centres with nonzero
// winding, runs of a row one pixel apart joined), at a fraction of its cost.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct oRunImage {
  uint32_t* pixels;
  int64_t stride;  // words from a row to the next
  int width, height;
};

struct oRunStroke {
  oPoint shift;  // the pixel a local point lands on is the point plus this
  oZone clip;    // in local coordinates
  int32_t thickness;
  // How far past the run's points Cairo reckons its stroke may reach, in
  // pixels: with it Cairo decides whether the stroke's outline is cut at
  // the clip's box.
  double reach;
  // Cairo strokes a run wholly along rows and columns as the union of one
  // box a segment (it does when joins are mitred with a limit that keeps
  // right angles sharp); otherwise this leaves such runs to it.
  bool boxesAlongAxes;
};

// Inks with the pixel word what Cairo's stroke of the segments from `from`
// through the n points inks, each segment a subpath from point + half the
// pen to point + half the pen. False, with nothing inked, for a run Cairo
// strokes another way (every segment along a row or a column, or of one
// point, without boxesAlongAxes) or one so far out that its fixed point
// would overflow.
bool oInkSquareCappedRun(const oRunImage& image, const oRunStroke& stroke, oPoint from, const oPoint* points,
                         int32_t n, uint32_t word);
