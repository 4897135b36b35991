#include "layout/clicks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/assert.h"
#include "base/window.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/parens.h"
#include "layout/propclicks.h"
#include "layout/tableclicks.h"

MsgTable<ClickHandler> ClickMsg;

namespace {
bool holdsBoth(const oZone& z, const oPoint* downpt, const oPoint* uppt) {
  return oPtInZone(&z, downpt) && oPtInZone(&z, uppt);
}

oZone absoluteZone(Obj** obj) {
  const oZone& w = (*obj)->where;
  oZone z = tWhere;
  z.right = tWhere.left + w.right;
  z.left = tWhere.left + w.left;
  z.bottom = tWhere.top + w.bottom;
  z.top = tWhere.top + w.top;
  return z;
}

// A press on the brackets of a node: a caret beside it near its edges,
// else the node with its brackets.
bool clickedBrackets(Obj** obj, const oZone& zone, const oPoint* downpt, const oPoint* uppt, Sel* sel) {
  if (!OnBrackets(obj, zone, downpt, uppt)) return false;
  const oCoord l = zone.left + dTwo, r = zone.right - dTwo;
  if (downpt->x <= l && uppt->x <= l) SetWholeSel(sel, obj, kSelCaretBefore);
  else if (downpt->x >= r && uppt->x >= r) SetWholeSel(sel, obj, kSelCaretAfter);
  else SetWholeSel(sel, obj, kSelWidened);
  return true;
}

// Children first; then a caret near the node's left or right edge, else
// the node whole.
void cExpr(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (ClickChildren(obj, 0, downpt, uppt, sel)) return;
  const oCoord l = tWhere.left + dTwo, r = tWhere.right - dTwo;
  if (downpt->x < l && uppt->x < l) SetWholeSel(sel, obj, kSelCaretBefore);
  else if (downpt->x > r && uppt->x > r) SetWholeSel(sel, obj, kSelCaretAfter);
  else SetWholeSel(sel, obj, kSelWhole);
}

// A double click on the sign of a negated operand selects the whole sum.
void cNegate(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  cExpr(obj, downpt, uppt, sel);
  if (!oDoubleClick || !sel->obj) return;
  Obj** parent = (*sel->obj)->parent;
  if (parent && (*parent)->type == '+') SetWholeSel(sel, parent, kSelWhole);
}

void cNary(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  CAllStrTypes(tWhere.left, (*obj)->count, obj, downpt, uppt, sel, partNaryWidth, true);
}

int32_t textLength(Obj** obj) { return static_cast<int32_t>(strnlen((*obj)->data.strval, kStrvalSize)); }

// References, integers and reals: their text is formatted, so the count
// is the most it can hold; boundaries past its end lie at the full width.
constexpr int32_t kFormattedCount = 32;

void cSym(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  CAllStrTypes(tWhere.left, textLength(obj), obj, downpt, uppt, sel, partStrWidth, false);
}

void cNum(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  CAllStrTypes(tWhere.left, textLength(obj), obj, downpt, uppt, sel, partNumWidth, false);
}

void cVarRef(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  CAllStrTypes(tWhere.left, kFormattedCount, obj, downpt, uppt, sel, partVarWidth, false);
}

void cInt(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  CAllStrTypes(tWhere.left, kFormattedCount, obj, downpt, uppt, sel, partIntWidth, false);
}

void clReal(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  CAllStrTypes(tWhere.left, kFormattedCount, obj, downpt, uppt, sel, partRealWidth, false);
}

// Elements first; between them a block of cells, where an insertion line
// between columns spans every row and one between rows every column.
void cMat(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (ClickChildren(obj, 0, downpt, uppt, sel)) return;
  const oCoord x1 = std::min(downpt->x, uppt->x), x2 = std::max(downpt->x, uppt->x);
  const oCoord y1 = std::min(downpt->y, uppt->y), y2 = std::max(downpt->y, uppt->y);
  int rows = 0, cols = 0;
  GetDimensions(obj, &rows, &cols);
  int32_t left, right, top, bottom;
  if (rows == 1) {
    if (CAllStrTypes(tWhere.left, (*obj)->count, obj, downpt, uppt, sel, partNaryWidth, true)) return;
    left = GetSelStart(sel, cols);
    right = GetSelEnd(sel, cols);
    top = 0;
    bottom = 1;
  } else {
    // A matrix's size is limited, so a cell may come out narrower than a unit.
    const oCoord rh = std::max(1, (tWhere.bottom - tWhere.top) / rows);
    const oCoord cw = std::max(1, (tWhere.right - tWhere.left) / cols);
    left = (x1 - tWhere.left + dFour) / cw;
    right = (x2 - tWhere.left + cw - dFour) / cw;
    top = (y1 - tWhere.top + dFour) / rh;
    bottom = (y2 - tWhere.top + rh - dFour) / rh;
  }
  left = std::max(left, 0);
  right = std::min(right, cols);
  top = std::max(top, 0);
  bottom = std::min(bottom, rows);
  if (left == right) {
    top = 0;
    bottom = rows;
  }
  if (top == bottom) {
    left = 0;
    right = cols;
  }
  if (oDoubleClick) SetWholeSel(sel, obj, kSelWhole);
  else SetMatSel(sel, obj, top, left, bottom, right);
}

// A collapsed expression is taken whole; any other node's handler decides.
void clickInside(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if ((*obj)->collapsed && !IsProp(obj) && !IsNary(obj)) {
    SetWholeSel(sel, obj, kSelWhole);
    return;
  }
  ZeroSel(sel);
  ClickMsg[TypeIndex(obj)](obj, downpt, uppt, sel);
}

void cFailing(Obj**, oPoint*, oPoint*, Sel*) { oASSERT(!"a kind that is never laid out was clicked"); }

bool fillTable() {
  FillMsgTable<ClickHandler>(ClickMsg, cFailing,
                             {{"!#$%()/:;<=>?[\\]^_`acdfjlpsx{|", cExpr},
                              {"-", cNegate},
                              {"*+", cNary},
                              {"'", cSym},
                              {"n", cNum},
                              {"v", cVarRef},
                              {"i", cInt},
                              {"r", clReal},
                              {"m", cMat},
                              {"AC", cEquation},
                              {"MT", cTheory},
                              {"B", cPageBreak},
                              {"Q", cComment},
                              {"DFHILORSVXY", cSlottedProp},
                              {"N", clTable},
                              {"GZ", cGraph}});
  return true;
}

const bool tableFilled = fillTable();
}  // namespace

