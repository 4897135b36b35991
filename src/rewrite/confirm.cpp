#include "rewrite/confirm.h"

#include "base/reals.h"
#include "expr/obj.h"
#include "expr/dialogwidget.h"
#include "platform/modaldialog.h"
#include "rewrite/expand.h"

namespace {
// Whether the large-result question offers its third choice.
uint8_t NumOption = 0;

void setUpBigResult() {
  oEnableDItem(kBigResultThirdItem, NumOption != 0);
  oSetDValue(kBigResultDontAskItem, 0);
}

int bigResultAnswer(int item) {
  switch (item) {
    case kBigResultGoOnItem: return 1;
    case kBigResultThirdItem: return NumOption ? 2 : 0;
    default: return 0;
  }
}

// Shows expr in the dialog for a scope.
struct ShownInDialog {
  Obj** saved;
  explicit ShownInDialog(Obj** expr) : saved(DialogWidgetObj) { DialogWidgetObj = expr; }
  ~ShownInDialog() { DialogWidgetObj = saved; }
};

// The answer given without asking, 0 for none.
uint8_t rememberedAnswer(const uint8_t* pflag) { return *pflag ? *pflag : ExpandBigThings; }
}  // namespace

bool NeedConfirmation(const uint8_t* pflag) { return rememberedAnswer(pflag) == 0; }

int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption) {
  if (const uint8_t answer = rememberedAnswer(pflag)) return answer;
  oBeep();
  ShownInDialog shown(expr);
  NumOption = numoption;
  oDialogItems items;
  const int answer = bigResultAnswer(mRunModalDialog(820, items, setUpBigResult));
  if (items.value[kBigResultDontAskItem]) *pflag = static_cast<uint8_t>(answer);
  return answer;
}
