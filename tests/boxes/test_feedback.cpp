// Selection feedback on the pane's backing store, and traversals of
// selections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/char.h"
#include "pane_fixture.h"

namespace {
using Feedback = PaneTest;

TEST_F(Feedback, InvertingASelectionTwiceLeavesTheStoreAsItWas) {
  eString* r = show({word("abc"), word("12"), word("xyz")});
  paint();
  const std::vector<uint8_t> before = pixels();
  // The three selections are a range of the row, a single character inside a word, and a caret.
  // Checking for a change after the first call matters, because a call that drew nothing would
  // pass the second check too.
  for (esel sel : {esel{r, 1, 3, 0, 0}, esel{r->get(0), 1, 2, 0, 0}, esel{r, 2, 2, 0, 0}}) {
    eInvertSel(&sel, true, true);
    EXPECT_NE(pixels(), before) << sel.left << " " << sel.right;
    eInvertSel(&sel, true, true);
    EXPECT_EQ(pixels(), before) << sel.left << " " << sel.right;
  }
}

TEST_F(Feedback, ACaretIsOneUnitWideAndShownOnlyWithThins) {
  eString* r = show({word("abc"), word("12")});
  paint();
  const std::vector<uint8_t> before = pixels();
  esel caret = {r, 1, 1, 0, 0};
  const oZone zone = hiliteZone(caret);
  // The second argument decides whether a caret is drawn; with it false nothing changes, even
  // though the third is true.
  eInvertSel(&caret, false, true);
  EXPECT_EQ(pixels(), before);
  eInvertSel(&caret, true, false);
  const Changed c = changed(before, pixels());
  EXPECT_EQ(c.left, zone.left);
  // Both inclusive bounds lie on the same column, so the caret is one unit wide. It stands at the
  // left edge of the child that follows it.
  EXPECT_EQ(c.right, zone.left);
  EXPECT_EQ(c.top, zone.top);
  EXPECT_EQ(c.bottom, zone.bottom - 1);
  EXPECT_EQ(zone.left, eOrigin.x + r->get(1)->where.left);
}

TEST_F(Feedback, BlinkingTwiceRestoresTheCaretsAndTogglingSparesHiddenOnes) {
  eString* r = show({word("abc"), word("12"), word("xyz")});
  paint();
  eSelect(r->get(0), 1, 1, 0, 0);
  eSelect(r->get(2), 0, 2, 0, 0);
  // eSelect only records the two selections and draws nothing, so this is the pane without
  // feedback.
  const std::vector<uint8_t> before = pixels();
  eHiliteBlink();
  EXPECT_EQ(BlinkThere, 1);
  const Changed blink = changed(before, pixels());
  EXPECT_EQ(blink.left, blink.right) << "only the caret";
  eHiliteBlink();
  EXPECT_EQ(BlinkThere, 0);
  EXPECT_EQ(pixels(), before);
  // BlinkThere is 0 again, so the caret is not on the pane. Inverting it along with the range
  // would draw it at the wrong phase.
  eHiliteToggle();
  const Changed toggled = changed(before, pixels());
  const oZone range = hiliteZone({r->get(2), 0, 2, 0, 0});
  EXPECT_EQ(toggled.left, range.left) << "only the range";
  EXPECT_EQ(toggled.right, range.right - 1);
  eHiliteToggle();
  EXPECT_EQ(pixels(), before);
}

// A box whose highlight leaves out the start of its first line.
class Paragraph : public eExpr {
 public:
  void size() override {
    where = {0, 0, 60, 36, 18, 30};
    sized = 1;
  }
  // The cut-out is returned through the global eUpperLeftExclusion: 30 units wide and 12 high,
  // measured from the box's upper left corner.
  void getHiliteArea(esel*) override { eUpperLeftExclusion = {30, 12}; }
};

TEST_F(Feedback, AnExclusionHighlightsTheFirstLinePartWay) {
  auto* para = new Paragraph;
  InitExpr(para);
  para->init(0);
  eString* r = show({para});
  paint();
  const std::vector<uint8_t> before = pixels();
  esel sel = {para, 0, 1, 0, 0};
  eInvertSel(&sel, true, true);
  const oZone z = hiliteZone({r, 0, 1, 0, 0});
  const uint32_t white = 0xFFFFFF;
  // At 5,5 the point is inside the cut-out of 30 by 12, at 35,5 to the right of it, and at 5,20
  // below it. The first line is still highlighted beyond unit 30, so the topmost change stays at
  // the top of the zone.
  EXPECT_EQ(pixel(z.left + 5, z.top + 5), white) << "left of the cut-out";
  EXPECT_NE(pixel(z.left + 35, z.top + 5), white);
  EXPECT_NE(pixel(z.left + 5, z.top + 20), white) << "the full-width lines";
  EXPECT_EQ(changed(before, pixels()).top, z.top);
}

// The visiting procedures are plain functions without a context argument, so they record into this
// shared list, and each test clears it before a traversal.
std::vector<std::string> visited;
void visitBox(eExpr* e) { visited.push_back(e->isWord() ? static_cast<eWord*>(e)->text : std::string(1, e->debugclass)); }
void visitChar(eChar*) { visited.push_back("char"); }
void visitCaret(esel* s) { visited.push_back("caret " + std::to_string(s->left)); }

TEST_F(Feedback, ADestructiveTraversalSplitsAWordAtTheSelection) {
  eString* r = show({word("a"), word("abcdef")});
  visited.clear();
  esel sel = {r->get(1), 2, 4, 0, 0};
  // The cuts at 2 and 4 turn abcdef into ab, cd and ef. The row's children are then a, ab, cd and
  // ef, so InsertedSel names the middle piece as 2 to 3.
  sel.expr->traverseSel(&sel, true, false, visitBox, visitChar, visitCaret);
  EXPECT_EQ(visited, (std::vector<std::string>{"cd", "char"}));
  EXPECT_EQ(words(), (std::vector<std::string>{"a", "ab", "cd", "ef"}));
  EXPECT_EQ(InsertedSel.expr, row());
  EXPECT_EQ(InsertedSel.left, 2);
  EXPECT_EQ(InsertedSel.right, 3);

  visited.clear();
  // The word is fetched again through row(), since the split has put ab at index 1.
  sel = {row()->get(1), 1, 1, 0, 0};
  sel.expr->traverseSel(&sel, false, false, visitBox, nullptr, visitCaret);
  EXPECT_EQ(visited, (std::vector<std::string>{"ab", "caret 1"})) << "the whole word, then the caret";
}

TEST_F(Feedback, TraversingARowCaretVisitsOnlyTheEmptyProcedure) {
  eString* r = show({word("a"), word("b")});
  visited.clear();
  esel caret = {r, 1, 1, 0, 0};
  r->traverseSel(&caret, false, true, visitBox, visitChar, visitCaret);
  EXPECT_EQ(visited, std::vector<std::string>{"caret 1"});
  visited.clear();
  // With no procedure for carets the traversal must skip the call, and it must not fall back on
  // visiting the neighbouring boxes.
  r->traverseSel(&caret, false, true, visitBox, visitChar, nullptr);
  EXPECT_TRUE(visited.empty());
  esel all = {r, 0, 2, 0, 0};
  r->traverseSel(&all, false, true, visitBox, nullptr, nullptr);
  EXPECT_EQ(visited, (std::vector<std::string>{"s", "a", "b"})) << "the row itself, then its children";
}
}  // namespace
