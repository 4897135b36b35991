// Keys of the window system as program key codes, two-byte characters, and
// the descriptions of key codes.
#include "shell/keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/breath.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "platform/gtkkeys.h"
#include "support/fixture_resources.h"

namespace {
// The event record the GTK back end makes of a key press.
oEventRecord pressOf(guint keyval, guint16 xkey, guint state) {
  GdkEventKey key = {};
  key.type = GDK_KEY_PRESS;
  key.keyval = keyval;
  key.hardware_keycode = xkey;
  key.state = state;
  oEventRecord ev;
  ev.what = kKeyDown;
  // A failed conversion is reported with its keyval but does not stop the test; the record is
  // still returned and the later comparison runs.
  EXPECT_TRUE(oGdkKeyMessage(key, &ev.message)) << keyval;
  // The modifiers come from the state alone, so this suits ordinary keys. For a modifier key's own
  // press the state lacks that key, which is what oGdkKeyModifiers is tested for below.
  ev.modifiers = oGdkModifiers(state);
  return ev;
}

// One key press and the program code expected for it; xkey goes into the event's hardware_keycode.
struct KeyCase {
  const char* name;
  guint keyval;
  guint16 xkey;
  guint state;
  int code;
};

TEST(KeyCodes, GdkKeyEventsGiveTheProgramKeyCodes) {
  // Shift, Ctrl and Super show as added bits: Return 0x10D becomes 0x14D (+0x40), 0x30D (+0x200)
  // and 0x50D (+0x400). Alt has no single offset: keypad 5 gains 0x80, F1 gains 0x10, and Return
  // turns into 0x112. Plain characters keep their character code, so pi gives 0xB9, its Mac Roman
  // byte.
  const KeyCase cases[] = {
      {"Return", GDK_KEY_Return, 36, 0, 0x10D},
      {"Shift-Return", GDK_KEY_Return, 36, GDK_SHIFT_MASK, 0x14D},
      {"Alt-Return", GDK_KEY_Return, 36, GDK_MOD1_MASK, 0x112},
      {"Ctrl-Return", GDK_KEY_Return, 36, GDK_CONTROL_MASK, 0x30D},
      {"Super-Return", GDK_KEY_Return, 36, GDK_SUPER_MASK, 0x50D},
      {"keypad 5", GDK_KEY_KP_5, 84, 0, 0x135},
      {"Shift-keypad 5", GDK_KEY_KP_5, 84, GDK_SHIFT_MASK, 0x175},
      {"Alt-keypad 5", GDK_KEY_KP_5, 84, GDK_MOD1_MASK, 0x1B5},
      {"Clear", GDK_KEY_Clear, 0, 0, 0x100},
      {"Alt-Clear", GDK_KEY_Clear, 0, GDK_MOD1_MASK, 0x118},
      {"keypad Enter", GDK_KEY_KP_Enter, 104, 0, 0x103},
      {"Alt-keypad Enter", GDK_KEY_KP_Enter, 104, GDK_MOD1_MASK, 0x106},
      {"F1", GDK_KEY_F1, 67, 0, 0x181},
      {"Alt-F1", GDK_KEY_F1, 67, GDK_MOD1_MASK, 0x191},
      {"Shift-F1", GDK_KEY_F1, 67, GDK_SHIFT_MASK, 0x1C1},
      {"Alt-Left", GDK_KEY_Left, 113, GDK_MOD1_MASK, 0x114},
      {"forward delete", GDK_KEY_Delete, 119, 0, 0x11A},
      {"Shift-Space", GDK_KEY_space, 65, GDK_SHIFT_MASK, 0x160},
      {"Alt-Shift-Space", GDK_KEY_space, 65, GDK_SHIFT_MASK | GDK_MOD1_MASK, 0x161},
      {"a", GDK_KEY_a, 38, 0, 'a'},
      {"Ctrl-a", GDK_KEY_a, 38, GDK_CONTROL_MASK, 0x200 + 'a'},
      {"Ctrl-Shift-a", GDK_KEY_A, 38, GDK_CONTROL_MASK | GDK_SHIFT_MASK, 0x200 + 'A'},
      {"Super-a", GDK_KEY_a, 38, GDK_SUPER_MASK, 0x400 + 'a'},
      {"pi", GDK_KEY_Greek_pi, 33, 0, 0xB9},
  };
  for (const KeyCase& c : cases) {
    const oEventRecord ev = pressOf(c.keyval, c.xkey, c.state);
    EXPECT_EQ(mGetVellKeyCode(&ev), c.code) << c.name;
  }
}

TEST(KeyCodes, AKeyWithoutAProgramCodeGivesZero) {
  oEventRecord ev;
  ev.what = kKeyDown;
  // The character sits in the low byte and the key's number in the byte above it; here the
  // character is zero, so no character can stand in for the missing code.
  ev.message = 0x66 << 8;
  EXPECT_EQ(mGetVellKeyCode(&ev), 0);
}

TEST(KeyCodes, ModifierKeysAloneAreNoKeys) {
  GdkEventKey key = {};
  key.keyval = GDK_KEY_Shift_L;
  uint32_t message = 0;
  // The false result tells the caller that there is no key-down to make; what is left in message
  // is not tested.
  EXPECT_FALSE(oGdkKeyMessage(key, &message));
}

// GDK reports the modifiers held before the key: Ctrl pressed alone comes
// without Ctrl, and its release with it.
TEST(KeyCodes, AModifierKeyCountsFromItsPressToItsRelease) {
  struct ModifierCase {
    const char* name;
    GdkEventType type;
    guint keyval;
    guint state;
    uint16_t modifiers;
  };
  // Ctrl maps to kCommandKey, Alt to kOptionKey and Super to kControlKey. The modifier key's own
  // bit is added on press and taken away on release: Shift released with Ctrl and Shift in the
  // state leaves kCommandKey. For a letter the state passes through unchanged.
  const ModifierCase cases[] = {
      {"Ctrl pressed", GDK_KEY_PRESS, GDK_KEY_Control_L, 0, kCommandKey},
      {"Ctrl released", GDK_KEY_RELEASE, GDK_KEY_Control_L, GDK_CONTROL_MASK, 0},
      {"right Ctrl released", GDK_KEY_RELEASE, GDK_KEY_Control_R, GDK_CONTROL_MASK, 0},
      {"Shift pressed with Ctrl held", GDK_KEY_PRESS, GDK_KEY_Shift_L, GDK_CONTROL_MASK, kCommandKey | kShiftKey},
      {"Shift released, Ctrl held", GDK_KEY_RELEASE, GDK_KEY_Shift_R, GDK_CONTROL_MASK | GDK_SHIFT_MASK,
       kCommandKey},
      {"Alt pressed", GDK_KEY_PRESS, GDK_KEY_Alt_L, 0, kOptionKey},
      {"Super pressed", GDK_KEY_PRESS, GDK_KEY_Super_L, 0, kControlKey},
      {"a with Ctrl held", GDK_KEY_PRESS, GDK_KEY_a, GDK_CONTROL_MASK, kCommandKey},
      {"a released, Ctrl held", GDK_KEY_RELEASE, GDK_KEY_a, GDK_CONTROL_MASK, kCommandKey},
      {"a alone", GDK_KEY_PRESS, GDK_KEY_a, 0, 0},
  };
  for (const ModifierCase& c : cases) {
    GdkEventKey key = {};
    key.type = c.type;
    key.keyval = c.keyval;
    key.state = c.state;
    EXPECT_EQ(oGdkKeyModifiers(key), c.modifiers) << c.name;
  }
}

TEST(KeyCodes, CommittedCharactersOutsideMacRomanComeAsTheirShiftJisBytes) {
  uint32_t messages[2] = {};
  // The return value is the number of messages filled in, so it is asserted before the array is
  // read. The lead byte comes first, and both bytes carry kScriptByteFlag.
  ASSERT_EQ(oCommittedMessages(0x3042, messages), 2);  // HIRAGANA LETTER A, 0x82A0
  EXPECT_EQ(messages[0], 0x82 | kScriptByteFlag);
  EXPECT_EQ(messages[1], 0xA0 | kScriptByteFlag);
  ASSERT_EQ(oCommittedMessages(0x00E9, messages), 1);  // e acute
  // Mac Roman is tried before Shift-JIS, and the mask compares just the character byte, 0x8E.
  EXPECT_EQ(messages[0] & 0xFF, 0x8Eu);
  EXPECT_EQ(oCommittedMessages(0x0E01, messages), 0);  // Thai Ko Kai: neither
}

// A window that counts what its keys bring.
class KeyWindow : public oWindow {
 public:
  int keystrokes = 0, asian = 0;
  int lastKey = 0;
  UniChar lastAsian = 0;
  // Keeps the code as well as the count, so a test can tell a wrong key from a repeated one.
  uint8_t keystroke(int c) override {
    ++keystrokes;
    lastKey = c;
    return 1;
  }
  // Receives both bytes joined into one value, the lead byte in the high half.
  uint8_t asianKeystroke(UniChar c) override {
    ++asian;
    lastAsian = c;
    return 1;
  }
};

// Puts a counting window in the place of the active one, so that what mKeyboardEvent passes on can
// be read from its counters.
class KeyboardRouting : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    saved = oActiveWindow;
    oActiveWindow = &window;
  }
  void TearDown() override {
    // The window is a member of the fixture, so the global must stop pointing at it before the
    // fixture is destroyed.
    oActiveWindow = saved;
    PrefsTest::TearDown();
  }
  // Writes the record straight into the current event and handles it at once, without the event
  // queue. Modifiers not passed count as none.
  void deliver(uint32_t message, uint16_t modifiers = 0) {
    oEventRecord ev;
    ev.what = kKeyDown;
    ev.message = message;
    ev.modifiers = modifiers;
    *mTheEvent = ev;
    mKeyboardEvent();
  }
  KeyWindow window;
  oWindow* saved = nullptr;
};

