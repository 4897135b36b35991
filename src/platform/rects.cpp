/*
 * Converts between 32-bit zones and the platform rectangles; each conversion returns its own
 * static object, so copy a result before calling the same function again.
 */
#include "platform/rects.h"

#include <cmath>

namespace {
// 70000 is cut to 4464, while 40000 cuts to -25536 and so gives 32767.
int16_t edge(int32_t v) {
  const auto cut = static_cast<int16_t>(static_cast<uint16_t>(v));
  return cut < 0 ? int16_t{32767} : cut;
}

int32_t rounded(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace

Rect* mZoneToRect(const oZone* zp) {
  static Rect r;
  r = {edge(zp->top), edge(zp->left), edge(zp->bottom), edge(zp->right)};
  return &r;
}

oZone* mRectToZone(const Rect* rp) {
  static oZone z = {};
  z.left = rp->left;
  z.top = rp->top;
  z.right = rp->right;
  z.bottom = rp->bottom;
  return &z;
}

oZone* mPMRectToZone(const PMRect* pmrp) {
  static oZone z = {};
  z.top = rounded(pmrp->top);
  z.left = rounded(pmrp->left);
  z.right = rounded(pmrp->right);
  z.bottom = rounded(pmrp->bottom);
  return &z;
}
