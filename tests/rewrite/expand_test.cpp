#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/obj.h"
#include "notebook/manipulate.h"
#include "numeric/stack.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "support/notebook_fixture.h"
#include "support/trees.h"

namespace {
// x, y, z, a, b, c, d, n and m are scalar variables, A and B matrices, u an
// undeclared name. Auto-simplify is on unless a test turns it off.
class Expanding : public CompilingTest {
 protected:
  void SetUp() override {
    CompilingTest::SetUp();
    InitNumStack();
    for (const char* name : {"x", "y", "z", "a", "b", "c", "d", "n", "m", "i"}) declare(name, 2);
    for (const char* name : {"A", "B"}) declare(name, 3);
    DeclarePredef("d", kPredefD, MainTheory);
    ASSERT_EQ(compile(), 0);
    SetTheory(theory());
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
    ExpandBigThings = 0;
  }
  void TearDown() override {
    AutoSimplifyMode = savedMode;
    ExpandBigThings = 0;
    FreeNumStack();
    CompilingTest::TearDown();
  }

  static std::string expanded(const std::string& text) { return printed(Expand(Tree(text))); }

  uint8_t savedMode = 0;
};

struct Case {
  const char* input;
  const char* result;
};

TEST_F(Expanding, Explore) {
  const char* inputs[] = {
      "(* (+ a b) (+ c d))",
      "(* (^ x 3) y)",
      "(* (^ x 50) y)",
      "(^ (+ x 1) 2)",
      "(^ (* x y) n)",
      "(^ (* A B) (- 1))",
      "(^ (- A) (- 2))",
      "(^ (* A B) 2)",
      "(* (s i 1 4) (^ i 2))",
      "(* (s i 5 2) (^ i 2))",
      "(x (^ i 2) i 5 2)",
      "(x i i 1 4)",
      "(* (s i 1 n) c)",
      "(* (s i 1 n) i)",
      "(d (m 1 3 a b c) (m 3 1 x y z))",
      "(c (m 1 3 a b c) (m 1 3 x y z))",
      "(c (m 1 2 a b) (m 1 2 x y))",
      "(+ (m 2 2 1 2 3 4) 5)",
      "(+ 5 (m 1 3 1 2 3))",
      "(/ (+ a b) c)",
      "(/ a (+ b c))",
      "(^ (/ a b) 2)",
      "(% (* 4 x y))",
      "($ (* x y) 3)",
      "(^ (* (- x) y) 3)",
      "(^ (- (+ a b)) 2)",
      "(^ (* x u y) n)",
      "(| (* x y))",
      "(a (m 1 2 x y))",
      "(* d (+ (^ x 2) x))",
  };
  for (const char* in : inputs) {
    std::string out;
    const int16_t code = oPROTECT(out = expanded(in));
    std::printf("%-40s -> %s [%d]\n", in, out.c_str(), code);
    if (code) oDropError();
  }
}
}  // namespace
