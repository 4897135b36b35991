/*
 * Checks how function nodes and built-in constants are evaluated: predefined functions, functions
 * defined by equations in the theory, list insertion, functions with a subscript, and constants
 * read from a surrounding graph. Most cases go through value, which yields the kind and the value
 * as text, or the word error with a code. Tests about what surrounds a call work on the stack,
 * CurrentArgs and TheTheory directly, and put those globals back before they finish. The last test
 * asks NotRecursive about definitions picked out of the theory by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "function_fixture.h"
#include "numeric/calc.h"
#include "numeric/fcall.h"
#include "numeric/stack.h"
#include "support/trees.h"

namespace {
using Calls = FunctionTest;

// A real argument outside the real domain gives a complex result, as ln(-1) = πi does, but
// arccot(-1) stays real at 3π/4. Halves round to the even neighbour: 2.5 to 2 and 3.5 to 4.
TEST_F(Calls, PredefinedFunctionsTakeTheComplexRouteWhenTheRealHasNoValue) {
  given("");
  const struct {
    const char* call;
    const char* want;
  } cases[] = {
      {"(; sin 0)", "r 0"},
      {"(; ln (- 1))", "c (0, 3.1415926535897931)"},
      {"(; arccot (- 1))", "r 2.3561944901923448"},
      {"(; round 2.5)", "r 2"},
      {"(; round 3.5)", "r 4"},
      {"(; ln i)", "c (0, 1.5707963267948966)"},
      {"(; arcsin 2)", "c (1.5707963267948966, 1.3169578969248164)"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.call), c.want) << c.call;
  EXPECT_EQ(failure("(; sin (m 1 2 1 2))").code, kErrNotScalar);
}

TEST_F(Calls, UserDefinedFunctions) {
  given(
      "(V f 5) (V g 5) (V k 5) (V p 5) (V h 5) (V u 5) (V q 5)"
      " (A (= (; f `x) (^ `x 2)))"
      " (A (= (; g (m 1 2 `a `b)) (+ `a (- `b))))"
      " (A (= (; k (m 1 2 `a `b)) (+ (; g (m 1 2 `b `a)) `a)))"
      " (A (= (; p `x) (+ `x 1)))"
      " (A (= (; h `x) (; h `x)))"
      " (A (= (; q (m 1 17 `a `b `c `d `e `f `g `h `i `j `k `l `m `n `o `p `q)) 1))");
  // g takes two arguments, so a scalar or a 1x3 matrix is refused with 13228. u is declared but
  // has no defining equation, h calls itself without end, and q has 17 parameters, which is more
  // than a call accepts.
  const struct {
    const char* call;
    const char* want;
  } cases[] = {
      {"(; f 3)", "i 9"},
      {"(; g (m 1 2 5 2))", "i 3"},
      // The arguments of the inner call are evaluated with the outer
      // bindings, and the outer a is back after it: g(2, 5) + 5.
      {"(; k (m 1 2 5 2))", "i 2"},
      {"(; p (; p 1))", "i 3"},
      {"(+ 1 (; f 2))", "i 5"},
      {"(; g 5)", "error 13228"},
      {"(; g (m 1 3 1 2 3))", "error 13228"},
      {"(; u 1)", "error 13223"},
      {"(; h 1)", "error 13176"},
      {"(; q (m 1 17 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17))", "error 13229"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.call), c.want) << c.call;
  // Unbound, a name that no variable has is no function.
  Obj** unbound = Tree("(; nosuchname 1)");
  EXPECT_EQ(ErrorOf([&] {
              StartCalc(1);
              CalcObj(unbound);
            }),
            kErrNotAVariable);
  DispObj(unbound);
  Obj** args = Tree("2");
  Obj** definition = Tree("(= (; w 2) 5)");
  // CalcFunc is handed the equation directly, with no lookup in the theory. Its parameter is the
  // number 2, which cannot be bound to an argument.
  EXPECT_EQ(ErrorOf([&] { CalcFunc(args, definition); }), kErrFormalNotWildcard);
  DispObj(args);
  DispObj(definition);
}

TEST_F(Calls, ACallLeavesTheCallersEntriesAndBindingsAsTheyWere) {
  given("(V f 5) (A (= (; f `x) (* `x 10)))");
  StartCalc(1);
  PushInt(7);
  uint8_t seven = 0;
  // A marker whose address alone matters: the call binds x to its own argument 4, and afterwards
  // the slot must hold this same pointer again.
  CurrentArgs['x' - 'a'] = &seven;
  Obj** call = Tree("(; f 4)");
  CalcObj(call);
  EXPECT_EQ(PopDescribed(), "i 40");
  EXPECT_EQ(CurrentArgs['x' - 'a'], &seven);
  // The slot points at a local variable, so it is emptied before the test goes on.
  CurrentArgs['x' - 'a'] = nullptr;
  // The caller's 7 lay below the call's argument and result and is still there once the 40 is
  // popped.
  EXPECT_EQ(PopDescribed(), "i 7");
  EndCalc();
  DispObj(call);
}

TEST_F(Calls, ListInsertionClampsThePosition) {
  given("");
  // For a matrix list the position is clamped to 0..3, so -1 inserts in front and 7 at the end.
  // One real element turns the whole result real. The empty slot ? counts as an empty list, so the
  // result is the element alone, which therefore has to be a scalar.
  const struct {
    const char* call;
    const char* want;
  } cases[] = {
      {"(; insert (m 1 3 (m 1 3 1 2 3) (- 1) 9))", "i 1x4: 9 1 2 3"},
      {"(; insert (m 1 3 (m 1 3 1 2 3) 0 9))", "i 1x4: 9 1 2 3"},
      {"(; insert (m 1 3 (m 1 3 1 2 3) 1 9))", "i 1x4: 1 9 2 3"},
      {"(; insert (m 1 3 (m 1 3 1 2 3) 2 9))", "i 1x4: 1 2 9 3"},
      {"(; insert (m 1 3 (m 1 3 1 2 3) 3 9))", "i 1x4: 1 2 3 9"},
      {"(; insert (m 1 3 (m 1 3 1 2 3) 7 9))", "i 1x4: 1 2 3 9"},
      {"(; insert (m 1 3 (m 1 3 1 2 3) 2 2.5))", "r 1x4: 1 2 2.5 3"},
      {"(; insert (m 1 3 5 0 9))", "i 1x2: 9 5"},
      {"(; insert (m 1 3 5 1 9))", "i 1x2: 5 9"},
      {"(; insert (m 1 3 5 (- 1) 9))", "i 1x2: 5 9"},  // a scalar list: any k but 0 appends
      {"(; insert (m 1 3 5 7 9))", "i 1x2: 5 9"},
      {"(; insert (m 1 3 ? 1 9))", "i 9"},
      {"(; insert (m 1 3 ? 1 (m 1 2 1 2)))", "error 13238"},
      {"(; insert (m 1 2 5 1))", "error 13223"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.call), c.want) << c.call;
}

TEST_F(Calls, LogarithmsToABaseAndBesselFunctionsOfAnOrder) {
  given("");
  EXPECT_EQ(value("(; (_ log 2) 8)"), "r 3");
  EXPECT_NEAR(std::stod(value("(; (_ ln 10) 1000)").substr(2)), 3, 1e-15);
  EXPECT_EQ(value("(; (_ log 2) 0)"), "r -inf");
  // Below 1 the logarithm of 0 is plus infinity.
  EXPECT_EQ(value("(; (_ log 0.5) 0)"), "r inf");
  // A negative real gives NaN here and does not switch to the complex route as the plain ln does.
  // An argument that is already complex is accepted: the logarithm of 2i to base 2 is 1 + (π/2)/ln
  // 2 · i, about 1 + 2.266i.
  EXPECT_EQ(value("(; (_ log 2) (- 1))"), "r nan");
  EXPECT_EQ(value("(; (_ log 2) (* 2 i))"), "c (1, 2.2661800709135971)");
  EXPECT_EQ(value("(; (_ J 1) 1)"), value("(; (_ J 1.0) 1)"));
  const std::string j1 = value("(; (_ J 1) 2)");
  EXPECT_NEAR(std::stod(j1.substr(2)), std::cyl_bessel_j(1.0, 2.0), 1e-8);
  EXPECT_EQ(value("(; (_ J 1) i)"), "r nan");
}

// Values from mpmath at 40 digits.
TEST_F(Calls, BesselFunctionsOfAnOrderToFullPrecision) {
  given("");
  DeclarePredef("Y", 49, MainTheory);
  DeclarePredef("I", 50, MainTheory);
  DeclarePredef("K", 51, MainTheory);
  const struct {
    const char* call;
    double want;
  } cases[] = {
      {"(; (_ J 2) 3)", 0.48609126058589107691},
      {"(; (_ J 0.5) 1)", 0.67139670714180309042},
      {"(; (_ Y (- 1.5)) 6)", 0.32793031086178821761},
      {"(; (_ I (- 2.5)) 2)", 0.64518004067728253427},
      {"(; (_ K 2) 5)", 0.0053089437122234599581},
  };
  for (const auto& c : cases) {
    const std::string v = value(c.call);
    // The tolerance is relative, so the small K value is held to about 5e-16. The orders include
    // negative and half-integral ones.
    EXPECT_NEAR(std::stod(v.substr(2)), c.want, 1e-13 * std::fabs(c.want)) << c.call << ": " << v;
  }
}

TEST_F(Calls, Constants) {
  given("");
  EXPECT_EQ(value("deg"), "r 0.017453292519943295");
  EXPECT_EQ(value("glimit"), "r nan") << "outside a graph";
  EXPECT_EQ(value("gscale"), "r nan");
}

TEST_F(Calls, GraphLimitsComeFromTheEnclosingGraph) {
  given("");
  // A 2D graph whose axis ranges are 0..10 and -1..1, made the current
  // theory.
  constexpr int32_t kRanges = 82;
  Obj** graph = NewObj('G', (kRanges + 2) * kSlotSize);
  // Clears the slots because just the last two, 82 and 83, are filled below.
  std::memset(&(*graph)->data, 0, (kRanges + 2) * kSlotSize);
  (*graph)->count = kRanges + 2;
  SetObj(graph, kRanges, Tree("(: 0 10)"));
  SetObj(graph, kRanges + 1, Tree("(: (- 1) 1)"));
  Obj** outer = TheTheory;
  TheTheory = graph;
  const struct {
    int32_t id;
    // Ids 64 and 65 read the ends of the first range, 66 and 67 those of the second. Ids 68 and 71
    // have no value in this graph and give NaN.
    const char* want;
  } cases[] = {{64, "i 0"}, {65, "i 10"}, {66, "i -1"}, {67, "i 1"}, {68, "r nan"}, {71, "r nan"}, {72, "r 3"}};
  StartCalc(1);
  for (const auto& c : cases) {
    EvIntConstant(c.id);
    EXPECT_EQ(PopDescribed(), c.want) << c.id;
  }
  EndCalc();
  // Restored before the graph is released, so that the global does not keep pointing at it.
  TheTheory = outer;
  // Graphs install their disposal with their subsystem.
  diProp(graph);
}

TEST_F(Calls, RecursionTest) {
  given("(V x) (V y) (V h 5) (V f 5) (A (= x (+ x 1))) (A (= y (/ 1 0))) (A (= (; h `x) (; h `x)))"
        " (A (= (; f `x) `x))");
  Obj** theory = document->theory;
  const int32_t n = (*theory)->count;
  // Goes from a line to its equation and then to the left side. Positions count from the end
  // because the declarations come first: 4 is x, 3 is y, 2 is h and 1 is f. For h and f the left
  // side is a call, whose slot 0 is the function's name.
  auto leftOf = [&](int32_t fromEnd) { return Slot(Slot(Slot(theory, n - fromEnd), 0), 0); };
  StartCalc(1);
  EXPECT_FALSE(NotRecursive(leftOf(4), '='));
  EXPECT_TRUE(NotRecursive(leftOf(3), '=')) << "dividing by zero is no recursion";
  EXPECT_FALSE(NotRecursive(Slot(leftOf(2), 0), 'f'));
  EXPECT_TRUE(NotRecursive(Slot(leftOf(1), 0), 'f'));
  // The same x that fails with '=' passes with '<', so the relation decides whether the definition
  // counts as recursive.
  EXPECT_TRUE(NotRecursive(leftOf(4), '<'));
  EndCalc();
}
}  // namespace
