// The pixels of a square-capped run as Cairo 1.16 inks them: its polygon
// stroker's outline of each segment, its cut of that outline at the clip's
// box when the stroke may reach past it, and its one-sample-a-pixel scan
// of the outline, all in 24.8 fixed point with the same roundings.
#include "platform/strokerun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixelbox.h"

namespace {
using Fixed = int32_t;

constexpr Fixed kOne = 256;
// Points and clip edges past this many pixels from the surface's origin are
// left to Cairo: their sums and products could leave 32 bits.
constexpr int64_t kFarthest = int64_t{1} << 21;
// The widest pen whose runs were compared pixel for pixel with Cairo's
// strokes; wider ones are left to Cairo.
constexpr int32_t kWidestCompared = 6;

struct FixedPoint {
  Fixed x, y;
};

FixedPoint operator+(FixedPoint a, FixedPoint b) { return {a.x + b.x, a.y + b.y}; }
FixedPoint operator-(FixedPoint a) { return {-a.x, -a.y}; }

// A double to fixed point as Cairo converts it: to the nearest, ties to
// even. Added to 1.5 times 2 to the 44, a double of magnitude under 2 to
// the 43 is left rounded to 1/256ths in the sum's low bits.
Fixed toFixed(double v) {
  const double sum = v + 26388279066624.0;
  uint64_t bits;
  std::memcpy(&bits, &sum, sizeof bits);
  return static_cast<Fixed>(static_cast<uint32_t>(bits));
}

Fixed floorPixel(Fixed v) { return v >> 8; }
Fixed ceilPixel(Fixed v) { return -((-v) >> 8); }
// The pixel whose centre is the first at or right of v (the row whose
// centre is the first at or below v).
Fixed samplePixel(Fixed v) { return (v + 127) >> 8; }

// An edge of the outline along the line from p1 to p2 (p1 above), used
// from top to bottom, crossing the centres of rows first to end (exclusive)
// of those drawn; dir is its winding.
struct Edge {
  FixedPoint p1, p2;
  Fixed top, bottom;
  int32_t first, end;
  int dir;
};

// The line's x at y, the quotient truncated, as Cairo cuts edges.
Fixed xOnLine(FixedPoint p1, FixedPoint p2, Fixed y) {
  if (y == p1.y) return p1.x;
  if (y == p2.y) return p2.x;
  return p1.x + static_cast<Fixed>(int64_t{y - p1.y} * (p2.x - p1.x) / (p2.y - p1.y));
}

Fixed yOnLine(FixedPoint p1, FixedPoint p2, Fixed x) {
  if (x == p1.x) return p1.y;
  if (x == p2.x) return p2.y;
  return p1.y + static_cast<Fixed>(int64_t{x - p1.x} * (p2.y - p1.y) / (p2.x - p1.x));
}

// a / b rounded down, for b > 0 and a quotient within 32 bits: the double
// quotient is off by less than one, which the remainder corrects.
int64_t floorDiv(int64_t a, int64_t b) {
  if (a <= -(int64_t{1} << 52) || a >= int64_t{1} << 52) return a / b - (a % b != 0 && a < 0);
  int64_t q = static_cast<int64_t>(static_cast<double>(a) / static_cast<double>(b));
  const int64_t r = a - q * b;
  return r < 0 ? q - 1 : r >= b ? q + 1 : q;
}

// The edge's x on row y: sampled one step of fixed point above the row's
// centre, rounded down, as the scan converter steps it.
Fixed xOnRow(const Edge& e, int64_t y) {
  const int64_t dx = e.p2.x - e.p1.x;
  if (dx == 0) return e.p1.x;
  return e.p1.x + static_cast<Fixed>(floorDiv((y * kOne + 127 - e.p1.y) * dx, int64_t{e.p2.y} - e.p1.y));
}

// The outline's edges, cut to the limit box when there is one, and the
// box they reach. Edges crossing no row's centre among the rows drawn
// count for the box only.
struct Outline {
  std::vector<Edge> edges;
  bool limited = false;
  FixedPoint limitTop, limitBottom;  // the box's top left and bottom right
  int32_t firstRow, endRow;          // the rows drawn
  bool reached = false;
  Fixed left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;

