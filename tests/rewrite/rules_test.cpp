/*
 * Checks rewrite rules from construction and lookup by class to the dialog that lets a user pick
 * one and the replay of a recorded choice. Later tests flatten nested products, show two
 * expressions in a short dialog and watch Simplify rules act between simplifier passes.
 * Expressions are written as prefix text, where names such as `p and `i are wildcards and H is a
 * rule. The fixtures build on Rules, which compiles props into the main theory; the results then
 * depend on globals such as the current theory, TheConclusion and the recorded step data. Dialog
 * answers must therefore be scripted, and the theory and conclusion set, before the call under
 * test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "expr/conclusion.h"
#include "expr/dialogwidget.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "platform/events.h"
#include "rewrite/equiv.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "rewrite/transformdialog.h"
#include "rewrite/wild.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// ReTransform is expected to raise these for an index with no contingency behind it, a contingency
// that is not a rule, and one that carries an error.
constexpr int16_t kErrStepNotFound = 13270;
constexpr int16_t kErrNotARule = 13271;
constexpr int16_t kErrContingentHasError = 13279;

// Rules and other props in the notebook's main theory, compiled, with the
// main theory current.
class Rules : public CompilingTest {
 protected:
  // Wildcards, step data and TheConclusion are globals that outlive a test, so they are cleared
  // here before the next test can see them. TheConclusion may point at a line of this test's
  // notebook, hence it goes before the base class tears down.
  void TearDown() override {
    FreeWildcards();
    ForgetAdditionalStepData();
    TheConclusion = nullptr;
    CompilingTest::TearDown();
  }

  // The props are added to the main theory, compiled and then made visible to lookups by
  // SetTheory. A failing ASSERT_EQ leaves this function only, not the calling test, so a caller
  // that must stop there has to wrap the call, as Replaying does.
  void given(const std::string& props) {
    AddProps(theory(), props);
    ASSERT_EQ(compile(), 0);
    SetTheory(theory());
  }

  // The first prop of the kind in the theory, from its props on.
  static Obj** firstOfKind(Obj** theory, uint8_t type, int32_t from = 0) {
    // The argument from is a number of matching props to skip, not a slot. It goes down only when
    // the type fits, because && stops earlier otherwise: with type 'H' and from 5 the sixth rule
    // is returned, whatever other props stand between. Too few matches give null.
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      if ((*Slot(theory, i))->type == type && from-- == 0) return Slot(theory, i);
    }
    return nullptr;
  }

  // A conclusion line at the end of the main theory.
  Obj** newConclusion() {
    // AddProps appends, so the new prop is found in the last slot. It is read as an A and only its
    // type is then changed; its operand (= 1 1) stays and is what a test later sees in ErrorObj.
    AddProps(theory(), "(A (= 1 1))");
    Obj** line = prop((*theory())->count - 1);
    (*line)->type = 'C';
    return line;
  }

  // The lookup's answer as text, or "null" (e then is still the caller's).
  std::string lookup(const std::string& e, int k) {
    // On a null answer the tree is compared with e as text and disposed of here, so e has to be
    // spelled just as PrintTree writes it.
    Obj** expr = Tree(e);
    Obj** answer = LookupTransformation(expr, k);
    if (answer) return printed(answer);
    EXPECT_EQ(PrintTree(expr), e) << "an expression without a match stays as it was";
    DispObj(expr);
    return "null";
  }

  // Copies the data out, so the vector can be compared as a whole and does not change when the
  // record is cleared.
  std::vector<int32_t> stepData() {
    return std::vector<int32_t>(AdditionalStepData(), AdditionalStepData() + AdditionalStepDataCount());
  }
};

// NewRule is given no class and yields a Transform rule, NewSimplifyRule sets its own, and a rule
// read from text takes its class from a third operand.
TEST_F(Rules, NewRulesHoldTheirSidesAsChildrenAndTheirClassInThePopup) {
  Obj** rule = NewRule(Tree("(^ `p 2)"), Tree("(* `p `p)"));
  EXPECT_EQ(PrintTree(rule), "(H (^ `p 2) (* `p `p))");
  EXPECT_TRUE(TreeIsSound(rule));
  EXPECT_EQ(RuleClass(rule), kRuleTransform);
  // The popup items agree with the class numbers used in lookups: item 3 for Transform here, item
  // 1 for Simplify below.
  EXPECT_EQ(RuleOf(rule)->manipulation.item, MenuItemCode(kRuleMenu, 3));
  // The pattern field is the same handle as slot 0, not a second copy, so whoever replaces one has
  // to keep the other in step.
  EXPECT_EQ(RuleOf(rule)->pattern, Slot(rule, 0));
  Obj** copy = DupObj(rule);
  EXPECT_TRUE(Equivalent(copy, rule));
  EXPECT_EQ(RuleClass(copy), kRuleTransform);
  DispObj(copy);
  DispObj(rule);

  Obj** simplify = NewSimplifyRule(Tree("`p"), Tree("0"));
  EXPECT_EQ(RuleClass(simplify), kRuleSimplify);
  EXPECT_EQ(RuleOf(simplify)->manipulation.item, MenuItemCode(kRuleMenu, 1));
  DispObj(simplify);

  Obj** expand = Tree("(H `p 0 2)");
  EXPECT_EQ(RuleClass(expand), kRuleExpand);
  DispObj(expand);
}

TEST_F(Rules, ALookupTakesTheFirstMatchingRuleOfItsClass) {
  // The last operand of each rule is its class. With 3 squared, `i takes the integer and the walk
  // ends at the first rule; 2.5 is refused by `i but taken by `p, so the second rule gives 0. For
  // class -2, (* 4 4 4) binds `p to 4 through the third rule's result side, and its pattern side
  // is filled in as (^ 4 3).
  given("(H (^ `i 2) (* `i `i) 1) (H (^ `p 2) 0 1) (H (^ `p 3) (* `p `p `p) 2) (H (+ `p `p) (* 2 `p) 3)");
  const struct {
    const char* e;
    int k;
    const char* answer;
    const char* why;
  } cases[] = {
      {"(^ 3 2)", 1, "(* 3 3)", "the first of two matching Simplify rules"},
      {"(^ 2.5 2)", 1, "0", "an integer wildcard does not take a real: the next rule"},
      {"(^ 3 3)", 1, "null", "no Simplify rule matches"},
      {"(^ 3 3)", 2, "(* 3 3 3)", "the Expand rule"},
      {"(* 4 4 4)", -2, "(^ 4 3)", "backwards: the result side matches, the pattern side is made"},
      {"(^ 4 3)", -2, "null", "backwards the pattern side does not match"},
      {"(+ 5 5)", 3, "(* 2 5)", "a Transform rule"},
      {"(+ 5 5)", 2, "null", "a class without a matching rule"},
  };
  for (const auto& c : cases) EXPECT_EQ(lookup(c.e, c.k), c.answer) << c.e << " class " << c.k << ": " << c.why;
}

TEST_F(Rules, TheRulesOfACaseComeBeforeThoseOfTheTheoriesAroundIt) {
  // Each rule gives its own constant, so the answer tells which rule fired: 200 belongs to the
  // case T, 100 and 300 to the main theory.
  given("(H (^ `p 2) 100 1) (T (H (^ `p 2) 200 1)) (H (^ `p 3) 300 1)");
  Obj** caseTheory = firstOfKind(theory(), 'T');
  ASSERT_NE(caseTheory, nullptr);
  // The lookup starts at the current theory and goes outwards. From the case, (^ 5 3) finds
  // nothing inside and reaches 300 in the main theory; from the main theory the walk does not go
  // down into the case.
  SetTheory(caseTheory);
  EXPECT_EQ(lookup("(^ 5 2)", 1), "200") << "the case's rule shadows the main theory's";
  EXPECT_EQ(lookup("(^ 5 3)", 1), "300") << "a rule of the main theory is known in the case";
  SetTheory(theory());
  EXPECT_EQ(lookup("(^ 5 2)", 1), "100") << "the case's rule is not known outside it";
}

TEST_F(Rules, WhileRuleWalksAreNotedALookupAnswersAsItsWalkWould) {
  given("(H (^ `p 2) 100 1) (T (H (^ `p 3) 300 2))");
  Obj** caseTheory = firstOfKind(theory(), 'T');
  ASSERT_NE(caseTheory, nullptr);
  const struct {
    bool inCase;
    const char* e;
    int k;
    const char* answer;
    const char* why;
  } cases[] = {
      {false, "(^ 5 2)", 1, "100", "a class the theory holds"},
      {false, "(^ 5 3)", 2, "null", "a class only the case holds"},
      {false, "(+ 5 5)", 3, "null", "a class no theory holds"},
      {true, "(^ 5 3)", 2, "300", "the case, not the theory the classes are known for"},
      {true, "(^ 5 2)", 1, "100", "the case sees the rules around it"},
  };
  // Made while the main theory is current, whose own rules have class 1 only. It stays alive
  // through the loop, so if its classes were also applied to the case, class 2 would wrongly give
  // null there instead of 300.
  const RuleClassesKnown known(true);
  for (const auto& c : cases) {
    SetTheory(c.inCase ? caseTheory : theory());
    // Comes and goes on each turn while the outer object lives; neither its start nor its end may
    // change an answer.
    const RuleClassesKnown nested(false);
    EXPECT_EQ(lookup(c.e, c.k), c.answer) << c.e << " class " << c.k << ": " << c.why;
  }
  SetTheory(theory());
  const RuleClassesKnown inner(true);
  EXPECT_EQ(lookup("(^ 5 2)", 1), "100") << "a nested one for the same theory";
  EXPECT_EQ(lookup("(^ 5 3)", 2), "null");
}

TEST_F(Rules, AMatchingRuleCountsAsOneLevelOfRecursion) {
  given("(H (^ `p 3) 1 1) (H (^ `p 2) 0 1)");
  // The limit is raised to the highest address, so any stack position counts as too deep at the
  // next check. The member saved is initialised before the constructor body runs and so holds the
  // old limit, which the destructor restores on every way out of the scope.
  struct LowStack {
    const char* saved = mStackLimit;
    LowStack() { mStackLimit = reinterpret_cast<const char*>(UINTPTR_MAX); }
    ~LowStack() { mStackLimit = saved; }
  };
  Obj** e = Tree("(^ 5 2)");
  {
    LowStack low;
    // (^ 5 2) fails the first rule without a depth check and matches the second, where the check
    // raises the error.
    EXPECT_EQ(oPROTECT(LookupTransformation(e, 1)), kErrTooDeep);
    // The pending error is cleared before the next lookup runs under the same low limit.
    oDropError();
    EXPECT_EQ(lookup("(^ 5 4)", 1), "null") << "rules that do not match do not count";
  }
  EXPECT_EQ(printed(e), "(^ 5 2)") << "the expression stays the caller's";
  EXPECT_EQ(lookup("(^ 5 2)", 1), "0");
}

TEST_F(Rules, WithoutACurrentTheoryNoRuleIsLookedUp) {
  // The pattern `p matches anything, so the null below can come only from the missing current
  // theory.
  given("(H `p 0 1)");
  ResetTheory();
  EXPECT_EQ(lookup("(^ 5 2)", 1), "null");
}

TEST_F(Rules, AnAppliedRuleBecomesAContingencyOfTheConclusionBeingMade) {
  given("(H (^ `p 2) 0 1)");
  Obj** rule = firstOfKind(theory(), 'H');
  EXPECT_EQ(lookup("(^ 5 2)", 1), "0") << "no conclusion is being made";
  // While TheConclusion is null, as in the lookup above, a rule is applied without being noted
  // anywhere. From here on a match appends the rule's own handle, not a copy, to the
  // contingencies.
  TheConclusion = newConclusion();
  EXPECT_EQ(lookup("(^ 5 2)", 1), "0");
  ASSERT_EQ(ContingCount(TheConclusion), 1);
  EXPECT_EQ(ContingAt(TheConclusion, 0), rule);
  EXPECT_EQ(lookup("(^ 5 3)", 1), "null");
  EXPECT_EQ(ContingCount(TheConclusion), 1) << "a lookup without a match adds nothing";
}

// Theories with Transform rules (H `p k) for k from 1 to n: each matches
// anything and gives k.
class Transforming : public Rules {
 protected:
  // Candidate k is the k-th rule written and gives the number k, so a result names the rule
  // chosen. The props in more come first, which does not disturb firstOfKind, since it counts
  // rules alone.
  void givenCandidates(int n, const std::string& more = "") {
    std::string props = more;
    for (int k = 1; k <= n; ++k) props += " (H `p " + std::to_string(k) + ")";
    given(props);
  }

  // Scripts dialog 821 closing with each item in turn.
  void closeWith(const std::vector<int>& items) {
    // One entry serves one showing. A page button closes the dialog and it is shown again, so the
    // second box of the second page takes two entries: next, then the box.
    for (int item : items) dialogs.script({821, nullptr, item});
  }

  // Whether the item was greyed in the dialog shown n-th.
  bool greyed(size_t n, int16_t item) {
    // An item missing from the map was not disabled and counts as enabled. If fewer dialogs were
    // shown than n asks for, at throws instead of reading past the end.
    const auto& disabled = dialogs.shown.at(n).second.disabled;
    const auto it = disabled.find(item);
    return it != disabled.end() && it->second;
  }

  // The enabled boxes and page buttons of the dialog shown n-th, as
  // "boxes 1234 next previous".
  std::string page(size_t n) {
    std::string text = "boxes ";
    // Boxes count from 0 as item offsets and from 1 in the text, so six candidates give "boxes 12
    // previous" on their second page.
    for (int16_t i = 0; i < kTransformBoxes; ++i)
      if (!greyed(n, kTransformFirstBoxItem + i)) text += std::to_string(i + 1);
    if (!greyed(n, kTransformNextItem)) text += " next";
    if (!greyed(n, kTransformPreviousItem)) text += " previous";
    return text;
  }
};

TEST_F(Transforming, OneMatchingRuleIsAppliedWithoutAsking) {
  // Only the first rule qualifies: the second matches but is a Simplify rule, and the third is a
  // Transform rule for cubes.
  given("(H (^ `i 2) (* `i `i)) (H (^ `p 2) 7 1) (H (^ `p 3) 9)");
  TheConclusion = newConclusion();
  Obj** result = TransformInteractive(Tree("(^ 3 2)"));
  EXPECT_EQ(printed(result), "(* 3 3)");
  EXPECT_TRUE(dialogs.shown.empty());
  // The recorded number is the rule's index among the contingencies of the conclusion, here 0
  // because the list was empty.
  EXPECT_EQ(stepData(), std::vector<int32_t>{0});
  ASSERT_EQ(ContingCount(TheConclusion), 1);
  EXPECT_EQ(ContingAt(TheConclusion, 0), firstOfKind(theory(), 'H'));
}

TEST_F(Transforming, WithoutAMatchingRuleTheExpressionStaysAndNoRuleIsRecorded) {
  // The first rule wants a square and the second, which would match anything, is of the Simplify
  // class, so no candidate is left.
  given("(H (^ `i 2) (* `i `i)) (H `p 7 1)");
  TheConclusion = newConclusion();
  Obj** e = Tree("(^ 3 3)");
  EXPECT_EQ(TransformInteractive(e), e);
  EXPECT_EQ(printed(e), "(^ 3 3)");
  EXPECT_TRUE(dialogs.shown.empty());
  // ReTransform reads -1 as no rule chosen, so a replay keeps the expression as well.
  EXPECT_EQ(stepData(), std::vector<int32_t>{-1});
  EXPECT_EQ(ContingCount(TheConclusion), 0);
}

TEST_F(Transforming, TheChoicePagesItsCandidatesFourAtATime) {
  givenCandidates(6);
  Obj** e = Tree("5");
  dialogs.script({821,
                  [&](oDialogItems&) {
                    EXPECT_EQ(DialogWidgetObj, e) << "the dialog shows the expression";
                    EXPECT_EQ(SetTransAmbigExp(nullptr, 0), 0) << "no expression layout: nothing is drawn";
                    EXPECT_EQ(DialogWidgetObj, e) << "after drawing a candidate the dialog shows e again";
                  },
                  kTransformNextItem});
  // Together with the entry above this makes four showings. The second page starts at candidate 4,
  // counted from 0, so its second box is 4 + 1 = 5, the rule that gives 6.
  closeWith({kTransformPreviousItem, kTransformNextItem, kTransformFirstBoxItem + 1});
  Obj** result = TransformInteractive(e);
  EXPECT_EQ(printed(result), "6");
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(page(0), "boxes 1234 next");
  EXPECT_EQ(page(1), "boxes 12 previous");
  EXPECT_EQ(page(2), "boxes 1234 next");
  EXPECT_EQ(page(3), "boxes 12 previous");
  EXPECT_EQ(DialogWidgetObj, nullptr);
}

TEST_F(Transforming, TheChosenRuleIsRecordedAndTheOtherCandidatesAreReleased) {
  givenCandidates(6, "(V x)");
  TheConclusion = newConclusion();
  // With six candidates the second page has two filled boxes. Its third would be candidate 4 + 2 =
  // 6, one past the last, and has the same outcome as the cancel button.
  const struct {
    const char* what;
    std::vector<int> closings;
    const char* result;  // null: e unchanged
    int32_t rule;        // the chosen candidate's rule, from 0; -1 none
  } cases[] = {
      {"the second box of the second page", {kTransformNextItem, kTransformFirstBoxItem + 1}, "6", 5},
      {"the first box after paging back", {kTransformNextItem, kTransformPreviousItem, kTransformFirstBoxItem}, "1", 0},
      {"the cancel button", {kTransformNextItem, kTransformCancelItem}, nullptr, -1},
      {"a box without a candidate", {kTransformNextItem, kTransformFirstBoxItem + 2}, nullptr, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetAdditionalStepData();
    // Every case starts again with the variable as contingency 0. The chosen rule then lands at 1,
    // which shows that a real index is recorded and not a constant 0.
    DeFrockConclusion(TheConclusion);
    AppendConting(TheConclusion, firstOfKind(theory(), 'V'));
    Obj** e = Tree("5");
    // Counted once e exists. The result is a single leaf like e, so an equal count afterwards
    // means that the five other candidates, or all six after a cancel, were released.
    const int32_t blocks = ObjBlocksInUse();
    closeWith(c.closings);
    Obj** result = TransformInteractive(e);
    if (c.result) {
      EXPECT_EQ(PrintTree(result), c.result);
      EXPECT_EQ(stepData(), std::vector<int32_t>{1});
      EXPECT_EQ(ContingAt(TheConclusion, 1), firstOfKind(theory(), 'H', c.rule));
    } else {
      EXPECT_EQ(result, e);
      EXPECT_EQ(stepData(), std::vector<int32_t>{-1});
    }
    // Whatever the wildcards still hold from matching would otherwise be included in the count.
    FreeWildcards();
    EXPECT_EQ(ObjBlocksInUse(), blocks) << "what is left is one leaf, as before";
    DispObj(result);
    // A leftover answer would be taken by the next case's dialog, so the queue has to be empty.
    EXPECT_TRUE(dialogs.answers.empty());
  }
}

TEST_F(Transforming, AtMostTwentyCandidatesAreOffered) {
  givenCandidates(25);
  int32_t offered = 0;
  // The count is read while the dialog is up, when the candidates are in place.
  dialogs.script({821, [&](oDialogItems&) { offered = nreplacements; }, kTransformNextItem});
  // Four times next leads to the fifth page, which starts at candidate 16. Its fourth box is 16 +
  // 3 = 19 from 0, so the rule that gives 20 is applied and rules 21 to 25 are not offered.
  closeWith({kTransformNextItem, kTransformNextItem, kTransformNextItem, kTransformFirstBoxItem + 3});
  EXPECT_EQ(printed(TransformInteractive(Tree("5"))), "20");
  EXPECT_EQ(offered, 20);
  ASSERT_EQ(dialogs.shown.size(), 5u);
  EXPECT_EQ(page(3), "boxes 1234 next previous");
  EXPECT_EQ(page(4), "boxes 1234 previous");
}

TEST_F(Transforming, UserTransformAppliesTheRule) {
  // A single rule matches, so no dialog is scripted. A full simplifier pass would collect the
  // product into a square again and hide the rule's effect.
  given("(V x) (H (^ `p 2) (* `p `p))");
  EXPECT_EQ(printed(UserTransform(Tree("(^ x 2)"))), "(* $x $x)") << "the light pass does not combine";
}

// A conclusion whose contingencies are a variable definition, a rule and a
// conclusion with an error.
class Replaying : public Rules {
 protected:
  void SetUp() override {
    Rules::SetUp();
    // The wrapper ends SetUp when given fails, since an ASSERT inside given would return from
    // given alone.
    ASSERT_NO_FATAL_FAILURE(given("(V x) (H (^ `p 2) (* `p `p))"));
    Obj** failed = newConclusion();
    ConclusionOf(failed)->errorcode = 13201;
    line = newConclusion();
    // This order fixes the indexes the tests use: 0 the variable, 1 the rule, 2 the failed
    // conclusion. Index 3 is one past the end.
    AppendConting(line, firstOfKind(theory(), 'V'));
    AppendConting(line, firstOfKind(theory(), 'H'));
    AppendConting(line, failed);
  }

  // The one-element array has the form TransformInteractive records: a rule's index among the
  // line's contingencies, or -1.
  std::string replayed(const std::string& e, int32_t index) {
    const int32_t data[] = {index};
    return printed(ReTransform(Tree(e), data, line));
  }

  // Points into the notebook's main theory, which holds the line, so tests do not dispose of it.
  Obj** line = nullptr;
};

// A rule that no longer matches is not an error. In all three answers x comes back as $x, so names
// are resolved even when no rule is applied.
TEST_F(Replaying, TheRecordedRuleIsAppliedAgain) {
  EXPECT_EQ(replayed("(^ x 2)", 1), "(* $x $x)");
  EXPECT_EQ(replayed("(^ x 3)", 1), "(^ $x 3)") << "the rule no longer matches";
  EXPECT_EQ(replayed("(^ x 2)", -1), "(^ $x 2)") << "no rule was chosen";
}

TEST_F(Replaying, AContingentThatIsNoRuleOrIsMissingIsAnError) {
  // Only -1 stands for no rule; -2 is out of range just like 3. For a contingency of the wrong
  // kind ErrorObj is the expression, for a failed one it is that conclusion's content. A null in
  // shown leaves ErrorObj unchecked.
  const struct {
    int32_t index;
    int16_t code;
    const char* shown;
  } cases[] = {
      {0, kErrNotARule, "(^ 3 2)"},
      {2, kErrContingentHasError, "(= 1 1)"},
      {3, kErrStepNotFound, nullptr},
      {-2, kErrStepNotFound, nullptr},
  };
  for (const auto& c : cases) {
    Obj** e = Tree("(^ 3 2)");
    const int32_t data[] = {c.index};
    EXPECT_EQ(oPROTECT(ReTransform(e, data, line)), c.code) << c.index;
    if (c.shown) {
      ASSERT_NE(ErrorObj, nullptr);
      EXPECT_EQ(PrintTree(ErrorObj), c.shown) << c.index;
    }
    oDropError();
    EXPECT_EQ(printed(e), "(^ 3 2)") << "the expression stays the caller's";
  }
}

TEST(RemovingParentheses, NestedProductsBecomeOneFlatProductInOrder) {
  // There is no fixture here, so the test starts the runtime itself.
  StartTestRuntime();
  // A node written (( is a pair of parentheses around one operand. A product is spliced into the
  // product around it, also through several parentheses, while a product inside a sum keeps its
  // own level. Parentheses below a root go too.
  const struct {
    const char* product;
    const char* flat;
  } cases[] = {
      {"(* a (* b (* c d)) e)", "(* a b c d e)"},
      {"(* (* a b) (* c d))", "(* a b c d)"},
      {"(* a (( b) (* (( (( c)) d))", "(* a b c d)"},
      {"(* a (% (( b)))", "(* a (% b))"},
      {"(* a (+ b c))", "(* a (+ b c))"},
      {"(+ a (* b c))", "(+ a (* b c))"},
      {"a", "a"},
  };
  for (const auto& c : cases) {
    Obj** flat = RemoveParensObj(Tree(c.product));
    EXPECT_TRUE(TreeIsSound(flat)) << c.product;
    EXPECT_EQ(PrintTree(flat), c.flat) << c.product;
    DispObj(flat);
  }
}

using Tracing = Rules;

// Trace returns the chosen box counted from 1, and 0 for cancel. The message text becomes a symbol
// that the dialog shows.
TEST_F(Tracing, TheShortDialogOffersTheTwoExpressionsAndLeavesThemToTheCaller) {
  Obj** a = Tree("(+ 1 2)");
  Obj** b = Tree("3");
  // Taken after a and b are built, so an equal count at the end shows that both calls gave back
  // what they allocated and left a and b alone.
  const int32_t blocks = ObjBlocksInUse();
  dialogs.script({822,
                  [&](oDialogItems&) {
                    ASSERT_NE(DialogWidgetObj, nullptr);
                    EXPECT_EQ(PrintTree(DialogWidgetObj), "sum");
                    EXPECT_EQ(replacements[0], a);
                    EXPECT_EQ(replacements[1], b);
                    EXPECT_TRUE(TransAmbigClickable(0) && TransAmbigClickable(1));
                  },
                  kTransformFirstBoxItem + 1});
  dialogs.script({822, nullptr, kTransformCancelItem});
  EXPECT_EQ(Trace(a, b, "sum"), 2);
  EXPECT_EQ(Trace(a, b, "sum"), 0);
  // The globals pointed at a and b themselves, not at copies, so they are cleared before the
  // caller disposes of the two.
  EXPECT_EQ(nreplacements, 0);
  EXPECT_EQ(replacements[0], nullptr);
  EXPECT_EQ(DialogWidgetObj, nullptr);
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "the message's symbol is released";
  EXPECT_EQ(printed(a), "(+ 1 2)");
  EXPECT_EQ(printed(b), "3");
}
// Simplify rules seen from the simplifier's passes, with auto-simplify on.
class SimplifyRules : public Rules {
 protected:
  void SetUp() override {
    Rules::SetUp();
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
  }
  // The mode is a global shared with other tests, so the value saved in SetUp is put back.
  void TearDown() override {
    AutoSimplifyMode = savedMode;
    Rules::TearDown();
  }
  uint8_t savedMode = 0;
};

TEST_F(SimplifyRules, ARuleRewritesThePassResultAndItsReplacementWaitsForTheNextPass) {
  // The pass first collects x + x into 2x, which the rule turns into y + y. SimpOne stops there;
  // the loop runs another pass, which collects 2y, and the rule for 2x no longer matches.
  given("(V x) (V y) (H (* 2 x) (+ y y) 1)");
  EXPECT_EQ(printed(SimpOne(Tree("(+ x x)"))), "(+ $y $y)");
  EXPECT_EQ(printed(DoAutoSimplify(Tree("(+ x x)"))), "(* 2 $y)");
}

TEST_F(SimplifyRules, TwoRulesUndoingEachOtherStopAfterElevenPassesWithOneBeep) {
  // Each pass swaps the variable: odd passes end on y, even ones on x. The loop gives up after
  // pass 11, an odd one, so y is left.
  given("(V x) (V y) (H x y 1) (H y x 1)");
  // The beep counter is a running total, so the test compares the difference.
  const int64_t before = oBeepCount();
  EXPECT_EQ(printed(DoAutoSimplify(Tree("x"))), "$y") << "the eleventh pass turned x into y";
  EXPECT_EQ(oBeepCount() - before, 1);
}
}  // namespace
