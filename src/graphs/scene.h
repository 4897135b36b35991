// The depth-sorted scene of a 3D graph. Not built yet: drawing a 3D graph
// reports that it is not available (13134), inside its frame.
#pragma once

struct Obj;

void SortNDrawGraph(Obj** graph);
