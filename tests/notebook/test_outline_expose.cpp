/*
 * Checks how a node hidden in folded rows or folded expressions is brought into view. ExposeThis
 * opens what hides the node and returns the node, or the outermost locked row that still hides it;
 * ExposeAndSelectThis also selects that result, provided a notebook is active. The tests build
 * rows with addProp, fold or lock some, and look at the returned node and the collapsed flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "notebook/notebook.h"
#include "support/trees.h"

namespace {
// The notebook is created but not made active; a test that needs an active one calls
// SetActiveNotebook itself.
class Exposing : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    notebook = new Notebook();
  }
  // The notebook goes before the base fixture is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    delete notebook;
    PrefsTest::TearDown();
  }

  // Appends a prop at an outline level to a theory (the main theory when
  // none is given).
  Obj** addProp(const char* text, uint8_t level, Obj** theory = nullptr) {
    if (!theory) theory = notebook->theory;
    Obj** prop = Tree(text);
    (*prop)->level = level;
    InsertObj(theory, (*theory)->count, prop);
    return prop;
  }

  Notebook* notebook = nullptr;
};

// The node sits in a row of level 2. Of the rows before it, head at level 1 and outer at level 0
// hide it and open; the continuation at 255 and the sister behind it stay folded.
TEST_F(Exposing, UnfoldsTheRowsAboveAndTheNodesAround) {
  Obj** outer = addProp("(A (= a 1))", 0);
  Obj** head = addProp("(A (= b 2))", 1);
  Obj** continuation = addProp("(A (= c 3))", 255);
  Obj** kid = addProp("(A (= (+ x y) 3))", 2);
  Obj** sister = addProp("(A (= d 4))", 1);
  for (Obj** p : {outer, head, continuation, sister}) (*p)->collapsed = 1;
  Obj** sum = Slot(Slot(kid, 0), 0);
  (*sum)->collapsed = 1;
  Obj** x = Slot(sum, 0);
  EXPECT_EQ(ExposeThis(x), x);
  EXPECT_EQ((*outer)->collapsed, 0);
  EXPECT_EQ((*head)->collapsed, 0);
  EXPECT_EQ((*sum)->collapsed, 0);
  EXPECT_EQ((*continuation)->collapsed, 1) << "a continuation heads no row";
  EXPECT_EQ((*sister)->collapsed, 1) << "a later row does not hide the node";
}

TEST_F(Exposing, ALockedRowStillHidesTheNode) {
  Obj** outer = addProp("(A (= a 1))", 0);
  // A theory standing as a row below outer, with rows of its own, so x's counterpart c is hidden
  // at two depths: by inner within this theory and by outer around it.
  Obj** theory = addProp("(T)", 1);
  Obj** inner = addProp("(A (= b 2))", 0, theory);
  Obj** kid = addProp("(A (= c 3))", 1, theory);
  (*outer)->collapsed = 1;
  (*outer)->locked = 1;
  (*inner)->collapsed = 1;
  (*inner)->locked = 1;
  Obj** c = Slot(Slot(kid, 0), 0);
  EXPECT_EQ(ExposeThis(c), outer) << "the outermost locked row is the answer";
  EXPECT_EQ((*outer)->collapsed, 1);
  (*outer)->locked = 0;
  // With outer unlocked the search gets further: outer opens, and inner, still locked, becomes the
  // answer.
  EXPECT_EQ(ExposeThis(c), inner);
  EXPECT_EQ((*outer)->collapsed, 0);
}

TEST_F(Exposing, AndSelectingTheShownNode) {
  Obj** head = addProp("(A (= a 1))", 0);
  Obj** kid = addProp("(A (= b 2))", 1);
  (*head)->collapsed = 1;
  (*head)->locked = 1;
  Obj** b = Slot(Slot(kid, 0), 0);
  EXPECT_EQ(ExposeAndSelectThis(b), head) << "no active notebook: nothing is selected";
  SetActiveNotebook(notebook);
  EXPECT_EQ(ExposeAndSelectThis(b), head);
  ASSERT_EQ(SelSize(TheSelection), 1);
  EXPECT_EQ(TheSelection[0].obj, head);
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
  // Clears the selected head, so that entry 0 below can only come from the next call.
  ZeroTheSel();
  (*head)->locked = 0;
  EXPECT_EQ(ExposeAndSelectThis(b), b);
  EXPECT_EQ(TheSelection[0].obj, b);
}
}  // namespace
