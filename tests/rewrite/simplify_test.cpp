#include <gtest/gtest.h>

#include <string>

#include "base/breath.h"
#include "base/error.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "rewrite/simplify.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPredefSin = 256;

// x, y, z, a, b, c, d, n and m are scalar variables, p and q undeclared
// names; pi, i and sin are the predefined names, inf the infinity.
// Auto-simplify is on unless a test turns it off.
class Simplifier : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();  // as the program starts: number guessing evaluates
    for (const char* name : {"x", "y", "z", "a", "b", "c", "d", "n", "m"}) declare(name, 2);
    DeclarePredef("pi", kPredefPi, MainTheory);
    DeclarePredef("i", kPredefI, MainTheory);
    DeclarePredef("sin", kPredefSin, MainTheory);
    DeclarePredef("inf", kPredefInfinity, MainTheory);
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
    ReCompile = 1;
    CheckReCompile();
  }
  void TearDown() override {
    AutoSimplifyMode = savedMode;
    ResetTheory();
    FreeNumStack();
    DocumentTest::TearDown();
  }

  static std::string simplified(const std::string& text) { return printed(DoAutoSimplify(Tree(text))); }

  uint8_t savedMode = 0;
};

struct Case {
  const char* input;
  const char* result;
};

TEST_F(Simplifier, SumsAndProducts) {
  const Case cases[] = {
      {"(+ x 2 x)", "(+ (* 2 $x) 2)"},
      {"(+ x (- x))", "0"},
      {"(* 2 x 3)", "(* 6 $x)"},
      {"(/ (* x y) x)", "$y"},
      {"(* (/ a b) (/ c d))", "(/ (* $a $c) (* $b $d))"},
      {"(+ (* 3 i) 2)", "(+ 2 (* 3 $i))"},
      {"(- (- x))", "$x"},
      {"(- (+ x (- y)))", "(+ (- $x) $y)"},
      {"(* (/ 2 4) x)", "(* (/ 1 2) $x)"},
      {"(* x 0 y)", "0"},
      {"(/ (* (/ 2 3) x) y)", "(/ (* 2 $x) (* 3 $y))"},
      {"(+ 2 x 3)", "(+ $x 5)"},
      {"(+ (/ 1 2) (/ 1 3))", "(/ 5 6)"},
      {"(* 3 x (^ x 2))", "(* 3 (^ $x 3))"},
      {"(+ (* 2.5 x) x)", "(* 3.5 $x)"},
      {"(+ (^ x 2) 1 x (^ x 3))", "(+ (^ $x 3) (^ $x 2) $x 1)"},
      {"(+ y (; sin x))", "(+ (; $sin $x) $y)"},
      {"(* (; sin x) x pi)", "(* $pi $x (; $sin $x))"},
      {"(* (% 2) (% 3))", "(% 6)"},
      {"(* (^ x n) (^ x m))", "(^ $x (+ $m $n))"},
      {"(* (^ x n) (^ y n))", "(* (^ $x $n) (^ $y $n))"},
      {"(( (+ x x))", "(* 2 $x)"},
      {"(= (+ x x) (* 2 x))", "(= (* 2 $x) (* 2 $x))"},
      {"(* q x p)", "(* q $x p)"},
      {"(* x (* y p q))", "(* $x $y p q)"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

TEST_F(Simplifier, NumericPartsOfProducts) {
  const Case cases[] = {
      {"(* x (% 12))", "(* 2 (% 3) $x)"},
      {"(* x (% 72))", "(* 6 (% 2) $x)"},
      {"(* x (% 50))", "(* (% 50) $x)"},
      {"(/ 1 (% 3))", "(* (/ 1 3) (% 3))"},
      {"(* x (^ 2 (- (/ 3 2))))", "(* (/ 1 4) (% 2) $x)"},
      {"(/ x i)", "(- (* $i $x))"},
      {"(/ x 0)", "(* $inf $x)"},
      {"(* 0 (/ 1 0))", "?"},
      {"(* 2147483647 2 x)", "(* 4294967294.0 $x)"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}

// Each parenthesised factor is one leaf when the list is sized, and
// becomes five factors when read.
TEST_F(Simplifier, NegatedProductsInsideAProductOutgrowTheLeafCount) {
  std::string factor = "(( (- (* a b c d x))) ";
  std::string product = "(*";
  for (int k = 0; k < 8; ++k) product += " " + factor;
  EXPECT_EQ(simplified(product + ")"), "(* (^ $a 8) (^ $b 8) (^ $c 8) (^ $d 8) (^ $x 8))");
}

TEST_F(Simplifier, OverflowingConstantsOfASumBecomeAReal) {
  EXPECT_EQ(simplified("(+ 2147483647 2147483647 1 x)"), "(+ $x 4294967295.0)");
  EXPECT_EQ(simplified("(+ (/ 1 2147483647) (/ 1 2147483646))"), "9.3132257526599982e-10");
}

TEST_F(Simplifier, RangesAbsorbTheTermsOfTheirClass) {
  EXPECT_EQ(simplified("(+ (: 1 3) 2)"), "(: 3 5)");
  EXPECT_EQ(simplified("(+ (: 1 3) x)"), "(+ (: 1 3) $x)");
  EXPECT_EQ(simplified("(+ (: 1 3) (: 4 5))"), "(+ (: 4 5) (: 1 3))");
  AutoSimplifyMode = 0;
  EXPECT_EQ(printed(SimpOne(Tree("(+ (: 1 3) 2)"))), "(: (+ 1 2) (+ 3 2))");
}

// Bases that are additive inverses carry the sign factor instead of being
// merged as if equal.
TEST_F(Simplifier, InverseBasesAreNotMergedAsEqual) {
  EXPECT_EQ(simplified("(* (^ (+ a (- b)) 2) (^ (+ b (- a)) 3))"), "(^ (+ (- $a) $b) 5)");
  EXPECT_EQ(simplified("(* (^ (+ a (- b)) 3) (^ (+ b (- a)) 2))"), "(- (^ (+ (- $a) $b) 5))");
  EXPECT_EQ(simplified("(* (^ (+ a (- b)) n) (^ (+ b (- a)) m))"),
            "(* (^ (+ $a (- $b)) $n) (^ (+ (- $a) $b) $m))");
}

TEST_F(Simplifier, ModeOffRunsNoPassAndTheCommandRunsOne) {
  AutoSimplifyMode = 0;
  Obj** tree = Tree("(+ x x)");
  EXPECT_EQ(DoAutoSimplify(tree), tree);
  EXPECT_EQ(PrintTree(tree), "(+ x x)");
  EXPECT_EQ(printed(SimplifyManip(tree)), "(* 2 $x)");
  EXPECT_EQ(printed(SimplifyManip(Tree("(+ x 2 (+ x (- x)))"))), "(+ $x 2)");
}

TEST_F(Simplifier, EveryPassMarksItsResult) {
  Obj** result = SimpOne(Tree("(+ x x)"));
  EXPECT_TRUE((*result)->maybecollapse);
  EXPECT_TRUE(TreeIsSound(result));
  DispObj(result);
}

TEST_F(Simplifier, TheLightPassRebuildsAProductWithoutSorting) {
  EXPECT_EQ(printed(SimpNiceOne(Tree("(* y x x 2)"))), "(* 2 $y $x $x)");
  EXPECT_EQ(printed(SimpNiceOne(Tree("(/ x (* 2 y))"))), "(* (/ 1 2) (/ $x $y))");
  EXPECT_EQ(printed(DoNiceAutoSimplify(Tree("(* y (+ x x) 2)"))), "(* 4 $y $x)");
  AutoSimplifyMode = 0;
  Obj** tree = Tree("(* y x 2)");
  EXPECT_EQ(DoNiceAutoSimplify(tree), tree);
  DispObj(tree);
}

TEST_F(Simplifier, ThePreOrderWalkRewritesParentsBeforeChildren) {
  static std::string order;
  order.clear();
  Obj** tree = TravObj2(Tree("(+ (* a b) c)"), [](Obj** o) {
    order += PrintTree(o).substr(0, 2) + " ";
    return o;
  });
  EXPECT_EQ(order, "(+ (* a b c ");
  EXPECT_EQ(TravObj2(nullptr, [](Obj** o) { return o; }), nullptr);
  DispObj(tree);
}

// The passes of the fixed-point loop, observed through a cross product
// whose handler the test installs.
class FixedPoint : public Simplifier {
 protected:
  void SetUp() override {
    Simplifier::SetUp();
    saved = SimplifyMsg['c' - kFirstTypeCode];
    passes = 0;
  }
  void TearDown() override {
    SimplifyMsg['c' - kFirstTypeCode] = saved;
    Simplifier::TearDown();
  }
  void install(SimplifyHandler h) { SetMsgHandler(SimplifyMsg, "c", h); }

  // Swaps the two operands on every pass.
  static void swapping(Obj** obj, Obj*** pobj) {
    ++passes;
    Obj** second = TakeObj(obj, 1);
    Obj** first = TakeObj(obj, 0);
    SetObj(obj, 0, second);
    SetObj(obj, 1, first);
    *pobj = obj;
  }
  // Swaps on the first ten passes only.
  static void swappingTenTimes(Obj** obj, Obj*** pobj) {
    if (passes >= 10) {
      ++passes;
      *pobj = obj;
      return;
    }
    swapping(obj, pobj);
  }
  static void counting(Obj** obj, Obj*** pobj) {
    ++passes;
    *pobj = obj;
  }
  // Turns an integer operand into the real of equal value, and back.
  static void flippingNumberKind(Obj** obj, Obj*** pobj) {
    ++passes;
    Obj** first = Slot(obj, 0);
    if ((*first)->type == 'i') SetObj(obj, 0, Tree(std::to_string((*first)->data.intval) + ".0"));
    *pobj = obj;
  }

  int runPasses(SimplifyHandler h, int64_t* beeps) {
    install(h);
    const int64_t before = oBeepCount();
    DispObj(DoAutoSimplify(Tree("(c 2 a)")));
    *beeps = oBeepCount() - before;
    return passes;
  }

  SimplifyHandler saved = nullptr;
  static inline int passes = 0;
};

TEST_F(FixedPoint, PassesAndBeeps) {
  struct Row {
    const char* what;
    SimplifyHandler handler;
    int passes;
    int64_t beeps;
  };
  const Row rows[] = {
      {"unchanged tree", counting, 1, 0},
      {"oscillating tree", swapping, 11, 1},
      {"unchanged only on the eleventh pass", swappingTenTimes, 11, 1},
      {"integer turned real", flippingNumberKind, 1, 0},
  };
  for (const Row& r : rows) {
    passes = 0;
    int64_t beeps = 0;
    EXPECT_EQ(runPasses(r.handler, &beeps), r.passes) << r.what;
    EXPECT_EQ(beeps, r.beeps) << r.what;
  }
}

// A sum written out term by term: two sums of 5,000 terms (c 2 a), or of
// 5,000 terms x·y, 30,003 nodes each, which the first pass flattens
// without a copy to compare with; the second pass finds the fixed point.
TEST_F(FixedPoint, ASumOfSumsGoesToItsFixedPointAtAnySize) {
  struct Row {
    const char* term;
    const char* result;
    int passes;  // visits of a c node, counted by the handler
  };
  const Row rows[] = {{"(c 2 a)", "(* 10000 (c 2 $a))", 10001}, {"(* x y)", "(* 10000 $x $y)", 0}};
  install(counting);
  for (const Row& r : rows) {
    passes = 0;
    std::string half = "(+";
    for (int k = 0; k < 5000; ++k) half += std::string(" ") + r.term;
    half += ")";
    const int64_t beeps = oBeepCount();
    EXPECT_EQ(simplified("(+ " + half + " " + half + ")"), r.result) << r.term;
    EXPECT_EQ(passes, r.passes) << r.term;
    EXPECT_EQ(oBeepCount(), beeps) << r.term;
  }
}

TEST_F(FixedPoint, AnInterruptionEndsTheLoopAndLeavesNoNullChild) {
  install(swapping);
  Obj** tree = Tree("(= (c 1 2) (+ x y))");
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(2);
  EXPECT_EQ(oPROTECT(DoAutoSimplify(tree)), kErrInterrupted);
  oDropError();
  EXPECT_TRUE(TreeIsSound(tree));
  DispObj(tree);
}
}  // namespace
namespace {
// Infinities as typed or substituted: a form with no value (∞/∞, 0/0,
// ∞ − ∞, 0·∞) is the empty slot, whatever sums and signs surround it,
// never a number; the forms that have a value keep it.
TEST_F(Simplifier, InfinitiesWithoutAValueAreTheEmptySlot) {
  const Case cases[] = {
      {"(/ (+ (* 3 (- inf)) 1) (+ (- inf) 2))", "?"},
      {"(/ (+ (* 3 inf) 1) (+ inf 2))", "?"},
      {"(/ (+ (* 3 (- inf)) 1) (+ inf 2))", "?"},
      {"(/ (+ (* 3 (- inf)) 1) (- inf))", "?"},
      {"(/ (- inf) (+ (- inf) 2))", "?"},
      {"(/ inf inf)", "?"},
      {"(/ (- inf) (- inf))", "?"},
      {"(/ 0 0)", "?"},
      {"(/ (+ 2 (- 2)) (* 3 0))", "?"},
      {"(+ inf (- inf))", "?"},
      {"(+ (* 3 inf) (- (* 2 inf)))", "?"},
      {"(+ (* 3 (- inf)) 1 inf)", "?"},
      {"(* inf 0)", "?"},
      {"(* 3 (- inf))", "(- $inf)"},
      {"(+ (* 3 (- inf)) 1)", "(- $inf)"},
      {"(+ inf 1)", "$inf"},
      {"(/ 1 (+ (- inf) 2))", "0"},
      {"(/ (+ (* 3 (- inf)) 1) 2)", "(- $inf)"},
      {"(* (+ (- inf) 2) (- inf))", "$inf"},
      {"(+ (* 2 (- 1)) x)", "(+ $x (- 2))"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.result) << c.input;
}
}  // namespace
