/*
 * Arithmetic on zones and points: setting, shifting, combining and testing them. Every edge shift
 * goes through oWrapAdd or oWrapSub; oMoveZone and oMathZone only work out a displacement and
 * leave the shift to oOffsetZone. Combining, testing and clamping use plain comparisons, which
 * cannot overflow.
 */
#include "base/zone.h"

#include <algorithm>

#include "base/integers.h"

// Coordinates wrap rather than overflow: far-off values are never expected,
// but must not be undefined.

void oZeroZone(oZone* zp) { *zp = {0, 0, 0, 0, 0, zp->base}; }

void oSetZone(oZone* zp, int32_t left, int32_t top, int32_t right, int32_t bottom,
              int32_t math, int32_t base) {
  zp->left = left;
  zp->top = top;
  zp->right = right;
  zp->bottom = bottom;
  // Zero or a negative value leaves the old offset in place, so a new zone needs both values
  // positive here or set beforehand.
  if (math > 0) zp->math = math;
  if (base > 0) zp->base = base;
}

void oOffsetZone(oZone* zp, int32_t dh, int32_t dv) {
  zp->left = oWrapAdd(zp->left, dh);
  zp->right = oWrapAdd(zp->right, dh);
  zp->top = oWrapAdd(zp->top, dv);
  zp->bottom = oWrapAdd(zp->bottom, dv);
}

void oInsetZone(oZone* zp, int32_t dh, int32_t dv) {
  zp->left = oWrapAdd(zp->left, dh);
  zp->right = oWrapSub(zp->right, dh);
  zp->top = oWrapAdd(zp->top, dv);
  zp->bottom = oWrapSub(zp->bottom, dv);
  // math and base count from top, which has just moved by dv, so they lose dv: top 10, base 8 and
  // dv 3 give top 13 and base 5, and the baseline stays at 18.
  zp->math = oWrapSub(zp->math, dv);
  zp->base = oWrapSub(zp->base, dv);
}

void oMoveZone(oZone* zp, int32_t h, int32_t v) {
  oOffsetZone(zp, oWrapSub(h, zp->left), oWrapSub(v, zp->top));
}

void oMathZone(oZone* zp, int32_t h, int32_t math) {
  // The axis lies at top + math: with top 10, offset 4 and target 20 the shift is 6, and the new
  // top 16 puts the axis at 20.
  oOffsetZone(zp, oWrapSub(h, zp->left), oWrapSub(oWrapSub(math, zp->top), zp->math));
}

void oUnionZone(oZone* dest, const oZone* a, const oZone* b) {
  *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
           std::max(a->bottom, b->bottom), 0, 0};
}

bool oSectZone(const oZone* ap, const oZone* bp, oZone* resp) {
  const int32_t left = std::max(ap->left, bp->left);
  const int32_t top = std::max(ap->top, bp->top);
  const int32_t right = std::min(ap->right, bp->right);
  const int32_t bottom = std::min(ap->bottom, bp->bottom);
  // Stored only after all four edges are known, since resp may be ap or bp.
  resp->left = left;
  resp->top = top;
  resp->right = right;
  resp->bottom = bottom;
  return bottom > top && right > left;
}

bool oPtInZone(const oZone* zp, const oPoint* pp) {
  return zp->left <= pp->x && pp->x < zp->right && zp->top <= pp->y && pp->y < zp->bottom;
}

bool oEmptyZone(const oZone* zp) { return zp->right <= zp->left || zp->bottom <= zp->top; }

void oPinZone(const oZone* zp, oPoint* pp) {
  // With crossed edges the right edge wins, because min is applied last.
  pp->x = std::min(zp->right, std::max(zp->left, pp->x));
  pp->y = std::min(zp->bottom, std::max(zp->top, pp->y));
}

bool oZoneInZone(const oZone* zp, const oZone* in) {
  return in->top >= zp->top && in->left >= zp->left && in->bottom <= zp->bottom &&
         in->right <= zp->right;
}

void oTrimZone(oZone* smallest, const oPoint* pt, const oZone* avoid) {
  const oZone a = *avoid;  // smallest may be avoid itself
  // The four tests are independent: with pt->x 50 and smallest->left 0, an obstacle ending at 30
  // moves left to 30, while one that spans pt in x moves neither side.
  if (a.right < pt->x && a.right > smallest->left) smallest->left = a.right;
  if (a.left > pt->x && a.left < smallest->right) smallest->right = a.left;
  if (a.bottom < pt->y && a.bottom > smallest->top) smallest->top = a.bottom;
  if (a.top > pt->y && a.top < smallest->bottom) smallest->bottom = a.top;
}
