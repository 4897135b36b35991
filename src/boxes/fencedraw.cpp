/*
 * Draws fences as pen strokes and quarter curves inside a given zone and tells layout how wide
 * each kind needs to be. The shapes are worked out for upright fences only; the Side routines
 * exchange x and y on the way to DrawPort while SideVertical is set. A right-hand form mostly
 * comes from the same path with left and right swapped. The widths must be computed with the same
 * height and size for layout and for drawing, or the strokes miss the space reserved for them.
 */
#include "boxes/fencedraw.h"

#include <algorithm>
#include <utility>

#include "layout/ports.h"
#include "output/printstate.h"

bool SideVertical = false;

namespace {
// A sixteenth of the size, rounded, and at least 1; thinPen takes three sixty-fourths. At size 64
// they give 4 and 3.
int32_t roundPen(int32_t s) { return std::max(1, (4 * s + 32) / 64); }
int32_t thinPen(int32_t s) { return std::max(1, (12 * s + 128) / 256); }

// At least half a point on ports finer than 31 units per 16 points.
int32_t atLeastHalfPoint(int32_t pen) {
  // sixteenPoints is the number of port units in 16 points, so a 32nd of it is half a point. At 64
  // units the pen is at least 2; at 31 or fewer the division would give 0, and the pen is left
  // alone.
  const oCoord sixteen = DrawPort->sixteenPoints;
  return sixteen > 31 ? std::max(pen, sixteen / 32) : pen;
}

void stroke(int32_t pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawPort->startLine(pen);
  SideMoveTo(x1, y1);
  SideLineTo(x2, y2);
  DrawPort->endLine();
}

void parenthesis(oZone z, int32_t s, bool right) {
  const int32_t pen = roundPen(s);
  // The zone is cut to its upper half for the first horn and then moved down by its own height for
  // the second.
  z.bottom = z.top + (z.bottom - z.top) / 2;
  SideHorn(&z, pen, right ? 1 : 4);
  oOffsetZone(&z, 0, z.bottom - z.top);
  SideHorn(&z, pen, right ? 2 : 3);
}

// Four horns, the point at mid-height on the outer side.
void brace(const oZone& r, int32_t s, bool right) {
  const int32_t pen = roundPen(s);
  // slide is the distance from the outer edge to the stem. In a left brace 10 wide with a pen of 2
  // it is 4: the outer horns span 4 to 10, the middle two 0 to 6, and they share the stem at 4 to
  // 6.
  const int32_t slide = (r.right - r.left - pen) / 2;
  const int32_t curve = (r.bottom - r.top + 2) / 4;
  const int32_t dir = right ? -1 : 1;
  oZone z = r;
  z.top = r.top;
  z.bottom = r.top + curve;
  if (right) {
    z.left = r.right - pen - 2 * slide;
    z.right = r.right - slide;
  } else {
    z.left = r.left + slide;
    z.right = r.left + pen + 2 * slide;
  }
  const int quadrants[4] = {right ? 1 : 4, right ? 3 : 2, right ? 4 : 1, right ? 2 : 3};
  // Each step goes down by one curve. The sideways moves lead out to the point before the second
  // horn and back after the third, mirrored by dir for a right brace.
  const int32_t dx[4] = {0, -slide * dir, 0, slide * dir};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) oOffsetZone(&z, dx[i], curve);
    SideHorn(&z, pen, quadrants[i]);
  }
}

void angle(oZone z, int32_t s, bool right) {
  const int32_t pen = thinPen(s);
  z.right -= pen;
  z.bottom -= pen;
  // After the swap z.left is the side of the point for either hand, so one path draws both.
  if (right) std::swap(z.left, z.right);
  DrawPort->startLine(pen);
  SideMoveTo(z.right, z.top);
  SideLineTo(z.left, (z.top + z.bottom) / 2);
  SideLineTo(z.right, z.bottom);
  DrawPort->endLine();
}

void bars(oZone z, int32_t s, bool right, bool twice) {
  const int32_t pen = atLeastHalfPoint(thinPen(s));
  z.right -= pen;
  z.bottom -= pen;
  if (right) std::swap(z.left, z.right);
  stroke(pen, z.left, z.top, z.left, z.bottom);
  if (twice) {
    // The second bar lies two pens inward, which leaves a gap of one pen: with a pen of 2 the bars
    // start at 0 and 4.
    const int32_t x = right ? z.left - 2 * pen : z.left + 2 * pen;
    stroke(pen, x, z.top, x, z.bottom);
  }
}

