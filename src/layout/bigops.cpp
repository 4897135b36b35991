/*
 * Lays out and draws operators with limits, each by a pair: an s function that computes the node's
 * size and places its children, and a d function that adds the sign. The s functions size the
 * children before SetupTrin or SetupQuad, then set tWidth, tHeight and tMath (the axis, measured
 * from the top) from the e values. The d functions draw the children and derive the sign's place
 * from the resulting zones, so distances used in both halves have to change together.
 */
#include "layout/bigops.h"

#include <algorithm>

#include "base/error.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/forms.h"
#include "layout/operators.h"
#include "layout/text.h"
#include "layout/updateprefs.h"

namespace {
constexpr char kSumSign[] = "\xE5";
constexpr char kProductSign[] = "\xD5";
constexpr char kLimitArrow[] = "\xAE";
constexpr int32_t kLimitWord = 181;
constexpr int kTiny = 2;

// A child that may be absent: a missing slot or a null one.
Obj** childAt(Obj** obj, int32_t i) { return i < (*obj)->count ? Slot(obj, i) : nullptr; }

void sizeAt(Obj** obj, int32_t i, int step) {
  if (Obj** child = childAt(obj, i)) SizeAtStep(child, step);
}

void place(Obj** obj, int32_t i, oCoord x, oCoord y) {
  if (Obj** child = childAt(obj, i)) OffsetObj(child, x, y);
}

oCoord widthIn(const char* text, int fontix) { return SizePort->stringWidth(text, fontix); }

// The row of an index and its start value under a sign: its width, and
// its ascent and descent about its axis.
struct LowerRow {
  oCoord W, A, D;
};

LowerRow lowerRow(Obj** start, oCoord iw, oCoord ih, oCoord im, oCoord sw, oCoord sh, oCoord sm) {
  LowerRow row = {iw, im, ih - im};
  if (!start) return row;
  const oCoord ew = widthIn("=", dTinyFont), half = dTinySize / 2;
  // The gap for the equals sign is twice its width: with index 6, start 8 and sign 5 wide, the row
  // is 2 * 5 + 8 + 6 = 24. Half the tiny size is the least ascent and descent, which leaves the
  // sign room beside flat children.
  row.W = 2 * ew + sw + iw;
  row.A = std::max({row.A, half, sm});
  row.D = std::max({row.D, half, sh - sm});
  return row;
}

// The "=" between an index and its start value.
void drawIndexEquals(Obj** index, Obj** start) {
  if (!start) return;
  const oZone& i = (*index)->where;
  const oZone& s = (*start)->where;
  // Starting a quarter into the gap centres the sign, as the gap is twice its width: from 10 to 20
  // it starts at (30 + 20) / 4 = 12. The caller must have set tWhere to the node.
  DrawPort->drawString("=", dTinyFont, tWhere.left + (3 * i.right + s.left) / 4, tWhere.top + i.top + i.math + dTwo);
}

const char* limitWord() {
  // A null string becomes an empty one; sLimit measures and dLimit draws through this function, so
  // both use the same word.
  const char* word = oGetString(kLimitWord);
  return word ? word : "";
}

oCoord baseline() { return tWhere.top + tWhere.math + dQuarterSize[theSize]; }
}  // namespace

void sSum(Obj** obj) {
  for (int32_t i = 0; i < 3; ++i) sizeAt(obj, i, kTiny);
  SetupTrin(obj);
  const oCoord S = dSize[theSize], H = dHalfSize[theSize], half = dTinySize / 2;
  const oCoord sw = widthIn(kSumSign, dSymbol[theSize]);
  const LowerRow row = lowerRow(childAt(obj, 1), e0Width, e0Height, e0Math, e1Width, e1Height, e1Math);
  tWidth = std::max({e2Width, sw, row.W});
  tHeight = S + e2Height + half + row.A + row.D;
  tMath = H + e2Height + half;
  // The axis of the lower row. With S = 12, H = 6, half = 4, e2Height = 8 and a row of 4 above and
  // 3 below its axis, tMath is 18, y is 28 and tHeight is 31, so the row ends at the bottom edge.
  const oCoord y = H + tMath + row.A;
  place(obj, 0, (tWidth - row.W) / 2, y - e0Math);
  place(obj, 1, (tWidth + row.W) / 2 - e1Width, y - e1Math);
  place(obj, 2, (tWidth - e2Width) / 2, dQuarterSize[theSize]);
}

