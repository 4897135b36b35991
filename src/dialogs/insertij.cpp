#include "dialogs/insertij.h"

#include <cstdio>
#include <cstdlib>

#include "base/integers.h"
#include "layout/typing.h"

namespace {
// The index patterns by the dialog's choice: row and column factors of
// i + start, j + start, i + j + start, i - j + start and j - i + start.
struct Pattern {
  int32_t row, column;
};
constexpr Pattern kPatterns[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}};
constexpr int32_t kPatternCount = 5;

// The pattern of the settings; none (-1) when no pattern gives them, so
// that they stay unless the user chooses one.
int32_t choiceOfSettings() {
  for (int32_t i = 0; i < kPatternCount; ++i)
    if (kPatterns[i].row == InsertIndex.rowFactor && kPatterns[i].column == InsertIndex.colFactor) return i;
  return -1;
}
}  // namespace

bool PrepInsertIJ() {
  InsertIJAnswers answers{};
  answers.RowCol = choiceOfSettings();
  answers.Depth = InsertIndex.depth;
  std::snprintf(answers.StartingIndex, sizeof answers.StartingIndex, "%d", static_cast<int>(InsertIndex.start));
  if (DoInsertIJDialog(&answers) != 1) return false;
  InsertIndex.start = oSaturateToInt32(std::strtod(answers.StartingIndex, nullptr));
  InsertIndex.depth = answers.Depth;
  if (answers.RowCol >= 0 && answers.RowCol < kPatternCount) {
    InsertIndex.rowFactor = kPatterns[answers.RowCol].row;
    InsertIndex.colFactor = kPatterns[answers.RowCol].column;
  }
  return true;
}
