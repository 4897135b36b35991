#include "layout/engine.h"

#include <algorithm>

#include "base/assert.h"
#include "expr/obj.h"
#include "layout/leaves.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "base/breath.h"

oMeasurePort* SizePort = nullptr;
oCoord dSize[3] = {};
oCoord dMainSize = 0, dSmallSize = 0, dTinySize = 0, dMainDescent = 0;
oCoord dDoubleSize[3] = {}, dHalfSize[3] = {}, dQuarterSize[3] = {}, dEighthSize[3] = {}, d16thSize[3] = {};
oCoord dIconSize = 8, dIconHalf = 4;
int32_t dIconIndex = 0;

int theSize = 0;
oCoord tWidth = 0, tHeight = 0, tMath = 0;
oZone tWhere = {};
oPoint here = {};
oZone VisDrawArea = {};

MsgTable<LayoutHandler> SizeMsg;
MsgTable<LayoutHandler> DrawMsg;

namespace {
// Beyond this width or height (in units of 16 points) a fresh result of a
// simplification is shown collapsed when the settings ask for it.
constexpr oCoord kCollapseWidth = 32;
constexpr oCoord kCollapseHeight = 16;
constexpr int kCollapseDotPitch = 5;  // device units at every resolution

void deriveUnits(const oMeasurePort* port) {
  dSixteen = port->sixteenPoints;
  dEight = dSixteen / 2;
  dFour = dEight / 2;
  dOne = port->onePoint;
  dTwo = 2 * dOne;
  dHalf = std::max(1, dOne / 2);
  dQuarter = std::max(1, dHalf / 2);
}

void deriveSizeSteps() {
  oASSERT(UpdateSize);
  for (int i = 0; i < 3; ++i) {
    dSize[i] = UpdateSize[i] * dSixteen / 16;
    dDoubleSize[i] = 2 * dSize[i];
    dHalfSize[i] = dSize[i] / 2;
    dQuarterSize[i] = dSize[i] / 4;
    dEighthSize[i] = std::max(1, dSize[i] / 8);
    d16thSize[i] = std::max(1, dSize[i] / 16);
  }
  dMainSize = dSize[0];
  dSmallSize = dSize[1];
  dTinySize = dSize[2];
  dMainDescent = dMainSize / 4;
}

void deriveIconSize() {
  int32_t n = std::max(0, (dMainSize + dMainDescent) >> 4);
  dIconSize = 8;
  dIconIndex = 0;
  for (; n != 0; n /= 2) {
    dIconSize *= 2;
    ++dIconIndex;
  }
  dIconHalf = dIconSize / 2;
}

void failNoLayout(Obj**) { oASSERT(!"a kind without a layout reached the layout"); }

// The least layout of the kinds whose handlers are not built yet: an empty
// zone at the origin, nothing drawn.
void sEmptyZone(Obj**) { tWidth = tHeight = tMath = 0; }
void dNothing(Obj**) {}

void DrawCollapsed(oCoord v, oCoord starth, oCoord length) {
  DrawPort->startLine(dTwo);
  for (oCoord i = 0; i < length; i += kCollapseDotPitch) DrawPort->dotAt(starth + i, v);
  DrawPort->endLine();
}

// A collapsed node shows a row of dots in place of its contents.
void sCollapsed(Obj** obj) {
  tWidth = dDoubleSize[theSize];
  tHeight = dSize[theSize];
  tMath = dHalfSize[theSize];
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) (*Slot(obj, i))->hidden = 1;
}

void dCollapsed(Obj**) { DrawCollapsed(tWhere.top + tWhere.math - dOne, tWhere.left, dDoubleSize[theSize]); }

bool showsCollapsed(Obj** obj) { return (*obj)->collapsed && !IsNary(obj); }

bool tooBigToShow(Obj** obj) {
  return UpdatePrefs->autoCollapsar && !IsProp(obj) && !IsRelational(obj) &&
         (tWidth > kCollapseWidth * dSixteen || tHeight > kCollapseHeight * dSixteen);
}

void sizeExpression(Obj** obj) {
  SizeMsg[TypeIndex(obj)](obj);
  oTakeABreath();
  if (!(*obj)->maybecollapse) return;
  (*obj)->maybecollapse = 0;
  if (!tooBigToShow(obj)) return;
  // Sized again collapsed: an n-ary node shows that in its own handler.
  (*obj)->collapsed = 1;
  if (showsCollapsed(obj)) sCollapsed(obj); else SizeMsg[TypeIndex(obj)](obj);
}

bool sizedAtThisStep(Obj** obj) { return (*obj)->sized && (*obj)->sizeix == theSize; }

