/*
 * Lays operands side by side in a size pass and draws the signs between them in a draw pass. Both
 * passes take the shown range and the sign rule from the same helpers, so the signs land in the
 * gaps that sizing left. SizeInfix leaves the row's size in tWidth, tHeight and tMath and each
 * operand's place in its where zone; DrawInfix reads those places back relative to tWhere. It must
 * therefore run on a row already sized with the same text and leading space.
 */
#include "layout/infix.h"

#include <algorithm>

#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/parens.h"
#include "layout/text.h"
#include "layout/updateprefs.h"

namespace {
// The operands a row shows: all, or the one a collapsed node's level
// names (never before the first, so an empty row shows none).
struct Shown {
  int32_t first, last;
};

Shown shownOperands(Obj** node) {
  const int32_t count = (*node)->count;
  if (!(*node)->collapsed) return {0, count};
  // A level past the end falls back to the last operand: count 3 and level 7 give 2 to 3. With
  // count 0 the inner minimum is -1, which the maximum lifts to 0, so the range is empty.
  const int32_t first = std::max<int32_t>(0, std::min<int32_t>((*node)->level, count - 1));
  return {first, std::min(first + 1, count)};
}

bool signPrecedes(Obj** node, int32_t i) {
  const uint8_t type = (*node)->type;
  if (type == '-') return true;
  // A sum leaves out its plus before an operand of type '-', because that operand draws its own
  // sign in front of itself.
  return i > 0 && !(type == '+' && (*Slot(node, i))->type == '-');
}

// A space in sixteenths of the size step, rounded to nearest.
oCoord sixteenths(long n) { return static_cast<oCoord>((dSize[theSize] * n + 8) / 16); }

bool isProduct(Obj** node) { return (*node)->type == '*'; }

void hideOperand(Obj** operand) {
  (*operand)->hidden = 1;
  (*operand)->sized = 0;
  oZeroZone(&(*operand)->where);
}

oZone signZone(oCoord x) {
  oZone zone = {x, tWhere.top, x, tWhere.top, tWhere.math, 0};
  return zone;
}
}  // namespace

bool looksLikeANumber(Obj** x) {
  if (IsCon(x)) return true;
  if ((*x)->type == '^') return IsCon(Slot(x, 0));
  if ((*x)->type == '/') return IsCon(Slot(x, 0)) && IsCon(Slot(x, 1));
  return false;
}

void SizeInfix(Obj** node, const char* text, long before, long after) {
  const Shown shown = shownOperands(node);
  const oCoord b = sixteenths(before), a = sixteenths(after);
  oZone sign = {};
  SizeTxt(theSize, dPlain, text, &sign);
  const oCoord s = sign.right - sign.left;
  oCoord ascent = 0, descent = 0;
  (*node)->hidden = 0;
  // The first loop only gathers the greatest ascent and descent. Operands can be placed only
  // afterwards, since each is shifted down until its maths axis meets the common ascent.
  for (int32_t i = 0; i < (*node)->count; ++i) {
    Obj** operand = Slot(node, i);
    if (i < shown.first || i >= shown.last) {
      hideOperand(operand);
      continue;
    }
    SizeObj(operand);
    ascent = std::max(ascent, tMath);
    descent = std::max(descent, tHeight - tMath);
  }
  oCoord x = shown.first > 0 ? dDoubleSize[theSize] : 0;
  for (int32_t i = shown.first; i < shown.last; ++i) {
    Obj** operand = Slot(node, i);
    if (signPrecedes(node, i)) {
      x += s + b + a;
      if (isProduct(node) && looksLikeANumber(operand)) x += dQuarterSize[theSize];
    }
    OffsetObj(operand, x, ascent - (*operand)->where.math);
    x = (*operand)->where.right;
  }
  if (shown.last < (*node)->count) x += s + b + a + dDoubleSize[theSize];
  tWidth = x;
  tHeight = ascent + descent;
  tMath = ascent;
}

void DrawInfix(Obj** node, const char* text, long before) {
  const Shown shown = shownOperands(node);
  for (int32_t i = shown.first; i < shown.last; ++i) DrawObj(Slot(node, i));
  // An operand may itself be a row using the globals tWhere and theSize, so they are set for this
  // node only after the operands are drawn.
  SetupDraw(node);
  const oCoord b = sixteenths(before);
  oCoord x = tWhere.left;
  const oCoord marker = dDoubleSize[theSize];
  if (shown.first > 0) {
    DrawCollapsed(tWhere.top + tWhere.math - dOne, tWhere.left, marker);
    x += marker;
  }
  for (int32_t i = shown.first; i < shown.last; ++i) {
    Obj** operand = Slot(node, i);
    if (signPrecedes(node, i)) {
      x += b;
      const oZone zone = signZone(x);
      DrawTxt(theSize, dPlain, text, &zone);
      if (isProduct(node) && looksLikeANumber(operand)) {
        DrawPort->startLine(dOne);
        DrawPort->dotAt(x + dOne, tWhere.top + tWhere.math - dTwo);
        DrawPort->endLine();
      }
    }
    x = tWhere.left + (*operand)->where.right + ExtraParens(node, operand);
  }
  if (shown.last < (*node)->count) {
    x += b;
    const oZone zone = signZone(x);
    DrawTxt(theSize, dPlain, text, &zone);
    DrawCollapsed(tWhere.top + tWhere.math - dOne, tWhere.right - marker, marker);
  }
}

// Each kind: its sign and its spaces.
#define INFIX_ROW(size, draw, text, space)                \
  void size(Obj** obj) { SizeInfix(obj, text, space, space); } \
  void draw(Obj** obj) { DrawInfix(obj, text, space); }

INFIX_ROW(sMult, dMult, "", 0)
INFIX_ROW(sAdd, dAdd, "+", 2)
INFIX_ROW(sSub, dSub, "-", 2)
INFIX_ROW(sRange, dRange, "...", 3)
INFIX_ROW(sCrossProd, dCrossProd, "\xA6", 2)
INFIX_ROW(sDotProd, dDotProd, "\xA5", 2)
INFIX_ROW(sLt, dLt, "<", 4)
INFIX_ROW(sEq, dEq, "=", 4)
INFIX_ROW(sGt, dGt, ">", 4)
INFIX_ROW(sLe, dLe, "\xB2", 4)
INFIX_ROW(sNe, dNe, "\xAD", 4)
INFIX_ROW(sGe, dGe, "\xB3", 4)
