#include "layout/updateprefs.h"

#include "notebook/prefs.h"
#include "platform/fonts.h"

Prefs* UpdatePrefs = nullptr;
int32_t dPlain[3] = {-1, -1, -1};

namespace {
// Expressions are set in Times until the settings carry a family of their own.
int plainFontOf(int32_t size) {
  oFontSpec spec = {};
  oGetFontFamilyName({kTimesFamily, 0, 0}, spec.family);
  spec.size = size;
  return oCreateFont(&spec);
}
}  // namespace

void SetUpdatePrefs(Prefs* prefs) {
  UpdatePrefs = prefs;
  if (!prefs) return;
  for (int step = 0; step < 3; ++step) dPlain[step] = plainFontOf(prefs->exprSize[step]);
}
