/*
 * Builds, lays out and draws fractions, stacked or with a slanted line, and long division. Each
 * size first runs the template's own, then measures the children, sets the box's zone and places
 * the children in it. Drawing lets the template draw first, adds the lines and ends with
 * finishdraw. The line positions are derived again from the same measurements, so a change to a
 * gap or slope in size needs its counterpart in draw.
 */
#include <algorithm>

#include "boxes/driver.h"
#include "boxes/templates.h"

eFraction* eNewFraction(eExpr* num, eExpr* denom) {
  auto* f = eAllocTemplate<eFraction>(2, '/', 1);
  f->set(0, num);
  f->set(1, denom);
  return f;
}

void eFraction::size() {
  eTemplate::size();
  if (info != 1) {
    sizeDiagonal();
    return;
  }
  const eKid N = eMeasure(subs[0]), D = eMeasure(subs[1]);
  const int32_t pen = eBarPen(fontsize);
  const int32_t gap = std::max(1, (8 * fontsize + 32) / 64);
  const int32_t height = N.h + D.h + 2 * gap + pen;
  const int32_t width = std::max(N.w, D.w) + fontsize / 8 + 2 * pen;
  // The axis lies in the middle of the bar, and the baseline is the denominator's. With children
  // 10 and 12 high, a gap of 2 and a pen of 2 the height is 28 and the axis 10 + 2 + 1 = 13.
  setZone(width, height, N.h + gap + pen / 2, height - D.h + D.b);
  eOffsetSub(subs[0], (width - N.w) / 2, 0);
  eOffsetSub(subs[1], (width - D.w) / 2, height - D.h);
}

// Side by side, the denominator in the bottom right corner; each variant
// lets the two overlap by its own rule.
void eFraction::sizeDiagonal() {
  const eKid N = eMeasure(subs[0]), D = eMeasure(subs[1]);
  const int32_t pen = eBarPen(fontsize);
  // The starting point is corner to corner without overlap, with three pens of room for the line.
  int32_t height = N.h + D.h + 3 * pen;
  int32_t width = N.w + D.w + 3 * pen;
  const int32_t minasc = std::min(N.m, D.m);
  const int32_t mindesc = std::min(N.h - N.m, D.h - D.m);
  switch (info) {
    case 5:
      height = std::max(N.m, D.m) + std::max(N.h - N.m, D.h - D.m);
      // The line leans 8 across for 30 down, and the width grows by the lean over the height both
      // children share: 15 units add 4.
      width += 8 * (minasc + mindesc) / 30;
      break;
    case 2: {
      const int32_t overlap = (minasc + mindesc) / 2;
      // With shared extents of 6 and 4 the overlap is 5, so the box loses 5 in height and gains 8
      // * 5 / 20 = 2 in width.
      width += 8 * overlap / 20;
      height -= overlap;
      break;
    }
    case 6: {
      // Here the children overlap across instead: a width of 30 shrinks to 20, and the height
      // grows by 3 * 10 / 8 = 3.
      const int32_t overlap = width / 3;
      width -= overlap;
      height += 3 * overlap / 8;
      break;
    }
    case 7: {
      const int32_t overlap = 7 * (minasc + mindesc) / 8;
      width += overlap / 3;
      height -= overlap;
      break;
    }
    default: break;
  }
  // The axis is halfway between the numerator's axis and that of the denominator in its lowered
  // place.
  setZone(width, height, (N.m + height - D.h + D.m) / 2, height - D.h + D.b);
  eOffsetSub(subs[0], 0, 0);
  eOffsetSub(subs[1], width - D.w, height - D.h);
}

void eFraction::draw() {
  if (info != 1) {
    drawDiagonal();
    return;
  }
  eTemplate::draw();
  const int32_t pen = eBarPen(fontsize);
  DrawPort->startLine(pen);
  // The line starts half a pen above the axis so that its thickness is centred on it, matching the
  // position set in size.
  DrawPort->moveTo(eWhere.left + pen, eWhere.top + where.math - pen / 2);
  DrawPort->line(eWidth - 3 * pen, 0);
  DrawPort->endLine();
  finishdraw();
}

