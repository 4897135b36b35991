// Laying out and drawing whole expression trees through the current ports.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct Obj;

// The visible area of the current drawing; nodes outside it are not drawn.
extern oZone VisDrawArea;

// Lays out a whole tree at a size step (0 the main size); afterwards the
// root's where holds its zone with left and top at 0. Until expressions
// have their layout a tree takes no room. Returns whether the root needs
// parentheses under its parent.
int SizeTree(Obj** root, int size);
// Draws a laid-out tree at its where through the current drawing port;
// until expressions have their layout nothing is drawn.
void DrawTree(Obj** root);
// Moves a node's laid-out zone by dx, dy; math and base stay, being
// relative to the top.
void OffsetObj(Obj** obj, int32_t dx, int32_t dy);
