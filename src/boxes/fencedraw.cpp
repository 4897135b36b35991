#include "boxes/fencedraw.h"

#include <algorithm>

#include "layout/parens.h"
#include "layout/ports.h"

namespace {
// The bracket style whose strokes draw a fence kind.
int strokeStyle(int kind) {
  switch (kind) {
    case 7: return 1;
    case 2: return 2;
    default: return 0;
  }
}
}  // namespace

// The brackets are stroked as the layout's screen brackets, with a pen
// that grows with the size, the curly point at the zone's middle.
void fencedraw(const oZone* zone, oCoord size, int kind, unsigned char right) {
  DrawPort->startLine(std::max(dHalf, size / 12));
  DrawOneScreenParen(zone, right, strokeStyle(kind), (zone->bottom - zone->top) / 2);
  DrawPort->endLine();
}
