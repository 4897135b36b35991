/*
 * Set-up and click hooks that keep the items of the font dialogs consistent with each other. Those
 * that need the family list reach it through mTheAnswerStruct and do without it when there is no
 * record. The size hook works on the item texts alone, reading one size and rewriting those that
 * depend on it.
 */
#include "dialogs/fontdialogs.h"

#include <algorithm>
#include <cstdio>

#include "base/dialogdesc.h"
#include "base/dialoghost.h"
#include "eqedit/fontcommands.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "platform/listbox.h"
#include "shell/dialogitems.h"

namespace {
constexpr int16_t kLegend = 3, kSameFamily = 6, kSize = 10;
constexpr int kSelectAll = 32000;
constexpr int16_t kExprFamily = 5, kMainSize = 7, kSmallSize = 9, kTinySize = 11;
constexpr int32_t kLargestMainSize = 127, kSmallestSize = 6;

// Writes the size unless the item shows it already, so that the caret of
// a field being typed into stays where it is.
void showSize(int16_t item, int32_t size) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(size));
  if (mItemText(item) != text) oSetDNum(item, size);
}
}  // namespace

const char* FamilySelection = "";

void SetupFSS() {
  oSelectDText(kSize, 0, kSelectAll);
  oSetDText(kLegend, FSSLegend());
}

void FSSFamilyChanged(int16_t) { oSetCheck(kSameFamily, 0); }

void FSSSameFamilyClicked(int16_t) {
  if (auto* answers = static_cast<FSSAnswers*>(mTheAnswerStruct); answers && answers->FamilyPort)
    answers->FamilyPort->setValue(-1);
  // Ticked on every click, so a click on a box already ticked can't untick it.
  oSetCheck(kSameFamily, 1);
}

void SetupFontProblemInfo() {}

oListBox* InitExprFontListBox() {
  oListBox* list = oListFamilies(kExprFamily, ThePrefs ? ThePrefs->exprFamily : "");
  if (auto* answers = static_cast<ExprFontAnswers*>(mTheAnswerStruct)) answers->FamilyPort = list;
  return list;
}

void AdjustExprFontSizeProgression(int16_t item) {
  int32_t size = oGetDNum(item);
  if (size < 1) size = kSmallestSize;
  // Typing 12 passes through 1, so 1 to 5 are left alone until another digit comes.
  if (size < kSmallestSize) return;
  if (item == kMainSize) {
    const int32_t main = std::min(size, kLargestMainSize);
    showSize(kMainSize, main);
    // Main 12 gives small 24/3 + 3 = 11 and tiny 48/9 + 4 = 9; the cap matters at 6, where the
    // formula gives 7.
    showSize(kSmallSize, std::min(2 * main / 3 + 3, main));
    showSize(kTinySize, 4 * main / 9 + 4);
  } else if (item == kSmallSize) {
    const int32_t small = std::min(size, oGetDNum(kMainSize));
    showSize(kSmallSize, small);
    showSize(kTinySize, 2 * small / 3 + 2);
  } else if (item == kTinySize) {
    showSize(kTinySize, std::min(size, oGetDNum(kSmallSize)));
  }
}
