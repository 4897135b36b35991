#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "numeric/realprogram.h"
#include "numeric/stack.h"
#include "eval_fixture.h"
#include "support/trees.h"

namespace {
class RealPrograms : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    DeclarePredef("d", kPredefD, MainTheory);
    DeclarePredef("sin", 256, MainTheory);
    DeclarePredef("cos", 257, MainTheory);
    DeclarePredef("ln", kPredefLn, MainTheory);
    given("(V x) (V y) (A (= y 3))");
    x = var("x");
  }
  void TearDown() override {
    DispObj(x);
    EvalTest::TearDown();
  }

  // The tree as the product of its one factor, its names bound.
  static Obj** product(const std::string& tree) {
    Obj** t = Tree("(* " + tree + ")");
    EncodeObj(t);
    return t;
  }

  // Whether the tree compiles while variables are followed.
  bool compiles(const std::string& tree) {
    Obj** t = product(tree);
    StartCalc(1);
    RealProgram program;
    const bool compiled = CompileRealProduct(&program, t, 1, x);
    EndCalc();
    DispObj(t);
    return compiled;
  }

  // The evaluator's value of the tree at x = value; false for a value that
  // is not an integer or a real.
  bool evaluatedAt(Obj** tree, double value, FloatScalar* result) {
    bool real = false;
    EXPECT_EQ(oPROTECT({
                StartCalc(1);
                SetTempValue(x, value);
                CalcObj(tree);
                real = TopType() != kComplexKind;
                if (real) *result = FloatAt(cStackLevel);
                PopEntries(1);
                EndCalc();
              }),
              0);
    ResetTempValue(x);
    return real;
  }

  Obj** x = nullptr;
};

bool sameBits(FloatScalar a, FloatScalar b) {
  if (a.kind != b.kind) return false;
  if (a.kind == kIntegerKind) return a.intval == b.intval;
  return std::bit_cast<uint64_t>(a.realval) == std::bit_cast<uint64_t>(b.realval);
}

// Wherever the program gives a value it is the evaluator's to the last
// bit, its kind included (integers while they fit, reals beyond); where
// it gives none (a negative base or root, a function without a real value
// there) the evaluator is asked. Run at six values at once, it gives each
// what it gives that value alone, and nothing when one is an integer.
TEST_F(RealPrograms, GiveTheEvaluatorsValuesBitForBit) {
  const char* trees[] = {
      "(^ x 2)",
      "(; sin x)",
      "(^ e x)",
      "(/ 1 (+ 1 (^ x 2)))",
      "(% x)",
      "(/ 1 (% x))",
      "(^ e (- (^ x 2)))",
      "(* 3 x (+ x 1) (- x))",
      "(/ x 3)",
      "(/ 6 x)",
      "(^ x (- 2))",
      "(^ x 31)",
      "(^ x 0.5)",
      "(^ x x)",
      "(^ 2 x)",
      "(^ (+ x 1) (/ 1 3))",
      "(| (+ x (- 2)))",
      "(* pi x)",
      "(/ (; ln x) (+ x 1))",
      "(; cos (* 2 x))",
      "(+ (* x x) (- (* 3 x)) (( 7))",
      "(/ 1 (* 0.5 (- x)))",
      "(^ x 1000)",
      // integers made of the variable: the power 0, a power that underflows
      "(^ 2 (+ (^ x 0) 2))",
      "(^ 3 (+ (^ e (- (* 1000 (^ x 2)))) 3))",
      "(* (; sin 2) (/ 1 3) x)",
  };
  const double points[] = {-2.5, -1, -0.0, 0, 1e-300, 0.3, 1, 2, 3.7, 46341, 2147483647, 1e10, INFINITY};
  // Side by side, six values at a time from each start, wrapping round:
  // values that are no integers (those just beyond 32 bits, and those
  // whose integer part is an end of 32 bits, among them), and one that is
  // (the ends of 32 bits among them).
  const double lanes[] = {-2.5,  1e-300, 0.3,          3.7,           1e10,          INFINITY,
                          -7.25, 0.001,  2147483648.0, -2147483649.0, -2147483648.5, 2147483647.5};
  const double integers[] = {2, -2147483648.0, 2147483647, -0.0};
  int ran = 0;
  int ranSideBySide = 0;
  for (const char* tree : trees) {
    Obj** t = product(tree);
    StartCalc(1);
    RealProgram program;
    ASSERT_TRUE(CompileRealProduct(&program, t, 1, x)) << tree;
    EndCalc();
    for (size_t k = 0; k < std::size(lanes); ++k) {
      double values[kRealProgramLanes];
      for (int j = 0; j < kRealProgramLanes; ++j) values[j] = lanes[(k + j) % std::size(lanes)];
      double each[kRealProgramLanes];
      if (!RunRealProgramSideBySide(program, values, each)) continue;
      for (int j = 0; j < kRealProgramLanes; ++j) {
        FloatScalar alone{};
        ASSERT_TRUE(RunRealProgram(program, values[j], &alone)) << tree << " at " << values[j];
        EXPECT_EQ(std::bit_cast<uint64_t>(each[j]), std::bit_cast<uint64_t>(alone.real())) << tree << " at " << values[j];
      }
      ++ranSideBySide;
      const double integer = integers[k % std::size(integers)];
      values[k % kRealProgramLanes] = integer;
      EXPECT_FALSE(RunRealProgramSideBySide(program, values, each)) << tree << ": " << integer << " among the values";
    }
    for (const double point : points) {
      FloatScalar compiled{};
      FloatScalar expected{};
      const bool real = evaluatedAt(t, point, &expected);
      if (!RunRealProgram(program, point, &compiled)) continue;
      ++ran;
      ASSERT_TRUE(real) << tree << " at " << point;
      EXPECT_TRUE(sameBits(compiled, expected))
          << tree << " at " << point << ": " << compiled.real() << " against " << expected.real();
    }
    DispObj(t);
  }
  EXPECT_GT(ran, 250) << "the programs gave values";
  EXPECT_GT(ranSideBySide, 80) << "six values at once, each as when alone";
}

