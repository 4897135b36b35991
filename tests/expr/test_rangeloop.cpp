/*
 * Checks the loops that run a variable through a range or a list of values. A loop is set up by
 * init, initCalc or InitRange, stepped with increment until beyond, and closed with end. While it
 * runs, the variable holds a temporary value that evaluation picks up; end takes it away again,
 * also when an error leaves the loop early. The fixture declares variables with different bounds,
 * because the bounds clip the range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/range.h"
#include "expr/theory.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// x is free; p > 0, q >= 0, k > 3 and k < 7, m >= 3 and m <= 7; every
// assumption is a definition. An evaluation is open for the bounds.
class RangeLoops : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Obj** theory = document->theory;
    // Remembers where the added props begin, so that the loop below marks only those assumptions
    // as definitions.
    const int32_t first = (*theory)->count;
    AddProps(theory,
             "(V x) (V p) (A (> p 0)) (V q) (A (] q 0)) (V k) (A (> k 3)) (A (< k 7))"
             " (V m) (A (] m 3)) (A ([ m 7))");
    for (int32_t i = first; i < (*theory)->count; ++i) {
      if ((*Slot(theory, i))->type == 'A') ConclusionOf(Slot(theory, i))->definition = 1;
    }
    // Both flags are set before the check so that the new assumptions are compiled in; only then
    // is the theory set and the calculation opened.
    ReCompile = 1;
    ReMiniCompile = 1;
    ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
    SetTheory(theory);
    InitNumStack();
    StartCalc(1);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the calculation closes before its stack is freed, and the variables
    // go before the theory is reset.
    EndCalc();
    FreeNumStack();
    for (Obj** v : vars) DispObj(v);
    ResetTheory();
    DocumentTest::TearDown();
  }

  Obj** var(const char* name) {
    Obj** v = Tree(name);
    EncodeObj(v);
    // The fixture keeps the tree until TearDown, because a loop goes on using its variable after
    // this call returns.
    vars.push_back(v);
    return v;
  }

  bool hasTempValue(Obj** v) {
    // A variable can have no knowledge at all, which counts as having no temporary value.
    const knowledge* r = FindVarKnowledge(v);
    return r && r->usetempval;
  }

  // The values of a loop set up already, stepped to its end.
  static std::vector<double> values(RangeLoop* loop) {
    std::vector<double> seen;
    for (; !loop->beyond(); loop->increment()) seen.push_back(loop->current);
    // Without this the variable would keep the loop's last value and falsify the next loop in the
    // same test.
    loop->end();
    return seen;
  }

  std::vector<double> stepped(const char* name, double start, double end, double inc, uint8_t rule) {
    RangeLoop loop;
    loop.init(var(name), start, end, inc, rule);
    return values(&loop);
  }

  std::vector<double> counted(const char* name, int32_t start, int32_t end) {
    RangeLoop loop;
    loop.initCalc(var(name), start, end);
    return values(&loop);
  }

  // The values the variable takes at each step of a loop, "none" for a step
  // without one; the loop is ended.
  std::vector<std::string> valuesOf(RangeLoop* loop, Obj** v) {
    std::vector<std::string> seen;
    for (; !loop->beyond(); loop->increment()) {
      // A step without a value is recorded but not evaluated, as there would be no loop value to
      // pop.
      if (!hasTempValue(v)) {
        seen.push_back("none");
        continue;
      }
      // Evaluation pushes one number and PopReal takes it off, which leaves the stack balanced for
      // the next step.
      CalcObj(v);
      char text[32];
      std::snprintf(text, sizeof text, "%g", PopReal());
      seen.push_back(text);
    }
    loop->end();
    return seen;
  }

  std::vector<Obj**> vars;
};

TEST_F(RangeLoops, StepsAndCounts) {
  // Ten steps of 0.1 plus the start make 11 values. Rounding could put the last one just past 1,
  // so the end test needs some slack.
  const std::vector<double> tenths = stepped("x", 0, 1, 0.1, 1);
  ASSERT_EQ(tenths.size(), 11u) << "the tolerance keeps the end value";
  EXPECT_NEAR(tenths.back(), 1.0, 1e-12);

  const std::vector<double> thirds = stepped("x", 0, 1, 0.3, 1);
  ASSERT_EQ(thirds.size(), 4u);
  EXPECT_DOUBLE_EQ(thirds.back(), 3 * 0.3);

  // Under rule 2 the increment is a number of intervals: 4 over 0 to 1 gives steps of 0.25 and
  // five values. Rule 1 takes it as the step itself, and rule 0 gives no values.
  EXPECT_EQ(stepped("x", 0, 1, 4, 2), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  EXPECT_TRUE(stepped("x", 0, 1, 0.1, 0).empty());
  EXPECT_TRUE(stepped("x", 0, 1, -0.1, 1).empty()) << "a step against the direction";
  EXPECT_EQ(stepped("x", 5, 7, 1, 9), (std::vector<double>{5})) << "an unknown rule leaves one value";
}

TEST_F(RangeLoops, BlankLoopsAndTheirEnds) {
  RangeLoop blank;
  EXPECT_EQ(blank.count(), 1);
  EXPECT_FALSE(blank.beyond());
  blank.setIncrement(1, 0);
  EXPECT_TRUE(blank.empty());

  RangeLoop loop(0, 1, 4);
  // A loop can be left on either side, so an index below 0 counts as beyond just like one above
  // topIndex.
  loop.index = -1;
  EXPECT_TRUE(loop.beyond());
  loop.index = loop.topIndex + 1;
  EXPECT_TRUE(loop.beyond());
  // Position 2 of 4 intervals between 0 and 1 is 2 * 0.25 = 0.5, worked out even though the index
  // is out of range.
  loop.putNormalized(2);
  EXPECT_EQ(loop.current, 0.5);
  EXPECT_EQ(loop.index, loop.topIndex + 1) << "putNormalized keeps the index";
}

TEST_F(RangeLoops, TheVariablesBoundsClipTheRange) {
  const std::vector<double> strict = stepped("p", -1, 1, 0.5, 1);
  ASSERT_FALSE(strict.empty());
  EXPECT_GT(strict.front(), 0.0) << "the bound nudged up";
  EXPECT_LT(strict.front(), 1e-300);
  EXPECT_EQ(stepped("q", -1, 1, 0.5, 1).front(), 0.0);
  EXPECT_EQ(stepped("p", -1, 1, 0.5, 11).front(), -1.0) << "rule 12 ignores the bounds";
  // Clipping must come first. Rounding -1.5 up to -1 and then clipping to p > 0 would start the
  // loop just above 0, which is no integer; clipped first, the start rounds up to 1.
  EXPECT_EQ(stepped("p", -1.5, 2.5, 1, 21), (std::vector<double>{1, 2})) << "rounded inward after clipping";
  EXPECT_EQ(stepped("x", -1.5, 2.5, 1, 21), (std::vector<double>{-1, 0, 1, 2}));
  // Under rule 3 the ends are exponents, so 0 to 1 means 1 to 10. The bounds 3 and 7 of m clip it
  // to about 0.477 and 0.845.
  const std::vector<double> exponents = stepped("m", 0, 1, 0.1, 3);
  ASSERT_FALSE(exponents.empty());
  EXPECT_DOUBLE_EQ(exponents.front(), std::log10(3.0)) << "a logarithmic range clips by the bounds' logarithms";
  EXPECT_LE(exponents.back(), std::log10(7.0));
}

TEST_F(RangeLoops, IntegerLoopsKeepWithinTheBounds) {
  // A strict bound moves to the next integer, so 3 < k < 7 leaves 4 to 6, while the inclusive
  // bounds of m keep 3 and 7.
  EXPECT_EQ(counted("k", 1, 10), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(counted("m", 1, 10), (std::vector<double>{3, 4, 5, 6, 7}));
  EXPECT_EQ(counted("k", -5, -1), (std::vector<double>{4})) << "a range below the bound collapses onto it";
  EXPECT_EQ(counted("x", 2, 4), (std::vector<double>{2, 3, 4}));
}

TEST_F(RangeLoops, FromARangeEquation) {
  Obj** range = Tree("(= x (: 0 1))");
  RangeLoop loop;
  // The equation supplies the variable and both ends; the step of 0.25 and its rule 1 come from
  // the caller.
  InitRange(range, &loop, 0.25, 1);
  EXPECT_EQ(values(&loop), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  DispObj(range);
}

TEST_F(RangeLoops, FromAListOfValues) {
  // The two numbers after m are rows and columns, and the first entry is the variable, so four
  // entries give three values. An entry that is itself a range still counts as a step but sets no
  // value.
  const struct {
    const char* list;
    const char* name;
    std::vector<std::string> taken;
  } cases[] = {
      {"(m 1 4 x 2 (/ 1 2) (- 3))", "x", {"2", "0.5", "-3"}},
      {"(m 4 1 p (- 1) 5 #2.5)", "p", {"-1", "5", "2.5"}},  // not clipped to p > 0
      {"(m 1 3 x (: 1 5) 4)", "x", {"none", "4"}},  // a value that has none
      {"(m 1 1 x)", "x", {}},
  };
  for (const auto& c : cases) {
    Obj** list = Tree(c.list);
    RangeLoop loop;
    InitRange(list, &loop, 0, 0);
    EXPECT_EQ(loop.count(), static_cast<int32_t>(c.taken.size())) << c.list;
    // A separate reference to the variable sees the loop's values too, since they are kept in the
    // variable's knowledge and not in the list.
    Obj** v = var(c.name);
    EXPECT_EQ(valuesOf(&loop, v), c.taken) << c.list;
    EXPECT_FALSE(hasTempValue(v)) << c.list;
    DispObj(list);
  }
}

TEST_F(RangeLoops, ValuesAreTakenOutOfTheList) {
  // Taken before the list is built, so the comparison at the end covers the list, the loop's own
  // copy and the values taken out.
  const int32_t blocks = ObjBlocksInUse();
  Obj** list = Tree("(m 1 3 x (/ 1 2) 7)");
  RangeLoop loop;
  InitRange(list, &loop, 0, 0);
  // The loop must not depend on the caller's list: the values are read only after it is gone.
  DispObj(list);
  const struct {
    bool step;
    const char* taken;
  } cases[] = {{false, "(/ 1 2)"}, {false, "null"}, {true, "7"}};
  for (const auto& c : cases) {
    if (c.step) loop.increment();
    // The caller owns what it takes and disposes of it. A value can be taken once per step, so the
    // second call gives null until the loop moves on.
    Obj** taken = loop.takeValue();
    EXPECT_EQ(taken ? PrintTree(taken) : "null", c.taken);
    DispObj(taken);
  }
  loop.end();
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "ending the loop releases its list";

  RangeLoop numbers(0, 1, 2);
  numbers.increment();
  Obj** real = numbers.takeValue();
  EXPECT_EQ(PrintTree(real), "0.5");
  DispObj(real);
}

TEST_F(RangeLoops, Failures) {
  const double nan = std::nan("");
  struct Failure {
    int16_t code;
    const char* why;
    std::function<void(RangeLoop*)> setUp;
  };
  Obj** number = Tree("(+ 2 3)");
  Obj** notARange = Tree("(= x 3)");
  const Failure failures[] = {
      {13177, "not knowable", [&](RangeLoop* l) { l->init(Slot(number, 0), 0, 1, 0.1, 1); }},
      {13184, "a start that is not finite", [&](RangeLoop* l) { l->init(var("x"), nan, 1, 0.1, 1); }},
      {13184, "an infinite end", [&](RangeLoop* l) { l->init(var("x"), 0, HUGE_VAL, 0.1, 1); }},
      {13185, "a zero step", [&](RangeLoop* l) { l->init(var("x"), 0, 1, 0, 1); }},
      {13177, "not a range", [&](RangeLoop* l) { l->init(notARange, 0.1, 1, true); }},
  };
  for (const Failure& f : failures) {
    RangeLoop loop;
    EXPECT_EQ(oPROTECT(f.setUp(&loop)), f.code) << f.why;
    // Clears the error just caught, so that the next case starts without one.
    oDropError();
  }
  DispObj(number);
  DispObj(notARange);
}

TEST_F(RangeLoops, AnErrorInsideALoopClearsTheTemporaryValue) {
  Obj** x = var("x");
  // The error leaves the block before any call of end, so the ender has to make it from its
  // destructor. It is declared after the loop and therefore destroyed first, while the loop still
  // exists.
  const int16_t code = oPROTECT({
    RangeLoop loop;
    RangeLoopEnder ender{&loop};
    loop.init(x, 0, 1, 0.5, 1);
    loop.increment();
    CalcObj(x);
    EXPECT_EQ(PopReal(), 0.5) << "the variable has the loop's value";
    oError(13248);
  });
  EXPECT_EQ(code, 13248);
  oDropError();
  EXPECT_FALSE(hasTempValue(x));
}

TEST(FindInc, RoundSteps) {
  // Steps start with 1, 2 or 5 and do not exceed the size of the span, whose sign is ignored: 999
  // gives 500 and -0.07 gives 0.05. A zero span gives a tiny positive step instead of 0, and an
  // infinite one gives 0.
  const std::pair<double, double> cases[] = {{7, 5},     {2, 2},         {20, 20},       {1, 1},
                                             {0.5, 0.2}, {-0.07, 0.05},  {0, 2.3e-308},  {999, 500},
                                             {HUGE_VAL, 0}};
  for (const auto& [span, step] : cases) EXPECT_DOUBLE_EQ(FindInc(span), step) << span;
}
}  // namespace
