// Nudging boxes: by steps of about one point, by a Command-drag geared
// 16 to 1 with its trail of outlines, and clearing with Command-Shift.
#include <gtest/gtest.h>

#include "base/breath.h"
#include "boxes/nudge.h"
#include "boxes/templates.h"
#include "pane_fixture.h"

namespace {
class Nudges : public PaneTest {
 protected:
  // DoTweak gets the current selection from inside the command, so a test has to select before it
  // calls this. A positive xdir moves right and a positive ydir moves down.
  void nudge(int xdir, int ydir) {
    command(0x6502, [xdir, ydir] { DoTweak(&TheSel, xdir, ydir); });
  }
  void untweak(bool super) {
    command(0x6512, [super] { DoUntweak(&TheSel, super); });
  }
  // Clearing the first entry empties the list, so the given range becomes the sole selection. Both
  // rows are 0, as the boxes used here are rows and words.
  void only(eExpr* box, int32_t left, int32_t right) {
    eTheSelection[0].expr = nullptr;
    eSelect(box, left, right, 0, 0);
  }
  // The fraction becomes child 0 of the pane's row, so selecting 0 to 1 in the row takes it whole.
  // The tree owns it, and the pointer is good until the next show.
  eExpr* fraction() {
    eExpr* f = eNewFraction(rowOf({word("1")}), rowOf({word("x")}));
    show({f, word("+")});
    return f;
  }
};

TEST_F(Nudges, ANudgeIsAboutOnePointInSixtyFourthsOfTheFontSizeAndStopsAtHalfOfIt) {
  struct Case {
    int32_t fontsize;
    int presses;
    int xdir;
    int32_t tweak;
  };
  for (const Case c : {Case{12, 1, 1, 5}, Case{200, 1, 1, 1}, Case{12, 7, 1, 32}, Case{12, 8, -1, -32},
                       Case{24, 2, -1, -6}}) {
    show({word("ab"), word("+")});
    row()->fontsize = c.fontsize;
    for (int i = 0; i < c.presses; ++i) {
      // Selecting again before each press aims every one of them at the first box, whatever the
      // last press left selected.
      only(row(), 0, 1);
      nudge(c.xdir, 0);
    }
    EXPECT_EQ(row()->get(0)->tweak.x, c.tweak) << "at " << c.fontsize << " after " << c.presses;
    EXPECT_EQ(row()->get(0)->tweak.y, 0);
  }
  show({word("ab"), word("+")});
  row()->fontsize = 12;
  only(row(), 0, 1);
  nudge(0, 1);
  EXPECT_EQ(row()->get(0)->tweak.y, 5) << "down";
}

TEST_F(Nudges, PartOfAWordSplitsItAndOnlyThoseLettersMove) {
  show({word("abcd")});
  paint();
  // Letters 1 to 3 are bc, the middle of the word, so a piece has to be split off on both sides.
  only(row()->get(0), 1, 3);
  nudge(1, 0);
  ASSERT_EQ(words(), (std::vector<std::string>{"a", "bc", "d"}));
  EXPECT_EQ(row()->get(0)->tweak.x, 0);
  EXPECT_EQ(row()->get(1)->tweak.x, 5);
  EXPECT_EQ(row()->get(2)->tweak.x, 0);
  // The selection has moved up from the word to the row, where 1 to 2 covers the new word bc. A
  // further nudge would thus move the same letters.
  const esel s = selected();
  EXPECT_EQ(s.expr, row());
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 2);
}

TEST_F(Nudges, AWholeFractionMovesButNotSeparatelyItsNumerator) {
  eExpr* f = fraction();
  paint();
  only(row(), 0, 1);
  nudge(1, 0);
  EXPECT_EQ(f->tweak.x, 5);
  // The inner boxes keep tweaks of 0 because a tweak belongs to the selected box alone.
  EXPECT_EQ(f->get(0)->tweak.x, 0);
  EXPECT_EQ(f->get(0)->get(0)->tweak.x, 0);
}

TEST_F(Nudges, ClearingWithSuperClearsNestedBoxesToo) {
  for (const bool super : {false, true}) {
    eExpr* f = fraction();
    // Three levels get a tweak: the fraction, its numerator and the numerator's word. The plain
    // clearing reaches just the first of them, leaving 5 and -2 below it.
    f->tweak = {3, 4};
    f->get(0)->tweak = {5, 0};
    f->get(0)->get(0)->tweak = {0, -2};
    only(row(), 0, 1);
    untweak(super);
    EXPECT_EQ(f->tweak.x, 0);
    EXPECT_EQ(f->tweak.y, 0);
    EXPECT_EQ(f->get(0)->tweak.x, super ? 0 : 5) << super;
    EXPECT_EQ(f->get(0)->get(0)->tweak.y, super ? 0 : -2) << super;
  }
}

