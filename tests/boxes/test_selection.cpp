// The selection array of an editing context: adding, ousting, growing,
// saving and following replaced boxes.
#include <gtest/gtest.h>

#include "boxes_fixture.h"

namespace {
using Selections = BoxTest;

// Counts the selections by walking to the first entry with a null expr. The array must keep such
// an end entry, or the loop would run past its allocation. The tests need this count because
// eSelect() returns only an ousted selection, and null when the new one was added.
int32_t entries() {
  int32_t n = 0;
  while (eTheSelection[n].expr) ++n;
  return n;
}

TEST_F(Selections, ANestedOrSameBoxSelectionOustsTheOtherAndReturnsIt) {
  eString* inner = rowOf({word("x")});
  eString* r = show({word("ab"), inner});
  EXPECT_EQ(eSelect(r, 1, 2, 0, 0), nullptr);
  esel* ousted = eSelect(inner->get(0), 0, 1, 0, 0);
  ASSERT_NE(ousted, nullptr);
  EXPECT_EQ(ousted->expr, r);
  EXPECT_EQ(ousted->left, 1);
  EXPECT_EQ(ousted->right, 2);
  EXPECT_EQ(entries(), 0) << "the new selection is not added";
  // The clash has emptied the array, so the same call now succeeds; a caller has to select again
  // after an ousting.
  EXPECT_EQ(eSelect(inner->get(0), 0, 1, 0, 0), nullptr);
  EXPECT_EQ(entries(), 1);
  ousted = eSelect(inner->get(0), 1, 1, 0, 0);
  ASSERT_NE(ousted, nullptr);
  EXPECT_EQ(ousted->right, 1);
  EXPECT_EQ(entries(), 0);
  // The caret in the row spans no child, but the selected word lies inside the row, and that
  // nesting alone is a clash.
  EXPECT_EQ(eSelect(r->get(0), 0, 0, 0, 0), nullptr);
  EXPECT_NE(eSelect(r, 0, 0, 0, 0), nullptr) << "around an existing one";
}

TEST_F(Selections, AnEmptyOrNullSelectionChangesNothing) {
  show({word("ab")});
  EXPECT_EQ(eSelectSel(nullptr), nullptr);
  const esel none = {};
  EXPECT_EQ(eSelectSel(&none), nullptr);
  EXPECT_EQ(entries(), 0);
}

TEST_F(Selections, CapacityDoublesBeforeItRunsOut) {
  eString* r = show({word("a"), word("b"), word("c"), word("d")});
  struct Step {
    int child;
    int32_t capacity;
  };
  // The end entry needs room too. One selection fits in 2, the second makes three entries and
  // doubles it to 4, the third just fits, and the fourth doubles it to 8.
  for (const Step s : {Step{0, 2}, Step{1, 4}, Step{2, 4}, Step{3, 8}}) {
    eSelect(r->get(s.child), 0, 1, 0, 0);
    EXPECT_EQ(context.selsallocated, s.capacity) << "after selection " << s.child + 1;
    // Growing may move the array, so the global pointer has to follow the context's.
    EXPECT_EQ(eTheSelection, context.sels);
  }
  EXPECT_EQ(entries(), 4);
}

TEST_F(Selections, SavingEmptiesTheSelectionAndDisposingFreesTheCopy) {
  eString* r = show({word("a"), word("b")});
  // Saving nothing still gives an array, holding just its end entry, and it has to be disposed of
  // like any other.
  esel* saved = eSaveSel();
  EXPECT_EQ(EndSavedSel, StartSavedSel);
  EXPECT_EQ(saved->expr, nullptr);
  eDisposeSel(saved);
  eSelect(r->get(0), 1, 1, 0, 0);
  eSelect(r->get(1), 0, 1, 0, 0);
  saved = eSaveSel();
  EXPECT_EQ(EndSavedSel - StartSavedSel, 2);
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(saved[1].expr, r->get(1));
  eDisposeSel(saved);
  EXPECT_EQ(StartSavedSel, nullptr);
  EXPECT_EQ(EndSavedSel, nullptr);
}

TEST_F(Selections, AReplacementKeepsTheSelectionsWithinIt) {
  eString* r = show({word("abcde"), word("x")});
  eSelect(r->get(0), 5, 5, 0, 0);
  eSelect(r->get(1), 0, 1, 0, 0);
  esel* saved = eSaveSel();
  // Saving has emptied the live array, so this selection of the same word meets no clash and both
  // arrays now refer to it.
  eSelect(r->get(0), 2, 5, 0, 0);
  eWord* three = word("xyz");
  eReplaceSel(r->get(0), three);
  // The offsets are cut to the new length of three: 5 to 5 becomes 3 to 3, and 2 to 5 becomes 2 to
  // 3.
  EXPECT_EQ(saved[0].expr, three);
  EXPECT_EQ(saved[0].left, 3);
  EXPECT_EQ(saved[0].right, 3);
  EXPECT_EQ(eTheSelection[0].expr, three);
  EXPECT_EQ(eTheSelection[0].left, 2);
  EXPECT_EQ(eTheSelection[0].right, 3);
  EXPECT_EQ(saved[1].expr, r->get(1)) << "other entries stay";
  eDisposeSel(saved);
  // The new word was never put in the row, so the test owns it. The selection is dropped first so
  // that it does not refer to a deleted box.
  eTheSelection[0].expr = nullptr;
  delete three;
}

TEST_F(Selections, AWordThatGoesTakesItsSelectionsAlong) {
  eString* r = show({word("a"), word("b"), word("c")});
  eSelect(r->get(0), 0, 1, 0, 0);
  eSelect(r->get(1), 0, 1, 0, 0);
  eSelect(r->get(2), 1, 1, 0, 0);
  // The entry of the replaced word is closed up, which moves the third selection to index 1; a gap
  // with a null expr would end the list early.
  r->set(1, word("q"));
  ASSERT_EQ(entries(), 2) << "the later selection stays";
  EXPECT_EQ(eTheSelection[1].expr, r->get(2));
}

TEST_F(Selections, SelectAllTakesThePanesWholeRow) {
  eString* r = show({word("a"), word("b"), word("c")});
  eSelect(r->get(0), 0, 0, 0, 0);
  DoSelectAll();
  const esel s = selected();
  EXPECT_EQ(s.expr, r);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 3);
}

TEST_F(Selections, ResettingAContextEmptiesItAndClearsWhatIsPending) {
  eString* r = show({word("a")});
  eSelect(r, 0, 0, 0, 0);
  context.nextcolorbyte = 3;
  context.nextstyle = TheTypeStyles[4];
  context.backColor = {1, 2, 3, 77};
  context.guideMode = 1;
  ResetContext(&context, root);
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(context.nextcolorbyte, -1);
  EXPECT_TRUE(SameTypeStyle(&context.nextstyle, &TheZeroTypeStyle));
  // Red, green and blue return to 255 while the alpha of 77 and the guide mode survive the reset.
  EXPECT_EQ(context.backColor.red, 255);
  EXPECT_EQ(context.backColor.blue, 255);
  EXPECT_EQ(context.backColor.alpha, 77);
  EXPECT_EQ(context.backTransparent, 1);
  EXPECT_EQ(context.guideMode, 1);
}
}  // namespace
