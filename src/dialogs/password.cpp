/*
 * Runs both password dialogs the same way: the answers seed the item texts, the modal run edits
 * them, and OK copies them back. Every item text is then wiped, however the dialog closed. After a
 * cancel the answers still hold what the caller passed in.
 */
#include "dialogs/password.h"

#include <sodium.h>

#include <cstdio>
#include <string>

#include "platform/dialoghost.h"
#include "platform/modaldialog.h"

namespace {
void wipe(std::string& text) {
  // Clearing alone would leave the characters in the buffer, and sodium_memzero, unlike a plain
  // memset, is not optimised away.
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

// The field's text into the answer, wiped from the items.
void take(oDialogItems& items, int16_t field, char* answer) {
  std::string& text = items.text[field];
  // Longer text is cut to 239 bytes plus the closing zero.
  std::snprintf(answer, kPasswordSize, "%s", text.c_str());
  wipe(text);
}

void wipeAll(oDialogItems& items) {
  for (auto& [item, text] : items.text) wipe(text);
}
}  // namespace

int DoChoosePasswordDialog(ChoosePasswordAnswers* answers) {
  oDialogItems items;
  items.ok = kPasswordOK;
  items.cancel = kPasswordCancel;
  items.text[kPasswordField] = answers->Password;
  items.text[kPasswordAgainField] = answers->Passwordhold;
  const int closing = mRunModalDialog(kChoosePasswordDialog, items, nullptr);
  if (closing == kPasswordOK) {
    take(items, kPasswordField, answers->Password);
    take(items, kPasswordAgainField, answers->Passwordhold);
  }
  wipeAll(items);
  return closing == kPasswordOK ? 1 : 0;
}

int DoUnlockPasswordDialog(UnlockPasswordAnswers* answers) {
  oDialogItems items;
  items.ok = kPasswordOK;
  items.cancel = kPasswordCancel;
  items.text[kPasswordField] = answers->Password;
  const int closing = mRunModalDialog(kUnlockPasswordDialog, items, nullptr);
  if (closing == kPasswordOK) take(items, kPasswordField, answers->Password);
  wipeAll(items);
  return closing == kPasswordOK ? 1 : 0;
}
