/*
 * Lays out operators with a fixed shape in pairs of sizing and drawing functions. A sizing
 * function sizes the children, lets SetupBin or SetupUn provide their measures as e0 and e1
 * values, sets tWidth, tHeight and tMath, and places the children with OffsetObj. A drawing
 * function draws the children first and calls SetupDraw before its own strokes, which read the
 * node's zone from tWhere. The strokes repeat distances chosen during sizing, so a change to one
 * half of a pair usually needs the same change in the other.
 */
#include "layout/operators.h"

#include <algorithm>

#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/forms.h"
#include "layout/parens.h"
#include "layout/text.h"
#include "layout/updateprefs.h"

namespace {
// Offsets in plain device units, the same at every resolution: the room of
// the conditional's brace, of the absolute value's bars and of a root over
// a short radicand.
constexpr oCoord kBraceRoom = 9;
constexpr oCoord kBraceFoot = 3;
constexpr oCoord kBarsRoom = 10;
constexpr oCoord kBarsInset = 5;
constexpr oCoord kShortRadicand = 10;
constexpr char kPartialSign[] = "\xA4";

// The pen width and basic gap of these layouts, which grows with the size step.
oCoord g() { return d16thSize[theSize]; }

bool isNumericLeaf(Obj** x) {
  const uint8_t t = (*x)->type;
  return t == 'i' || t == 'n' || t == 'r';
}

// The zone of a child's content in absolute coordinates while its parent
// is drawn.
oZone childZone(Obj** child) {
  oZone z = (*child)->where;
  oOffsetZone(&z, here.x, here.y);
  return z;
}

// The bar of a quotient across the node on its axis.
void drawBar() {
  const oCoord y = tWhere.top + tWhere.math;
  DrawPort->startLine(g());
  DrawPort->moveTo(tWhere.left + g(), y);
  // The right end stops one g() shorter than the left one starts, which leaves room for the pen's
  // own width.
  DrawPort->lineTo(tWhere.right - 2 * g(), y);
  DrawPort->endLine();
}

// A run with its left edge at x and its axis at y.
void drawRunAt(const char* text, int step, oCoord x, oCoord axis) {
  const oZone zone = {x, axis, x, axis, 0, 0};
  DrawTxt(step, dPlain, text, &zone);
}

oZone runZone(const char* text) {
  oZone zone = {};
  SizeTxt(theSize, dPlain, text, &zone);
  return zone;
}

// The partial derivative's sign before a child, on the child's axis.
void drawSignBefore(Obj** obj, Obj** child, const char* sign, oCoord pw) {
  const oZone c = childZone(child);
  // The child's zone holds its content alone, so the bracket width is added to keep the sign clear
  // of a left bracket.
  drawRunAt(sign, theSize, c.left - pw - ExtraParens(obj, child), c.top + c.math);
}

// Slot 1 stands above the bar and slot 0 below it. Each is centred in the width right of the sign,
// so its offset is at least pw. With widths 20 above and 10 below and pw 6, the node is 26 wide
// and the offsets are 6 and 11; the lower sign then starts at 5.
void sizeFractionPartial(Obj** obj, oCoord pw) {
  SizeObj(Slot(obj, 0));
  SizeObj(Slot(obj, 1));
  SetupBin(obj);
  tWidth = std::max(e1Width, e0Width) + pw;
  tMath = e1Height + g();
  tHeight = e0Height + e1Height + 3 * g();
  OffsetObj(Slot(obj, 0), (tWidth + pw - e0Width) / 2, 3 * g() + e1Height);
  OffsetObj(Slot(obj, 1), (tWidth + pw - e1Width) / 2, 0);
}

void sizeOperatorPartial(Obj** obj, oCoord pw, const oZone& sign) {
  SizeObj(Slot(obj, 0));
  SetupUn(obj);
  const oCoord Ph = sign.bottom - sign.top, Pm = sign.math;
  tWidth = e0Width + pw + g();
  tMath = Ph + g();
  // The sign and the variable below the bar share one axis, so the larger ascent of the two
  // decides how far down it lies.
  const oCoord m = std::max(Pm, e0Math);
  tHeight = 2 * g() + tMath + m + std::max(tMath - dOne - Pm, e0Height - e0Math);
  OffsetObj(Slot(obj, 0), pw, 2 * g() + tMath + m - e0Math);
}
}  // namespace

void DrawChildren(Obj** obj) {
  for (int32_t i = 0; i < (*obj)->count; ++i)
    if (Obj** child = Slot(obj, i)) DrawObj(child);
}