bool OnBrackets(Obj** obj, const oZone& zone, const oPoint* downpt, const oPoint* uppt) {
  Obj** parent = (*obj)->parent;
  if (!parent || !NeedsParens(parent, obj)) return false;
  oZone widened = zone;
  const oCoord w = ParenWidth(zone.bottom - zone.top);
  widened.left -= w;
  widened.right += w;
  return holdsBoth(widened, downpt, uppt);
}

uint8_t HitNode(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, const NodeHit& hit) {
  oASSERT(obj);
  if ((*obj)->hidden) return 0;
  const oZone saved = tWhere;
  tWhere = absoluteZone(obj);
  uint8_t answer = 1;
  if (holdsBoth(tWhere, downpt, uppt)) hit.inside(obj, downpt, uppt, sel);
  else if (!hit.onBrackets(obj, tWhere, downpt, uppt, sel)) answer = 0;
  tWhere = saved;
  return answer;
}

uint8_t OfferChildren(Obj** obj, int32_t first, oPoint* downpt, oPoint* uppt, Sel* sel, HitTest isIn) {
  for (int32_t i = first; i < (*obj)->count; ++i)
    if (isIn(Slot(obj, i), downpt, uppt, sel)) return 1;
  return 0;
}

uint8_t ClickIsIn(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  static const NodeHit click = {clickInside, clickedBrackets};
  return HitNode(obj, downpt, uppt, sel, click);
}

uint8_t ClickChildren(Obj** obj, int32_t first, oPoint* downpt, oPoint* uppt, Sel* sel) {
  return OfferChildren(obj, first, downpt, uppt, sel, ClickIsIn);
}

uint8_t ClickSel(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel) {
  tWhere = {0, 0, 0, 0, 0, 0};
  return ClickIsIn(obj, downpt, uppt, sel);
}

uint8_t CAllStrTypes(int32_t strleft, int32_t count, Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel,
                     long (*partproc)(Obj**, int), bool assoc) {
  oCoord lo = downpt->x - strleft, hi = uppt->x - strleft;
  if (hi < lo) std::swap(lo, hi);
  int32_t start = 0, end = 0;
  oCoord p = 0;
  for (int32_t i = 0; i <= count; ++i) {
    const auto w = static_cast<oCoord>(partproc(obj, i));
    const oCoord m = (w + p) / 2;
    if (i == 1 && count == 1) {
      if (lo > m - 1) start = 1;
      if (hi >= m + 1) end = 1;
    } else {
      if (lo > m) start = i;
      if (hi >= m) end = i;
    }
    if (assoc && i < count && ClickIsIn(Slot(obj, i), downpt, uppt, sel)) return 1;
    p = w;
  }
  // A plain click on the very middle of a single item lands on neither
  // side of it: the caret goes to the nearer boundary, the start on a tie.
  if (start > end) start = end = lo <= partproc(obj, 1) - hi ? 0 : 1;
  if (oDoubleClick) SetWholeSel(sel, obj, kSelWhole);
  else SetStrSel(sel, obj, start, end);
  return 0;
}
