#include "dialogs/fontdialogs.h"

#include "base/dialogdesc.h"
#include "platform/listbox.h"
#include "shell/dialogitems.h"

namespace {
constexpr int16_t kSameFamily = 6, kSize = 10;
constexpr int kSelectAll = 32000;
}  // namespace

const char* FamilySelection = "";

void SetupFSS() { oSelectDText(kSize, 0, kSelectAll); }

void FSSFamilyChanged(int16_t) { oSetCheck(kSameFamily, 0); }

void FSSSameFamilyClicked(int16_t) {
  if (auto* answers = static_cast<FSSAnswers*>(mTheAnswerStruct); answers && answers->FamilyPort)
    answers->FamilyPort->setValue(-1);
  oSetCheck(kSameFamily, 1);
}

void SetupFontProblemInfo() {}