void SizeAtStep(Obj** child, int step) {
  const int saved = theSize;
  theSize = step;
  SizeObj(child);
  theSize = saved;
}

int ScriptStep(Obj** script) {
  const int one = LowerSize(theSize);
  return (*script)->count == 0 ? LowerSize(one) : one;
}

void sFcall(Obj** obj) {
  SizeObj(Slot(obj, 0));
  SizeObj(Slot(obj, 1));
  SetupBin(obj);
  tMath = std::max(e0Math, e1Math);
  tHeight = tMath + std::max(e0Height - e0Math, e1Height - e1Math);
  tWidth = e0Width + e1Width;
  OffsetObj(Slot(obj, 0), 0, tMath - e0Math);
  OffsetObj(Slot(obj, 1), e0Width, tMath - e1Math);
}

void dFcall(Obj** obj) { DrawChildren(obj); }

void sDiv(Obj** obj) {
  Obj** num = Slot(obj, 0);
  Obj** den = Slot(obj, 1);
  // A quotient of two plain numbers is set at step 2 whatever the current step is.
  const int step = isNumericLeaf(num) && isNumericLeaf(den) ? 2 : theSize;
  SizeAtStep(num, step);
  SizeAtStep(den, step);
  SetupBin(obj);
  tWidth = std::max(e0Width, e1Width) + 2 * g();
  // The three g() are the gap above the bar, the bar and the gap below it. With g() 1 and a
  // numerator 12 high, the bar is at 13 and the denominator starts at 15.
  tHeight = e0Height + e1Height + 3 * g();
  tMath = e0Height + g();
  OffsetObj(num, (tWidth - e0Width) / 2, 0);
  OffsetObj(den, (tWidth - e1Width) / 2, e0Height + 3 * g());
}

void dDiv(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  drawBar();
}

void sPow(Obj** obj) {
  Obj** base = Slot(obj, 0);
  Obj** exponent = Slot(obj, 1);
  SizeObj(base);
  SizeAtStep(exponent, ScriptStep(exponent));
  SetupBin(obj);
  // The exponent sits at the top and the base moves down. The second bound keeps the exponent's
  // bottom from going below the base's axis. With e0Math 10, e1Math 6 and e1Height 9 the axis is
  // at 13 and the base moves down 3; an exponent 20 high moves it down 10.
  tMath = std::max(e1Math / 2 + e0Math, e1Height);
  tHeight = e0Height + tMath - e0Math;
  tWidth = e0Width + e1Width;
  OffsetObj(base, 0, tMath - e0Math);
  OffsetObj(exponent, e0Width, 0);
}

void dPow(Obj** obj) { DrawChildren(obj); }

void sIndex(Obj** obj) {
  Obj** base = Slot(obj, 0);
  Obj** index = Slot(obj, 1);
  SizeObj(base);
  SizeAtStep(index, ScriptStep(index));
  SetupBin(obj);
  tMath = e0Math;
  // The first bound puts the index's axis on the base's bottom edge; the second keeps the index's
  // top from rising above the base's axis.
  tHeight = std::max(e0Height + e1Height - e1Math, e0Math + e1Height);
  tWidth = e0Width + e1Width;
  OffsetObj(index, e0Width, tHeight - e1Height);
}

void dIndex(Obj** obj) { DrawChildren(obj); }

void sPartial(Obj** obj) {
  const oZone sign = runZone(kPartialSign);
  const oCoord pw = sign.right - sign.left + g();
  if (IsFractionPartial(obj)) sizeFractionPartial(obj, pw); else sizeOperatorPartial(obj, pw, sign);
}

void dPartial(Obj** obj) {
  const uint8_t form = StyleWord(obj);
  // The room is measured with kPartialSign as in sPartial, even where a d is drawn, so that the
  // places match the sizing.
  const oZone signRun = runZone(kPartialSign);
  const oCoord pw = signRun.right - signRun.left + g();
  if (IsFractionPartial(obj)) {
    DrawChildren(obj);
    SetupDraw(obj);
    drawBar();
    const char* sign = form == 'u' ? "d" : kPartialSign;
    drawSignBefore(obj, Slot(obj, 1), sign, pw);
    drawSignBefore(obj, Slot(obj, 0), sign, pw);
    return;
  }
  Obj** variable = Slot(obj, 0);
  DrawObj(variable);
  SetupDraw(obj);
  drawBar();
  const char* sign = form == 'd' ? "d" : kPartialSign;
  const oZone v = childZone(variable);
  drawRunAt(sign, theSize, tWhere.left + g(), v.top + v.math);
  drawRunAt(sign, theSize, tWhere.left + g() + (*variable)->where.left / 2,
            tWhere.top + dHalfSize[theSize] + dQuarterSize[theSize]);
}

