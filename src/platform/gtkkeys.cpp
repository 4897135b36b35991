/*
 * Turns GDK key events and input method characters into key messages, and answers in reverse which
 * character a virtual key code gives. Two constant tables carry the work: main keys are found by
 * hardware position or by character, the others by GDK key value. Incoming keys try the special
 * table first, then go through Unicode to a Mac Roman byte, which is packed with a key code. The
 * reverse path tries the main keys first and reads either the US table or the display's keymap.
 * Nothing here keeps state between calls.
 */
#include "platform/gtkkeys.h"

#include <string>

#include "base/macroman.h"

namespace {
// A main key: its virtual key code, its X key code (evdev), and the
// characters it gives on a US keyboard without and with Shift.
struct MainKey {
  uint8_t code;
  uint8_t xkey;
  // Return, Tab, Backspace and Escape hold their control codes here, the same with Shift.
  char plain;
  char shifted;
};

// The order of rows counts when a key is sought by character, as the first match wins: '<' is
// found at 0x0A before the shifted ',' of 0x2B.
constexpr MainKey kMainKeys[] = {
    {0x00, 38, 'a', 'A'},  {0x01, 39, 's', 'S'},  {0x02, 40, 'd', 'D'},   {0x03, 41, 'f', 'F'},
    {0x04, 43, 'h', 'H'},  {0x05, 42, 'g', 'G'},  {0x06, 52, 'z', 'Z'},   {0x07, 53, 'x', 'X'},
    {0x08, 54, 'c', 'C'},  {0x09, 55, 'v', 'V'},  {0x0A, 94, '<', '>'},   {0x0B, 56, 'b', 'B'},
    {0x0C, 24, 'q', 'Q'},  {0x0D, 25, 'w', 'W'},  {0x0E, 26, 'e', 'E'},   {0x0F, 27, 'r', 'R'},
    {0x10, 29, 'y', 'Y'},  {0x11, 28, 't', 'T'},  {0x12, 10, '1', '!'},   {0x13, 11, '2', '@'},
    {0x14, 12, '3', '#'},  {0x15, 13, '4', '$'},  {0x16, 15, '6', '^'},   {0x17, 14, '5', '%'},
    {0x18, 21, '=', '+'},  {0x19, 18, '9', '('},  {0x1A, 16, '7', '&'},   {0x1B, 20, '-', '_'},
    {0x1C, 17, '8', '*'},  {0x1D, 19, '0', ')'},  {0x1E, 35, ']', '}'},   {0x1F, 32, 'o', 'O'},
    {0x20, 30, 'u', 'U'},  {0x21, 34, '[', '{'},  {0x22, 31, 'i', 'I'},   {0x23, 33, 'p', 'P'},
    {0x24, 36, 13, 13},    {0x25, 46, 'l', 'L'},  {0x26, 44, 'j', 'J'},   {0x27, 48, '\'', '"'},
    {0x28, 45, 'k', 'K'},  {0x29, 47, ';', ':'},  {0x2A, 51, '\\', '|'},  {0x2B, 59, ',', '<'},
    {0x2C, 61, '/', '?'},  {0x2D, 57, 'n', 'N'},  {0x2E, 58, 'm', 'M'},   {0x2F, 60, '.', '>'},
    {0x30, 23, 9, 9},      {0x31, 65, ' ', ' '},  {0x32, 49, '`', '~'},   {0x33, 22, 8, 8},
    {0x35, 9, 27, 27},
};
// The main key a character comes from when its key is not known: the
// key beside the left Shift, which US keyboards lack.
constexpr uint8_t kOtherMainKey = 0x0A;

// The keys that are not typed characters: the virtual key code and the
// character of the key.
struct SpecialKey {
  guint keyval;
  uint8_t code;
  uint8_t character;
};

// Several key values may share a code, such as Delete and KP_Delete at 0x75. Rows with the same
// code hold the same character, so the search by code may stop at the first.
constexpr SpecialKey kSpecialKeys[] = {
    {GDK_KEY_Return, 0x24, 13},      {GDK_KEY_Tab, 0x30, 9},           {GDK_KEY_ISO_Left_Tab, 0x30, 9},
    {GDK_KEY_BackSpace, 0x33, 8},    {GDK_KEY_Escape, 0x35, 27},       {GDK_KEY_KP_Decimal, 0x41, '.'},
    {GDK_KEY_KP_Multiply, 0x43, '*'}, {GDK_KEY_KP_Add, 0x45, '+'},     {GDK_KEY_Clear, 0x47, 27},
    {GDK_KEY_KP_Divide, 0x4B, '/'},  {GDK_KEY_KP_Enter, 0x4C, 3},      {GDK_KEY_KP_Subtract, 0x4E, '-'},
    {GDK_KEY_KP_Equal, 0x51, '='},   {GDK_KEY_KP_0, 0x52, '0'},        {GDK_KEY_KP_1, 0x53, '1'},
    {GDK_KEY_KP_2, 0x54, '2'},       {GDK_KEY_KP_3, 0x55, '3'},        {GDK_KEY_KP_4, 0x56, '4'},
    {GDK_KEY_KP_5, 0x57, '5'},       {GDK_KEY_KP_6, 0x58, '6'},        {GDK_KEY_KP_7, 0x59, '7'},
    {GDK_KEY_KP_8, 0x5B, '8'},       {GDK_KEY_KP_9, 0x5C, '9'},        {GDK_KEY_F5, 0x60, 16},
    {GDK_KEY_F6, 0x61, 16},          {GDK_KEY_F7, 0x62, 16},           {GDK_KEY_F3, 0x63, 16},
    {GDK_KEY_F8, 0x64, 16},          {GDK_KEY_F9, 0x65, 16},           {GDK_KEY_F11, 0x67, 16},
    {GDK_KEY_F13, 0x69, 16},         {GDK_KEY_F14, 0x6B, 16},          {GDK_KEY_F10, 0x6D, 16},
    {GDK_KEY_F12, 0x6F, 16},         {GDK_KEY_F15, 0x71, 16},          {GDK_KEY_Insert, 0x72, 5},
    {GDK_KEY_Help, 0x72, 5},         {GDK_KEY_KP_Insert, 0x72, 5},     {GDK_KEY_Home, 0x73, 1},
    {GDK_KEY_KP_Home, 0x73, 1},      {GDK_KEY_Page_Up, 0x74, 11},      {GDK_KEY_KP_Page_Up, 0x74, 11},
    {GDK_KEY_Delete, 0x75, 127},     {GDK_KEY_KP_Delete, 0x75, 127},   {GDK_KEY_F4, 0x76, 16},
    {GDK_KEY_End, 0x77, 4},          {GDK_KEY_KP_End, 0x77, 4},        {GDK_KEY_F2, 0x78, 16},
    {GDK_KEY_Page_Down, 0x79, 12},   {GDK_KEY_KP_Page_Down, 0x79, 12}, {GDK_KEY_F1, 0x7A, 16},
    {GDK_KEY_Left, 0x7B, 28},        {GDK_KEY_KP_Left, 0x7B, 28},      {GDK_KEY_Right, 0x7C, 29},
    {GDK_KEY_KP_Right, 0x7C, 29},    {GDK_KEY_Down, 0x7D, 31},         {GDK_KEY_KP_Down, 0x7D, 31},
    {GDK_KEY_Up, 0x7E, 30},          {GDK_KEY_KP_Up, 0x7E, 30},
};

// Return, character 13 with code 0x24, gives 0x240D.
uint32_t messageOf(uint8_t character, uint8_t code) { return character | static_cast<uint32_t>(code) << 8; }

// Null sends the callers on to the special keys, so the keys in both tables, such as Tab, are
// treated as main keys there.
const MainKey* mainKeyOfCode(uint8_t code) {
  for (const MainKey& k : kMainKeys)
    if (k.code == code) return &k;
  return nullptr;
}

// The character of a key that is no main key, whatever the modifiers; -1
// for a code no key has.
int specialKeyCharacter(uint8_t code) {
  for (const SpecialKey& k : kSpecialKeys)
    if (k.code == code) return k.character;
  return -1;
}

// The main key with the X key code, else one that gives the character on
// a US keyboard.
uint8_t mainKeyCode(uint16_t xkey, uint8_t character) {
  // The position goes before the character, so a key keeps its code on any layout: X key 24 typing
  // 'a' on a French keyboard still gives 0x0C, not 0x00.
  for (const MainKey& k : kMainKeys)
    if (k.xkey == xkey) return k.code;
  // The rows hold only ASCII, so an accented letter from an unknown key matches none and falls to
  // kOtherMainKey.
  for (const MainKey& k : kMainKeys)
    if (static_cast<uint8_t>(k.plain) == character || static_cast<uint8_t>(k.shifted) == character) return k.code;
  return kOtherMainKey;
}

// The Mac Roman byte of a Unicode character; false when it has none.
bool macRomanByte(gunichar u, uint8_t* byte) {
  // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeros end the string.
  char utf8[8] = {};
  g_unichar_to_utf8(u, utf8);
  std::string mac;
  if (!oUtf8ToMacRoman(utf8, &mac) || mac.size() != 1) return false;
  *byte = static_cast<uint8_t>(mac[0]);
  return true;
}
}  // namespace