TEST_F(KeyboardRouting, ATwoByteCharacterReachesAsianKeystrokeOnce) {
  uint32_t messages[2] = {};
  ASSERT_EQ(oCommittedMessages(0x3042, messages), 2);
  // The first byte has to be held until the second arrives: 0x82 and 0xA0 together make the single
  // character 0x82A0, and neither byte may reach keystroke.
  deliver(messages[0]);
  deliver(messages[1]);
  EXPECT_EQ(window.asian, 1);
  EXPECT_EQ(window.lastAsian, 0x82A0);
  EXPECT_EQ(window.keystrokes, 0);
  // A plain key afterwards shows that no half of the pair is left over to swallow or alter it.
  deliver(pressOf(GDK_KEY_Return, 36, 0).message);
  EXPECT_EQ(window.keystrokes, 1);
  EXPECT_EQ(window.lastKey, 0x10D);
}

class KeyDescriptions : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  // The description is written into a buffer of kDepictTextSize characters, then copied into the
  // returned string because the buffer ends with the call.
  std::string depict(int code) {
    char text[kDepictTextSize];
    oDepictKeystroke(code, text);
    return text;
  }
};

TEST_F(KeyDescriptions, KeysAreDescribedByTheirModifiersAndNames) {
  EXPECT_EQ(depict(0x30D), "Ctrl-Return");
  EXPECT_EQ(depict(0x14D), "Shift-Return");
  EXPECT_EQ(depict(0x112), "Alt-Return");
  EXPECT_EQ(depict(0x50D), "Super-Return");
  EXPECT_EQ(depict('a'), "a");
  // A capital is described as Shift with the small letter, with or without other modifiers: 0x241
  // is 0x200 + 'A', hence Ctrl-Shift-a.
  EXPECT_EQ(depict('A'), "Shift-a");
  EXPECT_EQ(depict(0x241), "Ctrl-Shift-a");
  EXPECT_EQ(depict(0x135), "5 on the keypad");
  EXPECT_EQ(depict(0x1B5), "Alt-5 on the keypad");
  EXPECT_EQ(depict(0x118), "Alt-Clear");
  EXPECT_EQ(depict(0x11A), "Delete");
  EXPECT_EQ(depict(0x114), "Alt-Left Arrow");
  EXPECT_EQ(depict(0x181), "F 1");
  EXPECT_EQ(depict(0x191), "Alt-F 1");
  EXPECT_EQ(depict(0x160), "Shift-Space");
}

TEST_F(KeyDescriptions, KeysWithoutADescriptionGiveAnEmptyText) {
  // The text must be emptied, not left alone, since depict passes an uninitialised buffer.
  EXPECT_EQ(depict(0x128), "");  // keypad "("
  EXPECT_EQ(depict(0xA7), "");   // a character no key of the keyboard gives
}
}  // namespace
