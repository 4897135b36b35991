/*
 * Works out which pages to draw and in what order: the ranges are cut to the document first, then
 * multiplied into copies, and the finished sequence is reversed last.
 */
#include "base/printing.h"

#include <algorithm>

namespace {
// The chosen pages once each, in the order of the ranges.
std::vector<int32_t> chosenPages(const oPrintChoice& choice, int32_t count) {
  std::vector<int32_t> pages;
  if (choice.ranges.empty()) {
    for (int32_t page = 1; page <= count; ++page) pages.push_back(page);
    return pages;
  }
  // Pages that ranges share are repeated: with 5 pages, 2-3 and 3-9 give 2 3 3 4 5. A range whose
  // first exceeds its last gives none.
  for (const auto& [first, last] : choice.ranges)
    for (int32_t page = std::max(first, 1); page <= std::min(last, count); ++page) pages.push_back(page);
  return pages;
}
}  // namespace

std::vector<int32_t> oPrintedPageOrder(const oPrintChoice& choice, int32_t count) {
  const std::vector<int32_t> once = chosenPages(choice, count);
  const int32_t copies = std::max(choice.copies, 1);
  std::vector<int32_t> order;
  if (choice.collate) {
    for (int32_t copy = 0; copy < copies; ++copy) order.insert(order.end(), once.begin(), once.end());
  } else {
    for (const int32_t page : once) order.insert(order.end(), copies, page);
  }
  if (choice.reverse) std::reverse(order.begin(), order.end());
  return order;
}