uint16_t oGdkModifiers(guint state) {
  uint16_t m = 0;
  if (state & GDK_CONTROL_MASK) m |= kCommandKey;
  if (state & GDK_SHIFT_MASK) m |= kShiftKey;
  if (state & GDK_LOCK_MASK) m |= kCapsLockKey;
  if (state & GDK_MOD1_MASK) m |= kOptionKey;
  // X commonly reports the Super key as Mod4, so either bit counts, and both together still give
  // one kControlKey.
  if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) m |= kControlKey;
  return m;
}

namespace {
// The modifier bit a modifier key itself stands for; 0 for other keys.
uint16_t ownModifierBit(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return kCommandKey;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return kShiftKey;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: return kOptionKey;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R: return kControlKey;
    // Caps Lock comes here too: its bit is taken from the GDK state alone.
    default: return 0;
  }
}
}  // namespace

uint16_t oGdkKeyModifiers(const GdkEventKey& key) {
  const uint16_t before = oGdkModifiers(key.state);
  const uint16_t own = ownModifierBit(key.keyval);
  // With Ctrl held, pressing Shift arrives with only Ctrl in the state and gives Command and
  // Shift; releasing Shift arrives with both and gives Command.
  return key.type == GDK_KEY_RELEASE ? before & ~own : before | own;
}

