/*
 * Compiles small notebooks written as text and checks what remains: bound names, guessed
 * definitions and bounds, knowledge records, error codes and moved selections. The commands that
 * insert cases and declarations, and the maker of arbitrary constants, run on such compiled
 * notebooks too. A typical test adds props, compiles, then calls SetTheory before it asks for
 * values or bounds. The first prop added to the main theory sits in slot 2 and the first in a case
 * in slot 1, which is how the slot numbers in the tests are to be counted.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/error.h"
#include "base/objmem.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "support/document_fixture.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using Compiling = CompilingTest;

// Slots 2 to 4 hold the declarations, 5 the case, 6 and 7 the last two equations. What stands
// first decides: f has class 5, so a product starting with it turns into a call, while a call
// headed by the scalar x turns into a product. The $ in printed text marks a bound name.
TEST_F(Compiling, NamesBindAndJuxtapositionBecomesCallsOrProducts) {
  AddProps(theory(), "(V f 5) (V x) (V y) (T (A (= (* f x) 1))) (A (= (* f x) 3)) (A (= (; x y) (( (( y))))");
  ASSERT_EQ(compile(), 0);
  EXPECT_EQ(PrintTree(equation(prop(6))), "(= (; $f $x) 3)") << "a function before a variable is a call";
  EXPECT_EQ(PrintTree(equation(prop(7))), "(= (* $x $y) $y)") << "a call of a variable is a product, parentheses go";
  Obj** inCase = equation(Slot(prop(5), 1));
  EXPECT_EQ(PrintTree(inCase), "(= (; $f $x) 1)");
  EXPECT_TRUE(TreeIsSound(theory()));
}

TEST_F(Compiling, AVariableHasTheSameIndexInEveryTheoryBelowIt) {
  AddProps(theory(), "(V x) (T (V z) (A (= z x)))");
  ASSERT_EQ(compile(), 0);
  Obj** caseTheory = prop(3);
  const int32_t xid = VarDefOf(prop(2))->varid;
  const int32_t zid = VarDefOf(Slot(caseTheory, 1))->varid;
  EXPECT_EQ(xid, 0);
  EXPECT_EQ(zid, 1) << "the case's own variable follows the inherited ones";
  // The index finds the record: x has index 0 in the case as well, so record 0 of the case's own
  // list must lead back to the declaration in the main theory. The main theory counts one record,
  // since z belongs to the case alone.
  EXPECT_EQ(KnowList(TheoryKnowledge(caseTheory))->records[xid].vardef, prop(2));
  EXPECT_EQ(KnowList(TheoryKnowledge(theory()))->count, 1);
}

TEST_F(Compiling, ALaterDefinitionWinsAndTheEarlierLosesItsMark) {
  // Both equations carry a mark when the compile starts, which makes it choose. The variable is
  // then taken from the earlier equation, and its value is still the 4 of the later one.
  AddProps(theory(), "(V x) (A (= x 3)) (A (= x 4))");
  markDefinition(prop(3));
  markDefinition(prop(4));
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  Obj** value = nullptr;
  Obj** x = Slot(equation(prop(3)), 0);
  GetVarValue(x, &value, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(PrintTree(value), "4");
  EXPECT_FALSE(ConclusionOf(prop(3))->definition);
  EXPECT_TRUE(ConclusionOf(prop(4))->definition);
}

TEST_F(Compiling, BoundsKeepWhetherTheyAreInclusive) {
  AddProps(theory(), "(V x) (A (] x 0)) (A (< x 10))");
  markDefinition(prop(3));
  markDefinition(prop(4));
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  Obj** minimum = nullptr;
  Obj** maximum = nullptr;
  // Starts at a value that is not the expected one, so a call that leaves it unwritten fails the
  // test.
  uint8_t inclusive = 9;
  GetVarBounds(Slot(equation(prop(3)), 0), &minimum, &maximum, &inclusive);
  EXPECT_EQ(PrintTree(minimum), "0");
  EXPECT_EQ(PrintTree(maximum), "10");
  EXPECT_EQ(inclusive, 2) << "inclusive minimum, strict maximum";
}

// Bounds nothing marks are guessed: the last lower and the last upper
// bound written become definitions; a variable with neither or with one of
// them gets none for what is not written.
TEST_F(Compiling, GuessedBoundsAreTheLastOfTheirKind) {
  // The declarations fill slots 2 to 4 and the relations slots 5 to 9. For x the lower bounds 1
  // and 2 compete and 2, written last, wins; 9 is its only upper bound. The equation y = 5 is no
  // bound, so y has neither.
  AddProps(theory(), "(V x) (V y) (V z) (A (> x 1)) (A (< x 9)) (A (> x 2)) (A (= y 5)) (A (< z 7))");
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  const struct {
    int32_t slot;  // a prop whose left side is the variable
    const char* minimum;
    const char* maximum;
  } cases[] = {{5, "2", "9"}, {8, "(null)", "(null)"}, {9, "(null)", "7"}};
  for (const auto& c : cases) {
    Obj** minimum = nullptr;
    Obj** maximum = nullptr;
    GetVarBounds(Slot(equation(prop(c.slot)), 0), &minimum, &maximum, nullptr);
    EXPECT_EQ(minimum ? PrintTree(minimum) : "(null)", c.minimum) << "slot " << c.slot;
    EXPECT_EQ(maximum ? PrintTree(maximum) : "(null)", c.maximum) << "slot " << c.slot;
  }
  // Flags for slots 5 to 9 in order: x > 1 has lost to x > 2, and y = 5 gets no mark from a search
  // for bounds.
  const bool marked[] = {false, true, true, false, true};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ConclusionOf(prop(5 + i))->definition, marked[i]) << "slot " << 5 + i;
}

// Walks known to find nothing are skipped, and only those: the main theory
// holds equations of = alone, its case bounds.
TEST_F(Compiling, WhileFruitlessWalksAreKnownGuessesFindWhatTheirWalksWould) {
  AddProps(theory(), "(V x) (V y) (A (= y 5)) (T (A (> x 1)) (A (< y 9)))");
  ASSERT_EQ(compile(), 0);
  Obj** caseTheory = prop(5);
  Obj** x = Slot(equation(Slot(caseTheory, 1)), 0);
  Obj** y = Slot(equation(prop(4)), 0);
  SetTheory(theory());
  // Stays in force to the end of the test, across each change of theory below. The main theory is
  // asked first and has no bounds to find; the case must then still find its own, x > 1 and y < 9.
  const FruitlessWalksKnown walks;
  const struct {
    bool inCase;
    Obj** var;
    const char* minimum;
    const char* maximum;
  } cases[] = {{false, x, "(null)", "(null)"}, {false, y, "(null)", "(null)"}, {true, x, "1", "(null)"},
               {true, y, "(null)", "9"}};
  for (const auto& c : cases) {
    SetTheory(c.inCase ? caseTheory : theory());
    Obj** minimum = nullptr;
    Obj** maximum = nullptr;
    GetVarBounds(c.var, &minimum, &maximum, nullptr);
    EXPECT_EQ(minimum ? PrintTree(minimum) : "(null)", c.minimum) << "in case " << c.inCase;
    EXPECT_EQ(maximum ? PrintTree(maximum) : "(null)", c.maximum) << "in case " << c.inCase;
  }
  // Back from the case to the main theory, whose y = 5 has to be found although its searches for
  // bounds came up empty.
  SetTheory(theory());
  Obj** value = nullptr;
  GetVarValue(y, &value, nullptr, nullptr, nullptr, nullptr, true, true);
  EXPECT_EQ(value ? PrintTree(value) : "(null)", "5") << "a relation the theory holds is walked for";
}

// Each row asks for a prop to be recorded as one kind of definition, and a kind that does not fit
// gives a code. The relation x < 1 in slot 6 gives 13186 as '=' and 0 as '<'.
TEST_F(Compiling, RecordingReturnsItsCodesWithoutRaising) {
  AddProps(theory(),
           "(V x) (V f 5) (V a) (A (= x 1)) (A (< x 1)) (A (= (^ x 300) 0)) (A (= (^ x a) 0))"
           " (A (= (; f (m 1 2 `a `a)) 1)) (A (= (; f 2) 1)) (A (= (+ x 1) 1)) (A (= f 1)) (A (= x x))");
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  const struct {
    int32_t slot;
    char kind;
    int16_t code;
  } cases[] = {
      {5, '=', 0},       {6, '=', 13186}, {6, '<', 0},      {8, 'o', 13192}, {9, 'f', 13190},
      {10, 'f', 13189},  {11, '=', 13194}, {12, '=', 13195}, {13, '=', 13196}, {5, 'd', 13186},
  };
  for (const auto& c : cases) {
    int16_t code = -1;
    // Two results are kept apart here: oPROTECT yields 0 when nothing was raised, and code holds
    // what the call returned. The start value -1 would show a call that never got as far as
    // returning.
    EXPECT_EQ(oPROTECT(code = RecordDefinition(prop(c.slot), nullptr, c.kind)), 0) << "slot " << c.slot;
    EXPECT_EQ(code, c.code) << "slot " << c.slot << " kind " << c.kind;
  }
  // Slot 7 holds x to the power 300. Here the error arrives through oPROTECT and not as a returned
  // code, which is why this prop is missing from the table.
  EXPECT_EQ(oPROTECT(RecordDefinition(prop(7), nullptr, 'o')), 13207) << "an order outside 2..250 is raised";
}

TEST_F(Compiling, RecordingReturnsTheCodesOfStepsOrdersAndFunctionHeads) {
  // The predefined d is declared first and takes slot 2, so the equations are in slots 5 to 7 and
  // not 4 to 6.
  DeclarePredef("d", kPredefD, theory());
  AddProps(theory(), "(V x) (V y) (A (= (* d x y) 1)) (A (= (^ x 3) 1)) (A (= (* x `a) 1))");
  ASSERT_EQ(compile(), 0);
  // Made a call again, the product of x and a wildcard has a head that is
  // no function.
  (*Slot(equation(prop(7)), 0))->type = ';';
  SetTheory(theory());
  const struct {
    int32_t slot;
    char kind;
    int16_t code;
  } cases[] = {{5, 'd', 13187}, {6, 'o', 13193}, {7, 'f', 13191}};
  for (const auto& c : cases) {
    int16_t code = -1;
    EXPECT_EQ(oPROTECT(code = RecordDefinition(prop(c.slot), nullptr, c.kind)), 0) << "slot " << c.slot;
    EXPECT_EQ(code, c.code) << "slot " << c.slot << " kind " << c.kind;
  }
}

// Independence declarations and tables that cannot be recorded raise their
// errors in a strong compile and are passed over otherwise.
TEST_F(Compiling, AStrongCompileRaisesWhatCannotBeDeclaredIndependentOrTabulated) {
  // The props under test are in slots 4 to 7. All but slot 5, which is recorded without error even
  // in a strong compile, are tried both ways.
  AddProps(theory(), "(V x) (V y) (I (+ x 1)) (I x) (I (m 1 2 y x)) (N x)");
  ASSERT_EQ(compile(), 0) << "the compile shows what it cannot record and completes";
  SetTheory(theory());
  const struct {
    int32_t slot;
    bool strong;
    int16_t code;
  } cases[] = {{4, false, 0}, {4, true, 13205}, {5, true, 0},     {6, false, 0},
               {6, true, 13206}, {7, false, 0}, {7, true, 13294}};
  for (const auto& c : cases) {
    Obj** p = prop(c.slot);
    StrongCompile = c.strong;
    const int16_t code = oPROTECT({
      if ((*p)->type == 'N') {
        RecordTabulation(p, nullptr);
      } else {
        RecordIndependence(p);
      }
    });
    // StrongCompile is global, so it is cleared after each row. A raised error is caught by
    // oPROTECT, and this line is reached in that case too.
    StrongCompile = 0;
    EXPECT_EQ(code, c.code) << "slot " << c.slot << (c.strong ? " strong" : "");
  }
}

TEST_F(Compiling, DefinitionsAreGuessedOnlyWhenTheSettingsSaySo) {
  AddProps(theory(), "(V x) (A (= x 3))");
  const struct {
    uint8_t guess;
    const char* value;
  } cases[] = {{0, "null"}, {1, "3"}};
  for (const auto& c : cases) {
    document->settings.guessDefinitions = c.guess;
    // The text of the notebook is the same in both rounds, so the new setting takes effect only if
    // a compile is asked for explicitly.
    ReCompile = 1;
    ASSERT_EQ(compile(), 0);
    SetTheory(theory());
    Obj** value = nullptr;
    GetVarValue(Slot(equation(prop(3)), 0), &value, nullptr, nullptr, nullptr, nullptr, true, true);
    EXPECT_EQ(value ? PrintTree(value) : "null", c.value) << "guessing " << int{c.guess};
    ResetTheory();
  }
}

// Subscripts count modulo 65536: 65537 - 65536 = 1, so both sides of the first equation share one
// knowledge record. The real 2.0 and the integer 2 share one as well. A negative subscript or a
// matrix as subscript gives an element about which nothing can be known.
TEST_F(Compiling, SubscriptsThatDifferBy65536NameTheSameElement) {
  AddProps(theory(), "(V x) (A (= (_ x 1) (_ x 65537))) (A (= (_ x 2.0) (_ x 2))) (A (= (_ x (- 1)) (_ x (m 1 1 1))))");
  ASSERT_EQ(compile(), 0);
  SetTheory(theory());
  Obj** same = equation(prop(3));
  EXPECT_EQ(GetVarKnowledge(Slot(same, 0)), GetVarKnowledge(Slot(same, 1)));
  Obj** real = equation(prop(4));
  EXPECT_EQ(GetVarKnowledge(Slot(real, 0)), GetVarKnowledge(Slot(real, 1)));
  Obj** unknowable = equation(prop(5));
  EXPECT_FALSE(IsKnowable(Slot(unknowable, 0)));
  EXPECT_FALSE(IsKnowable(Slot(unknowable, 1)));
}

TEST_F(Compiling, ADeclarationWhoseNameIsAnExpressionStopsTheCheck) {
  AddProps(theory(), "(V (+ a b))");
  EXPECT_EQ(compile(), 13203);
}
}  // namespace

namespace {
// Adds nothing to the fixture but a suite name of its own, as do the two other empty classes
// below.
class CaseCommand : public Compiling {};

TEST_F(CaseCommand, SelectedPropsAndTheConclusionsOnThemMoveIntoANewCase) {
  AddProps(theory(), "(V x) (V y) (A (= x 1)) (A (= x 2)) (A (= y 3))");
  ASSERT_EQ(compile(), 0);
  // Two conclusions in a row that rest on the assumption x = 1.
  for (const char* text : {"(= x 5)", "(= x 6)"}) {
    // NewAssum builds an assumption; changing its type to 'C' makes it a conclusion before it
    // joins the theory. AppendConting then ties it to the equation of slot 4, and that tie is what
    // makes it follow into the case.
    Obj** c = NewAssum(Tree(text));
    (*c)->type = 'C';
    AppendProp(c, theory());
    AppendConting(c, Slot(prop(4), 0));
  }
  Select(Slot(prop(4), 0), kSelWhole);
  ASSERT_EQ(oPROTECT(DoNewCase()), 0);
  Obj** caseTheory = prop(4);
  ASSERT_EQ((*caseTheory)->type, 'T');
  EXPECT_EQ(PrintTree(caseTheory), "(T (A (= $x 1)) (C (= $x 5)) (C (= $x 6)))")
      << "both dependent conclusions follow, the second sliding into the first one's slot";
  // Nine entries before: slots 0 and 1, five props and two conclusions. The case takes the place
  // of x = 1 and both conclusions leave the main theory, so 9 - 2 = 7.
  EXPECT_EQ((*theory())->count, 7);
  EXPECT_TRUE(TreeIsSound(theory()));
}

// The selected equations lie in two different cases. The command must raise its error before it
// moves anything, hence the check of the count.
TEST_F(CaseCommand, PropsOfSiblingCasesCannotShareACase) {
  AddProps(theory(), "(V x) (T (A (= x 1))) (T (A (= x 2)))");
  ASSERT_EQ(compile(), 0);
  Select(Slot(Slot(prop(3), 1), 0), kSelWhole);
  Select(Slot(Slot(prop(4), 1), 0), kSelWhole);
  EXPECT_EQ(oPROTECT(DoNewCase()), 13198);
  EXPECT_EQ((*theory())->count, 5) << "nothing moved";
}

TEST_F(CaseCommand, WithNothingSelectedAnEmptyCaseGoesAtTheEnd) {
  AddProps(theory(), "(V x)");
  ASSERT_EQ(compile(), 0);
  ASSERT_EQ(oPROTECT(DoNewCase()), 0);
  EXPECT_EQ(PrintTree(prop(3)), "(T (A ?))");
  EXPECT_EQ(TheSelection[0].obj, Slot(Slot(prop(3), 1), 0));
}
}  // namespace

namespace {
class ArbitraryConstants : public Compiling {};

// An unusable name falls back to c but still uses up an index, so the numbers run on from 100 to
// 106 over the rows. The kind 'i' at the end takes n as its letter.
TEST_F(ArbitraryConstants, NamesComeFromTheSettingsAndFallBackWhenUnusable) {
  AddProps(theory(), "(V c) (V n) (V k) (V q)");
  ASSERT_EQ(compile(), 0);
  const struct {
    const char* realName;
    const char* made;
  } cases[] = {{"q", "(_ $q 100)"}, {"bad name", "(_ $c 101)"}, {"", "(_ $c 102)"},
               {"0123456789012345678901234567890123", "(_ $c 103)"}, {"q2", "(_ $c 104)"},
               {"x+y", "(_ $c 105)"}, {"q_", "(_ $c 106)"}};
  for (const auto& c : cases) {
    // The copy is limited to the size of the field and ends with a null, so the row of 34 digits
    // cannot run past it.
    std::snprintf(document->settings.arbRealName, sizeof document->settings.arbRealName, "%s", c.realName);
    Obj** constant = nullptr;
    ASSERT_EQ(oPROTECT(constant = NewArbitraryConstant('r')), 0);
    EXPECT_EQ(PrintTree(constant), c.made) << "name setting \"" << c.realName << "\"";
    DispObj(constant);
  }
  // The highest index is still handed out, and only then does the counter return to 0.
  document->settings.arbIndex = 999'999'999;
  Obj** last = NewArbitraryConstant('i');
  EXPECT_EQ(PrintTree(last), "(_ $n 999999999)");
  EXPECT_EQ(document->settings.arbIndex, 0) << "the counter wraps after 999,999,999";
  DispObj(last);
}
}  // namespace

namespace {
class ModelCommands : public Compiling {};

TEST_F(ModelCommands, NewDefinitionsSelectTheirEmptyName) {
  AddProps(theory(), "(V x) (A (= x 1))");
  ASSERT_EQ(compile(), 0);
  // The order of the two commands matters: this one leaves its new declaration in slot 4 selected,
  // and the next puts its own after that, in slot 5.
  DoNewVarDef();
  EXPECT_EQ(PrintTree(prop(4)), "(V ?)");
  EXPECT_EQ(TheSelection[0].obj, Slot(prop(4), 0));
  DoNewIndepDecl();
  EXPECT_EQ((*prop(5))->type, 'I') << "placed after the selected prop";
  EXPECT_EQ(TheSelection[0].obj, Slot(prop(5), 0));
}
}  // namespace

namespace {
TEST_F(Compiling, SelectionsOnRemovedParenthesesMoveToTheirContents) {
  AddProps(theory(), "(V x) (A (= (( (( x)) 1))");
  Obj** outer = Slot(equation(prop(3)), 0);
  // Compiling removes both pairs of parentheses, so the selected node no longer exists afterwards.
  // The selection must then point at x in the same slot, and its extent goes from widened to
  // whole.
  Select(outer, kSelWidened);
  ASSERT_EQ(compile(), 0);
  EXPECT_EQ(PrintTree(equation(prop(3))), "(= $x 1)");
  EXPECT_EQ(TheSelection[0].obj, Slot(equation(prop(3)), 0));
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
}
}  // namespace

namespace {
// A case theory compiled, with a table of its own, then disposed with its
// props: every block it held goes, the knowledge of it and of the table's
// elements too.
TEST_F(Compiling, ADisposedTheoryTakesItsKnowledgeWithIt) {
  AddProps(theory(), "(V x)");
  ASSERT_EQ(compile(), 0);
  // Taken after a first compile, so that the blocks the main theory needs for itself are already
  // in the count.
  const int32_t before = TotalBlocksAllocated;
  Obj** inner = NewTheory();
  AppendProp(inner, theory());
  AddProps(inner, "(V z) (A (= z x))");
  ReCompile = 1;
  ASSERT_EQ(compile(), 0);
  // Without this the final count could match merely because no knowledge had been made.
  ASSERT_NE(TheoryKnowledge(inner), nullptr);
  // The end of the range is exclusive, so exactly one prop, the case, is deleted.
  DeleteObj(theory(), (*inner)->parentindex, (*inner)->parentindex + 1);
  EXPECT_EQ(TotalBlocksAllocated, before);
}
}  // namespace