  void keep(FixedPoint p1, FixedPoint p2, Fixed from, Fixed to, int dir) {
    reached = true;
    top = std::min(top, from);
    bottom = std::max(bottom, to);
    for (const Fixed x : {xOnLine(p1, p2, from), xOnLine(p1, p2, to)}) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
    const int32_t first = std::max(samplePixel(from), firstRow), end = std::min(samplePixel(to), endRow);
    if (first < end) edges.push_back({p1, p2, from, to, first, end, dir});
  }
  // The box's left or right side, standing for the part of an edge beside it.
  void keepSide(Fixed x, Fixed top, Fixed bottom, int dir) {
    keep({x, limitTop.y}, {x, limitBottom.y}, top, bottom, dir);
  }
  // One step of a contour from p to q; level steps add no edge.
  void step(FixedPoint p, FixedPoint q, int dir) {
    if (p.y == q.y) return;
    if (p.y > q.y) {
      std::swap(p, q);
      dir = -dir;
    }
    if (!limited) keep(p, q, p.y, q.y, dir);
    else if (q.y > limitTop.y && p.y < limitBottom.y) keepCut(p, q, dir);
  }
  // A step of a contour that needs no cut: kept whole, the box it reaches
  // counted for the whole contour.
  void stepWhole(FixedPoint p, FixedPoint q, int dir) {
    if (p.y == q.y) return;
    if (p.y > q.y) {
      std::swap(p, q);
      dir = -dir;
    }
    const int32_t first = std::max(samplePixel(p.y), firstRow), end = std::min(samplePixel(q.y), endRow);
    if (first < end) edges.push_back({p, q, p.y, q.y, first, end, dir});
  }
  // Whether the points' box is inside the limit box, or there is none.
  bool needsNoCut(const FixedPoint* points, int n) {
    Fixed l = points[0].x, t = points[0].y, r = l, b = t;
    for (int i = 1; i < n; ++i) {
      l = std::min(l, points[i].x);
      r = std::max(r, points[i].x);
      t = std::min(t, points[i].y);
      b = std::max(b, points[i].y);
    }
    if (limited && (l < limitTop.x || r > limitBottom.x || t < limitTop.y || b > limitBottom.y)) return false;
    reached = true;
    left = std::min(left, l);
    right = std::max(right, r);
    top = std::min(top, t);
    bottom = std::max(bottom, b);
    return true;
  }
  void keepCut(FixedPoint p1, FixedPoint p2, int dir);
  void keepCutAcross(FixedPoint p1, FixedPoint p2, Fixed top, Fixed bottom, int dir);
};

// Within the box's rows the edge is kept where it is over the box; where it
// is left or right of it, the box's side stands for it, which winds the
// same for every pixel inside.
void Outline::keepCut(FixedPoint p1, FixedPoint p2, int dir) {
  const Fixed top = std::max(p1.y, limitTop.y), bottom = std::min(p2.y, limitBottom.y);
  const Fixed left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
  if (left >= limitTop.x && right <= limitBottom.x) keep(p1, p2, top, bottom, dir);
  else if (right <= limitTop.x) keepSide(limitTop.x, top, bottom, dir);
  else if (left >= limitBottom.x) keepSide(limitBottom.x, top, bottom, dir);
  else keepCutAcross(p1, p2, top, bottom, dir);
}

// An edge crossing a side of the box: the side stands for it above or below
// the row where it crosses, found from the line and nudged a step so that
// the kept part is over the box.
void Outline::keepCutAcross(FixedPoint p1, FixedPoint p2, Fixed top, Fixed bottom, int dir) {
  const Fixed left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
  // The row where the line crosses the side at x, nudged a step when the
  // line there is still outside.
  const auto crossLeft = [&](int nudge) {
    const Fixed y = yOnLine(p1, p2, limitTop.x);
    return xOnLine(p1, p2, y) < limitTop.x ? y + nudge : y;
  };
  const auto crossRight = [&](int nudge) {
    const Fixed y = yOnLine(p1, p2, limitBottom.x);
    return xOnLine(p1, p2, y) > limitBottom.x ? y + nudge : y;
  };
  if (p1.x <= p2.x) {
    Fixed leftY = left >= limitTop.x ? top : crossLeft(1);
    leftY = std::min(leftY, bottom);
    if (top < leftY) {
      keepSide(limitTop.x, top, leftY, dir);
      top = leftY;
    }
    Fixed rightY = right <= limitBottom.x ? bottom : crossRight(-1);
    rightY = std::max(rightY, top);
    if (bottom > rightY) {
      keepSide(limitBottom.x, rightY, bottom, dir);
      bottom = rightY;
    }
  } else {
    Fixed rightY = right <= limitBottom.x ? top : crossRight(1);
    rightY = std::min(rightY, bottom);
    if (top < rightY) {
      keepSide(limitBottom.x, top, rightY, dir);
      top = rightY;
    }
    Fixed leftY = left >= limitTop.x ? bottom : crossLeft(-1);
    leftY = std::max(leftY, top);
    if (bottom > leftY) {
      keepSide(limitTop.x, leftY, bottom, dir);
      bottom = leftY;
    }
  }
  if (top != bottom) keep(p1, p2, top, bottom, dir);
}

// A unit vector along (dx, dy), exact along the axes, as the stroker makes it.
void normalize(double& dx, double& dy) {
  if (dx == 0.0) {
    dy = dy > 0.0 ? 1.0 : -1.0;
  } else if (dy == 0.0) {
    dx = dx > 0.0 ? 1.0 : -1.0;
  } else {
    const double length = std::hypot(dx, dy);
    dx /= length;
    dy /= length;
  }
}

// The stroker's outline of one square-capped segment from a to b: the
// sides half the pen either way of the segment, and caps reaching half the
// pen past each end, each offset rounded to fixed point on its own. Cairo
// normalizes the direction once more when the drawing is translated.
void addSegmentOutline(Outline& outline, FixedPoint a, FixedPoint b, double half, bool translated) {
  double ux = (b.x - a.x) / double{kOne}, uy = (b.y - a.y) / double{kOne};
  normalize(ux, uy);
  if (translated) normalize(ux, uy);
  const FixedPoint side = {toFixed(-uy * half), toFixed(ux * half)};
  const FixedPoint past = {toFixed(ux * half), toFixed(uy * half)};
  const FixedPoint before = {toFixed(-ux * half), toFixed(-uy * half)};
  const FixedPoint aLeft = a + side, aRight = a + -side, bLeft = b + side, bRight = b + -side;
  // Three contours: the left side and the cap past b, the cap before a,
  // the right side; all wind one way but the right side's, drawn backwards.
  const FixedPoint corners[] = {aLeft,  bLeft,           bLeft + past,    bRight + past, bRight,
                                aRight, aRight + before, aLeft + before,  aLeft,         aRight, bRight};
  const int contourEnds[] = {5, 9, 11}, winding[] = {-1, -1, 1};
  const bool whole = outline.needsNoCut(corners, 11);
  for (int c = 0, i = 0; c < 3; i = contourEnds[c++])
    for (int k = i + 1; k < contourEnds[c]; ++k)
      whole ? outline.stepWhole(corners[k - 1], corners[k], winding[c])
            : outline.step(corners[k - 1], corners[k], winding[c]);
}

struct Crossing {
  Fixed x;
  int dir;
};

void inkSpan(uint32_t* row, int64_t from, int64_t to, const PixelBox& box, uint32_t word) {
  from = std::max(from, box.left);
  to = std::min(to, box.right);
  if (to > from) std::fill(row + from, row + to, word);
}

// Inks a row's spans of nonzero winding: from the pixel whose centre is the
// first at or right of where the winding leaves zero to the one before
// where it comes back; a span ending one pixel or less before the next
// begins runs on into it.
void inkRow(std::vector<Crossing>& crossings, uint32_t* row, const PixelBox& box, uint32_t word) {
  // A row crosses few edges: sorted by insertion.
  for (size_t i = 1; i < crossings.size(); ++i)
    for (size_t k = i; k > 0 && crossings[k].x < crossings[k - 1].x; --k) std::swap(crossings[k], crossings[k - 1]);
  int winding = 0;
  bool open = false;
  int64_t start = 0;
  for (size_t i = 0; i < crossings.size(); ++i) {
    const int64_t end = samplePixel(crossings[i].x);
    winding += crossings[i].dir;
    if (winding != 0) {
      if (!open) start = end;
      open = true;
    } else if (i + 1 == crossings.size() || samplePixel(crossings[i + 1].x) > end + 1) {
      inkSpan(row, start, end, box, word);
      open = false;
    }
  }
}

// Inks the pixels of the box whose rows' centres the outline's edges cross,
// row by row, each edge joining the row it first crosses.
void inkOutline(const std::vector<Edge>& edges, const PixelBox& box, const oRunImage& image, uint32_t word) {
  const int64_t rows = box.bottom - box.top;
  std::vector<int32_t> firstOfRow(rows, -1), nextOfRow(edges.size());
  for (size_t i = edges.size(); i-- > 0;) {
    nextOfRow[i] = firstOfRow[edges[i].first - box.top];
    firstOfRow[edges[i].first - box.top] = static_cast<int32_t>(i);
  }
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  for (int64_t y = box.top; y < box.bottom; ++y) {
    for (int32_t i = firstOfRow[y - box.top]; i >= 0; i = nextOfRow[i]) active.push_back(&edges[i]);
    if (active.empty()) continue;
    crossings.clear();
    for (const Edge* e : active) crossings.push_back({xOnRow(*e, y), e->dir});
    inkRow(crossings, image.pixels + y * image.stride, box, word);
    std::erase_if(active, [&](const Edge* e) { return e->end <= y + 1; });
  }
}

// Inks each segment's box inside the clip: the segment from its top left
// point to its bottom right one widened by the pen, at whole pixels.
void inkSegmentBoxes(const std::vector<FixedPoint>& path, int32_t thickness, const PixelBox& clip,
                     const oRunImage& image, uint32_t word) {
  for (size_t i = 1; i < path.size(); ++i) {
    const FixedPoint a = path[i - 1], b = path[i];
    if (a.x == b.x && a.y == b.y) continue;
    const int64_t half = thickness * kOne / 2;
    const PixelBox box = clip.sect({(std::min(a.x, b.x) - half) / kOne, (std::min(a.y, b.y) - half) / kOne,
                                     (std::max(a.x, b.x) + half) / kOne, (std::max(a.y, b.y) + half) / kOne});
    if (!box.empty()) oFillPixelBox(image.pixels, image.stride, box, word);
  }
}

bool near(int64_t v) { return v > -kFarthest && v < kFarthest; }

// The run's points on the surface in fixed point, moved by half the pen as
// the stroke's path is; false when one is too far out.
bool devicePath(const oRunStroke& stroke, oPoint from, const oPoint* points, int32_t n,
                std::vector<FixedPoint>& path) {
  const oPoint s = stroke.shift;
  const Fixed half = stroke.thickness * kOne / 2;
  path.reserve(n + 1);
  for (int32_t i = -1; i < n; ++i) {
    const oPoint p = i < 0 ? from : points[i];
    if (!near(int64_t{p.x} + s.x) || !near(int64_t{p.y} + s.y)) return false;
    path.push_back({static_cast<Fixed>((int64_t{p.x} + s.x) * kOne + half),
                    static_cast<Fixed>((int64_t{p.y} + s.y) * kOne + half)});
  }
  return true;
}

bool isAlongAxes(const std::vector<FixedPoint>& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i].x != path[i - 1].x && path[i].y != path[i - 1].y) return false;
  return true;
}