void sSqrt(Obj** obj) {
  SizeObj(Slot(obj, 0));
  SetupUn(obj);
  const oCoord t = 2 * g();
  // Half the operand's height is the room for the hook, which widens as the operand grows taller.
  tWidth = e0Height / 2 + e0Width + dFour;
  tMath = e0Math + t;
  tHeight = e0Height + t;
  OffsetObj(Slot(obj, 0), e0Height / 2 + dTwo, t);
}

void dSqrt(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oCoord q = tHeight / 4;
  DrawPort->startLine(g());
  // One stroke from the bar's right end to the left, down to the foot, up to the axis and out to
  // the node's left edge.
  DrawPort->moveTo(tWhere.right - g() - dOne, tWhere.top);
  DrawPort->lineTo(tWhere.left + 2 * q, tWhere.top);
  DrawPort->lineTo(tWhere.left + q, tWhere.bottom - g());
  DrawPort->lineTo(tWhere.left + q / 2, tWhere.top + tWhere.math);
  DrawPort->line(-q / 2, q / 2);
  DrawPort->endLine();
}

void sRoot(Obj** obj) {
  Obj** radicand = Slot(obj, 0);
  Obj** index = Slot(obj, 1);
  SizeObj(radicand);
  SizeAtStep(index, ScriptStep(index));
  SetupBin(obj);
  const oCoord t = 2 * g();
  // k is the horizontal run of one slope stroke and r the part of it beside the index. With g() 1,
  // dTwo 2, a radicand 20 by 16 and an index 6 by 8: k = 4, r = 64 / 16 = 4, and over and drop are
  // 0. The index lands at (3, 2), the radicand at (14, 4), and the node is 36 by 22.
  const oCoord k = std::max(e0Height / 4, 3);
  // A radicand and an index without height (an empty sum) have no slope.
  const oCoord across = e0Height / 2 + e1Height;
  const oCoord r = across ? e0Height * k / across : 0;
  const oCoord over = std::max(0, e1Width - 2 * r);
  // An index taller than half the radicand pushes the radicand and its bar side down by the
  // difference.
  const oCoord drop = std::max(0, e1Height - e0Height / 2);
  const oCoord pad = e0Height <= kShortRadicand ? kShortRadicand : 0;
  oCoord ix = 0;
  if (2 * r + t < e1Width && 2 * k < e1Width) {
    ix = k / 2 + k + r - e1Width + over;
    tWidth = e0Width + e1Width + (k - r) + 3 * t + dTwo + pad;
  } else {
    ix = k / 2 + k - e1Width / 2 - t + over;
    tWidth = e0Width + 2 * k + k / 2 + 2 * t + over + dTwo + pad;
  }
  // An index almost as tall as the slope starts at the top, not above it.
  const oCoord indexTop = e0Height / 2 + 2 * t > e1Height ? std::max(0, e0Height / 2 - e1Height + t) : 0;
  tHeight = e0Height / 2 + 2 * t < e1Height ? e0Height / 2 + e1Height + 4 * t : e0Height + 3 * t + drop;
  tMath = tHeight - e0Height / 2;
  // The hook is at least 8 units wide: k = 3 gives 7, raised to 8, while k = 4 gives 10.
  const oCoord hook = k / 2 + 2 * k > 9 ? k / 2 + 2 * k : 8;
  const oCoord radicandLeft = over + hook + 2 * dTwo;
  // A wide index over a short slope would leave the radicand's end outside
  // the root: the root always reaches one pen width past it, so that the
  // bar covers it.
  tWidth = std::max(tWidth, radicandLeft + e0Width + g());
  OffsetObj(radicand, radicandLeft, 2 * t + drop);
  OffsetObj(index, ix + t, indexTop);
}

