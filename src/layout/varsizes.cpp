#include "layout/varsizes.h"

#include "expr/obj.h"
#include "expr/vardef.h"
#include "layout/engine.h"
#include "layout/ports.h"

namespace {
void measureName(Obj** name, int step, VarSize* size) {
  (*name)->sized = 0;
  SizeTree(name, step);
  const oZone& where = (*name)->where;
  size->height = static_cast<uint16_t>(where.bottom);
  size->width = static_cast<uint16_t>(where.right);
  size->math = static_cast<uint16_t>(where.math);
}
}  // namespace

// The name at the size steps 2 (the fourth entry repeats it), 1 and 0;
// the measuring port stays current afterwards.
void SetVarSizes(Obj** vardef, oMeasurePort* port) {
  Obj** name = Slot(vardef, 0);
  if ((*name)->type == '?') return;
  if ((*name)->type == '(') {
    SetObj0(vardef, TakeObj0(name));
    name = Slot(vardef, 0);
  }
  SetSizePort(port ? port : ScreenMeasurePort());
  VarDef* vd = VarDefOf(vardef);
  measureName(name, 2, &vd->sizes[2]);
  vd->sizes[3] = vd->sizes[2];
  measureName(name, 1, &vd->sizes[1]);
  measureName(name, 0, &vd->sizes[0]);
  vd->presized = 1;
}
