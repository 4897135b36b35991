/*
 * Lays out and draws a row between two fences, which stand left and right of it or, sideways,
 * above and below. The low bits of info hold the two fence codes and bit 0x100 the direction.
 * Sizing reserves the fence widths and margins, and drawing computes the same widths again from
 * the finished zone, so both must use the same formulas.
 */
#include <algorithm>
#include <utility>

#include "boxes/driver.h"
#include "boxes/fencedraw.h"
#include "boxes/templates.h"

namespace {
// A sixteenth of the font size, rounded, but at least 1: a size of 64 gives 4.
int32_t marginOf(int32_t fs) { return std::max(1, (4 * fs + 32) / 64); }
int leftCode(int32_t info) { return (info >> 4) & 15; }
int rightCode(int32_t info) { return info & 15; }
}  // namespace

eFence* eNewFence(eExpr* child, int type) {
  auto* f = eAllocTemplate<eFence>(1, '[', type);
  f->set(0, child);
  return f;
}

// Along the fences the box is as long as the row, at least a font size
// (upright: 2 floor(fs/2), symmetric about a small row's axis); across
// them each fence takes its width and a margin on both sides.
void eFence::size() {
  // This comes before the scope opens, because a scope ends by switching the sideways state off,
  // not by restoring it, and so cannot enclose another.
  eTemplate::size();
  const bool sideways = info & 0x100;
  SidewaysScope state(sideways);
  const eKid C = eMeasure(subs[0]);
  const int32_t fs = fontsize, margin = marginOf(fs);
  const int32_t half = eFloorDiv(fs, 2);
  // With a font size of 12, a row 8 high with its axis at 3 gets a length of 6 + 6 = 12, and is
  // moved down 3 to meet the axis at 6.
  const int32_t length = sideways ? std::max(fs, C.w) : std::max(half, C.m) + std::max(half, C.h - C.m);
  const int32_t leftwidth = GoodFenceWidth(length, fs, leftCode(info)) + 2 * margin;
  const int32_t rightwidth = GoodFenceWidth(length, fs, rightCode(info)) + 2 * margin;
  if (sideways) {
    const int32_t width = length;
    const int32_t axis = C.m + leftwidth;
    setZone(width, C.h + leftwidth + rightwidth, axis, axis - C.m + C.b);
    eOffsetSub(subs[0], eFloorDiv(width - C.w, 2), leftwidth);
  } else {
    const int32_t axis = std::max(half, C.m);
    setZone(C.w + leftwidth + rightwidth, length, axis, axis - C.m + C.b);
    eOffsetSub(subs[0], leftwidth, axis - C.m);
  }
}

void eFence::draw() {
  eTemplate::draw();
  const bool sideways = info & 0x100;
  SidewaysScope state(sideways);
  const int32_t fs = fontsize, margin = marginOf(fs);
  const int32_t length = sideways ? eWidth : eHeight;
  oZone box = eWhere;
  if (sideways) {
    // Exchanging the axes lets the code below treat the upper fence as the left one and the lower
    // as the right one.
    std::swap(box.left, box.top);
    std::swap(box.right, box.bottom);
  }
  oZone z = box;
  z.left += margin;
  z.right = z.left + GoodFenceWidth(length, fs, leftCode(info));
  fencedraw(&z, fs, leftCode(info), 0);
  z = box;
  z.right -= margin;
  z.left = z.right - GoodFenceWidth(length, fs, rightCode(info));
  fencedraw(&z, fs, rightCode(info), 1);
  finishdraw();
}
