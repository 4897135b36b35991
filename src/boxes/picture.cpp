/*
 * Lets a picture kept by an outside editor stand in a row like a character. The box owns its
 * picture from eNewUFO until the destructor disposes of it; layout, drawing and clicks are passed
 * on to it.
 */
#include "boxes/picture.h"

#include "base/breath.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "eqedit/command.h"

namespace {
// The outside editor hands back a changed picture: lay it out again.
void modifyproc(mUFO*, void* box) { PostModify(static_cast<eExpr*>(box)); }
}  // namespace

eUFO* eNewUFO(void* startval, const tsts* ts, unsigned char cb) {
  auto* u = new eUFO;
  InitExpr(u);
  u->init(0);
  u->debugclass = 'U';
  PackTypeStyle(ts ? ts : &TheZeroTypeStyle, &u->abstractstyle);
  u->colorbyte = cb;
  u->actualindex = kNotLaidOut;
  u->actualvert = 0;
  u->ufo = static_cast<mUFO*>(startval);
  return u;
}

eUFO::~eUFO() { oDisposeUFO(ufo); }

eExpr* eUFO::dupExpr() {
  auto* copy = static_cast<eUFO*>(dupBytes());
  copy->init(0);
  // The copy needs a picture of its own, or both destructors would dispose of the same one.
  copy->ufo = oDuplicateUFO(ufo);
  oTakeABreath();
  return copy;
}

void eUFO::size() {
  eChar::size();
  int32_t width = 0, height = 0, base = 0, points = 16;
  oGetUFOInfo(ufo, &width, &height, &base, &points, nullptr);
  const int32_t factor = oUFOFactor(SizePort->sixteenPoints);
  // Scaled before use below: a base of 48 at font size 12 gives 45 and 48 as the last two values.
  base *= factor;
  where = {0, 0, width * factor, height * factor, base - fontsize / 4, base};
}

void eUFO::draw() { oDrawUFO(ufo, DrawPort, eWhere.left, eWhere.top); }

void eUFO::click(oPoint* from, oPoint* to, esel* sel) {
  if (oClickUFO(ufo, TheExprWidget, eWhere.left, eWhere.top, to, modifyproc, this)) {
    // The picture took the click, so no box is left to select.
    sel->expr = nullptr;
    return;
  }
  eChar::click(from, to, sel);
}

void eUFO::rclick(oPoint* from, oPoint* to, esel* sel) { click(from, to, sel); }
