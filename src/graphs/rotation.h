// Turning a 3D graph by dragging in its frame: the drag changes the view
// matrix, in globe mode (the data's z axis stays upright) or freely (with
// Option, or once the z axis leans). A graph that images slowly shows a
// ghost of its box while dragging; one that images fast is redrawn at
// each step and, released while moving, keeps spinning from the idle work.
#pragma once

#include "base/zone.h"

struct Obj;

// The graph that keeps spinning (null for none) and the mouse movement
// each step repeats.
extern Obj** gRotatingGraph;
extern oPoint gRotatingVelocity;

void RotateDrag(oPoint* point, Obj** graph);
void globerotate(oPoint p1, oPoint p2);
void siderotate(int dh, int dv);
// Globe rotation unless Option is held or the z axis leans on the screen.
void adjustcube(oPoint p1, oPoint p2);
// The ghost's corners from the limits and the view; the nine edges that
// do not meet the corner farthest from the viewer, and the line width.
void calcghostcube();
void drawghostcube();
// The view matrix into the graph, made orthonormal again.
void StoreMatrix(Obj** graph);
// One idle step of the spin.
void KeepRotating();
