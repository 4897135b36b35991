/*
 * Turns expression trees into comparable text or error codes by running them through the evaluator
 * against a compiled theory. Tree parses the notation, oPROTECT runs the calculation, and the code
 * it yields decides between a printed value and an error text. The caught error is released with
 * oDropError, and whatever a test wants from ErrorObj is printed before that. The theory has to be
 * filled and compiled through given before trees that use its names are evaluated.
 */
#include "eval_fixture.h"

#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "expr/conclusion.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "numeric/stack.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "support/trees.h"

void EvalTest::SetUp() {
  NumStackTest::SetUp();
  DeclarePredef("pi", kPredefPi, MainTheory);
  DeclarePredef("inf", kPredefInfinity, MainTheory);
  DeclarePredef("e", kPredefE, MainTheory);
  ReCompile = 1;
  ReMiniCompile = 1;
  QueryForNewNames = 1;
}

void EvalTest::TearDown() {
  ResetErrorNObj();
  ResetTheory();
  NumStackTest::TearDown();
}

void EvalTest::given(const std::string& props) {
  Obj** theory = document->theory;
  // Taken before AddProps, so the loop visits just the appended props: with two present and three
  // added it runs over 2, 3 and 4.
  const int32_t first = (*theory)->count;
  AddProps(theory, props);
  for (int32_t i = first; i < (*theory)->count; ++i) {
    if ((*Slot(theory, i))->type == 'A') ConclusionOf(Slot(theory, i))->definition = 1;
  }
  ReCompile = 1;
  // A nonzero code ends given here, before SetTheory, but the test that called it goes on.
  ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  SetTheory(theory);
}

std::string EvalTest::evaluated(const std::string& tree) {
  Obj** t = Tree(tree);
  std::string text;
  const int16_t code = oPROTECT({
    StartCalc(1);
    CalcObj(t);
    text = PopDescribed();
    EndCalc();
  });
  DispObj(t);
  if (code) {
    oDropError();
    return "error " + std::to_string(code);
  }
  return text;
}

int16_t EvalTest::calculateInterruptedAt(Obj** tree, int breath, Obj*** result) {
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(breath);
  *result = nullptr;
  // The assignment sits inside the protected expression, so an interrupted Calculate never reaches
  // it and *result keeps the null set above.
  const int16_t code = oPROTECT(*result = Calculate(tree));
  if (code) oDropError();
  return code;
}

std::string EvalTest::calculated(const std::string& tree) {
  Obj** t = Tree(tree);
  Obj** result = nullptr;
  const int16_t code = oPROTECT(result = Calculate(t));
  if (code) {
    oDropError();
    DispObj(t);
    return "error " + std::to_string(code);
  }
  EXPECT_TRUE(TreeIsSound(result));
  std::string text = PrintTree(result);
  DispObj(result);
  return text;
}

EvalTest::Failure EvalTest::failure(const std::string& tree, uint8_t thruVars) {
  Obj** t = Tree(tree);
  const int16_t code = oPROTECT({
    StartCalc(thruVars);
    CalcObj(t);
  });
  // Printed while the error is still pending and the tree still exists, as both are released
  // below.
  Failure f{code, ErrorObj ? PrintTree(ErrorObj) : ""};
  if (code) oDropError();
  DispObj(t);
  return f;
}

Obj** EvalTest::var(const char* name) {
  Obj** sym = NewSym(name);
  EncodeVar(sym);
  return sym;
}

bool EvalTest::hasTempValue(const char* name) {
  Obj** v = var(name);
  const knowledge* r = FindVarKnowledge(v);
  // A variable without a knowledge record counts as having no temporary value.
  const bool set = r && r->usetempval;
  DispObj(v);
  return set;
}

Obj** LimitNode(Obj** var, Obj** target, Obj** expr, char side) {
  Obj** l = NewNary('l', 4);
  SetObj(l, 0, var);
  SetObj(l, 1, target);
  SetObj(l, 2, expr);
  // The fourth slot holds the character itself, not an object. The count of 3 set next keeps it
  // out of loops over the children.
  ObjWord(l, 3) = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<unsigned char>(side)));
  (*l)->count = 3;
  return l;
}

std::string Printed(const EvalTest::Failure& f) { return std::to_string(f.code) + " " + f.shown; }
