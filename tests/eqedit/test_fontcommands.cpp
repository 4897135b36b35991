/*
 * Drives the character style commands from the key codes, the style dialog and the formatting
 * functions. Most tests show a row of words, select in it, send a key code and compare the
 * resulting tree with one built by hand. Dialog answers are queued before the command that opens
 * the dialog, because they are taken in order while it runs. SelectedTypeStyle, fsstypestyle and
 * the context's pending style are shared state, so a test sets the one it depends on first.
 */
#include <cstring>

#include "commands_fixture.h"
#include "eqedit/fontcommands.h"
#include "platform/recordport.h"

namespace {
class FontCommands : public CommandTest {
 protected:
  static tsts bold() {
    tsts ts = zero();
    ts.spec.bold = 1;
    return ts;
  }
  // Italic is set through tsSetItalic and read back from styleflags with tsItalic, while bold is a
  // plain field of spec; a test has to check each in its own place.
  static tsts italic() {
    tsts ts = zero();
    tsSetItalic(&ts, 1);
    return ts;
  }
  // Dialog 809 confirmed with the size mode (radios 7 to 9) and the text.
  void confirmSize(int mode, const char* size) {
    // The last value of a script is the item that ends the dialog. In 809, 1 confirms, 2 cancels
    // and 19 leads on to dialog 810.
    dialogs.script({809,
                    [mode, size](oDialogItems& items) {
                      items.text[10] = size;
                      // Exactly one radio ends up on: mode 0 is an absolute size (7), mode 1 steps
                      // smaller (8), mode 2 steps larger (9).
                      for (int16_t radio = 7; radio <= 9; ++radio) items.value[radio] = radio == 7 + mode;
                    },
                    1});
  }
};

TEST_F(FontCommands, ANamedStyleOnPartOfAWordSetsOnlyThoseCharacters) {
  show({word("abcd")});
  // Offsets count the gaps between characters, so 1 to 3 covers "bc", and the word has to split
  // into three.
  eSelect(row()->get(0), 1, 3, 0, 0);
  key(0x6004);
  EXPECT_EQ(shown(), expected(rowOf({word("a"), styled("bc", bold()), word("d")})));
}

TEST_F(FontCommands, StyleZeroClearsTheCharactersAndTheNextKeyIsNeutral) {
  show({styled("ab", bold())});
  eSelect(row()->get(0), 0, 2, 0, 0);
  key(0x6000);
  EXPECT_EQ(shown(), expected(rowOf({word("ab")})));
  // The c joins "ab" in one word if its style is neutral too; bold left pending would give it a
  // word of its own.
  eSelect(row()->get(0), 2, 2, 0, 0);
  typeKeys("c");
  EXPECT_EQ(shown(), expected(rowOf({word("abc")})));
}

TEST_F(FontCommands, ACaretReportsTheStyleBeforeItWithThePendingOne) {
  show({styled("x", italic())});
  const esel afterX = {row()->get(0), 1, 1, 0, 0};
  tsts ts;
  GetAbstractFont(&afterX, &ts);
  EXPECT_EQ(tsItalic(ts.styleflags), 1);
  // The switch may be off or unset here, so the test excludes 1 instead of asking for 0.
  EXPECT_NE(ts.spec.bold, 1);
  // The pending style is laid over the style before the caret: bold is added and italic stays.
  context.nextstyle = bold();
  GetAbstractFont(&afterX, &ts);
  EXPECT_EQ(tsItalic(ts.styleflags), 1);
  EXPECT_EQ(ts.spec.bold, 1);
}

TEST_F(FontCommands, ASymbolCharacterDoesNotReportTheSymbolFamily) {
  show({styled("\xB9", named(2))});
  const esel whole = {row()->get(0), 0, 1, 0, 0};
  tsts ts;
  GetAbstractFont(&whole, &ts);
  EXPECT_STRNE(ts.spec.family, "Symbol");
}

TEST_F(FontCommands, TheDialogClampsSizesWithABeep) {
  struct Case {
    int mode;
    const char* typed;
    int32_t size;
    int beeps;
  };
  // Relative sizes are stored around -1000: three steps larger is -1000 + 3 = -997, thirty smaller
  // is held at twenty and gives -1000 - 20 = -1020.
  const Case cases[] = {
      {2, "60", -950, 1},       // 60 steps larger: at most 50
      {1, "30", -1020, 1},      // 30 smaller: at most 20
      {2, "3", -997, 0},        // within the ladder
      {0, "3", 6, 1},           // an absolute size of at least 6
      {0, "99999", 16000, 1},   // at most the largest font
      {0, "abc", 6, 1},         // no number reads as 0
      {0, "99999999999", 16000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SelectedTypeStyle = zero();
    confirmSize(c.mode, c.typed);
    // The beep count runs on from case to case, so the difference is what is compared.
    const int64_t beeps = oBeepCount();
    EXPECT_EQ(FSSDialog(true, "legend"), 33);
    EXPECT_EQ(SelectedTypeStyle.spec.size, c.size);
    EXPECT_EQ(oBeepCount() - beeps, c.beeps);
  }
}

TEST_F(FontCommands, TheDialogOpensOnTheSelectionsStyleWithItsLegend) {
  show({word("x")});
  eSelect(row()->get(0), 0, 1, 0, 0);
  // Without a function the items stay as the dialog filled them, which lets the test read its
  // opening state after cancelling.
  dialogs.script({809, nullptr, 2});
  EXPECT_EQ(FSSPrep(), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const oDialogItems& items = dialogs.shown[0].second;
  EXPECT_EQ(items.text.at(3), "Choose the font, size and style for the selected text:");
  EXPECT_EQ(items.text.at(10), "0") << "no steps larger for the size in force";
  EXPECT_EQ(items.value.at(9), 1);
}

TEST_F(FontCommands, MoreStylesSetsTheFurtherSwitchesAndReturnsToTheDialog) {
  SelectedTypeStyle = zero();
  // Three scripts for one call: 809 is left by item 19, 810 turns on item 5, and the second 809
  // confirms. In 810, item 2 keeps the switches and item 3 drops them.
  dialogs.script({809, nullptr, 19});
  dialogs.script({810, [](oDialogItems& items) { items.value[5] = 1; }, 2});
  dialogs.script({809, nullptr, 1});
  EXPECT_EQ(FSSDialog(true, ""), 33);
  EXPECT_EQ(SelectedTypeStyle.spec.outline, 1);
  EXPECT_EQ(SelectedTypeStyle.spec.shadow, kSwitchUnset);

  // Reset first, or the outline set above would still be there and hide whether cancelling works.
  SelectedTypeStyle = zero();
  dialogs.script({809, nullptr, 19});
  dialogs.script({810, [](oDialogItems& items) { items.value[5] = 1; }, 3});
  dialogs.script({809, nullptr, 1});
  EXPECT_EQ(FSSDialog(true, ""), 33);
  EXPECT_EQ(SelectedTypeStyle.spec.outline, kSwitchUnset) << "cancelled, the switches stay";
}

TEST_F(FontCommands, ConfirmedTheDialogSetsEachSelection) {
  show({word("ab"), word("+"), word("cd")});
  eSelect(row()->get(0), 0, 2, 0, 0);
  // This selection is added to the first one and does not replace it; one confirmed dialog then
  // styles both words and leaves the + between them alone.
  eSelect(row()->get(2), 0, 2, 0, 0);
  confirmSize(2, "2");
  key(0x6400);
  tsts larger = zero();
  larger.spec.size = -998;
  EXPECT_EQ(shown(), expected(rowOf({styled("ab", larger), word("+"), styled("cd", larger)})));
}

TEST_F(FontCommands, LongFamilyNamesAreShortenedAroundTwoDots) {
  tsts ts = zero();
  std::strcpy(ts.spec.family, "ABCDEFGHIJKLMNOPQRST");
  // Twenty letters become the first six, two dots and the last six, fourteen characters in all.
  EXPECT_STREQ(FormatFontName(&ts), "ABCDEF..OPQRST");
  std::strcpy(ts.spec.family, "Times");
  EXPECT_STREQ(FormatFontName(&ts), "Times");
  std::strcpy(ts.spec.family, "*");
  EXPECT_STREQ(FormatFontName(&ts), "");
}

TEST_F(FontCommands, TheStyleBoxShowsFamilySizeAndLetters) {
  fsstypestyle = TheTypeStyles[0];
  std::strcpy(fsstypestyle.spec.family, "Times");
  fsstypestyle.spec.size = 12;
  fsstypestyle.spec.bold = 1;
  // The switches are given plain 0, not left unset, so that each one counts as off in the
  // description below.
  fsstypestyle.spec.italic = fsstypestyle.spec.underline = fsstypestyle.spec.outline = 0;
  fsstypestyle.spec.shadow = fsstypestyle.spec.condense = fsstypestyle.spec.extend = 0;
  fsstypestyle.styleflags = tsStyleFlags(0, 0);
  oRecordingPort box({0, 0, 200, 40, 0, 0}, 16);
  const oZone zone = {10, 4, 150, 28, 0, 0};
  const oColor black = {0, 0, 0, 255};
  DrawFSSBox(&box, &zone, &black);
  // Guards against an empty pass: without a drawDeluxeString call the checks in the loop would not
  // run at all.
  bool drawn = false;
  for (const std::string& call : box.calls) {
    if (call.rfind("drawDeluxeString", 0) != 0) continue;
    drawn = true;
    EXPECT_NE(call.find("\"Times 12 B\""), std::string::npos) << call;
    // The zone reads left, top, right, bottom: 10 + 4 = 14 and (4 + 3 * 28) / 4 = 22.
    EXPECT_NE(call.find(" at 14,22 "), std::string::npos) << "left + 4, (top + 3 bottom) / 4: " << call;
  }
  EXPECT_TRUE(drawn);
  char described[256];
  FormatTypeStyle(described, &fsstypestyle);
  EXPECT_STREQ(described, "Times 12 (on:B)[off:IUOSCEN]");
}
}  // namespace