bool oGdkKeyMessage(const GdkEventKey& key, uint32_t* message) {
  // This search must come before the Unicode one: KP_5 also converts to '5' and would otherwise
  // get the main key's code 0x17 instead of 0x57.
  for (const SpecialKey& k : kSpecialKeys) {
    if (k.keyval != key.keyval) continue;
    *message = messageOf(k.character, k.code);
    return true;
  }
  // Ctrl does not alter the key value, so Ctrl+C still yields 'c' and the message 0x0863. Modifier
  // and dead keys convert to 0 and are refused below.
  const gunichar u = gdk_keyval_to_unicode(key.keyval);
  uint8_t character = 0;
  if (u == 0 || !macRomanByte(u, &character)) return false;
  *message = messageOf(character, mainKeyCode(key.hardware_keycode, character));
  return true;
}

int oCommittedMessages(gunichar u, uint32_t messages[2]) {
  uint8_t character = 0;
  if (macRomanByte(u, &character)) {
    // No row has X key code 0, so the key is chosen by the character alone.
    messages[0] = messageOf(character, mainKeyCode(0, character));
    return 1;
  }
  char utf8[8] = {};
  g_unichar_to_utf8(u, utf8);
  gsize written = 0;
  gchar* sjis = g_convert(utf8, -1, "SHIFT_JIS", "UTF-8", nullptr, &written, nullptr);
  // Only a two-byte code is taken. A failed conversion gives null and a single-byte result is
  // dropped; both answer 0. U+3042 becomes 0x82 and 0xA0, one message each.
  const int n = sjis && written == 2 ? 2 : 0;
  // Without the cast a byte above 0x7F could be sign-extended and fill the upper bits of the
  // message.
  for (int i = 0; i < n; ++i) messages[i] = static_cast<uint8_t>(sjis[i]) | kScriptByteFlag;
  g_free(sjis);
  return n;
}

int oStandardKeyCharacter(uint8_t virtualKey, uint16_t modifiers) {
  const MainKey* k = mainKeyOfCode(virtualKey);
  // Special keys are answered before the Option test, so an arrow keeps its character with Option
  // held.
  if (!k) return specialKeyCharacter(virtualKey);
  if (modifiers & kOptionKey) return -2;
  // Caps Lock shifts letters only: with it 'a' becomes 'A' but '1' stays '1'. Shift and Caps Lock
  // together still give 'A'.
  const bool letter = k->plain >= 'a' && k->plain <= 'z';
  const bool shifted = (modifiers & kShiftKey) != 0 || (letter && (modifiers & kCapsLockKey) != 0);
  return static_cast<uint8_t>(shifted ? k->shifted : k->plain);
}

// Option gives no characters of its own on the display's layouts: Alt
// leaves them as they are.
int oDisplayKeyCharacter(uint8_t virtualKey, uint16_t modifiers) {
  const MainKey* k = mainKeyOfCode(virtualKey);
  GdkDisplay* display = gdk_display_get_default();
  // Keys outside the main table do not depend on the layout, and without a display there is no
  // layout to ask; both take the standard answer.
  if (!k || !display) return oStandardKeyCharacter(virtualKey, modifiers);
  if (modifiers & kOptionKey) return -2;
  GdkModifierType state = static_cast<GdkModifierType>(0);
  if (modifiers & kShiftKey) state = static_cast<GdkModifierType>(state | GDK_SHIFT_MASK);
  // Caps Lock is handed to the keymap, which decides what it changes, in place of the letter test
  // of oStandardKeyCharacter.
  if (modifiers & kCapsLockKey) state = static_cast<GdkModifierType>(state | GDK_LOCK_MASK);
  guint keyval = 0;
  if (!gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(display), k->xkey, state, 0, &keyval, nullptr,
                                           nullptr, nullptr))
    return -1;
  // Main keys such as Return and Escape translate to key values of this table. Shift+Tab can come
  // back as ISO_Left_Tab, which gives 9 like Tab.
  for (const SpecialKey& s : kSpecialKeys)
    if (s.keyval == keyval) return s.character;
  uint8_t character = 0;
  const gunichar u = gdk_keyval_to_unicode(keyval);
  // A dead key, or a character outside Mac Roman, means that the key exists but gives nothing: -2,
  // not -1.
  if (u == 0 || !macRomanByte(u, &character)) return -2;
  return character;
}
