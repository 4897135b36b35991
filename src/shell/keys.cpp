#include "shell/keys.h"

namespace {
// The bindings are read at start-up with the menus; until then no key has
// a command.
int32_t keystrokeTable[kKeyCodeCount];
}  // namespace

int32_t* KeystrokeCommands = keystrokeTable;
