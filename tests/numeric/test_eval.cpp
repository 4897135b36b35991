/*
 * Evaluates expression trees written as text and compares the printed result, a kind letter with
 * the value or an error code with the expression shown for it, against literal strings. Most tests
 * first declare variables and definitions with given, then either use the fixture's helpers or
 * drive the evaluator by hand with StartCalc, CalcObj and a pop from the numeric stack. Temporary
 * values, wildcard slots, the pending error and TheConclusion are global state, so the order of
 * setting, evaluating and resetting matters. Trees and variable references obtained by a test are
 * disposed by it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/error.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "numeric/calc.h"
#include "expr/conclusion.h"
#include "numeric/stack.h"
#include "eval_fixture.h"
#include "function_fixture.h"
#include "support/trees.h"

namespace {
using Evaluator = EvalTest;
using KeptTemporaryValues = FunctionTest;

// A whole number comes out as an integer even in the # form: #2.0 gives i 2, while #2.5 stays
// real. The empty slot and an unknown name give NaN instead of raising an error.
TEST_F(Evaluator, LeavesPushTheirValues) {
  given("(V x)");
  const struct {
    const char* tree;
    const char* value;
  } cases[] = {
      {"2", "i 2"},
      {"2.5", "r 2.5"},
      {"#2.0", "i 2"},
      {"#2.5", "r 2.5"},
      {"?", "r nan"},
      {"nobody", "r nan"},  // a symbol that names no variable
      {"pi", "r 3.1415926535897931"},
      {"(( 7)", "i 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.tree), c.value) << c.tree;
}

// The kind of a stored value is narrowed by one step: the real 3.0 reads back as the integer 3,
// and the complex (2, 0) as the real 2, not as an integer. Each setter overwrites the previous
// value without a reset between them.
TEST_F(Evaluator, TemporaryValuesWinOverDefinitionsUntilReset) {
  given("(V x) (V y) (A (= y 5))");
  Obj** x = var("x");
  Obj** y = var("y");
  EXPECT_EQ(evaluated("y"), "i 5");
  const struct {
    void (*set)(Obj**);
    const char* value;
  } cases[] = {
      {[](Obj** v) { SetTempValue(v, 3.0); }, "i 3"},
      {[](Obj** v) { SetTempValue(v, 3.5); }, "r 3.5"},
      {[](Obj** v) { SetTempValue(v, int32_t{7}); }, "i 7"},
      {[](Obj** v) { SetTempValue(v, cx{2, 0}); }, "r 2"},
      {[](Obj** v) { SetTempValue(v, cx{2, -1}); }, "c (2, -1)"},
      {[](Obj** v) {
         // PopTempValue takes its value from the top of the stack, so it has to be pushed first.
         PushReal(4.25);
         PopTempValue(v);
       },
       "r 4.25"},
  };
  for (const auto& c : cases) {
    c.set(y);
    EXPECT_EQ(evaluated("y"), c.value);
  }
  ResetTempValue(y);
  EXPECT_EQ(evaluated("y"), "i 5") << "the definition applies again";
  SetTempValue(x, 1e10);
  EXPECT_EQ(evaluated("x"), "r 10000000000") << "beyond 32 bits stays a real";
  ResetTempValue(x);
  // Unlike y, x has no definition to fall back on, so a reset leaves it without a value.
  EXPECT_EQ(Printed(failure("x")), "13248 $x");
  DispObj(x);
  DispObj(y);
}

// The 0 passed to failure switches off the lookup through variables: y fails although its
// definition y = 5 exists, while pi still evaluates.
TEST_F(Evaluator, WithoutThruVarsOnlyConstantsHaveValues) {
  given("(V y) (A (= y 5))");
  EXPECT_EQ(failure("pi", 0).code, 0);
  EXPECT_EQ(Printed(failure("y", 0)), "13248 $y");
}

TEST_F(Evaluator, ScalarEntryPoints) {
  Obj** square = Tree("(m 2 2 1 2 3 4)");
  EXPECT_EQ(oPROTECT(CalcToReal(square)), kErrNotScalar);
  // The offending expression is held in ErrorObj until oDropError, so it must be inspected before
  // that call.
  EXPECT_EQ(PrintTree(ErrorObj), "(m 2 2 1 2 3 4)");
  oDropError();
  Obj** pair = Tree("(m 1 2 1 2)");
  double a = 0, b = 0;
  CalcTo2Vector(pair, &a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  Obj** sum = Tree("(+ 2 3)");
  EXPECT_EQ(CalcToInt(sum), 5);
  const cx c = CalcToComplex(sum);
  EXPECT_EQ(c.re, 5);
  // A stack level equal to cStackEnd means an empty stack: the entry points took their results off
  // again, and the failed one left nothing behind.
  EXPECT_EQ(cStackLevel, cStackEnd);
  DispObj(square);
  DispObj(pair);
  DispObj(sum);
}

TEST_F(Evaluator, MatrixNodes) {
  EXPECT_EQ(evaluated("(m 1 2 1 2.5)"), "r 1x2: 1 2.5") << "the widest kind";
  EXPECT_EQ(Printed(failure("(m 1 2 1 (m 1 2 3 4))")), "13238 (m 1 2 3 4)");
  // Too large, or empty where an index or a division would reach it:
  // evaluated alone, and the empty ones indexed too (an element of a large
  // one is picked without the rest).
  for (const auto& [rows, cols] : {std::pair{4097, 1}, std::pair{1, 4097}, std::pair{0, 3}, std::pair{2, 0}}) {
    for (const bool indexed : {false, true}) {
      if (indexed && rows * cols > 0) continue;
      Obj** m = NewMatrix(rows, cols);
      for (int32_t i = 0; i < rows * cols; ++i) SetObj(m, i, NewInt(1));
      Obj** tree = indexed ? nIndex(m, NewInt(1)) : m;
      const int16_t code = oPROTECT({
        StartCalc(1);
        CalcObj(tree);
      });
      EXPECT_EQ(code, kErrShape) << rows << "x" << cols << (indexed ? " indexed" : "");
      EXPECT_EQ(ErrorObj && (*ErrorObj)->type == 'm', true) << "the matrix is shown";
      oDropError();
      // This releases m as well: tree is either m itself or the index node built around it.
      DispObj(tree);
    }
  }
}

TEST_F(Evaluator, WildcardsReadTheirArgumentSlot) {
  StartCalc(1);
  Obj** wild = Tree("`b");
  CalcObj(wild);
  EXPECT_EQ(PopDescribed(), "r nan") << "an unbound wildcard";
  PushIntMatrix(1, 2, {4, 5});
  // An argument slot points at a value on the stack, here the matrix just pushed. Slot 1 belongs
  // to the letter b, counting from a = 0.
  CurrentArgs[1] = cStackLevel;
  CalcObj(wild);
  EXPECT_EQ(PopDescribed(), "i 1x2: 4 5");
  // The first pop took the copy that the wildcard pushed; this one reaches the original argument
  // below it.
  EXPECT_EQ(PopDescribed(), "i 1x2: 4 5") << "the argument stays";
  DispObj(wild);
  StartCalc(1);
  EXPECT_EQ(CurrentArgs[1], nullptr);
}

// The tolerance scales with the operands, so nothing but 0 itself equals 0, not even 1e-300. The
// literal 1 + 1e-16 already rounds to 1 in a double, whereas 1 + 1e-14 is a distinct value beyond
// the tolerance.
TEST(RealEquality, RelativeTolerance) {
  const struct {
    double a, b;
    bool equal;
  } cases[] = {
      {0, 1e-300, false}, {0, 0, true},       {1, 1 + 1e-16, true}, {1, 1 + 1e-14, false},
      {-3, -3, true},     {1e300, 1e300, true}, {2, -2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(realeq(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// A variable without a value is shown alone, however deep it sits. An operator that rejects its
// operands is shown whole, as the sum of a 1x2 and a 1x3 matrix is, but without the nodes around
// it.
TEST_F(Evaluator, AnErrorShowsTheInnermostNodeOrItsOwnExpression) {
  given("(V x) (V k)");
  const struct {
    const char* tree;
    const char* failure;
  } cases[] = {
      {"(+ 1 (* 2 x))", "13248 $x"},
      {"(+ (m 1 2 1 2) (m 1 3 1 2 3))", "13241 (+ (m 1 2 1 2) (m 1 3 1 2 3))"},
      {"(+ 1 (< (m 1 2 1 2) 3))", "13238 (< (m 1 2 1 2) 3)"},
      {"(+ 1 () (^ x 2) (= 3 3)))", "13215 () (^ x 2) (= 3 3))"},
      {"(* (s pi 1 3) k)", "13225 (s $pi 1 3)"},
      {"(: 1 5)", "13245 (: 1 5)"},
      {"(+ 1 `A)", "13245 `A"},  // a wildcard letter without an argument slot
      {"(* 2 `@)", "13245 `@"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printed(failure(c.tree)), c.failure) << c.tree;
}

// Operands met on a stack without room even for an integer: the error
// shows the operand that found no room.
TEST_F(Evaluator, AFullStackShowsTheOperandThatFoundNoRoom) {
  given("(V x)");
  Obj** x = var("x");
  SetTempValue(x, 2.5);
  const struct {
    const char* tree;
    const char* failure;
  } cases[] = {
      {"(+ 7 1)", "13249 7"},
      {"(+ x 1)", "13249 $x"},
      {"(* 3 x)", "13249 $x"},  // the last factor comes first
      {"(/ 7 x)", "13249 7"},
      {"(| x)", "13249 $x"},
  };
  for (const auto& c : cases) {
    Obj** t = Tree(c.tree);
    // Once with room, so that the value of x is kept as it is at a plot's
    // later points.
    ASSERT_EQ(ErrorOf([t] { CalcToReal(t); }), 0) << c.tree;
    StartCalc(1);
    // Fills the stack with integers until one more is refused, which leaves no room for even the
    // smallest push tried here.
    while (ErrorOf([] { PushInt(0); }) == 0) {
    }
    // CalcObj runs directly on the full stack; starting a new calculation first would defeat the
    // filling above.
    const int16_t code = oPROTECT(CalcObj(t));
    EXPECT_EQ(Printed({code, ErrorObj ? PrintTree(ErrorObj) : ""}), c.failure) << c.tree;
    if (code) oDropError();
    DispObj(t);
  }
  ResetTempValue(x);
  DispObj(x);
}

TEST_F(Evaluator, EvaluatingAPointAllocatesNothing) {
  given("(V x)");
  Obj** x = var("x");
  Obj** expr = Tree("(+ (* 3 (^ x 2)) (/ x 7) (| (- x)) (( (* x x x)) 1.5)");
  SetTempValue(x, 0.5);
  // One evaluation before counting, so that whatever is set up on first use is already part of the
  // baseline.
  StartCalc(1);
  CalcObj(expr);
  PopReal();
  const int32_t blocks = ObjBlocksInUse();
  for (int i = 0; i < 1000; ++i) {
    // The values run from 0 to 9.99 and include whole ones such as 0, so both integers and reals
    // pass through the same tree.
    SetTempValue(x, i * 0.01);
    StartCalc(1);
    CalcObj(expr);
    PopReal();
    EndCalc();
  }
  EXPECT_EQ(ObjBlocksInUse(), blocks);
  EXPECT_EQ(ErrorObj, nullptr) << "no copy is kept for an error that did not happen";
  ResetTempValue(x);
  DispObj(expr);
  DispObj(x);
}
// A variable met at many places is looked up once; what was kept follows
// every change of its value, inside one evaluation and between them.
TEST_F(KeptTemporaryValues, FollowEveryChange) {
  given("(V k) (V x) (V y) (V a) (A (= a 2))");
  Obj** x = var("x");
  Obj** a = var("a");
  SetTempValue(x, int32_t{5});
  // With x = 5 outside: 5 + 5 + 25 = 35; 5 + (1 + 4 + 9)·5 + 5 = 80; 5 + 9·5 + 5 = 55, the
  // integral of y²·5 over 0..3 being 45; and 5 + 3² + 5 = 19. A stale x after the inner construct
  // would change the last term.
  const struct {
    const char* tree;
    const char* value;
  } inside[] = {
      {"(+ x x (* x x))", "i 35"},
      {"(+ x (* (s k 1 3) k k x) x)", "i 80"},          // the sum's index
      {"(+ x (j (* y y x d y) 0 3) x)", "r 55"},        // the integral's variable
      {"(+ x () (* x x) (= x 3)) x)", "i 19"},          // a nested value of x
      {"(+ a a)", "i 4"},
  };
  for (const auto& c : inside) {
    EXPECT_EQ(value(c.tree), c.value) << c.tree;
    EXPECT_EQ(value("x"), "i 5") << "after " << c.tree;
  }
  // Nested evaluations: Newton's method on y² - x from 1 in 5 steps.
  const std::string nested = value("(+ x (; newton (m 1 3 (+ (^ y 2) (- x)) 1 5)) x)");
  ASSERT_EQ(nested.substr(0, 2), "r ");
  // The steps go 1, 3, 2.3333, 2.2381, 2.2360689, 2.2360679775, so the fifth is within 2e-13 of
  // √5; adding x twice gives 12.236. The text after the two characters of the kind prefix is
  // parsed.
  EXPECT_NEAR(std::stod(nested.substr(2)), 12.2360679774997898, 1e-12);
  const struct {
    void (*set)(Obj**);
    const char* value;
  } between[] = {
      {[](Obj** v) { SetTempValue(v, 7.0); }, "i 14"},
      {[](Obj** v) { SetTempValue(v, 2.25); }, "r 4.5"},
      {[](Obj** v) { SetTempValue(v, cx{1, 2}); }, "c (2, 4)"},
      {[](Obj** v) {
         PushInt(-3);
         PopTempValue(v);
       },
       "i -6"},
  };
  for (const auto& c : between) {
    c.set(x);
    EXPECT_EQ(value("(+ x x)"), c.value);
  }
  ResetTempValue(x);
  EXPECT_EQ(Printed(failure("(+ x x)")), "13248 $x");
  SetTempValue(a, 4.0);
  EXPECT_EQ(value("(+ a a)"), "i 8");
  SetTempValue(a, int32_t{6});
  EXPECT_EQ(value("(+ a a)"), "i 12") << "the next value of a defined variable";
  // Setting a between two values of x checks that a change to one variable does not hide a later
  // change to the other.
  SetTempValue(x, 1.0);
  SetTempValue(a, 2.5);
  SetTempValue(x, 3.0);
  EXPECT_EQ(value("(+ x a)"), "r 5.5") << "values given in turn";
  ResetTempValue(a);
  EXPECT_EQ(value("(+ a a)"), "i 4") << "the definition applies again";
  SetTempValue(x, 5.0);
  EXPECT_EQ(value("(+ x x)"), "i 10");
  // x still has the temporary value 5 here, which would give 10; the result 2 comes from the new
  // definition.
  given("(A (= x 1))");
  EXPECT_EQ(value("(+ x x)"), "i 2") << "a new definition and new records";
  DispObj(a);
  DispObj(x);
}
}  // namespace

namespace {
using EvaluatorDeathTest = EvalTest;

TEST_F(EvaluatorDeathTest, NodesWithoutNumericMeaningFailAConsistencyCheck) {
  for (const char* tree : {"(A 1)", "(, 1 2)"}) {
    Obj** t = Tree(tree);
    // The statement runs in a child process, so the failed assertion ends that process and t can
    // still be disposed here.
    EXPECT_DEATH(
        {
          StartCalc(1);
          CalcObj(t);
        },
        "failed assertion")
        << tree;
    DispObj(t);
  }
}
}  // namespace

namespace {
TEST_F(Evaluator, DefinitionsUsedBecomeContingencies) {
  given("(V y) (V v) (V w) (A (= y 5)) (A (= v (m 1 2 1 2))) (A (= w 7)) (A (= 1 1))");
  Obj** theory = document->theory;
  const int32_t last = (*theory)->count - 1;
  // The last line, (A (= 1 1)), is turned into a conclusion. Counting back from it, w = 7 is at
  // last - 1, v at last - 2 and y at last - 3.
  Obj** line = Slot(theory, last);
  (*line)->type = 'C';
  TheConclusion = line;
  EXPECT_EQ(evaluated("(+ y (_ v 2))"), "i 7");
  // Cleared before the checks so that later evaluations do not record definitions on this line.
  TheConclusion = nullptr;
  // Just the two definitions that the sum 5 + 2 read are recorded; w = 7 was never used.
  ASSERT_EQ(ContingCount(line), 2);
  EXPECT_EQ(ContingAt(line, 0), Slot(theory, last - 3)) << "y = 5";
  EXPECT_EQ(ContingAt(line, 1), Slot(theory, last - 2)) << "v = [1, 2], whose element was picked";
}
}  // namespace