void dSum(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oCoord x = (tWhere.left + tWhere.right - dSize[theSize]) / 2 + dEighthSize[theSize];
  DrawPort->drawString(kSumSign, dSymbol[theSize], x, baseline());
  drawIndexEquals(Slot(obj, 0), childAt(obj, 1));
}

void sProd(Obj** obj) {
  sizeAt(obj, 0, theSize);
  for (int32_t i = 1; i < 4; ++i) sizeAt(obj, i, kTiny);
  SetupQuad(obj);
  const oCoord S = dSize[theSize], H = dHalfSize[theSize], half = dTinySize / 2;
  const oCoord pw = widthIn(kProductSign, dSymbol[theSize]);
  const LowerRow row = lowerRow(childAt(obj, 2), e1Width, e1Height, e1Math, e2Width, e2Height, e2Math);
  const oCoord bw = std::max({e3Width, pw, row.W});
  const oCoord signHeight = S + e3Height + half + row.A + row.D;
  const oCoord blockMath = H + e3Height + half;
  // A tall factor lowers the axis; the limits are placed from tMath, so the whole block moves down
  // with it.
  tMath = std::max(blockMath, e0Math);
  const oCoord y = H + tMath + row.A;
  place(obj, 1, (bw - row.W) / 2, y - e1Math);
  place(obj, 2, (bw + row.W) / 2 - e2Width, y - e2Math);
  place(obj, 3, (bw - e3Width) / 2 + dEighthSize[theSize], y - e2Math - (S + e3Height + dQuarterSize[theSize]));
  tWidth = bw + dFour + e0Width;
  // The block keeps its depth below the axis when a taller factor lowers it.
  tHeight = tMath + std::max(signHeight - blockMath, e0Height - e0Math) + dOne;
  place(obj, 0, tWidth - e0Width - dTwo, tMath - e0Math);
}

void dProd(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oCoord x = tWhere.left + ((*Slot(obj, 0))->where.left - dSize[theSize]) / 2;
  DrawPort->drawString(kProductSign, dSymbol[theSize], x, baseline());
  drawIndexEquals(Slot(obj, 1), childAt(obj, 2));
}

void sInteg(Obj** obj) {
  sizeAt(obj, 0, theSize);
  sizeAt(obj, 1, LowerSize(theSize));
  sizeAt(obj, 2, LowerSize(theSize));
  SetupTrin(obj);
  const oCoord S = dSize[theSize], h = S / 2, q = h / 4;
  // The upper limit starts 2q further right than the lower. With S = 16, h = 8 and q = 2, a lower
  // limit 10 wide ends at 16 and an upper one 8 wide at 18, where the integrand starts.
  tWidth = std::max(e1Width - q, e2Width + q) + h + e0Width + h;
  // A lower limit taller than the sign above its axis, or an upper one
  // deeper than the node, still lies inside it.
  tMath = std::max({e2Math + S, e0Math, e1Math - S});
  tHeight = std::max(tMath + std::max(e1Height + S - e1Math, e0Height - e0Math), e2Height);
  place(obj, 0, tWidth - e0Width - h, tMath - e0Math);
  place(obj, 1, h - q, tHeight - e1Height);
  place(obj, 2, h + q, 0);
}

