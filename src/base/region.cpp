#include "base/region.h"

#include <algorithm>

namespace {
bool isEmpty(const oZone& z) { return z.right <= z.left || z.bottom <= z.top; }

void keep(std::vector<oZone>* out, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const oZone z = {left, top, right, bottom, 0, 0};
  if (!isEmpty(z)) out->push_back(z);
}

// The parts of a outside b, as at most four disjoint zones: the bands
// above and below b, then the pieces left and right of it between them.
void subtract(const oZone& a, const oZone& b, std::vector<oZone>* out) {
  const int32_t top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  if (bottom <= top || std::min(a.right, b.right) <= std::max(a.left, b.left)) {
    out->push_back(a);
    return;
  }
  keep(out, a.left, a.top, a.right, top);
  keep(out, a.left, bottom, a.right, a.bottom);
  keep(out, a.left, top, std::max(a.left, b.left), bottom);
  keep(out, std::min(a.right, b.right), top, a.right, bottom);
}
}  // namespace

oEraseArea* oNewEraseArea(const oZone* zone) {
  oEraseArea* area = new oEraseArea;
  if (zone && !isEmpty(*zone)) area->zones.push_back({zone->left, zone->top, zone->right, zone->bottom, 0, 0});
  return area;
}

void oXorEraseArea(oEraseArea* area, const oZone* zone) {
  std::vector<oZone> added;
  if (!isEmpty(*zone)) added.push_back({zone->left, zone->top, zone->right, zone->bottom, 0, 0});
  std::vector<oZone> kept;
  for (const oZone& z : area->zones) {
    subtract(z, *zone, &kept);
    std::vector<oZone> rest;
    for (const oZone& a : added) subtract(a, z, &rest);
    added.swap(rest);
  }
  kept.insert(kept.end(), added.begin(), added.end());
  area->zones.swap(kept);
}

void oDisposeRegion(oEraseArea* area) { delete area; }