// The kinds whose handlers are not built yet: expressions and props.
constexpr const char* kUnbuiltExpressions = "!$%()*+-/:;<=>[\\]^_acdjlmpsx{|";
constexpr const char* kProps = "ABCDFGHILMNOQRSTVXYZ";

bool fillTables() {
  FillMsgTable<LayoutHandler>(SizeMsg, failNoLayout,
                              {{kUnbuiltExpressions, sEmptyZone},
                               {kProps, sEmptyZone},
                               {"'", sSym},
                               {"v", sVarRef},
                               {"n", sNum},
                               {"i", sInt},
                               {"r", sReal},
                               {"?", sUnk},
                               {"`", sWildCard}});
  FillMsgTable<LayoutHandler>(DrawMsg, failNoLayout,
                              {{kUnbuiltExpressions, dNothing},
                               {kProps, dNothing},
                               {"'", dSym},
                               {"v", dVarRef},
                               {"n", dNum},
                               {"i", dInt},
                               {"r", dReal},
                               {"?", dUnk},
                               {"`", dWildCard}});
  return true;
}

const bool tablesFilled = fillTables();
}  // namespace

void SetSizePort(oMeasurePort* port) {
  SizePort = port;
  deriveUnits(port);
  deriveSizeSteps();
  deriveIconSize();
}

int SizeObj(Obj** obj) {
  oASSERT(obj);
  if (sizedAtThisStep(obj)) {
    tWidth = (*obj)->where.right - (*obj)->where.left;
    tHeight = (*obj)->where.bottom - (*obj)->where.top;
    tMath = (*obj)->where.math;
  } else if (IsProp(obj)) {
    SizeMsg[TypeIndex(obj)](obj);
  } else if (showsCollapsed(obj)) {
    sCollapsed(obj);
  } else {
    sizeExpression(obj);
  }
  oZone& where = (*obj)->where;
  where.left = 0;
  where.top = 0;
  where.right = tWidth;
  where.bottom = tHeight;
  where.math = tMath;
  (*obj)->sizeix = static_cast<uint16_t>(theSize);
  (*obj)->sized = 1;
  return 0;
}

void DrawObj(Obj** obj) {
  oASSERT(obj);
  const oZone savedWhere = tWhere;
  const int savedSize = theSize;
  tWhere = (*obj)->where;
  oOffsetZone(&tWhere, here.x, here.y);
  theSize = (*obj)->sizeix;
  const bool visible = tWhere.left < VisDrawArea.right && tWhere.right > VisDrawArea.left &&
                       tWhere.bottom > VisDrawArea.top && tWhere.top < VisDrawArea.bottom;
  if (visible && showsCollapsed(obj) && !IsProp(obj)) {
    dCollapsed(obj);
  } else if (visible) {
    const oPoint savedHere = here;
    here.x += (*obj)->where.left;
    here.y += (*obj)->where.top;
    DrawMsg[TypeIndex(obj)](obj);
    here = savedHere;
  }
  tWhere = savedWhere;
  theSize = savedSize;
  (*obj)->drawn = 1;
  (*obj)->hidden = 0;
}

int SizeTree(Obj** root, int size) {
  const int savedSize = theSize;
  theSize = size;
  const int bracketed = SizeObj(root);
  theSize = savedSize;
  return bracketed;
}

void DrawTree(Obj** root) {
  const oPoint savedHere = here;
  const oZone savedWhere = tWhere;
  const int savedSize = theSize;
  here = {0, 0};
  DrawObj(root);
  here = savedHere;
  tWhere = savedWhere;
  theSize = savedSize;
}

void SettWhere(Obj** obj) {
  oPoint at = {0, 0};
  for (Obj** n = obj; n; n = (*n)->parent) {
    if (!(*n)->sized) {
      tWhere.left = tWhere.top = 1;
      tWhere.right = tWhere.bottom = -1;
      return;
    }
    at.x += (*n)->where.left;
    at.y += (*n)->where.top;
  }
  const oZone& where = (*obj)->where;
  tWhere.left = at.x;
  tWhere.top = at.y;
  tWhere.right = at.x + where.right - where.left;
  tWhere.bottom = at.y + where.bottom - where.top;
  tWhere.math = where.math;
}

void OffsetObj(Obj** obj, int32_t dx, int32_t dy) { oOffsetZone(&(*obj)->where, dx, dy); }

void SetupDraw(Obj** obj) {
  tWidth = tWhere.right - tWhere.left;
  tHeight = tWhere.bottom - tWhere.top;
  tMath = tWhere.math;
  theSize = (*obj)->sizeix;
}