// Floor (5), ceiling (6) and square (7) brackets.
void square(const oZone& r, int32_t s, bool right, int code) {
  const int32_t pen = atLeastHalfPoint(roundPen(s));
  const int32_t hpen = atLeastHalfPoint(std::max(1, (2 * s + 32) / 64));
  oZone z = r;
  z.right -= hpen;
  z.bottom -= hpen;
  if (right) std::swap(z.left, z.right);
  if (code != 5) stroke(hpen, z.right, z.top, z.left, z.top);
  if (code != 6) stroke(hpen, z.left, z.bottom, z.right, z.bottom);
  // The upright starts again from the full zone because its pen differs from that of the
  // horizontal strokes, which had shortened the zone by their own thickness.
  z = r;
  z.bottom -= pen;
  if (right) z.left = r.right - pen;
  stroke(pen, z.left, z.top, z.left, z.bottom);
}

void doubleSquare(const oZone& r, int32_t s, bool right) {
  const int32_t pen = roundPen(s);
  const int32_t hpen = InAIPS ? pen : pen / 2;
  oZone z = r;
  z.right -= pen;
  z.bottom -= hpen;
  if (right) std::swap(z.left, z.right);
  stroke(hpen, z.right, z.top, z.left, z.top);
  // The two hpen terms cancel, so the uprights end one pen above the bottom of the zone whatever
  // the horizontal thickness.
  const int32_t j = z.bottom - pen + hpen - z.top;
  for (const int32_t x : {z.left, (z.left + z.right) / 2}) {
    DrawPort->startLine(pen);
    SideMoveTo(x, z.top);
    SideLine(0, j);
    DrawPort->endLine();
  }
  stroke(hpen, z.left, z.bottom, z.right, z.bottom);
}
}  // namespace

// Parentheses, braces and angle brackets widen with the height, the others depend on the font size
// alone. A parenthesis 64 high at size 16 needs 4 + 2 + 2 = 8. The default serves the brackets 5,
// 6, 7 and 9.
int32_t GoodFenceWidth(int32_t height, int32_t size, int id) {
  switch (id) {
    case 0: return 0;
    case 1: return height / 16 + size / 8 + 2;
    case 2: return size / 4 + height / 16 + 3;
    case 3: return std::max(1, (height + size) / 8);
    case 4: return std::max(1, size / 4);
    case 8: return size / 4 + size / 8 + 2;
    case 10: return 2 * std::max(1, (12 * size + 128) / 256) + std::max(1, size / 4);
    default: return size / 8 + size / 16 + 2;
  }
}

void fencedraw(const oZone* rect, oCoord fontsize, int type, unsigned char rightside) {
  const bool right = rightside != 0;
  switch (type) {
    case 1: parenthesis(*rect, fontsize, right); break;
    case 2: brace(*rect, fontsize, right); break;
    case 3: angle(*rect, fontsize, right); break;
    case 4: bars(*rect, fontsize, right, false); break;
    case 10: bars(*rect, fontsize, right, true); break;
    case 5: case 6: case 7: square(*rect, fontsize, right, type); break;
    // A bracket facing the other way is the square one drawn for the opposite hand.
    case 9: square(*rect, fontsize, !right, 7); break;
    case 8: doubleSquare(*rect, fontsize, right); break;
    default: break;
  }
}

void SideFlip(int32_t* ap, int32_t* bp) {
  if (SideVertical) std::swap(*ap, *bp);
}

void SideMoveTo(int32_t hh, int32_t vv) {
  SideFlip(&hh, &vv);
  DrawPort->moveTo(hh, vv);
}

void SideLineTo(int32_t hh, int32_t vv) {
  SideFlip(&hh, &vv);
  DrawPort->lineTo(hh, vv);
}

void SideMove(int32_t hh, int32_t vv) {
  SideFlip(&hh, &vv);
  DrawPort->move(hh, vv);
}

void SideLine(int32_t hh, int32_t vv) {
  SideFlip(&hh, &vv);
  DrawPort->line(hh, vv);
}

void SideHorn(const oZone* rectp, int32_t width, int quadrant) {
  if (!SideVertical) {
    DrawPort->paintHorn(rectp, width, quadrant, 0);
    return;
  }
  // The zone is exchanged corner by corner, while the quadrant stays as it is; the last argument
  // of 1 tells the port that this horn is turned.
  const oZone z = {rectp->top, rectp->left, rectp->bottom, rectp->right, 0, 0};
  DrawPort->paintHorn(&z, width, quadrant, 1);
}
