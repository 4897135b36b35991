// Graphs in motion: rotation and animation.
#pragma once

struct Obj;

// Stops the rotation of a graph and finishes a running animation.
void StopMovingGraphs();
// Forgets the cached animation frames when the graph is the one most
// recently animated, and in any case the most recently clicked graph.
void InvalidateAnimatedGraph(Obj** graph);