// The box Cairo first bounds the stroke by: the path's points widened by
// the reach, rounded out to whole pixels.
PixelBox reachBox(const std::vector<FixedPoint>& path, double reach) {
  Fixed left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const FixedPoint& p : path) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  const Fixed r = toFixed(reach);
  return {floorPixel(left - r), floorPixel(top - r), ceilPixel(right + r), ceilPixel(bottom + r)};
}

// Inks the outline of the run's segments inside the clip. Cairo bounds the
// stroke by the clip and by the reach box, and cuts the outline at that
// bound when the reach box passes the clip.
void inkSegmentOutlines(const std::vector<FixedPoint>& path, const oRunStroke& stroke, const PixelBox& clip,
                        const oRunImage& image, uint32_t word) {
  const PixelBox reach = reachBox(path, stroke.reach);
  const PixelBox bound = clip.sect(reach);
  if (bound.empty()) return;
  Outline outline;
  outline.edges.reserve(6 * path.size());
  outline.limited = !clip.holds(reach);
  outline.firstRow = static_cast<int32_t>(bound.top);
  outline.endRow = static_cast<int32_t>(bound.bottom);
  outline.limitTop = {static_cast<Fixed>(bound.left * kOne), static_cast<Fixed>(bound.top * kOne)};
  outline.limitBottom = {static_cast<Fixed>(bound.right * kOne), static_cast<Fixed>(bound.bottom * kOne)};
  const double half = stroke.thickness / 2.0;
  const bool translated = stroke.shift.x != 0 || stroke.shift.y != 0;
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i - 1].x != path[i].x || path[i - 1].y != path[i].y)
      addSegmentOutline(outline, path[i - 1], path[i], half, translated);
  if (!outline.reached) return;
  const PixelBox reached = {floorPixel(outline.left), floorPixel(outline.top), ceilPixel(outline.right),
                            ceilPixel(outline.bottom)};
  const PixelBox box = bound.sect(reached);
  if (!box.empty()) inkOutline(outline.edges, box, image, word);
}
}  // namespace