// The values of a few programs, and where they give none.
TEST_F(RealPrograms, ValuesAndWhereThereIsNone) {
  const struct {
    const char* tree;
    double at;
    bool runs;
    double value;
  } cases[] = {
      {"(/ 1 (+ 1 (^ x 2)))", 1, true, 0.5},
      {"(* 3 x (+ x 1))", 2, true, 18},
      {"(^ x 0.5)", 6.25, true, 2.5},
      {"(% x)", -1, false, 0},
      {"(^ x 0.5)", -4, false, 0},
      {"(; ln x)", -1, false, 0},
      {"(; ln x)", 0, true, -INFINITY},
      {"(/ 1 x)", 0, true, INFINITY},
  };
  for (const auto& c : cases) {
    Obj** t = product(c.tree);
    StartCalc(1);
    RealProgram program;
    ASSERT_TRUE(CompileRealProduct(&program, t, 1, x)) << c.tree;
    EndCalc();
    FloatScalar value{};
    EXPECT_EQ(RunRealProgram(program, c.at, &value), c.runs) << c.tree << " at " << c.at;
    if (c.runs) {
      EXPECT_EQ(value.real(), c.value) << c.tree << " at " << c.at;
    }
    DispObj(t);
  }
}

// Only numbers, the real constants, the variable itself and real
// operations on them compile: another variable (whose definition may
// follow the variable), the imaginary unit, a differential or an integral
// are left to the evaluator.
TEST_F(RealPrograms, OnlyRealOperationsOnTheVariableCompile) {
  EXPECT_TRUE(compiles("(+ x pi e)"));
  for (const char* tree : {"(+ x y)", "(* i x)", "(* x d x)", "(j (* x d y) 0 1)", "(! x)", "(a x)"}) {
    EXPECT_FALSE(compiles(tree)) << tree;
  }
  Obj** t = product("(; sin x)");
  StartCalc(0);
  RealProgram program;
  EXPECT_FALSE(CompileRealProduct(&program, t, 1, x)) << "no variable has a value";
  EndCalc();
  DispObj(t);
}

// A vector written out compiles element by element and gives each
// element's value; one with an element the program cannot express does
// not compile, and the evaluator gives its values, as a curve's sample
// falls back to it. Expected values from python3's math module, to
// within the evaluator's accuracy of its factorial.
TEST_F(RealPrograms, WrittenVectorsCompileOrFallBackToTheEvaluator) {
  const struct {
    const char* element;
    bool compiles;
    double at03, at2;
  } cases[] = {
      {"(^ x 2)", true, 0.09, 4},
      {"(; sin x)", true, 0.29552020666133955, 0.9092974268256817},
      {"(/ 1 (+ 1 (^ x 2)))", true, 0.9174311926605504, 0.2},
      {"(% x)", true, 0.5477225575051661, 1.4142135623730951},
      {"(* pi x)", true, 0.9424777960769379, 6.283185307179586},
      {"(^ e x)", true, 1.3498588075760032, 7.38905609893065},
      {"(| (+ x (- 2)))", true, 1.7, 0},
      {"(+ (* x x) (- (* 3 x)) 7)", true, 6.19, 5},
      {"(/ (; ln x) (+ x 1))", true, -0.9261329264045662, 0.23104906018664842},
      {"(/ 6 x)", true, 20, 3},
      {"(; cos (* 2 x))", true, 0.8253356149096783, -0.6536436208636119},
      {"(* x y)", false, 0.8999999999999999, 6},
      {"(+ y (^ x 2))", false, 3.09, 7},
      {"(! x)", false, 0.8974706963062774, 2},
  };
  for (const auto& c : cases) {
    Obj** vector = Tree(std::string("(m 1 2 x ") + c.element + ")");
    EncodeObj(vector);
    RealVectorProgram program;
    EXPECT_EQ(CompileWrittenVector(&program, vector, 2, x), c.compiles) << c.element;
    EXPECT_FALSE(CompileWrittenVector(&program, vector, 3, x)) << c.element << " has two elements";
    ASSERT_EQ(CompileWrittenVector(&program, vector, 2, x), c.compiles) << c.element;
    for (const auto& [at, expected] : {std::pair{0.3, c.at03}, std::pair{2.0, c.at2}}) {
      double run[2] = {0, 0};
      EXPECT_EQ(RunRealVectorProgram(program, at, run), c.compiles) << c.element << " at " << at;
      SetTempValue(x, at);
      double evaluated[2] = {0, 0};
      ASSERT_EQ(oPROTECT(CalcTo2Vector(vector, &evaluated[0], &evaluated[1])), 0) << c.element;
      ResetTempValue(x);
      EXPECT_EQ(evaluated[0], at) << c.element;
      EXPECT_NEAR(evaluated[1], expected, 1e-13 * (1 + std::fabs(expected))) << c.element << " at " << at;
      if (!c.compiles) continue;
      EXPECT_EQ(run[0], at) << c.element;
      EXPECT_NEAR(run[1], expected, 1e-13 * (1 + std::fabs(expected))) << c.element << " at " << at;
      EXPECT_EQ(std::bit_cast<uint64_t>(run[1]), std::bit_cast<uint64_t>(evaluated[1])) << c.element << " at " << at;
    }
    DispObj(vector);
  }
}
}  // namespace
