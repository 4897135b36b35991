#include "output/copy.h"

#include "base/clipboard.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/notebook.h"
#include "notebook/textwriter.h"

namespace {
constexpr int16_t kErrSeveralForAnEquation = 13319;
constexpr int32_t kContinueLinesAfter = 45;

int32_t selectedItems() {
  int32_t n = 0;
  if (TheSelection)
    while (TheSelection[n].obj) ++n;
  return n;
}

bool isWholeProp(const Sel& item) {
  return IsProp(item.obj) && (item.whole == kSelWhole || item.whole == kSelWidened);
}

// The selected part of the item, or the empty place.
Obj** partOf(const Sel& item) {
  Obj** part = ExtrSel(item.obj, item.whole, false);
  return part ? part : NewUnk();
}

// A copy refuses a locked notebook; false when nothing is selected.
bool readyToCopy() {
  if (selectedItems() == 0) return false;
  CheckForEnkryptedNotebook(nullptr);
  return true;
}

// The writer's settings for a copy, put back afterwards.
class CopySettings {
 public:
  CopySettings()
      : steps_(SavingConclusionSteps), caches_(SavingGraphCaches), digits_(CopyDisplayedDigits),
        newLine_(ShouldNewLineHere) {
    SavingConclusionSteps = true;
    SavingGraphCaches = ThePrefs && (ThePrefs->saveGraphDataCache & 2);
    CopyDisplayedDigits = ThePrefs && ThePrefs->copyDisplayedDigits;
  }
  ~CopySettings() {
    SavingConclusionSteps = steps_;
    SavingGraphCaches = caches_;
    CopyDisplayedDigits = digits_;
    ShouldNewLineHere = newLine_;
  }
  CopySettings(const CopySettings&) = delete;
  CopySettings& operator=(const CopySettings&) = delete;

 private:
  bool steps_, caches_, digits_;
  int32_t newLine_;
};
}  // namespace

Obj** BakeUpSelection() {
  if (!readyToCopy()) return nullptr;
  const int32_t n = selectedItems();
  for (int32_t i = 0; i < n; ++i)
    if (isWholeProp(TheSelection[i])) oError(kErrUnimplemented);
  if (n == 1) return partOf(TheSelection[0]);
  Obj** row = NewMatrix(1, n);
  for (int32_t i = 0; i < n; ++i) SetObj(row, i, partOf(TheSelection[i]));
  return row;
}

char* ObjToText(Obj** node, int32_t* length) {
  CopySettings settings;
  OpenMemoryStream();
  ShouldNewLineHere = putstream->bytes + kContinueLinesAfter;
  const int16_t code = oPROTECT(PutObj(node, false));
  char* text = CloseMemoryStream(length);
  if (code) oDisposeMem(text);
  oCheck(code);
  return text;
}

char* CopySelAsText(int32_t* length) {
  Obj** gathered = BakeUpSelection();
  if (!gathered) return nullptr;
  const struct Gathered {
    Obj** tree;
    ~Gathered() { DispObj(tree); }
  } owned{gathered};
  return ObjToText(owned.tree, length);
}

bool CopySel() {
  int32_t length = 0;
  char* text = CopySelAsText(&length);
  if (!text) return false;
  if (!oStartToCopy()) {
    oDisposeMem(text);
    return false;
  }
  oSetClipboardText(text, length, kClipText, 0);
  if (length <= 0) oDisposeMem(text);
  if (oPROTECT(CopySelAsExpr())) oDropError();
  return oFlushCopy();
}

void CopySelAsExpr() {
  if (!readyToCopy()) return;
  if (selectedItems() > 1) oError(kErrSeveralForAnEquation);
  oError(kErrUnimplemented);
}

void CopySelAsPict() {
  if (readyToCopy()) oError(kErrUnimplemented);
}

void CopySelAsEPSPDF(int) {
  if (readyToCopy()) oError(kErrUnimplemented);
}
