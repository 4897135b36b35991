// Graphs in motion: rotation and animation.
#pragma once

struct Obj;
struct oPoint;

// Stops the rotation of a graph and finishes a running animation.
void StopMovingGraphs();
// Forgets the cached animation frames when the graph is the one most
// recently animated, and in any case the most recently clicked graph.
void InvalidateAnimatedGraph(Obj** graph);
// Stops a running animation or rotation; true when an animation was
// running and the press lies in the animated graph (it takes the press).
bool ClickStopMovingGraphs(oPoint* press);
// Redraws every graph of the main theory.
void DoReDrawAll();
