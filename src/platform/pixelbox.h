// A box of a 32-bit image's whole pixels, and its fill with one pixel word.
#pragma once

#include <algorithm>
#include <cstdint>

// Right and bottom exclusive.
struct PixelBox {
  int64_t left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
  bool holds(const PixelBox& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  PixelBox sect(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};

// Writes the word into each pixel of the box, row by row: a narrow box,
// such as a line's, is a store or two a row. Rows are `stride` words apart.
inline void oFillPixelBox(uint32_t* pixels, int64_t stride, const PixelBox& box, uint32_t word) {
  for (int64_t y = box.top; y < box.bottom; ++y)
    std::fill_n(pixels + y * stride + box.left, box.right - box.left, word);
}
