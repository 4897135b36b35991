/*
 * Answers come from the recorded bits during replay, else from the remembered flag, else from the
 * dialog.
 */
#include "notebook/confirm.h"

#include "base/reals.h"
#include "dialogs/bigexpand.h"
#include "layout/dialogwidget.h"

int32_t BigExpandAnswerBits = kNoAnswerBits;
uint8_t ReManipulating = 0;

namespace {
// The next recorded answer; the last one repeats once they run out.
int replayedAnswer() {
  // Bits 6 yield 2, then 1; the emptied bits are refilled with that 1, which then repeats.
  const int answer = BigExpandAnswerBits & 3;
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (BigExpandAnswerBits & 0x300);
  if (BigExpandAnswerBits == 0) BigExpandAnswerBits = answer;
  return answer;
}
}  // namespace

bool NeedConfirmation(const uint8_t* pflag) { return !ReManipulating && *pflag == 0; }

int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption) {
  if (ReManipulating) return replayedAnswer();
  if (*pflag) return *pflag;
  oBeep();
  Obj** shown = DialogWidgetObj;
  DialogWidgetObj = expr;
  NumOption = numoption;
  BigExpandAnswers answers{0};
  const int answer = DoBigExpandDialog(&answers);
  DialogWidgetObj = shown;
  // From 16384, answer 1 gives 4096 | 8192 = 12288. After seven answers the sentinel is at bit 0
  // and recording stops.
  if ((BigExpandAnswerBits & 1) == 0) BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (answer << 13);
  if (answers.DontAsk) *pflag = static_cast<uint8_t>(answer);
  return answer;
}
