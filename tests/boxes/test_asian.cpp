// Two-byte script input: Shift-JIS characters in two-byte words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/macroman.h"
#include "boxes/asian.h"
#include "boxes/matrix.h"
#include "layout/typestyles.h"
#include "pane_fixture.h"

namespace {
constexpr uint16_t kA = 0x82A0;  // あ
constexpr uint16_t kI = 0x82A2;  // い
// The bytes of kA as a word's text holds them, lead byte first.
const std::string kAText = "\x82\xA0";

// Positions and charcount in a two-byte word count bytes, so each character is worth 2.
class TwoByte : public PaneTest {
 protected:
  void typeAsian(uint16_t ac) { ProcessAsianKeystroke(ac); }
  void caret(eExpr* box, int at) {
    // A null expr ends the selection list, so clearing the first entry drops the old selection
    // before the caret is set.
    eTheSelection[0].expr = nullptr;
    eSelect(box, at, at, 0, 0);
  }
  static eAsian* asian(eExpr* box) {
    EXPECT_EQ(box->debugclass, 'a');
    return static_cast<eAsian*>(box);
  }
  // A two-byte word of n characters い in the style two-byte typing gives.
  eAsian* longWord(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "\x82\xA2";
    // Only the family is set, as typing does, so that a character typed into this word matches its
    // style and can join it.
    tsts style = TheZeroTypeStyle;
    std::snprintf(style.spec.family, sizeof style.spec.family, "%s", kTwoByteFamilyName);
    return eNewAsian(text.c_str(), 0, &style, 0);
  }
  static std::string family(eExpr* box) {
    tsts style = TheZeroTypeStyle;
    UnpackTypeStyle(&style, &static_cast<eChar*>(box)->abstractstyle);
    return style.spec.family;
  }
  static void expectCaret(eExpr* box, int at) {
    const esel s = selected();
    EXPECT_EQ(s.expr, box);
    EXPECT_EQ(s.left, at);
    EXPECT_EQ(s.right, at);
  }
};

TEST_F(TwoByte, ShiftJISCodesConvertToUnicode) {
  EXPECT_EQ(oShiftJISToUnicode(kA), U'\u3042');
  EXPECT_EQ(oShiftJISToUnicode(0x8140), U'\u3000');
  EXPECT_EQ(oShiftJISToUnicode('A'), U'A');
  EXPECT_EQ(oShiftJISToUnicode(0x8100), U'\0') << "not a character";
}

TEST_F(TwoByte, ACharacterTypedInARowLandsInTheTwoByteFamily) {
  show({});
  typeAsian(kA);
  ASSERT_EQ(row()->count, 1);
  eAsian* w = asian(row()->get(0));
  EXPECT_EQ(std::string(w->text), kAText);
  EXPECT_EQ(w->charcount, 2);
  EXPECT_EQ(family(w), kTwoByteFamilyName);
  EXPECT_EQ(oGetFontMapping(kTwoByteFamilyName), 'f');
  EXPECT_EQ(oGetFontMapping("Times"), 'm');
  // The caret stays in the row, after the new box, and does not move into the word.
  expectCaret(row(), 1);
  paint();
  EXPECT_GT(w->where.right - w->where.left, 6) << "measured as one wide character";
}

TEST_F(TwoByte, ACharacterGoesInPlaceAtAnEvenPositionAndArrowsStepByTwoBytes) {
  show({});
  typeAsian(kA);
  typeAsian(kI);
  typeAsian(kA);
  eAsian* w = asian(row()->get(0));
  // Each character joined the word before the row's caret, so three of them make one word of six
  // bytes.
  ASSERT_EQ(w->charcount, 6);
  caret(w, 4);
  typeAsian(kI);
  ASSERT_EQ(row()->count, 1);
  // The word is fetched again because the insertion may have put a new box in its place.
  w = asian(row()->get(0));
  EXPECT_EQ(std::string(w->text), "\x82\xA0\x82\xA2\x82\xA2\x82\xA0");
  expectCaret(w, 6);
  command(0x6310, [] { TheSel.expr->arrowLeft(&TheSel); });
  expectCaret(w, 4);
  command(0x6311, [] { TheSel.expr->arrowRight(&TheSel); });
  expectCaret(w, 6);
}

TEST_F(TwoByte, ClicksSelectWholeCharactersOnly) {
  show({longWord(3)});
  paint();
  eAsian* w = asian(row()->get(0));
  eSetWhere(w);
  const oZone z = eWhere;
  // Guards the parity checks: clicks that gave only 0 would pass them, so some click must reach
  // the boundary at byte 2.
  bool inside = false;
  for (int32_t x = z.left; x < z.right; ++x) {
    oPoint p = {x, z.top + 2};
    esel sel = {};
    // eWhere is shared, so it is set to this word again before each click.
    eSetWhere(w);
    w->click(&p, &p, &sel);
    EXPECT_EQ(sel.left % 2, 0) << x;
    EXPECT_EQ(sel.right % 2, 0) << x;
    inside |= sel.left == 2;
  }
  EXPECT_TRUE(inside);
}

TEST_F(TwoByte, AfterAFontChangeTheCharacterGetsItsOwnWordAndTheRestKeepsTheOldStyle) {
  show({longWord(2)});
  caret(row()->get(0), 2);
  // The pending style differs from the word's, so the character cannot join it and the word splits
  // at byte 2. The bold comes from the pending style, but the family is still the two-byte one.
  context.nextstyle = TheTypeStyles[4];
  typeAsian(kA);
  ASSERT_EQ(row()->count, 3);
  EXPECT_EQ(asian(row()->get(0))->charcount, 2);
  eAsian* typed = asian(row()->get(1));
  EXPECT_EQ(std::string(typed->text), kAText);
  tsts style = TheZeroTypeStyle;
  UnpackTypeStyle(&style, &typed->abstractstyle);
  EXPECT_EQ(style.spec.bold, 1);
  EXPECT_EQ(family(typed), kTwoByteFamilyName);
  eAsian* rest = asian(row()->get(2));
  EXPECT_EQ(rest->charcount, 2);
  // Compares the packed styles of the two halves byte for byte.
  EXPECT_EQ(std::memcmp(&rest->abstractstyle, &asian(row()->get(0))->abstractstyle, sizeof(eStyle)), 0);
  expectCaret(typed, 2);
}

// The word holds 252 bytes and takes no more typing. With the caret at 4, the first word keeps 4
// bytes and the second gets 2 typed plus the 248 that followed, 250 in all. With the caret at the
// end, nothing follows, so the second word holds the typed character alone.
TEST_F(TwoByte, AFullWordStartsANewWordWithTheCharacterAndTheTextAfterIt) {
  show({longWord(126)});
  caret(row()->get(0), 4);
  typeAsian(kA);
  ASSERT_EQ(row()->count, 2);
  EXPECT_EQ(asian(row()->get(0))->charcount, 4);
  eAsian* second = asian(row()->get(1));
  EXPECT_EQ(second->charcount, 250);
  EXPECT_EQ(std::string(second->text, 2), kAText);
  expectCaret(second, 2);

  show({longWord(126)});
  caret(row()->get(0), 252);
  typeAsian(kA);
  ASSERT_EQ(row()->count, 2);
  EXPECT_EQ(asian(row()->get(0))->charcount, 252);
  EXPECT_EQ(std::string(asian(row()->get(1))->text), kAText);
  expectCaret(row()->get(1), 2);
}

TEST_F(TwoByte, BackspaceDeletesACharacterAndAtZeroWhatLiesBeforeTheWord) {
  show({word("ab"), longWord(2)});
  // At position 0 the deletion falls on the box before, so "ab" loses its b and the two-byte word
  // keeps its 4 bytes.
  caret(row()->get(1), 0);
  backspace();
  EXPECT_EQ(words()[0], "a");
  EXPECT_EQ(asian(row()->get(1))->charcount, 4);
  caret(row()->get(1), 4);
  backspace();
  EXPECT_EQ(asian(row()->get(1))->charcount, 2);
  expectCaret(row()->get(1), 2);
  backspace();
  EXPECT_EQ(words(), std::vector<std::string>{"a"}) << "the emptied word goes";
}

TEST_F(TwoByte, OverAWholeMatrixTheWordReplacesItAndOverAColumnEachCellGetsIt) {
  show({word("x"), eNewFilledMatrix(2, 2)});
  // The bounds run left, right, top, bottom in cells, so 0, 2, 0, 2 covers the whole matrix, while
  // 1, 2, 0, 2 below covers the second column in both rows.
  eSelect(row()->get(1), 0, 2, 0, 2);
  typeAsian(kA);
  ASSERT_EQ(row()->count, 2);
  EXPECT_EQ(std::string(asian(row()->get(1))->text), kAText);
  expectCaret(row(), 2);
  EXPECT_EQ(TheSel.expr, nullptr) << "the working selection, on the replaced matrix, ends with the keystroke";

  show({word("x"), eNewFilledMatrix(2, 2)});
  eSelect(row()->get(1), 1, 2, 0, 2);
  typeAsian(kA);
  auto* m = static_cast<eMatrix*>(row()->get(1));
  ASSERT_EQ(m->ncols, 2);
  // The column outside the selection keeps its placeholder.
  EXPECT_EQ(children(m->getMat(0, 0)), std::vector<std::string>{"?"});
  for (int r = 0; r < 2; ++r) EXPECT_EQ(std::string(asian(m->getMat(r, 1)->get(0))->text), kAText);
  // Each filled cell leaves a selection of its own, in row order.
  EXPECT_EQ(eTheSelection[0].expr, m->getMat(0, 1)->get(0));
  EXPECT_EQ(eTheSelection[1].expr, m->getMat(1, 1)->get(0));
}

// replace is not held to the length at which typing starts a new word: 250 bytes plus 600 make one
// word of 850. From there on the test uses the box that replace returns, and it deletes the
// extracted copy itself because that copy is in no tree.
TEST_F(TwoByte, ReplacingAndExtractingBuildTheirTextAtTheLengthItNeeds) {
  eAsian* w = longWord(125);
  show({w});
  const std::string inserted(600, '\x82');
  eWord* longer = w->replace(250, 250, inserted.c_str());
  EXPECT_EQ(longer->charcount, 850);
  EXPECT_EQ(std::string(longer->text + 250), inserted);
  esel all = {longer, 0, 850, 0, 0};
  eExpr* copy = longer->extract(&all);
  EXPECT_EQ(std::string(static_cast<eWord*>(copy)->text), std::string(longer->text));
  delete copy;
}

TEST_F(TwoByte, AWordIsDrawnAsItsCodes) {
  show({longWord(2)});
  RetroSizeExpr(root, &port);
  DrawExpr(root, &port, 0, 0, 0, 0, 10, 20);
  bool drawn = false;
  // rfind with position 0 matches only at the start of the call. Both codes must come in a single
  // call, in hexadecimal.
  for (const std::string& c : port.calls) drawn |= c.rfind("drawAsianString 82A2 82A2 font ", 0) == 0;
  EXPECT_TRUE(drawn);
}
}  // namespace
