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

oRegion* oNewRegion(const oZone* zone) { return oNewEraseArea(zone); }

oRegion* oDuplicateRegion(const oRegion* src) { return new oRegion(*src); }

void oOffsetRegion(oRegion* region, int32_t dx, int32_t dy) {
  for (oZone& z : region->zones) oOffsetZone(&z, dx, dy);
}

void oXorRegion(oRegion* region, const oZone* zone) { oXorEraseArea(region, zone); }

namespace {
int64_t area(const oRegion& region) {
  int64_t sum = 0;
  for (const oZone& z : region.zones) sum += int64_t{z.right - z.left} * (z.bottom - z.top);
  return sum;
}

// Whether every point of a lies in some zone of b.
bool covers(const oRegion& b, const oRegion& a) {
  for (const oZone& z : a.zones) {
    std::vector<oZone> rest = {z};
    for (const oZone& cut : b.zones) {
      std::vector<oZone> left;
      for (const oZone& piece : rest) subtract(piece, cut, &left);
      rest.swap(left);
      if (rest.empty()) break;
    }
    if (!rest.empty()) return false;
  }
  return true;
}
}  // namespace

// The zones of a region are disjoint, so equal areas and one covering the
// other make them equal.
bool oEqualRegion(const oRegion* a, const oRegion* b) { return area(*a) == area(*b) && covers(*b, *a); }
