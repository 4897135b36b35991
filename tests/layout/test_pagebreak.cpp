// The page-break command inserts a page break after the selected row.
#include <gtest/gtest.h>

#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/proprows.h"
#include "notebook/undo.h"
#include "support/selecting_fixture.h"

namespace {
using PageBreaks = SelectingOn<NotebookTest>;

// The selection is the equation inside head, so the command must find the row that holds it. Head
// is followed by one kid at level 1, so the break lands at first + 2, past the kid and before the
// sister.
TEST_F(PageBreaks, APageBreakFollowsTheSelectedRowAndItsKids) {
  Obj** head = addProp("(A (= 1 1))");
  addProp("(A (= 2 2))", 1);
  Obj** sister = addProp("(A (= 4 4))");
  Select(Slot(head, 0), kSelWhole);
  // Cleared so that the later check shows the command itself marks the document changed.
  document->changed = 0;
  DoNewPageBreak();
  const int32_t first = FirstProp(MainTheory);
  Obj** pagebreak = Slot(MainTheory, first + 2);
  EXPECT_EQ((*pagebreak)->type, 'B');
  EXPECT_EQ((*pagebreak)->level, 0);
  EXPECT_EQ((*pagebreak)->count, 0);
  EXPECT_EQ(Slot(MainTheory, first + 3), sister);
  EXPECT_EQ(TheSelection[0].obj, nullptr) << "the selection is emptied";
  EXPECT_TRUE(document->changed);

  // Undoing takes the break out, so the sister moves back from first + 3 to first + 2.
  DoUndo();
  EXPECT_EQ(Slot(MainTheory, first + 2), sister) << "the insertion is recorded for undo";
}

TEST_F(PageBreaks, WithNothingSelectedThePageBreakEndsTheNotebook) {
  addProp("(A (= 1 1))");
  DoNewPageBreak();
  EXPECT_EQ((*Slot(MainTheory, (*MainTheory)->count - 1))->type, 'B');
}
}  // namespace
