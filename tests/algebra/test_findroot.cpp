/*
 * Runs FindCurveRoot, for one function over a range, and FindContoursRoot, for two functions over
 * a box, and checks the point they write back or the error they raise. The fixture declares x and
 * y and starts the numeric stack. Each test builds its trees with compiled, calls the search under
 * oPROTECT and disposes the trees itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "algebra/findroot.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// The searches of Find Root over functions of x and y, declared variables
// of the notebook.
class FindingRoots : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();
    Declare("x", 2, MainTheory);
    Declare("y", 2, MainTheory);
    // Raised by hand so that CheckReCompile takes in the new declarations before a test encodes a
    // tree with x or y.
    ReCompile = 1;
    CheckReCompile();
  }
  void TearDown() override {
    ResetTheory();
    FreeNumStack();
    DocumentTest::TearDown();
  }
  // A compiled expression of the notebook's variables.
  Obj** compiled(const char* tree) {
    Obj** e = Tree(tree);
    EncodeOneObj(e);
    return e;
  }
};

TEST_F(FindingRoots, ACurveRootInItsRange) {
  // The value is the function at the root found, not an ideal 0: at 1.414213562373095, x^2 - 2 is
  // about -4.44e-16. In the second row both -1 and 1 are roots within the range, and -1 is the one
  // expected.
  const struct {
    const char* f;
    double low, high;
    double root, value;
  } cases[] = {
      {"(+ (^ x 2) (- 2))", 0, 3, 1.414213562373095, -4.440892098500626e-16},
      {"(+ (^ x 2) (- 1))", -2, 2, -1, 0},
  };
  for (const auto& c : cases) {
    Obj** f = compiled(c.f);
    Obj** var = compiled("x");
    double rx = 0, ry = 0;
    ASSERT_EQ(oPROTECT(FindCurveRoot(var, f, c.low, c.high, &rx, &ry)), 0) << c.f;
    EXPECT_DOUBLE_EQ(rx, c.root) << c.f;
    EXPECT_NEAR(ry, c.value, 1e-15) << c.f;
    DispObj(f);
    DispObj(var);
  }
}

TEST_F(FindingRoots, ACurveWithoutARootIsReported) {
  Obj** f = compiled("(+ (^ x 2) 1)");
  Obj** var = compiled("x");
  double rx = 0, ry = 0;
  EXPECT_EQ(oPROTECT(FindCurveRoot(var, f, -2, 2, &rx, &ry)), kErrNoRootFound);
  DispObj(f);
  DispObj(var);
}

// Mended: convergence is judged against the box as well as the trial, so
// a root at 0 settles.
TEST_F(FindingRoots, TwoContoursMeet) {
  // The unit circle meets x = y at sqrt(1/2) in both coordinates. It meets x = -y only where the
  // signs differ, which the box from 0 to 2 excludes, so the last row expects the error.
  const struct {
    const char* f1;
    const char* f2;
    double box[4];
    int16_t error;
    double rx, ry;
  } cases[] = {
      {"(+ (^ x 2) (^ y 2) (- 1))", "(+ x (- y))", {0, 2, 0, 2}, 0, 0.7071067811865475, 0.7071067811865475},
      {"(+ x y)", "(+ x (- y))", {-1, 1, -1, 1}, 0, 0, 0},
      {"(+ (^ x 2) (^ y 2) (- 1))", "(+ x y)", {0, 2, 0, 2}, kErrNoRootFound, 0, 0},
  };
  for (const auto& c : cases) {
    Obj** f1 = compiled(c.f1);
    Obj** f2 = compiled(c.f2);
    Obj** vx = compiled("x");
    Obj** vy = compiled("y");
    double rx = 0, ry = 0;
    EXPECT_EQ(oPROTECT(FindContoursRoot(vx, vy, f1, f2, c.box, &rx, &ry)), c.error) << c.f1 << ", " << c.f2;
    // After an error the coordinates are not compared.
    if (!c.error) {
      EXPECT_NEAR(rx, c.rx, 1e-15) << c.f1 << ", " << c.f2;
      EXPECT_NEAR(ry, c.ry, 1e-15) << c.f1 << ", " << c.f2;
    }
    for (Obj** e : {f1, f2, vx, vy}) DispObj(e);
  }
}
}  // namespace
