/*
 * Zeroes a root's zone, reports no parentheses, draws nothing and shifts zones.
 */
#include "layout/tree.h"

#include "expr/obj.h"

oZone VisDrawArea = {};

int SizeTree(Obj** root, int) {
  (*root)->where = {};
  return 0;
}

void DrawTree(Obj**) {}

void OffsetObj(Obj** obj, int32_t dx, int32_t dy) { oOffsetZone(&(*obj)->where, dx, dy); }
