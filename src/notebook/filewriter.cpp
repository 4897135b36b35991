#include "notebook/filewriter.h"

#include <algorithm>

#include "base/error.h"
#include "base/ostream.h"
#include "base/window.h"
#include "expr/obj.h"
#include "notebook/docversion.h"
#include "notebook/lock.h"
#include "notebook/notebook.h"
#include "notebook/settingsrecord.h"
#include "notebook/textwriter.h"

bool SavingConclusionSteps = false;
bool SavingGraphCaches = false;

namespace {
constexpr int16_t kReaderOfAnyDocument = 200;
constexpr int16_t kReaderOfNewerPlots = 300;

void writeVersionRecord(Notebook* nb) {
  putstream->putF("~v%s %hd\n", ProgramVersionText().c_str(), GetOldAppNumber(nb));
}

// Position, size, and for each direction the scroll position and range.
void writeWindowRecord(oScrollPane* view) {
  if (!view) {
    putstream->putString("~w143 5 289 549 0 0 0 0 ");
    return;
  }
  oZone window;
  view->getLocation(&window);
  const oZone& shown = view->portzone;
  const int32_t verticalRange = std::max(0, view->panorama.y - (shown.bottom - shown.top));
  const int32_t horizontalRange = std::max(0, view->panorama.x - (shown.right - shown.left));
  putstream->putF("~w%d %d %d %d %d %d %d %d ", window.top, window.left, window.bottom - window.top,
                  window.right - window.left, shown.top, verticalRange, shown.left, horizontalRange);
}

void writeSettingsAndTree(Notebook* nb) {
  WriteOutPrefs(&nb->prefs);
  ArmNewLineMark();
  CopyDisplayedDigits = false;
  PutObj(nb->theory, false);
}

// A scatter plot's range, a product or a matrix, needs the newer reader;
// so do tag and field plots.
bool needsNewerReader(Obj** obj) {
  switch ((*obj)->type) {
    case 'Y': case 'F': return true;
    case 'S': {
      Obj** range = SkipParens(Slot(obj, 2));
      return range && ((*range)->type == '*' || (*range)->type == 'm');
    }
    default: return false;
  }
}

bool treeNeedsNewerReader(Obj** obj) {
  if (!obj) return false;
  if (needsNewerReader(obj)) return true;
  if (IsLeaf(obj)) return false;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i)
    if (treeNeedsNewerReader(Slot(obj, i))) return true;
  return false;
}
}  // namespace

int16_t GetOldAppNumber(Notebook* nb) {
  if (nb->encryptKey) return kReaderOfNewerPlots;
  return treeNeedsNewerReader(nb->theory) ? kReaderOfNewerPlots : kReaderOfAnyDocument;
}

void WriteOutFile(oScrollPane* view, Notebook* nb) {
  // Steps and caches belong to this document alone: text written after it
  // (a copy) must not carry them, whether or not the write succeeds.
  struct SavingScope {
    bool steps = SavingConclusionSteps, caches = SavingGraphCaches;
    ~SavingScope() {
      SavingConclusionSteps = steps;
      SavingGraphCaches = caches;
    }
  } scope;
  SavingConclusionSteps = true;
  SavingGraphCaches = nb->prefs.saveGraphDataCache & 1;
  writeVersionRecord(nb);
  writeWindowRecord(view);
  if (nb->encryptKey)
    WriteLockedSection(nb, writeSettingsAndTree);
  else
    writeSettingsAndTree(nb);
  putstream->putString("~e\n");
}
