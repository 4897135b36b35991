// A key typed into a notebook's view: the self-test mode sees it first, then
// its command in the key table runs through the command entry.
#include "dialogs/selftest.h"
#include "eqedit/command.h"
#include "layout/usercommand.h"
#include "notebook/notebook.h"
#include "shell/keys.h"

namespace {
// Return, Enter and their shifted forms do what the notebook's settings
// bind to them.
void bindReturnKeys(const Prefs& prefs) {
  KeystrokeCommands[kKeyCodeReturn] = prefs.ReturnKey;
  KeystrokeCommands[kKeyCodeEnter] = prefs.EnterKey;
  KeystrokeCommands[kKeyCodeShiftReturn] = prefs.ShReturnKey;
  KeystrokeCommands[kKeyCodeShiftEnter] = prefs.ShEnterKey;
}
}  // namespace

void Notebook::keystroke(int key) {
  if (TestKeystrokeFilter(key) > 0) return;
  bindReturnKeys(prefs);
  tUserCommand(TranslateChar(key), 1);
}
