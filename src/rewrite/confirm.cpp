#include "rewrite/confirm.h"

#include "base/reals.h"
#include "expr/obj.h"
#include "expr/dialogwidget.h"
#include "expr/hooks.h"
#include "expr/steps.h"
#include "base/dialoghost.h"
#include "rewrite/expand.h"
#include "rewrite/gendialogs.h"

namespace {
// Whether the large-result question offers its third choice.
uint8_t NumOption = 0;

// Shows expr in the dialog for a scope.
struct ShownInDialog {
  Obj** saved;
  explicit ShownInDialog(Obj** expr) : saved(DialogWidgetObj) { DialogWidgetObj = expr; }
  ~ShownInDialog() { DialogWidgetObj = saved; }
};

// The answer given without asking, 0 for none.
uint8_t rememberedAnswer(const uint8_t* pflag) { return *pflag ? *pflag : ExpandBigThings; }

// The answers of the step at work are shifted in above the sentinel, seven
// at most, so that its replay gives them again.
int recorded(int answer) {
  if ((BigExpandAnswerBits & 1) == 0) BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (answer << 13);
  return answer;
}

// The next answer of the step being replayed, the last one repeating.
int replayedAnswer() {
  const int answer = BigExpandAnswerBits & 3;
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (BigExpandAnswerBits & 0x300);
  if (BigExpandAnswerBits == 0) BigExpandAnswerBits = answer;
  return answer;
}
}  // namespace

void InitBigExpandDialog() { oEnableDItem(kBigResultThirdItem, NumOption != 0); }

bool NeedConfirmation(const uint8_t* pflag) { return !ReManipulating && rememberedAnswer(pflag) == 0; }

int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption) {
  if (ReManipulating) return replayedAnswer();
  if (const uint8_t answer = rememberedAnswer(pflag)) return recorded(answer);
  oBeep();
  ShownInDialog shown(expr);
  NumOption = numoption;
  BigExpandAnswers answers{};
  const int answer = DoBigExpandDialog(&answers);
  if (answers.DontAsk) *pflag = static_cast<uint8_t>(answer);
  return recorded(answer);
}
