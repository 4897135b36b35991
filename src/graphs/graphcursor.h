// The cursor over a graph's buttons and areas.
#pragma once

#include <cstdint>

struct Obj;
struct oPoint;
struct oZone;

// Chooses the cursor, the help message and the zone they hold in for a
// point over the graph, whose absolute zone is tWhere; what the caller
// set stands where the graph has nothing of its own there.
void CursorGraph(Obj** graph, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor);
