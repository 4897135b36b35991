#include "shell/keys.h"

#include "base/helplinks.h"

namespace {
// The bindings are read at start-up with the menus; until then no key has
// a command.
int32_t keystrokeTable[kKeyCodeCount];
}  // namespace

int32_t* KeystrokeCommands = keystrokeTable;

void MassagePrefs() {
  if (oGetLanguageCategory() == 'r') return;
  for (int32_t key = 32; key <= 255; ++key) KeystrokeCommands[key] = kTypeCharCommand + key;
}
