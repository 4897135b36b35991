// The table commands on the selection of a notebook: the Fourier transform
// of selected tables.
#include <gtest/gtest.h>

#include "base/error.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/tablecommands.h"
#include "numeric/tablebuild.h"
#include "support/trees.h"

namespace {
class TableCommands : public NotebookCompilingTest {
 protected:
  Obj** appendTable(Obj** table) {
    AppendProp(table, theory());
    return table;
  }
};

TEST_F(TableCommands, EachSelectedTableIsTransformedBelowItselfOneLevelDeeper) {
  const double ones[] = {1, 1, 1, 1};
  Obj** first = appendTable(NewR1Table(0, 0.5, 4, ones));
  // An ordinary line between the tables shows that each transform goes directly below its own
  // table and not at the end.
  AddProps(theory(), "(A (= y 2))");
  Obj** second = appendTable(NewR1Table(0, 1, 3, ones));
  Select(first, kSelWhole);
  Select(second, kSelWhole);
  ASSERT_EQ(oPROTECT(DoFFT()), 0);
  // The five are the first table, its transform, the assumption, the second table and its
  // transform, at offsets 0 to 4.
  ASSERT_EQ((*theory())->count, FirstProp(theory()) + 5);
  Obj** made = prop(FirstProp(theory()) + 1);
  ASSERT_EQ((*made)->type, 'N');
  EXPECT_EQ((*made)->level, (*first)->level + 1);
  // Four values 0.5 apart give a frequency step of 1 / (4 * 0.5) = 0.5.
  EXPECT_EQ(TableOf(made)->domain1.incr, 0.5);
  EXPECT_EQ((*prop(FirstProp(theory()) + 4))->type, 'N') << "the second below the second";
  EXPECT_EQ(TheSelection[0].obj, TableOf(made)->funcname) << "the new names are selected";
  EXPECT_EQ(TheSelection[1].obj, TableOf(prop(FirstProp(theory()) + 4))->funcname);
}

TEST_F(TableCommands, ASelectionOutsideTablesStopsAfterTheTablesBeforeIt) {
  const double ones[] = {1, 1};
  Obj** table = appendTable(NewR1Table(0, 1, 2, ones));
  AddProps(theory(), "(A (= y 2))");
  Obj** line = prop((*theory())->count - 1);
  Select(table, kSelWhole);
  // Selects the equation inside an ordinary line, as the second selection after a valid table.
  Select(Slot(line, 0), kSelWhole);
  // The error is raised only when the second selection is reached, so the work done for the first
  // is not undone.
  EXPECT_EQ(oPROTECT(DoInverseFFT()), kErrNotInATable);
  EXPECT_EQ((*prop(FirstProp(theory()) + 1))->type, 'N') << "the first table's transform stays";
}
}  // namespace
