#include "shell/keys.h"

#include "base/helplinks.h"

namespace {
constexpr int32_t kCommandKeyCode = 0x200;

// The keys of a new run: every character key types its character, Delete
// deletes backwards, forward delete forwards, Tab goes to the next empty
// slot, the arrow keys move the selection. Return, Enter and their shifted
// forms follow the active notebook's settings.
struct DefaultBindings {
  int32_t table[kKeyCodeCount] = {};
  DefaultBindings() {
    for (int32_t key = 32; key <= 255; ++key) {
      if (key != 127) table[key] = kTypeCharCommand + key;
    }
    table[kKeyCodeDelete] = 0x6602;
    table[kKeyCodeForwardDelete] = 0x6116;
    table[kKeyCodeTab] = 9;
    for (int32_t arrow = 0; arrow < 4; ++arrow) table[kKeyCodeLeftArrow + arrow] = 0x6310 + arrow;
    // Ctrl+^ and Ctrl+_: a superscript or subscript over what the caret
    // follows.
    table[kCommandKeyCode + '^'] = 0xC202;
    table[kCommandKeyCode + '_'] = 0xC203;
    // Ctrl+/: a fraction template.
    table[kCommandKeyCode + '/'] = 0x4301;
  }
};
DefaultBindings keystrokeTable;
}  // namespace

int32_t* KeystrokeCommands = keystrokeTable.table;

void MassagePrefs() {
  if (oGetLanguageCategory() == 'r') return;
  for (int32_t key = 32; key <= 255; ++key) KeystrokeCommands[key] = kTypeCharCommand + key;
}
