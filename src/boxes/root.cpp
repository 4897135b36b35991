#include <algorithm>

#include "boxes/driver.h"
#include "boxes/templates.h"

eRoot* eNewRoot(eExpr* base, eExpr* expon) {
  auto* r = eAllocTemplate<eRoot>(2, 'R', 0);
  r->set(0, base);
  r->set(1, expon);
  return r;
}

// The sign's proportions follow the whole box's height: the radicand
// stands on the bottom, the index is centred in the upper left cell.
void eRoot::size() {
  eTemplate::size();
  const eKid R = eMeasure(subs[0]), X = eMeasure(subs[1]);
  const int32_t pen = eBarPen(fontsize);
  const int32_t baseheight = std::max((R.h + 1) / 2 + 2 * pen, X.h + 2 * pen);
  const int32_t height = 2 * baseheight;
  const int32_t basewidth = std::max(X.w, 2 * pen + height / 4);
  const int32_t pad = height / 8;
  const int32_t width = height / 4 + basewidth + pad + R.w + 2 * pad;
  setZone(width, height, height - R.h + R.m, height - R.h + R.b);
  eOffsetSub(subs[0], width - R.w - pad, height - R.h);
  eOffsetSub(subs[1], (basewidth - X.w) / 2 + pad, (baseheight - X.h) / 2);
}

// The overbar, then the sign as one filled polygon: the tick, the long
// stroke down to the bottom vertex and up to the elbow.
void eRoot::draw() {
  eTemplate::draw();
  const int32_t pen = eBarPen(fontsize);
  const int32_t T = eWhere.top, B = eWhere.bottom, H = eHeight;
  const int32_t ex = eWhere.left + kidWheres[0].left;
  const int32_t Vx = ex - H / 3;
  DrawPort->startLine(pen);
  DrawPort->moveTo(eWhere.right - pen, T);
  DrawPort->lineTo(ex, T);
  DrawPort->endLine();
  const int32_t q = 3 * pen / 4, d = 18 * pen / 4;
  oPoint p[9];
  p[0] = {ex - std::max(1, q), T};
  p[1] = {Vx + q, B - d};
  p[2] = {Vx - H / 6 + q, T + H / 2};
  p[5] = {Vx - H / 6, T + H / 2 + d};
  p[3].x = std::min(p[5].x - (p[1].x - p[2].x) / 2, p[5].x - 3 * (p[1].x - p[2].x) / 8 - (p[2].x - p[5].x));
  if (p[1].x == p[0].x) p[1].x += 1;
  if (p[3].x == p[2].x) p[3].x += 1;
  p[3].y = (p[1].y - p[0].y) / (p[1].x - p[0].x) * (p[3].x - p[2].x) + p[2].y;
  p[4] = {p[3].x + 1, p[3].y + 1};
  p[6] = {Vx, B};
  p[7] = {ex, T + pen};
  p[8] = {ex, T};
  DrawPort->paintPolygon(9, p, &DrawPort->foreground, 1, 0, 0);
  finishdraw();
}
