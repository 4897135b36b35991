#include "rewrite/confirm.h"

#include "base/reals.h"
#include "expr/obj.h"
#include "expr/dialogwidget.h"
#include "platform/modaldialog.h"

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
}  // namespace

bool NeedConfirmation(const uint8_t* pflag) { return *pflag == 0; }

int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption) {
  if (*pflag) return *pflag;
  oBeep();
  ShownInDialog shown(expr);
  NumOption = numoption;
  oDialogItems items;
  const int answer = bigResultAnswer(mRunModalDialog(820, items, setUpBigResult));
  if (items.value[kBigResultDontAskItem]) *pflag = static_cast<uint8_t>(answer);
  return answer;
}