void dRoot(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oZone& rad = (*Slot(obj, 0))->where;
  const oCoord h0 = rad.bottom - rad.top;
  // The stored zone is relative to the node, so the node's corner is added. The slope is measured
  // leftwards from the radicand's left edge.
  const oCoord R = tWhere.left + rad.left, B = tWhere.top + rad.bottom;
  const oCoord k = rad.right - rad.left <= kShortRadicand ? 3 : std::max(h0 / 4, 3);
  // Never below 2, because half of it is drawn and would otherwise vanish in the integer division.
  const oCoord tick = h0 / 4 / 2 <= 1 ? 2 : h0 / 4 / 2;
  const oCoord gg = g();
  DrawPort->startLine(gg);
  DrawPort->moveTo(tWhere.right - gg, tWhere.top + dTwo + 2 * gg);
  DrawPort->lineTo(tWhere.right - gg, tWhere.top + 2 * gg);
  DrawPort->lineTo(R - 2 * gg - dTwo, tWhere.top + 2 * gg);
  DrawPort->lineTo(R - k - 2 * gg - dTwo, B - gg);
  DrawPort->lineTo(R - 2 * k - 2 * gg - dTwo, B - gg - h0 / 2);
  DrawPort->line(-tick / 2, tick / 2);
  DrawPort->endLine();
}

// The operand one unit below the top and inset from the left, the node
// room units wider and two units taller than it.
void sizeEnclosed(Obj** obj, oCoord room, oCoord inset) {
  SizeObj(Slot(obj, 0));
  SetupUn(obj);
  tWidth = e0Width + room;
  tMath = e0Math + dOne;
  tHeight = e0Height + dTwo;
  OffsetObj(Slot(obj, 0), inset, dOne);
}

// The inset equals the whole room, because the brace stands on the left alone.
void sConditional(Obj** obj) { sizeEnclosed(obj, kBraceRoom, kBraceRoom); }

void dConditional(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oCoord mid = (tWhere.top + tWhere.bottom) / 2;
  oGraphPort* p = DrawPort;
  p->startLine(dOne);
  // With dOne as one unit, the brace runs from x 8 at the top to a stem at 4, out to its point at
  // 0 at mid height, and back to 8 at the foot, one unit above the bottom.
  p->moveTo(tWhere.left + dEight, tWhere.top);
  p->line(-dTwo, 0);
  p->line(-dTwo, dTwo);
  p->lineTo(tWhere.left + dFour, mid - dTwo);
  p->line(-dFour, dTwo);
  p->line(dFour, dTwo);
  p->lineTo(tWhere.left + dFour, tWhere.bottom - kBraceFoot);
  p->line(dTwo, dTwo);
  p->line(dTwo, 0);
  p->endLine();
}

// The inset is half the room, which leaves equal space for the bar on either side.
void sAbs(Obj** obj) { sizeEnclosed(obj, kBarsRoom, kBarsInset); }

void dAbs(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  const oCoord gg = g();
  DrawPort->startLine(gg);
  for (const oCoord x : {tWhere.left + 1, tWhere.right - gg - 1}) {
    DrawPort->moveTo(x, tWhere.top);
    DrawPort->lineTo(x, tWhere.bottom - gg);
  }
  DrawPort->endLine();
}

void sFact(Obj** obj) {
  SizeObj(Slot(obj, 0));
  SetupUn(obj);
  const oZone bang = runZone("!");
  tWidth = e0Width + bang.right - bang.left;
  tHeight = e0Height;
  tMath = e0Math;
}

void dFact(Obj** obj) {
  Obj** operand = Slot(obj, 0);
  DrawChildren(obj);
  SetupDraw(obj);
  oZone zone = tWhere;
  // The operand's zone ends at its content, so a right bracket's width is added before the sign.
  zone.left += (*operand)->where.right + ExtraParens(obj, operand);
  DrawTxt(theSize, dPlain, "!", &zone);
}

void sAdjoint(Obj** obj) {
  SizeObj(Slot(obj, 0));
  SetupUn(obj);
  tWidth = e0Width + dHalfSize[theSize];
  tHeight = e0Height;
  tMath = e0Math;
}

void dAdjoint(Obj** obj) {
  DrawChildren(obj);
  SetupDraw(obj);
  // r rounds up, and the crossbar extends r to each side of the stem. With q 3 it is 4 wide, from
  // 5 to 1 units left of the node's right edge.
  const oCoord q = dQuarterSize[theSize], h = dHalfSize[theSize], r = (q + 1) / 2;
  DrawPort->startLine(dHalf);
  DrawPort->moveTo(tWhere.right - q - r, tWhere.top + r);
  DrawPort->line(2 * r, 0);
  DrawPort->moveTo(tWhere.right - q, tWhere.top);
  DrawPort->line(0, h);
  DrawPort->endLine();
}
