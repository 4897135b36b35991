// Declaring a predefined function marks the notebook changed.
#include <gtest/gtest.h>

#include "documentsupport/notebook_fixture.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "support/trees.h"

namespace {
using PredefVariables = NotebookTest;

TEST_F(PredefVariables, GeneratePreDefDeclaresTheShortNameAtTheTop) {
  declare("x", 2);
  GeneratePreDef(MainTheory, 256);
  // x was declared before sin, so finding sin in the slot of the first prop shows that
  // GeneratePreDef puts its declaration ahead of what is there instead of appending it. The lookup
  // must lead to that same slot.
  Obj** sin = Slot(MainTheory, FirstProp(MainTheory));
  EXPECT_EQ(PrintTree(VarDefOf(sin)->name), "sin");
  EXPECT_EQ(VarDefOf(sin)->behaviorpop.value, 256);
  EXPECT_EQ(VarDefOf(sin)->classpop.value, 5);
  EXPECT_EQ(NameLookup(MainTheory, "sin"), sin);
  EXPECT_TRUE(document->changed);
}
}  // namespace