void dInteg(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  Obj** lower = childAt(obj, 1);
  Obj** upper = childAt(obj, 2);
  const oCoord S = dSize[theSize];
  oZone sign = tWhere;
  sign.right = tWhere.left + dHalfSize[theSize];
  // The sign runs from the axis of the upper limit to that of the lower one, which sits on the
  // bottom edge; without limits it takes the node's full height.
  if (upper) sign.top += (*upper)->where.math;
  if (lower) sign.bottom -= (*lower)->where.bottom - (*lower)->where.top - (*lower)->where.math;
  DrawPort->integralSign(&sign, 0, 1, 0, std::max(dTwo, S / 8), 0);
}

void sEvalAt(Obj** obj) {
  const int valueStep = LowerSize(LowerSize(theSize));
  sizeAt(obj, 0, theSize);
  sizeAt(obj, 1, valueStep);
  sizeAt(obj, 2, valueStep);
  SetupTrin(obj);
  const oCoord m = std::max(e1Width, e2Width);
  tWidth = dSixteen + m + e0Width;
  tMath = std::max(e2Height + dOne, e0Math);
  tHeight = tMath + std::max(e1Height + dOne, e0Height - e0Math);
  // With dSixteen at 16 and dFour at 4, the expression starts at m + 12 and the limits end at m;
  // dEvalAt draws its upright at m + 4, inside that gap.
  place(obj, 0, tWidth - e0Width - dFour, tMath - e0Math);
  place(obj, 1, m - e1Width, tHeight - e1Height);
  place(obj, 2, m - e2Width, 0);
}

void dEvalAt(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oCoord x0 = tWhere.left + (*Slot(obj, 0))->where.left - dFour;
  DrawPort->startLine(dTwo);
  DrawPort->moveTo(x0 - dTwo, tWhere.top);
  DrawPort->lineTo(x0 - dFour, tWhere.top);
  DrawPort->lineTo(x0 - dFour, tWhere.bottom - dTwo);
  DrawPort->line(dTwo, 0);
  DrawPort->endLine();
}

void sLimit(Obj** obj) {
  sizeAt(obj, 0, kTiny);
  sizeAt(obj, 1, kTiny);
  sizeAt(obj, 2, theSize);
  SetupTrin(obj);
  const oCoord H = dHalfSize[theSize];
  const oCoord lw = widthIn(limitWord(), dPlain[theSize]);
  const oCoord aw = widthIn(kLimitArrow, dSymbol[kTiny]);
  // Twice the arrow's width is kept between variable and value; dLimit starts the arrow a quarter
  // into that gap.
  const oCoord W = 2 * aw + e0Width + e1Width;
  const oCoord A = std::max({e0Math, e1Math, 0}) + dOne;
  const oCoord D = std::max({e0Height - e0Math, e1Height - e1Math, 0});
  const oCoord bw = std::max(lw, W);
  tMath = std::max(H, e2Math);
  tHeight = tMath + std::max(H + dOne + A + D, e2Height - e2Math);
  const oCoord y = H + tMath + A;
  place(obj, 0, (bw - W) / 2, y - e0Math);
  place(obj, 1, (bw + W) / 2 - e1Width, y - e1Math);
  tWidth = bw + dFour + e2Width + 2 * dFour;
  tHeight = tMath + std::max(tHeight - tMath, e2Height - e2Math);
  place(obj, 2, tWidth - e2Width, tMath - e2Math);
}

void dLimit(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oZone& var = (*Slot(obj, 0))->where;
  const oZone& value = (*Slot(obj, 1))->where;
  const oZone& expr = (*Slot(obj, 2))->where;
  DrawPort->drawString(limitWord(), dPlain[theSize],
                       tWhere.left + (expr.left - dSize[theSize]) / 2 - dTwo, baseline());
  DrawPort->drawString(kLimitArrow, dSymbol[kTiny], tWhere.left + (3 * var.right + value.left) / 4,
                       tWhere.top + var.top + var.math + dTwo);
  // The style word is the character code of a mark drawn after the value; 0 means none.
  if (const uint8_t direction = StyleWord(obj)) {
    const char text[2] = {static_cast<char>(direction), 0};
    DrawPort->drawString(text, dPlain[0], tWhere.left + value.right + dTwo, tWhere.top + value.top + var.math / 2);
  }
}
