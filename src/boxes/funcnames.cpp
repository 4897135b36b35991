// The function-name list: the names read as function names when text is
// generated, with their index sorted by name for the lookups.
#include <algorithm>
#include <cstring>
#include <vector>

#include "boxes/word.h"
#include "dialogs/paldesigns.h"

const char* eFuncsData = nullptr;
int32_t eFuncsDataN = 0;

namespace {
// Offsets of the names into eFuncsData: in the list's order, which numbers
// them, and sorted so that the names ascend in byte order.
std::vector<int32_t> eFuncsDataSaveFirsts;
std::vector<int32_t> eFuncsDataFirsts;

const char* nameAt(int32_t offset) { return eFuncsData + offset; }

// The offset of the name in the list, or -1.
int32_t offsetOf(const char* name) {
  const auto at = std::lower_bound(eFuncsDataFirsts.begin(), eFuncsDataFirsts.end(), name,
                                   [](int32_t offset, const char* wanted) { return std::strcmp(nameAt(offset), wanted) < 0; });
  if (at == eFuncsDataFirsts.end() || std::strcmp(nameAt(*at), name) != 0) return -1;
  return *at;
}
}  // namespace

void InitFuncs() {
  eFuncsData = nullptr;
  eFuncsDataN = 0;
  InitFuncsData();
  eFuncsDataSaveFirsts.clear();
  for (int32_t n = 0, offset = 0; n < eFuncsDataN; ++n) {
    eFuncsDataSaveFirsts.push_back(offset);
    offset += static_cast<int32_t>(std::strlen(nameAt(offset))) + 1;
  }
  eFuncsDataFirsts = eFuncsDataSaveFirsts;
  std::sort(eFuncsDataFirsts.begin(), eFuncsDataFirsts.end(),
            [](int32_t a, int32_t b) { return std::strcmp(nameAt(a), nameAt(b)) < 0; });
}

int eFunctionNameNumber(const char* name) {
  const int32_t offset = offsetOf(name);
  if (offset < 0) return -1;
  const auto at = std::find(eFuncsDataSaveFirsts.begin(), eFuncsDataSaveFirsts.end(), offset);
  return static_cast<int>(at - eFuncsDataSaveFirsts.begin());
}

int oCheckForZuroVevivFunction(const char* name) { return offsetOf(name) >= 0 ? 1 : 0; }
