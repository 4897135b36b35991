#include "algebra/taylordialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/dialoghost.h"
#include "platform/listbox.h"

namespace {
constexpr int16_t kVarList = 4, kPointList = 8, kMaxTerm = 10, kTermCount = 12;
constexpr int32_t kMostTerms = 99;
constexpr int16_t kCellHeight = 16;

oListBox* emptyList(int16_t item) {
  return oNewListBox(item, 0, -1, kCellHeight, [](oListBox*, int) {});
}

// Writes the number unless the item shows it already, so that the caret
// of a field being typed into stays where it is.
void setNumber(int16_t item, long n) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", n);
  if (std::strcmp(oGetDText(item), text) != 0) oSetDText(item, text);
}
}  // namespace

oListBox* InitTaylorVarList() { return emptyList(kVarList); }
oListBox* InitTaylorEvalVarList() { return emptyList(kPointList); }

void TaylorEvalPointChosen(int16_t) {
  oSetDValue(6, 0);
  oSetDValue(7, 1);
}

void TaylorMaxTCheck() {
  const long typed = std::strtol(oGetDText(kMaxTerm), nullptr, 10);
  const long kept = std::clamp<long>(typed, 1, kMostTerms);
  setNumber(kMaxTerm, kept);
  setNumber(kTermCount, kept + 1);
}
