#include "shell/keyboard.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/reals.h"
#include "base/window.h"

namespace {
// Virtual key code ranges of key events.
constexpr int kKeypadFirst = 0x40;
constexpr int kSpecialFirst = 0x60;
constexpr int kSpaceBar = 0x31;
constexpr int kClearKey = 0x47;

// The program codes of the keys 0x60 to 0x7F; 0 for a key without one.
constexpr int32_t specialkeytab[32] = {
    0x185, 0x186, 0x187, 0x183, 0x188, 0x189, 0,     0x18B, 0,     0x18D, 0,     0x18E, 0,     0x18A, 0,     0x18C,
    0,     0x18F, 0x105, 0x101, 0x10B, 0x11A, 0x184, 0x104, 0x182, 0x10C, 0x181, 0x11C, 0x11D, 0x11F, 0x11E, 0,
};

// The control character a key gives with Option, by the one it gives alone.
constexpr uint8_t optionremap[32] = {
    0x18, 0x02, 0x02, 0x06, 0x07, 0x0A, 0x06, 0x07, 0x0E, 0x0F, 0x0A, 0x10, 0x11, 0x12, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x19, 0x13, 0x14, 0x15, 0x16, 0x17,
};

// The inverse for descriptions: the control character of an Option code,
// -1 for a code no Option key gives.
constexpr int8_t optbackmap[32] = {
    -1, -1, 1, -1, -1, -1, 3, 4, -1, -1, 5, -1, -1, -1, 8, 9,
    0x0B, 0x0C, 0x0D, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0, 0x1A, -1, -1, -1, -1, -1, -1,
};

// The general messages naming the keys that give these characters.
struct KeyName {
  uint8_t character;
  int16_t message;
};
constexpr KeyName ctrltab[] = {
    {0x01, 51}, {0x03, 43}, {0x04, 52}, {0x05, 49}, {0x08, 42}, {0x09, 41}, {0x0B, 53}, {0x0C, 54},
    {0x0D, 44}, {0x1B, 59}, {0x1C, 45}, {0x1D, 46}, {0x1E, 47}, {0x1F, 48}, {0x20, 40}, {0x7F, 50},
};

// General messages of the modifier words and of the key names.
constexpr int16_t kSpaceBarName = 40;
constexpr int16_t kForwardDeleteName = 50;
constexpr int16_t kShiftWord = 55;
constexpr int16_t kCapsLockWord = 56;
constexpr int16_t kOptionWord = 57;
constexpr int16_t kControlWord = 58;
constexpr int16_t kCommandWord = 60;
constexpr int16_t kKeypadWord = 61;
constexpr int16_t kOptionClearName = 62;

// Modifier bytes of the table building: the high byte of the event's
// modifiers.
constexpr int kShiftByte = kShiftKey >> 8;
constexpr int kCapsLockByte = kCapsLockKey >> 8;
constexpr int kOptionByte = kOptionKey >> 8;
constexpr int kControlByte = kControlKey >> 8;

constexpr uint8_t kNoKey = 0xFF;
constexpr uint8_t kKeyPresent = '?';

// The first byte of a two-byte character waiting for its second; 0 none.
uint8_t japaneseFirstByte = 0;

// The description tables, built on the first description asked for.
struct KeyTables {
  bool built = false;
  uint8_t averagejoetab[128];
  std::string mastertab[256];
};
KeyTables tables;

// Marks every key the keyboard has; false when it has none.
// A general message; empty when the resource file lacks it.
const char* messageText(int16_t n) {
  const char* text = oGetString(n);
  return text ? text : "";
}

bool FillAverageJoe() {
  bool any = false;
  for (int k = 0; k < 128; ++k) {
    tables.averagejoetab[k] = kNoKey;
    if (oGetBackend().keyCharacter(static_cast<uint8_t>(k), 0) == -1) continue;
    tables.averagejoetab[k] = kKeyPresent;
    any = true;
  }
  return any;
}

const KeyName* keyNameOf(uint8_t c) {
  for (const KeyName& n : ctrltab)
    if (n.character == c) return &n;
  return nullptr;
}

// How to type with the modifier byte m on key k: true when the text names
// a key that gives a character of the text.
bool describekey(std::string* text, int m, int k) {
  if (m & kOptionByte) *text += messageText(kOptionWord);
  if (m & kShiftByte) *text += messageText(kShiftWord);
  if (m & kCapsLockByte) *text += messageText(kCapsLockWord);
  if (m & kControlByte) *text += messageText(kControlWord);
  const uint8_t c = tables.averagejoetab[k];
  if (c == kNoKey) return false;
  if (const KeyName* name = keyNameOf(c)) {
    *text += messageText(name->message);
    return true;
  }
  *text += static_cast<char>(c);
  return c >= 32 && c != 127;
}

void saveone(uint8_t ch, const std::string& text) {
  if (tables.mastertab[ch].empty()) tables.mastertab[ch] = text;
  oTakeABreath();
}

// The layouts of the display have no dead keys that the key codes could
// reach, so one pass over the modifier states serves.
void maketable() {
  if (!FillAverageJoe()) {
    for (uint8_t& c : tables.averagejoetab) c = kKeyPresent;
    oGetBackend().beep();
  }
  for (std::string& entry : tables.mastertab) entry.clear();
  for (int m = 0; m <= 14; m += 2) {
    for (int k = 0; k < 128; ++k) {
      oTakeABreath();
      const int ch = oGetBackend().keyCharacter(static_cast<uint8_t>(k), static_cast<uint16_t>(m << 8));
      if (ch < 0) continue;
      if (m == 0 && tables.averagejoetab[k] == kKeyPresent) tables.averagejoetab[k] = static_cast<uint8_t>(ch);
      std::string text;
      if (tables.mastertab[ch].empty() && describekey(&text, m, k)) saveone(static_cast<uint8_t>(ch), text);
    }
  }
  tables.built = true;
}

bool isKeypadCharacter(int c) { return c != 0 && std::strchr(" !0123456789=/*+-.", c) != nullptr; }

void append(char* text, const char* more) {
  const size_t used = std::strlen(text);
  std::snprintf(text + used, kDepictTextSize - used, "%s", more);
}

void appendChar(char* text, int c) {
  const char one[2] = {static_cast<char>(c), 0};
  append(text, one);
}

// A keypad code, or Shift-Space (0x120, 0x121).
void depictKeypad(int code, char* text) {
  int c = code & 0xFF;
  if (code == 0x120 || code == 0x121) {
    if (code == 0x121) append(text, messageText(kOptionWord));
    append(text, messageText(kSpaceBarName));
    c = ' ';
  } else {
    appendChar(text, c);
    append(text, messageText(kKeypadWord));
  }
  if (!isKeypadCharacter(c)) text[0] = 0;
}

void depictControlKey(int code, char* text) {
  if (optbackmap[code & 31] >= 0) {
    append(text, messageText(kOptionWord));
    code = optbackmap[code & 31];
  }
  if ((code & 31) == 0) {
    append(text, messageText(kOptionClearName));
  } else if ((code & 31) == 26) {
    append(text, messageText(kForwardDeleteName));
  } else {
    const std::string& entry = tables.mastertab[code & 31];
    if (entry.empty()) text[0] = 0;
    else append(text, entry.c_str());
  }
}

void depictFunctionKey(int code, char* text) {
  if (code & 0x10) append(text, messageText(kOptionWord));
  char name[8];
  std::snprintf(name, sizeof name, "F%2hd", static_cast<short>(code & 15));
  append(text, name);
}

void depictKeypadWithOption(int code, char* text) {
  append(text, messageText(kOptionWord));
  appendChar(text, code & 0x7F);
  append(text, messageText(kKeypadWord));
  if (!isKeypadCharacter(code & 0x7F)) text[0] = 0;
}
}  // namespace

