/*
 * Lays out and paints a row of integral signs, or with bit 8 a single vertical bar, with the body
 * in slot 0, the lower limit in slot 1 and the upper in slot 2. The limits stand beside the sign,
 * or above and below it with bit 32. size() places the children around the axis, and draw() calls
 * the same signHeight() and signWidth() so that the sign fills the space kept for it.
 */
#include <algorithm>

#include "boxes/driver.h"
#include "boxes/templates.h"

namespace {
// The sign's height: twice the integrand's or a side limit's reach from
// the axis, at least two font sizes (one with bit 64).
int32_t signHeight(const eIntegral* t, const eKid& I, const eKid& L, const eKid& U) {
  const int32_t nominal = t->fontsize * ((t->info & 64) ? 1 : 2);
  return std::max(2 * std::max({I.h - I.m, I.m, L.m, U.h - U.m}), nominal);
}

// One sign's width, even.
int32_t signWidth(const eIntegral* t, int32_t intheight) {
  if (t->info & 8) return std::max(3, t->fontsize / 2);
  const int32_t w = t->fontsize / 2 + intheight / 16;
  // Font size 24 and height 48 give 12 + 3 = 15, which becomes 16.
  return w + (w & 1);
}
}  // namespace

eIntegral* eNewIntegral(int nchildren, eExpr* base, eExpr* sub, eExpr* expon) {
  auto* t = eAllocTemplate<eIntegral>(nchildren, 'I', (nchildren - 3) / 2);
  t->set(0, base);
  t->set(1, sub);
  t->set(2, expon);
  return t;
}

void eIntegral::size() {
  eTemplate::size();
  const eKid I = eMeasure(subs[0]), L = eMeasure(subs[1]), U = eMeasure(subs[2]);
  const int32_t fs = fontsize;
  const int32_t intsep = std::max(1, fs / 16);
  const int32_t foregap = std::max(1, fs / 32);
  const int32_t preintegrand = fs / 4;
  const int32_t intheight = signHeight(this, I, L, U);
  const int32_t half = intheight / 2;
  const bool bar = info & 8;
  const bool stacked = info & 32;
  int32_t axis = 0, height = 0;
  if (stacked) {
    axis = U.h + half + intsep;
    height = L.h + intheight + U.h + 2 * intsep;
  } else {
    // The second term leaves at least the upper limit's full height above the top of the body.
    axis = U.m + std::max(eFloorDiv(intheight, 2), U.h - U.m + I.m);
    height = axis + std::max(eFloorDiv(intheight, 2), I.h - I.m + L.m) + L.h - L.m;
  }
  const int32_t intwidth = signWidth(this, intheight);
  const int32_t noints = bar ? 1 : (info & 7) + 1;
  // The limits follow the sign's slant, the lower one shifted left and the upper one right; a sign
  // 24 wide shifts them by 8 and 3. A bar is upright and needs neither.
  const int32_t nudgeleft = bar ? 0 : intwidth / 3;
  const int32_t nudgeright = bar ? 0 : intwidth / 8;
  const int32_t total = intwidth * noints;
  int32_t width = 0;
  if (stacked) {
    // c is the centre line of the signs. The width then takes whichever reaches further right, the
    // body or half of the wider limit.
    const int32_t c = std::max({total, L.w, U.w}) / 2 + foregap;
    width = c + std::max(total / 2 + preintegrand + I.w, std::max(L.w, U.w) / 2);
    const int32_t lowerY = axis + half + intsep;
    const int32_t upperY = axis - half - U.h - intsep;
    if (bar) {
      eOffsetSub(subs[0], 0, axis - I.m);
      eOffsetSub(subs[1], I.w + std::max(0, (total - L.w) / 2), lowerY);
      eOffsetSub(subs[2], I.w + std::max(0, (total - U.w) / 2), upperY);
    } else {
      eOffsetSub(subs[0], width - I.w, axis - I.m);
      eOffsetSub(subs[1], foregap + std::max(0, (total - L.w) / 2 - nudgeleft), lowerY);
      eOffsetSub(subs[2], foregap + std::max(0, (total - U.w) / 2 + nudgeright), upperY);
    }
  } else {
    width = total + foregap + preintegrand + std::max(L.w - nudgeleft, U.w + nudgeright) + I.w;
    const int32_t lowerY = axis + half - L.m - eFloorDiv(L.fs, 4);
    const int32_t upperY = axis - half - U.m + eFloorDiv(U.fs, 4);
    if (bar) {
      eOffsetSub(subs[0], 0, axis - I.m);
      eOffsetSub(subs[1], I.w + total, lowerY);
      eOffsetSub(subs[2], I.w + total, upperY);
    } else {
      eOffsetSub(subs[0], width - I.w, axis - I.m);
      eOffsetSub(subs[1], total + foregap - nudgeleft, lowerY);
      eOffsetSub(subs[2], total + foregap + nudgeright, upperY);
    }
  }
  setZone(width, height, axis, axis - I.m + I.b);
}

void eIntegral::draw() {
  eTemplate::draw();
  const eKid I = eMeasure(subs[0]), L = eMeasure(subs[1]), U = eMeasure(subs[2]);
  const int32_t fs = fontsize;
  const int32_t intheight = signHeight(this, I, L, U);
  // where.math is the axis measured from the top of the box, so the sign is centred on it just as
  // size() assumed.
  const int32_t top = eWhere.top + where.math - intheight / 2;
  if (info & 8) {
    const int32_t pen = std::max(1, fs / 32);
    DrawPort->startLine(pen);
    DrawPort->moveTo(eWhere.left + kidWheres[0].right + fs / 4, top);
    // The length is shortened by the pen's own thickness to end within intheight.
    DrawPort->line(0, intheight - pen);
    DrawPort->endLine();
  } else {
    const int32_t intwidth = signWidth(this, intheight);
    const int32_t left = eWhere.left + std::max(1, fs / 32);
    const oZone z = {left, top, left + intwidth, top + intheight, 0, 0};
    const int loop = ((info & 16) ? 1 : 0) + ((info & 128) ? 2 : 0);
    DrawPort->integralSign(&z, intwidth, (info & 7) + 1, loop, std::max(1, (4 * fs + 16) / 32), 0);
  }
  finishdraw();
}
