// Characters: their styles resolved and imposed, automatic italics, where
// a character lies, and what pseudo-characters draw.
#include <gtest/gtest.h>

#include <string>

#include "boxes/char.h"
#include "boxes_fixture.h"
#include "platform/fonts.h"

namespace {
using Characters = BoxTest;

// Reads the font the character resolved to, not the style asked for, so the box is sized before
// this is called.
bool italicFont(const eChar* c) {
  oFontSpec spec;
  oGetFontSpec(c->actualindex, &spec);
  return spec.italic;
}

TEST_F(Characters, AutomaticItalicsSlantLettersButNotDigitsOrFunctionNames) {
  struct Case {
    const char* text;
    int italic;  // the automatic setting
    bool slanted;
  };
  // Setting 3 slants any letters, 4 leaves the function name sin upright as well as the digits,
  // and 1 slants digits too.
  const Case cases[] = {
      {"x", 3, true}, {"sin", 3, true}, {"2", 3, false}, {"+", 3, false},
      {"x", 4, true}, {"sin", 4, false}, {"2", 4, false}, {"x", 1, true}, {"2", 1, true},
  };
  for (const Case& c : cases) {
    tsts ts;
    ZeroTypeStyle(&ts);
    tsSetItalic(&ts, c.italic);
    eWord* w = eNewWord(c.text, 0, &ts, 0);
    eString* r = rowOf({w});
    SizeExpr(r, &port, 0, 0, 0, 0);
    EXPECT_EQ(italicFont(w), c.slanted) << c.text << " with italic " << c.italic;
    // The row owns the word, so deleting the row frees both.
    delete r;
  }
}

TEST_F(Characters, ImposingAStyleKeepsOnlyWhatDiffersFromTheSurroundings) {
  eWord* w = word("x");
  eString* r = show({w});
  // Sizing first settles the font in force, 12 points here, against which the imposed style is
  // compared.
  SizeExpr(root, &port, 0, 0, 0, 0);
  w->imposeTypeStyle(&TheTypeStyles[4]);
  // The new style makes the old measures stale, so the word must be sized again.
  EXPECT_FALSE(w->sized);
  tsts own = TheZeroTypeStyle;
  UnpackTypeStyle(&own, &w->abstractstyle);
  EXPECT_EQ(own.spec.bold, 1);
  // The family "*", the size -1000 and the italic 2 are the values that defer to the surroundings;
  // only bold differs from them and is kept.
  EXPECT_STREQ(own.spec.family, "*");
  EXPECT_EQ(own.spec.size, -1000);
  EXPECT_EQ(tsItalic(own.styleflags), 2);
  tsts larger;
  // A zeroed style asks for nothing, so with only the size set the earlier bold stays. The size is
  // stored as steps from -1000, and two rungs up gives -998.
  ZeroTypeStyle(&larger);
  larger.spec.size = 18;
  w->imposeTypeStyle(&larger);
  UnpackTypeStyle(&own, &w->abstractstyle);
  EXPECT_EQ(own.spec.size, -998) << "two rungs above the 12 in force";
  EXPECT_EQ(own.spec.bold, 1);
  EXPECT_EQ(r->get(0), w);
}

TEST_F(Characters, WhereACharacterLiesAndTheMiddleOfABoxWithoutIt) {
  eWord* w = word("abcb");
  ePseudo* ell = eNewPseudo('l', nullptr, 0);
  ePseudo* space = eNewPseudo('s', nullptr, 0);
  eString* r = rowOf({w, ell, space});
  SizeExpr(r, &port, 0, 0, 0, 0);
  const int32_t width = w->where.right - w->where.left;
  // The offset of the first b is the full width less the width of the text from that b to the end.
  EXPECT_EQ(w->whereChar('b'), width - port.stringWidth("bcb", w->actualindex)) << "the first b";
  EXPECT_EQ(w->whereChar('z'), kNoSuchChar);
  EXPECT_EQ(ell->whereChar('l'), 0);
  // A space answers to the blank character and not to its own tag 's'.
  EXPECT_EQ(space->whereChar(' '), 0);
  EXPECT_EQ(space->whereChar('s'), kNoSuchChar);
  EXPECT_EQ(r->whereChar(' '), space->where.left);
  // The free function falls back to half the box's width where the method returns kNoSuchChar.
  EXPECT_EQ(WhereChar(r, 'q'), (r->where.right - r->where.left) / 2);
  EXPECT_EQ(WhereChar(r, 'c'), w->whereChar('c'));
  delete r;
}

TEST_F(Characters, PunctuationIsKnownByTheFirstCharacter) {
  // A closing parenthesis counts as punctuation, while the opening one in the next list does not.
  for (const char* p : {".", ",", ";", ":", "?", "!", ")", "'", "\""}) {
    eWord* w = word(p);
    EXPECT_TRUE(w->isPunctuation()) << p;
    delete w;
  }
  for (const char* p : {"(", "+", "a", "1"}) {
    eWord* w = word(p);
    EXPECT_FALSE(w->isPunctuation()) << p;
    delete w;
  }
  ePseudo* space = eNewPseudo('s', nullptr, 0);
  EXPECT_TRUE(space->isSpace());
  EXPECT_FALSE(space->isPunctuation());
  delete space;
}

// The character decides the kind of box: a space or a tab becomes a pseudo-character and a letter
// becomes a word. The last argument ends up as the color byte.
TEST_F(Characters, TypingASpaceOrATabMakesPseudoCharacters) {
  const tsts ts = zero();
  eChar* space = eNewChar(' ', &ts, 3);
  eChar* tab = eNewChar('\t', &ts, 0);
  eChar* letter = eNewChar('q', &ts, 0);
  EXPECT_EQ(space->debugclass, 'p');
  EXPECT_TRUE(space->isSpace());
  EXPECT_EQ(space->colorbyte, 3);
  EXPECT_TRUE(tab->isTab());
  EXPECT_TRUE(letter->isWord());
  delete space;
  delete tab;
  delete letter;
}

TEST_F(Characters, ThePlaceholderTakesTheSelectedStyleOrNone) {
  tsts bold = TheTypeStyles[3];
  bold.spec.bold = 1;
  eWord* w = eNewWord("ab", 0, &bold, 0);
  show({w});
  // The placeholder reads its style from TheSel, which is set by hand here because no command is
  // running.
  TheSel = {w, 0, 2, 0, 0};
  eString* picked = eNewQuest(5, true);
  eString* plain = eNewQuest(0, false);
  ASSERT_EQ(children(picked), std::vector<std::string>{"?"});
  EXPECT_EQ(picked->colorbyte, 5);
  tsts style = TheZeroTypeStyle;
  UnpackTypeStyle(&style, &static_cast<eWord*>(picked->get(0))->abstractstyle);
  EXPECT_EQ(style.spec.bold, 1);
  UnpackTypeStyle(&style, &static_cast<eWord*>(plain->get(0))->abstractstyle);
  // Bold 2 and family "*" leave the choice to the surroundings, so the plain placeholder ignores
  // the bold selection.
  EXPECT_EQ(style.spec.bold, 2);
  EXPECT_STREQ(style.spec.family, "*");
  delete picked;
  delete plain;
}

TEST_F(Characters, BlanksDrawOnlyInGuideOrRulerModeAndDotsScaleWithTheFont) {
  ePseudo* space = eNewPseudo('s', nullptr, 0);
  ePseudo* tab = eNewPseudo('T', nullptr, 0);
  ePseudo* dots = eNewPseudo('|', nullptr, 0);
  ePseudo* blank = eNewPseudo('?', nullptr, 0);
  show({space, tab, dots, blank});
  SizeExpr(root, &port, 0, 0, 0, 0);
  EXPECT_EQ(blank->where.right - blank->where.left, blank->fontsize);
  EXPECT_EQ(dots->where.right - dots->where.left, dots->fontsize);
  DrawExpr(root, &port, 0, 0, 0, 0, 0, 0);
  std::vector<std::string> dotCalls;
  for (const std::string& c : port.calls) {
    if (c.rfind("dotAt", 0) == 0 || c.rfind("startDeluxeLine", 0) == 0) dotCalls.push_back(c);
  }
  // One startDeluxeLine sets the dot size and three dotAt calls follow; the space, the tab and the
  // blank add nothing.
  ASSERT_EQ(dotCalls.size(), 4u) << "the three dots of the ellipsis only";
  // An eighth of the font size, rounded to the nearest whole unit: at 12 points, (48 + 16) / 32 =
  // 2.
  const int32_t d = (4 * dots->fontsize + 16) / 32;
  EXPECT_EQ(dotCalls[0].rfind("startDeluxeLine " + std::to_string(d) + " ", 0), 0u) << dotCalls[0];
  // Skips the six characters of "dotAt " and reads up to the comma, which leaves the x coordinate.
  std::string x = dotCalls[1].substr(6, dotCalls[1].find(',') - 6);
  EXPECT_EQ(dotCalls[2].substr(6, dotCalls[2].find(',') - 6), x) << "one column";
  // The port keeps adding to its calls, so the first drawing must be cleared before the marks are
  // counted.
  port.calls.clear();
  DrawExpr(root, &port, 0, 0, 1, 0, 0, 0);
  int marks = 0;
  for (const std::string& c : port.calls) marks += c.rfind("dotAt", 0) == 0 || c.rfind("lineTo", 0) == 0;
  // Three ellipsis dots, one dot for the space and one line for the tab.
  EXPECT_EQ(marks, 5) << "the space's dot and the tab's line in ruler mode";
}

TEST_F(Characters, TheDotsOfATwelvePointEllipsisAreTwoUnits) {
  ePseudo* dots = eNewPseudo('|', nullptr, 0);
  eString* r = rowOf({dots});
  SizeExpr(r, &port, 0, 0, 0, 0);
  DrawExpr(r, &port, 0, 0, 0, 0, 0, 0);
  bool two = false;
  // The blank after the 2 keeps a size such as 20 from matching.
  for (const std::string& c : port.calls) two |= c.rfind("startDeluxeLine 2 ", 0) == 0;
  EXPECT_TRUE(two) << ::testing::PrintToString(port.calls);
  delete r;
}
}  // namespace
