// Checking the selection lays the selected nodes out again.
#include <gtest/gtest.h>

#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "support/selecting_fixture.h"

namespace {
using Selecting = SelectingOn<NotebookTest>;

TEST_F(Selecting, CheckTheSelDropsItemsInHiddenProps) {
  Obj** head = addProp("(A (= a 1))");
  Obj** kid1 = addProp("(A (= b 2))", 1);
  Obj** kid2 = addProp("(A (= c 3))", 1);
  Obj** sister = addProp("(A (= d 4))");
  (*head)->collapsed = 1;
  (*kid1)->hidden = 1;
  (*kid2)->hidden = 1;
  Select(Slot(head, 0), kSelWhole);
  // One selection lies two slots below a hidden prop, the next is a hidden prop itself; both must
  // go.
  Select(Slot(Slot(kid1, 0), 0), kSelWhole);
  Select(kid2, kSelWhole);
  Select(Slot(sister, 0), kSelWhole);
  (*Slot(sister, 0))->sized = 1;
  // The sister's equation is marked sized after it was selected, so a zero afterwards comes from
  // this call.
  CheckTheSel();
  // The head is collapsed but not hidden, so its equation stays.
  EXPECT_EQ(selected(), "(= a 1) (= d 4)");
  EXPECT_EQ((*Slot(sister, 0))->sized, 0) << "every selected node is laid out again";
}
}  // namespace
