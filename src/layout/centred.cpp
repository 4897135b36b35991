#include "layout/centred.h"

#include <algorithm>

#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"

namespace {
// The drawing port and the visible area of the drawing under way, put
// back however the drawing ends, and the copy being drawn, released.
struct DrawingAside {
  oGraphPort* port = DrawPort;
  oZone area = VisDrawArea;
  Obj** copy;
  ~DrawingAside() {
    VisDrawArea = area;
    SetDrawPort(port);
    DispObj(copy);
  }
};
}  // namespace

void DrawCentred(Obj** obj, oGraphPort* port, const oZone* zone) {
  if (!UpdatePrefs) return;
  const DrawingAside aside = {.copy = DupObj(obj)};
  SetDrawPort(port);
  SizeTree(aside.copy, 0);
  const oZone& where = (*aside.copy)->where;
  OffsetObj(aside.copy, zone->left + std::max(0, (zone->right - zone->left - where.right) / 2),
            zone->top + std::max(0, (zone->bottom - zone->top - where.bottom) / 2));
  VisDrawArea = port->portzone;
  DrawTree(aside.copy);
}