void mKeyboardEvent() {
  const uint8_t b = mTheEvent->message & 0xFF;
  if ((mTheEvent->message & kScriptByteFlag) && !japaneseFirstByte) {
    japaneseFirstByte = b;
    return;
  }
  if (japaneseFirstByte) {
    const auto c = static_cast<UniChar>(japaneseFirstByte << 8 | b);
    japaneseFirstByte = 0;
    oActiveWindow->asianKeystroke(c);
    return;
  }
  if (const int code = mGetVellKeyCode(mTheEvent)) oActiveWindow->keystroke(code);
}

int mGetVellKeyCode(const oEventRecord* ev) {
  int c = ev->message & 0xFF;
  const int k = (ev->message >> 8) & 0x7F;
  const bool command = ev->modifiers & kCommandKey, shift = ev->modifiers & kShiftKey;
  const bool option = ev->modifiers & kOptionKey, control = ev->modifiers & kControlKey;
  if (k < kKeypadFirst) {
    if (control) c = FixupKeystroke(ev);
    if (c < 32) {
      if (option) c = optionremap[c];
      c += 0x100;
      if (shift) c += 0x40;
    }
    if (k == kSpaceBar && shift) c = option ? 0x161 : 0x160;
    if (command && shift && c < 256) c = FixupKeystroke(ev);
  } else if (k < kSpecialFirst) {
    c += 0x100;
    if (k == kClearKey) c = 0x100;
    if (option) c = c == 0x100 ? 0x118 : c == 0x103 ? 0x106 : c + 0x80;
    if (shift) c += 0x40;
  } else {
    c = specialkeytab[k - kSpecialFirst];
    if (c == 0) return 0;
    if (option) c = (c & 0x1E0) == 0x100 ? optionremap[c - 0x100] + 0x100 : c + 0x10;
    if (shift) c += 0x40;
  }
  if (command) c += 0x200;
  if (control) c += 0x400;
  return c;
}

// The window system gives a key's character without Command and Control
// already.
int FixupKeystroke(const oEventRecord* ev) { return ev->message & 0xFF; }

void oDepictKeystroke(int code, char* text) {
  if (!tables.built) maketable();
  text[0] = 0;
  if (code & 0x200) {
    append(text, messageText(kCommandWord));
    code -= 0x200;
  }
  if (code & 0x400) {
    append(text, messageText(kControlWord));
    code -= 0x400;
  }
  oASSERT(code >= 32);
  if (code < 256) {
    append(text, tables.mastertab[code].c_str());
    return;
  }
  if (code & 0x40) {
    append(text, messageText(kShiftWord));
    code -= 0x40;
  }
  switch (code & 0xA0) {
    case 0x20: depictKeypad(code, text); break;
    case 0x00: depictControlKey(code, text); break;
    case 0x80: depictFunctionKey(code, text); break;
    default: depictKeypadWithOption(code, text); break;
  }
}

void oSetKbdFont(const char*) {}