void eFraction::drawDiagonal() {
  eTemplate::draw();
  const int32_t pen = eBarPen(fontsize);
  const eKid N = eMeasure(subs[0]), D = eMeasure(subs[1]);
  const int32_t L = eWhere.left, T = eWhere.top, R = eWhere.right, B = eWhere.bottom;
  const int32_t H = eHeight, W = eWidth;
  oZone z = eWhere;
  z.bottom = T + where.base;
  // Two pens left of the denominator, the x through which the slopes of variants 2, 6 and 7 are
  // laid.
  const int32_t p1x = R - D.w - 2 * pen;
  switch (info) {
    case 5:
      // The line keeps clear of the child whose baseline lies deeper: it starts just after the
      // numerator or ends just before the denominator.
      if (N.b > D.b) {
        z.left = L + N.w + pen;
        z.right = z.left + 8 * H / 30;
      } else {
        z.right = R - D.w - 2 * pen;
        z.left = z.right - 8 * H / 30;
      }
      z.bottom -= pen;
      break;
    case 2:
      // The slope is 8 across for 20 down through the denominator's top. With a denominator 20
      // high in a box of 35 the line starts 8 left of p1x and ends 6 right of it, but no further
      // than one pen from the edge.
      z.left = p1x - 8 * D.h / 20;
      z.right = std::min(R - pen, p1x + 8 * (H - D.h) / 20);
      z.bottom -= pen;
      break;
    case 6: {
      const int32_t p1y = B - D.h - 2 * pen;
      // This variant keeps the full width and fits the height instead, at 3 down for 8 across: a
      // denominator 16 wide in a box of 40 puts the ends 6 above and 9 below p1y.
      z.top = p1y - 3 * D.w / 8;
      z.bottom = p1y + 3 * (W - D.w) / 8;
      z.right -= pen;
      break;
    }
    case 7:
      z.left = p1x - D.h / 3;
      z.right = p1x + (H - D.h) / 3;
      z.bottom -= pen;
      break;
    default: break;
  }
  DrawPort->startLine(pen);
  DrawPort->moveTo(z.left, z.bottom);
  DrawPort->lineTo(z.right, z.top);
  DrawPort->endLine();
  finishdraw();
}

eLongDivision* eNewLongDivision(eExpr* a, eExpr* b, eExpr* c, eExpr* d) {
  auto* ld = eAllocTemplate<eLongDivision>(4, 'L', 0);
  ld->set(0, a);
  ld->set(1, b);
  ld->set(2, c);
  ld->set(3, d);
  return ld;
}

// The dividend and the divisor share one axis, the divisor on the left. The third slot goes above
// the dividend and the fourth below it, both starting at the dividend's left edge.
void eLongDivision::size() {
  eTemplate::size();
  const eKid A = eMeasure(subs[0]), V = eMeasure(subs[1]), Q = eMeasure(subs[2]), K = eMeasure(subs[3]);
  const int32_t fs = fontsize;
  const int32_t midascent = std::max(A.m, V.m);
  const int32_t middescent = std::max(A.h - A.m, V.h - V.m);
  // The pad between divisor and dividend is where the bracket is drawn, so it widens with the
  // height: 16 high at font size 16 gives 2 + 4 = 6.
  const int32_t pad = (midascent + middescent) / 8 + fs / 4;
  const int32_t height = Q.h + midascent + middescent + K.h + fs / 2 + 2;
  const int32_t width = std::max({A.w, Q.w, K.w}) + V.w + pad;
  // Of the extra fs / 2 + 2 in the height, fs / 4 + 2 lies above the dividend's line as room for
  // the overbar, and the rest below it.
  const int32_t axis = Q.h + fs / 4 + midascent + 2;
  setZone(width, height, axis, height - K.h + K.b);
  eOffsetSub(subs[0], V.w + pad, axis - A.m);
  eOffsetSub(subs[1], 0, axis - V.m);
  eOffsetSub(subs[2], V.w + pad, 0);
  eOffsetSub(subs[3], V.w + pad, height - K.h);
}

// An overbar over the dividend and a closing bracket between it and the
// divisor, its upper half stroked both ways, its lower half tapering.
void eLongDivision::draw() {
  eTemplate::draw();
  const int32_t thick = std::max(1, fontsize / 16);
  const int32_t T = eWhere.top, L = eWhere.left;
  const int32_t top = T + kidHeights[2] + 2 * thick;
  // The bracket reaches below whichever of dividend and divisor hangs lower.
  const int32_t bottom = T + std::max(kidWheres[0].bottom, kidWheres[1].bottom) + thick;
  const int32_t lb = L + kidWheres[1].right;
  const int32_t rb = L + kidWheres[0].left;
  DrawPort->startLine(thick);
  DrawPort->moveTo(eWhere.right - thick, top);
  // The overbar runs on to the quarter point of the pad, where the bracket begins. With the
  // divisor ending at 20 and the dividend starting at 28, the bracket spans 22 to 26.
  DrawPort->lineTo((3 * lb + rb) / 4, top);
  DrawPort->endLine();
  const int32_t mid = (top + bottom) / 2;
  oZone z = {(3 * lb + rb) / 4, top, (3 * rb + lb) / 4, mid, 0, 0};
  DrawPort->paintHorn(&z, thick, 3, 1);
  DrawPort->paintHorn(&z, thick, 1, 0);
  oOffsetZone(&z, 0, mid - top);
  DrawPort->paintHorn(&z, thick, 2, 0);
  finishdraw();
}
