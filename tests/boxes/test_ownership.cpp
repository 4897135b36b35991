// Boxes own their slots: set deletes the occupant, take hands it out
// parentless, copies are independent, and the base operations of a box.
#include <gtest/gtest.h>

#include "boxes/char.h"
#include "boxes/selection.h"
#include "boxes/word.h"
#include "boxes_fixture.h"
#include "dialogs/paldesigns.h"
#include "platform/events.h"
#include "support/trees.h"

namespace {
using Ownership = BoxTest;

TEST_F(Ownership, SetDeletesTheOccupantAndTakeReturnsItParentless) {
  // The count of blocks in use is the measure of ownership here: it must return to this value once
  // both the row and the box taken from it are deleted.
  const int32_t before = ObjBlocksInUse();
  eString* r = rowOf({word("a"), word("b")});
  eExpr* b = r->get(1);
  EXPECT_EQ(b->parent, r);
  EXPECT_EQ(b->parentindex, 1);
  const int32_t withTwo = ObjBlocksInUse();
  r->set(0, word("c"));
  // The count stays level because the new word takes as many blocks as the deleted one gave back.
  EXPECT_EQ(ObjBlocksInUse(), withTwo) << "the old occupant was deleted";
  eExpr* taken = r->take(1);
  EXPECT_EQ(taken, b);
  EXPECT_EQ(taken->parent, nullptr);
  EXPECT_EQ(r->get(1), nullptr);
  // After take the row no longer deletes this box, so the caller has to.
  delete taken;
  delete r;
  EXPECT_EQ(ObjBlocksInUse(), before);
}

TEST_F(Ownership, ACopyOfAHeaderOfRowsIsIndependent) {
  eHeader* h = eNewHeader(rowOf({word("sin"), rowOf({word("x"), eNewPseudo('s', nullptr, 0)})}), nullptr);
  h->get(0)->tweak = {3, -2};
  eExpr* copy = h->dupExpr();
  EXPECT_EQ(copy->parent, nullptr);
  EXPECT_EQ(copy->debugclass, 'H');
  // The original goes before the copy is looked at, so a child or parent pointer shared between
  // them would lead to deleted memory in the checks below.
  delete h;
  ASSERT_EQ(copy->count, 1);
  eExpr* r = copy->get(0);
  EXPECT_EQ(r->parent, copy);
  EXPECT_EQ(r->tweak.x, 3);
  // The nested row is listed as <s> and the space as <p>; words are listed by their text.
  EXPECT_EQ(children(r), (std::vector<std::string>{"sin", "<s>"}));
  EXPECT_EQ(children(r->get(1)), (std::vector<std::string>{"x", "<p>"}));
  EXPECT_EQ(r->get(1)->get(0)->parent, r->get(1));
  auto* inner = static_cast<eString*>(r->get(1));
  // A row's cohort can point to the row itself, so a copy has to point to its own address. Copied
  // as it was, it would still name the deleted row.
  EXPECT_EQ(inner->cohort, inner);
  delete copy;
}

TEST_F(Ownership, AnEmptySlotIsCopiedEmpty) {
  // Slot 0 is left unset on purpose, so dupExpr meets a null child and has to keep both the gap
  // and the count of 2.
  eString* r = eNewString(2);
  r->set(1, word("y"));
  eExpr* copy = r->dupExpr();
  EXPECT_EQ(copy->get(0), nullptr);
  EXPECT_EQ(copy->count, 2);
  EXPECT_TRUE(copy->get(1)->isWord());
  delete copy;
  delete r;
}

TEST_F(Ownership, EnteringALeafPutsTheCaretAfterItAndATemplateInItsFirstSlot) {
  eString* r = show({word("a"), eNewPseudo('-', nullptr, 0)});
  esel none = {};
  // The leaf has no place for a caret inside it, so the caret lands in the row at 2, one past the
  // leaf's index 1.
  r->get(1)->arrowFromLeft(&none);
  EXPECT_EQ(selected().expr, r);
  EXPECT_EQ(selected().left, 2);
  // The list is emptied so that the next check sees the selection made by root and not the one
  // before it.
  eTheSelection[0].expr = nullptr;
  root->arrowFromLeft(&none);
  EXPECT_EQ(selected().expr, r);
  EXPECT_EQ(selected().left, 0);
}

TEST_F(Ownership, RaisingTheRootBeeps) {
  eString* r = show({word("a")});
  const int64_t beeps = oBeepCount();
  // The word already sits in the outermost row, so there is nothing to raise it into; the beep
  // count goes up by one and the row stays unchanged.
  r->get(0)->raiseLower(true, 0);
  EXPECT_EQ(oBeepCount(), beeps + 1);
  EXPECT_EQ(words(), (std::vector<std::string>{"a"}));
}

TEST_F(Ownership, TheEndOfARootIsTheEndOfItsFirstChild) {
  eString* r = show({word("ab"), word("c")});
  esel end = {};
  root->getEndSel(&end);
  EXPECT_EQ(end.expr, r);
  // The end is 2 in both of these checks but counts different things: two children in the row
  // here, then two letters in the word ab.
  EXPECT_EQ(end.left, 2);
  r->get(0)->getEndSel(&end);
  EXPECT_EQ(end.expr, r->get(0));
  EXPECT_EQ(end.left, 2);
  eExpr* space = eNewPseudo('s', nullptr, 0);
  // Positions 2 to 2 remove nothing and open one slot at the end. The result is assigned back to
  // r, which the checks below compare with.
  r = r->replace(2, 2, 1);
  r->set(2, space);
  space->getEndSel(&end);
  EXPECT_EQ(end.expr, r);
  // A space has no offsets of its own, so its end is given in its row as 3, just after index 2.
  EXPECT_EQ(end.right, 3);
}

TEST_F(Ownership, AFunctionNameIsKnownWhole) {
  for (const char* name : {"sinh", "arccoth", "lim", "arccos", "tanh"}) EXPECT_EQ(oCheckForZuroVevivFunction(name), 1) << name;
  // A beginning of a name, a name with a letter too many, the empty string and a different case
  // are all refused.
  for (const char* name : {"arcco", "si", "", "sinhx", "Sin"}) EXPECT_EQ(oCheckForZuroVevivFunction(name), 0) << name;
}

// The program starts with the palettes' built-in list of 28 names, each
// numbered by its place in that list.
TEST_F(Ownership, TheFunctionNamesAreTheBuiltInListNumberedInItsOrder) {
  // This compares addresses: the program uses the built-in array itself, not a copy with equal
  // names.
  EXPECT_EQ(eFuncsData, HardwiredFuncsList);
  EXPECT_EQ(eFuncsDataN, 28);
  // Numbers count from 0, so the last of the 28 names is 27. A name not in the list gives -1, even
  // when it begins a listed one, as arcco does.
  const struct {
    const char* name;
    int number;
  } cases[] = {{"lim", 0},     {"ln", 1},      {"exp", 3},     {"sin", 4},    {"cot", 9},   {"coth", 15},
               {"arcsin", 16}, {"arccot", 21}, {"arcsinh", 22}, {"arccoth", 27}, {"arcco", -1}, {"", -1},
               {"zeta", -1},   {"a", -1}};
  for (const auto& c : cases) EXPECT_EQ(eFunctionNameNumber(c.name), c.number) << c.name;
  InitFuncs();
  EXPECT_EQ(eFuncsDataN, 28) << "built again, not added to";
}
}  // namespace
