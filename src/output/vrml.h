// The VRML 1.0 scene of a graph: a camera, per-face materials, the lights
// of the first surface plot's lighting choice and every surface plot as an
// indexed face set of its computed sheet, two triangles to a cell, one
// colour to a cell. A point without a position is written at the sheet's
// first point that has one, and a triangle that touches it as one of its
// corners that has one, three times, so that the counts of points,
// triangles and colours stay those of the sheet.
#pragma once

#include <cstdint>

#include "base/filename.h"

struct Obj;

// The graph to export as a scene has no surface plot.
constexpr int16_t kErrNoSurfaceToExport = 13441;

// Writes the graph's scene through a file beside the target, which an
// error abandons, the target kept.
void MakeVRMLFile(Obj** graph, const oFilename& file);
