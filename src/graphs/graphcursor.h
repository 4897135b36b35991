// Finding the graph a command means, and the cursor over a graph.
#pragma once

#include <cstdint>

struct Obj;
struct oPoint;
struct oZone;

// The node itself or its nearest ancestor that is a graph; null for none.
Obj** GetImmediateGraph(Obj** node);
// The first graph of the node's theory after it, else before it.
Obj** GetNearGraph(Obj** node);
// A graph the selection holds, else the one nearest the selection.
Obj** GetSelectedGraph();
// The first graph of the theory's tree, depth first.
Obj** GetAnyGraph(Obj** theory);
Obj** GetNearestGraph();

// Chooses the cursor, the help message and the zone they hold in for a
// point over the graph, whose absolute zone is tWhere; the help the caller
// set stands where the graph has nothing of its own there.
void CursorGraph(Obj** graph, oPoint* pt, int* newcurs, int32_t* newhelp, oZone* goodfor);
