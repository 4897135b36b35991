// Graphs in motion: rotation and animation. Neither runs yet: their steps
// do nothing and no graph moves.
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
// The graph that rotates and the one that animates; null for none.
extern Obj** gRotatingGraph;
extern Obj** gAnimatingGraph;
// Around the image of an animated graph.
void PrepAnimated1Draw(Obj** graph);
void CleanupAnimated1Draw(Obj** graph);
void FinishAnimating();
// One step of the running animation or rotation.
void KeepAnimating();
void KeepRotating();
// Adjusts the animation settings after its range was typed.
void FixAniParms(Obj** graph);
