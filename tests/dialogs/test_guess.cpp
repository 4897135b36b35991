// Guessing exact forms asks for the names of the constants they use.
#include <gtest/gtest.h>

#include "algebra/guess.h"
#include "base/error.h"
#include "dialogs/predefname.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/theory.h"
#include "numeric/complex.h"
#include "support/trees.h"

namespace {
// A notebook where no constant has a name yet, so naming one asks the user.
using GuessNaming = NotebookTest;

TEST_F(GuessNaming, CancellingTheNameOfAConstantLeavesNothingBehind) {
  const cx both{0.5, 0.25};
  for (int i = 0; i < 2; ++i) dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameCancel});
  const int32_t left = blocksLeftBy([&] {
    EXPECT_EQ(oPROTECT(GuessRoundComplex(both)), kErrInterrupted);
    oDropError();
  });
  EXPECT_EQ(left, 0) << "the real part is disposed when naming i is cancelled";
  EXPECT_EQ((*MainTheory)->count, FirstProp(MainTheory)) << "nothing was declared";
}
}  // namespace
