// Derivatives in a notebook: differentiating a relation shows its message.
#include <gtest/gtest.h>

#include "documentsupport/notebook_fixture.h"
#include "rewrite/simplify.h"
#include "support/derivatives_fixture.h"
#include "support/trees.h"

namespace {
using Derivatives = DerivativesOn<NotebookTest>;

// The messages add up over both calls: one after derived, then two after DoAutoSimplify, so
// simplifying adds exactly one. Both results keep the derivative unevaluated, with only the names
// marked as resolved.
TEST_F(Derivatives, DifferentiatingARelationShowsItsMessageAndLeavesItWritten) {
  EXPECT_EQ(derived("(* d (= x 3))"), "(* $d (= $x 3))");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_FALSE(dialogs.messages[0].text.empty());
  EXPECT_EQ(printed(DoAutoSimplify(Tree("(* d (= x 3))"))), "(* $d (= $x 3))");
  EXPECT_EQ(dialogs.messages.size(), 2u) << "simplifying shows the message once";
}
}  // namespace
