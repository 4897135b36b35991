/*
 * Asks whether to go on with a large result and turns the closing item into an answer.
 */
#include "dialogs/bigexpand.h"

#include "shell/dialogitems.h"

uint8_t NumOption = 0;

namespace {
void InitBigExpandDialog() { oEnableDItem(kBigExpandNumericItem, NumOption != 0); }

bool isDisabled(const oDialogItems& items, int item) {
  const auto it = items.disabled.find(static_cast<int16_t>(item));
  return it != items.disabled.end() && it->second;
}
}  // namespace

int DoBigExpandDialog(BigExpandAnswers* answers) {
  oDialogItems items;
  items.value[kBigExpandDontAskItem] = answers->DontAsk;
  const int item = mRunModalDialog(820, items, InitBigExpandDialog);
  // Kept for a declined result too.
  answers->DontAsk = items.value[kBigExpandDontAskItem] != 0;
  if (item == kBigExpandYesItem) return 1;
  // A numeric item marked disabled counts as declining, even if the dialog reports it.
  if (item == kBigExpandNumericItem && !isDisabled(items, item)) return 2;
  return 0;
}