bool oInkSquareCappedRun(const oRunImage& image, const oRunStroke& stroke, oPoint from, const oPoint* points,
                         int32_t n, uint32_t word) {
  const oPoint s = stroke.shift;
  const oZone& c = stroke.clip;
  if (stroke.thickness < 1 || stroke.thickness > kWidestCompared || !(stroke.reach >= 0 && stroke.reach < 1024) ||
      !near(int64_t{c.left} + s.x) || !near(int64_t{c.right} + s.x) || !near(int64_t{c.top} + s.y) ||
      !near(int64_t{c.bottom} + s.y))
    return false;
  std::vector<FixedPoint> path;
  if (!devicePath(stroke, from, points, n, path)) return false;
  const bool alongAxes = isAlongAxes(path);
  if (alongAxes && !stroke.boxesAlongAxes) return false;
  // An empty clip zone lets nothing through, whatever its edges.
  if (c.right <= c.left || c.bottom <= c.top) return true;
  const PixelBox clip = PixelBox{0, 0, image.width, image.height}.sect(
      {c.left + s.x, c.top + s.y, c.right + s.x, c.bottom + s.y});
  if (clip.empty()) return true;
  if (alongAxes) inkSegmentBoxes(path, stroke.thickness, clip, image, word);
  else inkSegmentOutlines(path, stroke, clip, image, word);
  return true;
}