TEST_F(Nudges, AFortyPointCommandDragIsTwoStepsWithATrailOfFiveOutlines) {
  show({word("x"), word("+")});
  // An origin 60 in from both sides leaves room for outlines that grow past the box to the left
  // and above it. It has to be set before paint and before the zone is taken.
  eOrigin = {60, 60};
  paint();
  row()->fontsize = 12;
  only(row(), 0, 1);
  const oZone z = hiliteZone(eTheSelection[0]);
  const std::vector<uint8_t> before = pixels();
  const oPoint start = {z.left + 2, z.top + 2};
  // The pointer goes 40 to the right. Geared 16 to 1 this is 2.5, of which the two whole steps
  // count.
  pane->path = {start, {start.x + 40, start.y}, {start.x + 40, start.y}};
  std::vector<uint8_t> during;
  // Each call overwrites the capture, so during ends up as the picture after the last step that
  // was reported.
  pane->afterStep = [&] { during = pixels(); };
  mCommandModifier = 1;
  oPoint down = start;
  DoDragTweak(&down);
  mCommandModifier = 0;
  const Changed trail = changed(before, during);
  // Outline k lies 6k to the right and is 5k larger on each side, so its left edge is at z.left +
  // k and the first one reaches furthest left. The right, top and bottom limits come from the
  // fifth. The changed pixels are counted inclusively, hence the - 1 on the right and at the
  // bottom.
  EXPECT_EQ(trail.left, z.left + 1) << "the first outline 6 right of the box and 5 larger";
  EXPECT_EQ(trail.right, z.right + 30 + 25 - 1) << "the fifth 30 right and 25 larger";
  EXPECT_EQ(trail.top, z.top - 25);
  EXPECT_EQ(trail.bottom, z.bottom + 25 - 1);
  // 2 x 16 x 4 is 128, and 128 / 12 = 10.67 is cut to 10.
  EXPECT_EQ(row()->get(0)->tweak.x, 10) << "2 x 16 x 4 / 12";
  EXPECT_EQ(row()->get(1)->tweak.x, 0);
  const esel s = selected();
  EXPECT_EQ(s.expr, row());
}

TEST_F(Nudges, ACommandClickDrawsTheOutlinesTwiceAndLeavesTheStoreAsItWas) {
  show({word("x")});
  paint();
  only(row(), 0, 1);
  const std::vector<uint8_t> before = pixels();
  const oZone z = hiliteZone(eTheSelection[0]);
  // With a single point in the path the pointer does not move, so the drag comes to no whole step
  // and the tweak stays 0.
  pane->path = {{z.left + 1, z.top + 1}};
  mCommandModifier = 1;
  oPoint down = pane->path[0];
  DoDragTweak(&down);
  mCommandModifier = 0;
  // The pixels match only if the second drawing of the outlines undoes the first.
  EXPECT_FALSE(changed(before, pixels()).any());
  EXPECT_EQ(row()->get(0)->tweak.x, 0);
}

TEST_F(Nudges, ACommandShiftClickClearsTheSelectionsAndWithOptionTheirInsides) {
  for (const bool option : {false, true}) {
    eExpr* f = fraction();
    paint();
    f->tweak = {3, 0};
    // This tweak sits on the denominator, inside the selected fraction, so it tells the two kinds
    // of clearing apart: 7 is kept without Option and becomes 0 with it.
    f->get(1)->tweak = {0, 7};
    only(row(), 0, 1);
    const oZone z = hiliteZone(eTheSelection[0]);
    pane->path = {{z.left + 1, z.top + 1}};
    mCommandModifier = mShiftModifier = 1;
    mOptionModifier = option;
    oPoint down = pane->path[0];
    DoDragTweak(&down);
    // All three modifiers are globals and would otherwise carry over into the next round or test.
    mCommandModifier = mShiftModifier = mOptionModifier = 0;
    EXPECT_EQ(f->tweak.x, 0) << option;
    EXPECT_EQ(f->get(1)->tweak.y, option ? 0 : 7) << option;
  }
}
}  // namespace
