#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <cstring>
#include <string>

#include "rewrite/wild.h"
#include "algebra/integrate.h"
#include "algebra/intanswer.h"
#include "algebra/inttable.h"
#include "algebra/intforms.h"
#include "first_year_integrals.h"
#include "support/fixture_resources.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"
#include "algebra/partfrac.h"
#include "algebra/polynomial.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "rewrite/expand.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "support/document_fixture.h"
#include "support/trees.h"
#include "template_predefs.h"

namespace {
// x and a are scalar variables, b and k constants without a value; auto-simplify
// and auto-casing are on, as in a new notebook.
class Integration : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();
    TheEngineSettings = &settings;
    declare("x", 2);
    declare("a", 2);
    declare("b", 1);
    declare("k", 1);
    for (const auto& n : kPredefNames) DeclarePredef(n.name, n.id, MainTheory);
    ReCompile = 1;
    CheckReCompile();
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
  }
  void TearDown() override {
    UseIntegralRuleSource(nullptr);
    AutoSimplifyMode = savedMode;
    ResetPolynomialVar();
    ResetTheory();
    FreeNumStack();
    TheEngineSettings = nullptr;
    DocumentTest::TearDown();
  }
  std::string simplified(const std::string& tree) { return printed(DoAutoSimplify(Tree(tree))); }
  std::string expanded(const std::string& tree) { return printed(DoAutoSimplify(Expand(Tree(tree)))); }
  void answerTableQuestion(int16_t dialog, int item) { dialogs.script({dialog, nullptr, item}); }
  // The passes of one simplification meet an integral the table is
  // needed for several times: the load question comes once, refused.
  void refuseTheTable() { answerTableQuestion(827, 2); }
  // The error dialogs shown so far.
  int errorDialogsShown() const {
    int count = 0;
    for (const auto& message : dialogs.messages) count += message.dialogId == kErrorDialogId;
    return count;
  }

  Obj** definitionOf(const char* name) {
    for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
      Obj** prop = Slot(MainTheory, i);
      const std::string text = PrintTree(prop);
      const std::string start = std::string("(V ") + name;
      if ((*prop)->type == 'V' && (text == start + ")" || text.rfind(start + " ", 0) == 0)) return prop;
    }
    return nullptr;
  }
  void removeDefinition(const char* name) {
    Obj** prop = definitionOf(name);
    ASSERT_NE(prop, nullptr) << name;
    DeleteObj(MainTheory, (*prop)->parentindex, (*prop)->parentindex + 1);
  }

  uint8_t savedMode = 0;
};

struct Case {
  const char* integral;
  const char* antiderivative;
};

TEST_F(Integration, HandlersByKindOfIntegrand) {
  const Case cases[] = {
      {"(j (* 3 (^ x 2) d x))", "(+ (_ c 100) (^ $x 3))"},
      {"(j (* (^ (+ (* 2 x) 3) 4) d x))", "(+ (_ c 101) (* (/ 1 10) (^ (+ (* 2 $x) 3) 5)))"},
      {"(j (* (^ 2 x) d x))", "(+ (_ c 102) (/ (^ 2 $x) (; $ln 2)))"},
      {"(j (* (^ (+ (* 2 x) 1) (/ 1 3)) d x))", "(+ (_ c 103) (* (/ 3 8) (^ (+ (* 2 $x) 1) (/ 4 3))))"},
      {"(j (* (/ (* 2 x) (+ (^ x 2) 1)) d x))", "(+ (_ c 104) (; $ln (+ (^ $x 2) 1)))"},
      {"(j (* (/ 1 x) d x))", "(+ (_ c 105) (; $ln $x))"},
      {"(j (* (; sin (* 3 x)) d x))", "(+ (_ c 106) (- (* (/ 1 3) (; $cos (* 3 $x)))))"},
      {"(j (* (^ (+ (* 2 x) 3) (- 1)) d x))", "(+ (_ c 107) (* (/ 1 2) (; $ln (+ (* 2 $x) 3))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.integral), c.antiderivative) << c.integral;
}

// A differential of an expression integrates to it; a summation and a
// product over a range find no rule and stay integrals.
TEST_F(Integration, DifferentialsAndKindsWithoutARule) {
  EXPECT_EQ(simplified("(j (* d (^ x 2)))"), "(+ (_ c 100) (^ $x 2))");
  settings.autoCasing = 0;
  for (const char* kind : {"(s (* a x) a 1 3)", "(x (+ a x) a 1 3)"}) {
    answerTableQuestion(827, 2);
    Obj** integral = Integrate(Tree("x"), Simplify(Tree(kind)));
    EXPECT_EQ((*integral)->type, 'j') << kind;
    EXPECT_TRUE(wedidntdoit) << kind;
    DispObj(integral);
    ireject = 0;
  }
}

// The cube root and the reciprocal power before simplification: divided by
// 4/3 and by the factor 2, and the exponent -1 as a logarithm.
TEST_F(Integration, RootsAndPowersAreDividedByTheFactorOfTheirArgument) {
  AutoSimplifyMode = 0;
  settings.autoCasing = 0;
  EXPECT_EQ(printed(Integrate(Tree("x"), Simplify(Tree("($ (+ (* 2 x) 1) 3)")))),
            "(/ (/ (* (+ (* 2 $x) 1) ($ (+ (* 2 $x) 1) 3)) (+ (/ 1 3) 1)) 2)");
  EXPECT_EQ(printed(Integrate(Tree("x"), Simplify(Tree("(^ (+ (* 2 x) 3) (- 1))")))),
            "(/ (; $ln (+ (* 2 $x) 3)) 2)");
}

TEST_F(Integration, AConstantOnlyWhenEveryFactorIsIntegrated) {
  refuseTheTable();
  EXPECT_EQ(simplified("(j (* 3 (; sin (^ x 2)) d x))"), "(* 3 (j (* (; $sin (^ $x 2)) $d $x)))");
  settings.autoCasing = 0;
  EXPECT_EQ(simplified("(j (* 3 (^ x 2) d x))"), "(^ $x 3)");
}

TEST_F(Integration, QuotientsOfPolynomialsThroughExpand) {
  settings.autoCasing = 0;
  const Case cases[] = {
      {"(j (* (/ 1 (+ (^ x 2) 1)) d x))", "(; $arctan $x)"},
      {"(j (* (/ 1 (+ (^ x 2) (- 1))) d x))", "(* (/ 1 2) (; $ln (| (/ (+ $x (- 1)) (+ $x 1)))))"},
      {"(j (* (/ 1 (+ (^ x 2) (* 2 x) 1)) d x))", "(- (/ 1 (+ $x 1)))"},
      {"(j (* (/ 1 (* (+ x (- 1)) (+ x 1))) d x))",
       "(+ (- (* (/ 1 2) (; $ln (| (+ $x 1))))) (* (/ 1 2) (; $ln (| (+ $x (- 1))))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.integral), c.antiderivative) << c.integral;
}

// The fractions of a split are integrated in the same command, those over
// a quadratic factor as Expand integrates a quotient alone.
TEST_F(Integration, ThePiecesOfAPartialFractionSplitAreIntegrated) {
  settings.autoCasing = 0;
  const Case cases[] = {
      {"(j (* (/ 1 (* (+ (^ x 2) 1) (+ (^ x 2) 4))) d x))",
       "(+ (* (/ 1 3) (; $arctan $x)) (- (* (/ 1 6) (; $arctan (* (/ 1 2) $x)))))"},
      {"(j (* (/ 1 (* (+ x 1) (+ (^ x 2) 1))) d x))",
       "(+ (* (/ 1 2) (; $arctan $x)) (- (* (/ 1 4) (; $ln (+ (^ $x 2) 1)))) (* (/ 1 2) (; $ln (| (+ $x 1)))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(expanded(c.integral), c.antiderivative) << c.integral;
}

// ln e is 1: an exponential of e is integrated without naming a
// logarithm the notebook lacks.
TEST_F(Integration, AnExponentialOfENeedsNoLogarithm) {
  settings.autoCasing = 0;
  removeDefinition("ln");
  EXPECT_EQ(simplified("(j (* (^ e (* 2 x)) d x))"), "(* (/ 1 2) (^ $e (* 2 $x)))");
  EXPECT_TRUE(dialogs.shown.empty());
}

// The eight logarithms of 1/((x − 1)⋯(x − 8)) have the coefficients
// (−1)^(8−k) / ((k − 1)!·(8 − k)!), each an exact rational.
TEST_F(Integration, EightLinearFactorsGiveExactCoefficients) {
  settings.autoCasing = 0;
  std::string factors;
  for (int k = 1; k <= 8; ++k) factors += " (+ x (- " + std::to_string(k) + "))";
  AlwaysPartialFractions = 1;
  const std::string answer = expanded("(j (* (/ 1 (*" + factors + ")) d x))");
  AlwaysPartialFractions = 0;
  for (const char* coefficient : {"(/ 1 5040)", "(/ 1 720)", "(/ 1 240)", "(/ 1 144)"})
    EXPECT_NE(answer.find(coefficient), std::string::npos) << coefficient << " in " << answer;
  EXPECT_NE(answer.find("(* (/ 1 5040) (; $ln (| (+ $x (- 8)))))"), std::string::npos) << answer;
  EXPECT_EQ(answer.find('.'), std::string::npos) << "no decimal: " << answer;
}

// A factor of the real 1e-320 has a reciprocal no number holds: an error,
// never an answer of ∞·ln(…). (The exact 10^-320 keeps its exact
// reciprocal 10^320.)
TEST_F(Integration, ACoefficientNoNumberHoldsIsAnError) {
  for (const char* integral : {"(j (* (^ (+ (* 1e-320 x) 3) (- 1)) d x))", "(j (* (^ (+ (* 1e-320 x) 3) 2) d x))"}) {
    Obj** e = Tree(integral);
    Obj** answer = nullptr;
    EXPECT_EQ(oPROTECT(answer = DoAutoSimplify(e)), kErrCoefficientOutOfRange) << integral << " " << (answer ? PrintTree(answer) : "");
    DispObj(answer);
    oDropError();
  }
}

TEST_F(Integration, ADiscriminantWithoutAValueTakesTheArctangentForm) {
  settings.autoCasing = 0;
  EXPECT_EQ(expanded("(j (* (/ 1 (+ (^ x 2) b)) d x))"),
            "(* 2 (/ (; $arctan (* 2 (/ $x (% (* 4 $b))))) (% (* 4 $b))))");
}

TEST_F(Integration, ExpandWithAConstantAndWhatItDeclines) {
  EXPECT_EQ(expanded("(j (* (/ 1 (+ (^ x 2) 1)) d x))"), "(+ (_ c 100) (; $arctan $x))");
  refuseTheTable();
  EXPECT_EQ(expanded("(j (* (/ 1 (; sin x)) d x))"), "(j (* (/ 1 (; $sin $x)) $d $x))");
  EXPECT_EQ(PolynomialVar, nullptr) << "the polynomial variable is put back when integration declines";
}

// The integral the relation's handler gives up with is looked up twice, by
// the handler's integration and by the integration around it: the load
// question, refused, comes once for each.
TEST_F(Integration, RelationsAreReportedOnceAndStay) {
  answerTableQuestion(827, 2);
  answerTableQuestion(827, 2);
  EXPECT_EQ(printed(Simplify(Tree("(j (* (= x 1) d x))"))), "(j (* (= $x 1) $d $x))");
  EXPECT_EQ(errorDialogsShown(), 1);
  EXPECT_EQ(printed(Simplify(Tree("(j (* (= x 1) d x))"))), "(j (* (= $x 1) $d $x))");
  EXPECT_EQ(errorDialogsShown(), 1) << "the same integrand again shows nothing";
}

TEST_F(Integration, AConstantVariableOfIntegrationIsAnError) {
  Obj** integral = Tree("(j (* x d k))");
  EXPECT_EQ(oPROTECT(DispObj(DoAutoSimplify(integral))), kErrConstantIntegrationVar);
  oDropError();
}

TEST_F(Integration, BoundsBecomeEquationsOfTheVariable) {
  AutoSimplifyMode = 0;
  settings.autoCasing = 0;
  const Case cases[] = {
      {"(j (* x d x) a b)", "() (* (/ 1 2) (^ $x 2)) (= $x $a) (= $x $b))"},
      {"(j (* x d x) (= x a) b)", "() (* (/ 1 2) (^ $x 2)) (= $x $a) (= $x $b))"},
      {"(j (* x d x) a)", "() (* (/ 1 2) (^ $x 2)) (= $x $a))"},
      {"(j (* x x) a b)", "(j (* $x $x) $a $b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(Simplify(Tree(c.integral))), c.antiderivative) << c.integral;
}
}  // namespace

namespace {
// Rows 1, 20 and 57 of the table as the builders give them, and row 59
// with the pattern of 57 and a result of its own, so that the answer shows
// which of the two matched.
Obj** testRule(int32_t n) {
  const char* const kSinhPart = "(+ `b (* `c (; `T (* `a `x))))";
  const std::string sinhPart = kSinhPart;
  const std::string pattern57 = "(j (* (/ 1 (^ " + sinhPart + " 2)) (* `E `x)))";
  switch (n) {
    case 1:
      return NewSimplifyRule(Tree("(j (* (/ (^ `B (% `x)) (% `x)) (* `E `x)))"),
                             Tree("(+ (* 2 (^ `B (% `x))) (j 0))"));
    case 20:
      return NewSimplifyRule(Tree("(j (* (/ (^ (; `G `x) `n) `x) (* `E `x)))"),
                             nConditional(Tree("(+ (/ (^ (; `G `x) (+ `n 1)) (+ `n 1)) (j 0))"), Tree("(\\ `n (- 1))"),
                                          Tree("(+ (; `G (; `G `x)) (j 0))"), Tree("(= `n (- 1))")));
    case 57:
      return NewSimplifyRule(
          Tree(pattern57),
          Tree("(+ (/ (- (* `c (; `U (* `a `x)))) (* `a (* (+ (^ `b 2) (^ `c 2)) " + sinhPart +
               "))) (+ (* (/ `b (+ (^ `b 2) (^ `c 2))) (j (* (/ 1 " + sinhPart + ") (* `E `x)))) (j 0)))"));
    case 59: return NewSimplifyRule(Tree(pattern57), Tree("59"));
    default: return nZero();
  }
}

class IntegralTable : public Integration {
 protected:
  void SetUp() override {
    Integration::SetUp();
    UseIntegralRuleSource(testRule);
    settings.autoCasing = 0;
  }
  // The integral as written, its names bound, looked up in the table.
  std::string lookedUp(const std::string& integral) {
    Obj** e = Tree(integral);
    EncodeObj(e);
    return printed(LookUpIntegral(e));
  }
  void loadTheTable() {
    answerTableQuestion(827, 1);
    EXPECT_EQ(lookedUp("(j (* (^ x x) d x))"), "(j (* (^ $x $x) $d $x))");
  }
};

TEST_F(IntegralTable, APolynomialNeverAsks) {
  EXPECT_EQ(simplified("(j (* (+ (^ x 2) (* 3 x)) d x))"), "(+ (* (/ 1 3) (^ $x 3)) (* (/ 3 2) (^ $x 2)))");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(oIntegralTablesLoaded);
}

// x·sin(x²) has two factors that vary: the handlers give up at once, and
// the integral is looked up once.
TEST_F(IntegralTable, ARefusalKeepsTheIntegralAndTheNextStaysSilently) {
  const char* const integrand = "(* x (; sin (^ x 2)) d x)";
  const char* const unchanged = "(j (* $x (; $sin (^ $x 2)) $d $x))";
  answerTableQuestion(827, 2);
  EXPECT_EQ(printed(Integrate(nullptr, Simplify(Tree(integrand)))), unchanged);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(printed(Integrate(nullptr, Simplify(Tree(integrand)))), unchanged);
  EXPECT_EQ(dialogs.shown.size(), 1u) << "the next integral stays without a question";
  answerTableQuestion(827, 1);
  EXPECT_EQ(printed(Integrate(nullptr, Simplify(Tree(integrand)))), unchanged);
  EXPECT_EQ(dialogs.shown.size(), 2u) << "the third asks again";
  EXPECT_TRUE(oIntegralTablesLoaded);
}

// Through Simplify, as a person integrates: one Not Now for the first
// integral, however many passes and lookups it takes; the next integral
// stays without a question; the one after asks again.
TEST_F(IntegralTable, OneNotNowLeavesTheNextIntegralUnaskedAndTheOneAfterAsks) {
  answerTableQuestion(827, 2);
  EXPECT_EQ(simplified("(j (* x (; sin (^ x 2)) d x))"), "(j (* $x (; $sin (^ $x 2)) $d $x))");
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(simplified("(j (* (^ x 3) (; sin (^ x 2)) d x))"), "(j (* (^ $x 3) (; $sin (^ $x 2)) $d $x))");
  EXPECT_EQ(dialogs.shown.size(), 1u) << "the next integral stays without a question";
  answerTableQuestion(827, 1);
  simplified("(j (* (^ x 5) (; sin (^ x 2)) d x))");
  EXPECT_EQ(dialogs.shown.size(), 2u) << "the one after asks again";
  EXPECT_TRUE(oIntegralTablesLoaded);
}

TEST_F(IntegralTable, RulesAnswerWithTheirBindings) {
  answerTableQuestion(827, 1);
  EXPECT_EQ(simplified("(j (* (/ (^ e (% x)) (% x)) d x))"), "(* 2 (^ $e (% $x)))");
  EXPECT_EQ(lookedUp("(j (* (/ (^ (; ln x) 3) x) d x))"),
            "({ (m 2 2 (+ (/ (^ (; $ln $x) (+ 3 1)) (+ 3 1)) (j 0)) (\\ 3 (- 1)) (+ (; $ln (; $ln $x)) (j 0)) "
            "(= 3 (- 1))))");
  EXPECT_EQ(simplified("(j (* (/ (^ (; ln x) 3) x) d x))"), "(* (/ 1 4) (^ (; $ln $x) 4))");
}

TEST_F(IntegralTable, TheLowerNumberOfTwoEqualPatternsAnswers) {
  answerTableQuestion(827, 1);
  EXPECT_EQ(lookedUp("(j (* (/ 1 (^ (+ 2 (* 3 (; sinh (* 5 x)))) 2)) d x))"),
            "(+ (/ (- (* 3 (; $cosh (* 5 $x)))) (* 5 (* (+ (^ 2 2) (^ 3 2)) (+ 2 (* 3 (; $sinh (* 5 $x))))))) "
            "(+ (* (/ 2 (+ (^ 2 2) (^ 3 2))) (j (* (/ 1 (+ 2 (* 3 (; $sinh (* 5 $x))))) (* $d $x)))) (j 0)))");
}

// The working copy names the definitions of the predefined names; once one
// of them is gone the reload question comes, and the copy is built again
// naming the one there now.
TEST_F(IntegralTable, TheReloadQuestionOnceANameTheCopyRefersToIsGone) {
  loadTheTable();
  const char* const integral = "(j (* (/ (^ e (% x)) (% x)) d x))";
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))");
  removeDefinition("e");
  declare("x1", 2);
  DeclarePredef("e", kPredefE, MainTheory);
  answerTableQuestion(828, 2);
  EXPECT_EQ(lookedUp(integral), "(j (* (/ (^ $e (% $x)) (% $x)) $d $x))") << "refused: the integral stays";
  answerTableQuestion(828, 1);
  Obj** answer = Tree(integral);
  EncodeObj(answer);
  answer = LookUpIntegral(answer);
  EXPECT_EQ(PrintTree(answer), "(+ (* 2 (^ $e (% $x))) (j 0))");
  EXPECT_EQ(GetVarDef(Slot(Slot(Slot(answer, 0), 1), 0)), definitionOf("e")) << "the new definition of e";
  DispObj(answer);
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))") << "no question once rebuilt";
  EXPECT_EQ(dialogs.shown.size(), 3u);
}

TEST_F(IntegralTable, AnotherDefinitionGoingAsksNothing) {
  loadTheTable();
  removeDefinition("a");
  EXPECT_EQ(lookedUp("(j (* (/ (^ e (% x)) (% x)) d x))"), "(+ (* 2 (^ $e (% $x))) (j 0))");
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// The names the table's rules use are the table's: building the working
// copy in a notebook lacking some asks nothing, and a name declared later
// takes its place without the reload question.
TEST_F(IntegralTable, NamesTheNotebookLacksAreNoQuestion) {
  removeDefinition("arcoth");
  removeDefinition("cot");
  loadTheTable();
  const char* const integral = "(j (* (/ (^ e (% x)) (% x)) d x))";
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))");
  DeclarePredef("cot", 262, MainTheory);
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))");
  ASSERT_EQ(dialogs.shown.size(), 1u) << "the load question alone";
  EXPECT_EQ(dialogs.shown[0].first, 827);
}

// An answer that holds a name the notebook lacks has it named, as the
// handlers' answers do: cancelled, the lookup is interrupted and the table
// stays ready for the next integral.
TEST_F(IntegralTable, AnAnswerHoldingAMissingNameHasItNamed) {
  removeDefinition("cosh");
  loadTheTable();
  Obj** e = Tree("(j (* (/ 1 (^ (+ 2 (* 3 (; sinh (* 5 x)))) 2)) d x))");
  EncodeObj(e);
  EXPECT_EQ(oPROTECT(DispObj(LookUpIntegral(e))), kErrInterrupted) << "naming cosh cancelled";
  oDropError();
  EXPECT_EQ(lookedUp("(j (* (/ (^ e (% x)) (% x)) d x))"), "(+ (* 2 (^ $e (% $x))) (j 0))");
  EXPECT_EQ(dialogs.shown.size(), 1u);
}
}  // namespace

namespace {
// The integrals from 1 to 2, worked out exactly (the closed form beside
// each) and written to 20 digits.
struct OracleCase {
  const char* integrand;
  double value;
};
constexpr OracleCase kOracleCases[] = {
    {"(^ x 3)", 3.75},                                       // 15/4
    {"(^ (+ (* 2 x) 3) 4)", 1368.2},                         // 6841/5
    {"(% (+ (* 3 x) 1))", 2.3378353727671409186},            // 14 sqrt 7 / 9 - 16/9
    {"($ (+ (* 2 x) 1) 3)", 1.5836741334229724249},          // (15 cbrt 5 - 9 cbrt 3) / 8
    {"(; sin (* 3 x))", -0.65005426108360382594},            // (cos 3 - cos 6) / 3
    {"(^ e (* 2 x))", 23.604546967106794425},                // (e^4 - e^2) / 2
    {"(^ 2 x)", 2.8853900817779268147},                      // 2 / ln 2
    {"(/ 1 (+ (* 2 x) 1))", 0.25541281188299534160},         // (ln 5 - ln 3) / 2
    {"(/ (+ x 1) (+ (^ x 2) x 1))", 0.53341799846552440252},  // ln(sqrt 21 / 3) + (atan(5/sqrt 3) - pi/3) / sqrt 3
    {"(/ 1 (+ (^ x 4) (* 6 (^ x 3)) (* 12 (^ x 2)) (* 9 x) 2))", 0.016551333429352651194},
};

// The quartic denominator has four factors: its partial fractions are
// taken without the question before a large result.
TEST_F(Integration, DefiniteValuesAgreeWithTheExactIntegrals) {
  settings.autoCasing = 0;
  AlwaysPartialFractions = 1;
  Obj** x = Simplify(Tree("x"));
  for (size_t k = 0; k < std::size(kOracleCases); ++k) {
    const OracleCase& c = kOracleCases[k];
    const std::string integral = std::string("(j (* ") + c.integrand + " d x))";
    Obj** antiderivative = DoAutoSimplify(Expand(Tree(integral)));
    ASSERT_EQ(PrintTree(antiderivative).find("(j "), std::string::npos) << PrintTree(antiderivative);
    double at[2] = {0, 0};
    for (int b = 0; b < 2; ++b) {
      const TempValueGuard guard(x);
      SetTempValue(x, static_cast<double>(b + 1));
      at[b] = CalcToReal(antiderivative);
    }
    EXPECT_NEAR(at[1] - at[0], c.value, 1e-10 * std::fabs(c.value)) << c.integrand << ": " << PrintTree(antiderivative);
    DispObj(antiderivative);
  }
  DispObj(x);
  AlwaysPartialFractions = 0;
}
}  // namespace

namespace {
// The table of the rows file, as the program reads it at start.
class RowsTable : public Integration {
 protected:
  void SetUp() override {
    Integration::SetUp();
    settings.autoCasing = 0;
    std::string error;
    ASSERT_TRUE(ReadIntegralRows(IntegralRowsPath(), &error)) << error;
  }
  void TearDown() override {
    std::string error;
    ReadIntegralRows(IntegralRowsPath(), &error);
    Integration::TearDown();
  }
  Obj** encoded(const std::string& tree) {
    Obj** e = Tree(tree);
    EncodeObj(e);
    return e;
  }
  std::string lookedUp(const std::string& integral) { return printed(LookUpIntegral(encoded(integral))); }
  // The answer differs from the antiderivative F by one constant at the
  // three points.
  void expectSameUpToAConstant(Obj** answer, double (*F)(double), const double (&points)[3], const std::string& label) {
    const std::string text = PrintTree(answer);
    const double base = valueAt(answer, points[0]) - F(points[0]);
    for (double x : {points[1], points[2]}) {
      const double gap = valueAt(answer, x) - F(x);
      EXPECT_NEAR(gap, base, 1e-9 * (1 + std::fabs(F(x)))) << label << " at " << x << ": " << text;
    }
  }
  // The value of the tree at x = at.
  double valueAt(Obj** tree, double at) {
    Obj** x = Simplify(Tree("x"));
    double value = 0;
    {
      const TempValueGuard guard(x);
      SetTempValue(x, at);
      value = CalcToReal(tree);
    }
    DispObj(x);
    return value;
  }
};

TEST_F(RowsTable, LoadingFlattensPatternsAndKeepsEmptyNumbersAsZero) {
  answerTableQuestion(827, 1);
  EXPECT_EQ(lookedUp("(j (* (^ x x) d x))"), "(j (* (^ $x $x) $d $x))");
  EXPECT_EQ(PrintTree(Slot(LoadedIntegralRule(10), 0)), "(j (* (^ `B (* `a `x)) `x (; `I (* `b `x)) `E `x))");
  for (int32_t n : {256, 422, 1140, 1334}) EXPECT_EQ(PrintTree(LoadedIntegralRule(n)), "0") << n;
  EXPECT_EQ((*LoadedIntegralRule(400))->type, 'H');
  // Written as one factor in parentheses, flat once loaded.
  EXPECT_EQ(PrintTree(Slot(LoadedIntegralRule(651), 0)), "(j (* (% (+ (- (^ `B (- `x))) `a)) (^ `B (- `x)) `E `x))");
  EXPECT_EQ(PrintTree(Slot(LoadedIntegralRule(655), 0)),
            "(j (* (% (+ (- (* `b (^ `B (- `x)))) `a)) (^ `B (- `x)) `E `x))");
}

TEST_F(RowsTable, RuleTenWithItsBindings) {
  answerTableQuestion(827, 1);
  Obj** answer = DoAutoSimplify(Tree("(j (* (^ e (* 2 x)) x (; cos (* 3 x)) d x))"));
  EXPECT_EQ(dialogs.shown.size(), 1u);
  ASSERT_EQ(PrintTree(answer).find("(j "), std::string::npos) << PrintTree(answer);
  for (double x : {-1.5, -0.25, 0.5, 1.0, 2.0}) {
    const double expected = (2 * std::cos(3 * x) + 3 * std::sin(3 * x)) * x * std::exp(2 * x) / 13 -
                            std::exp(2 * x) * (12 * std::sin(3 * x) - 5 * std::cos(3 * x)) / 169;
    EXPECT_NEAR(valueAt(answer, x), expected, 1e-12 * (1 + std::fabs(expected))) << x;
  }
  DispObj(answer);
}

TEST_F(RowsTable, ConditionalsAndReductions) {
  answerTableQuestion(827, 1);
  EXPECT_EQ(simplified("(j (* (/ (^ (; ln x) 3) x) d x))"), "(* (/ 1 4) (^ (; $ln $x) 4))");
  // e^(2x)/x^3: rule 4 twice, then the series of rule 2, whose rest is the
  // empty slot and whose logarithm is of |x|, real on either side of 0.
  const std::string reduced = simplified("(j (* (/ (^ e (* 2 x)) (^ x 3)) d x))");
  EXPECT_EQ(reduced.find("(j "), std::string::npos) << reduced;
  EXPECT_NE(reduced.find("?"), std::string::npos) << reduced;
  EXPECT_NE(reduced.find("(; $ln (| $x))"), std::string::npos) << reduced;
}

TEST_F(RowsTable, WithoutAMatchTheIntegralStays) {
  answerTableQuestion(827, 1);
  EXPECT_EQ(lookedUp("(j (* $x (; sin (^ x 2)) d x))"), "(j (* $x (; $sin (^ $x 2)) $d $x))");
}

// The working copy names one notebook's definitions: a lookup with another
// notebook's theory current asks the reload question.
TEST_F(RowsTable, ALookupFromAnotherNotebookAsksToReload) {
  answerTableQuestion(827, 1);
  const char* const integral = "(j (* (/ (^ e (% x)) (% x)) d x))";
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))");
  {
    EngineDocument other;
    other.makeActive();
    TheEngineSettings = &settings;
    declare("x", 2);
    for (const auto& n : kPredefNames) DeclarePredef(n.name, n.id, MainTheory);
    ReCompile = 1;
    CheckReCompile();
    answerTableQuestion(828, 2);
    EXPECT_EQ(lookedUp(integral), "(j (* (/ (^ $e (% $x)) (% $x)) $d $x))");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown.back().first, 828);
  }
  PublishTestDocument(document);
  TheEngineSettings = &settings;
  ReCompile = 1;
  CheckReCompile();
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))") << "the copy's own notebook again";
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// A rows file that cannot be read leaves the table out: integrals stay
// and nothing is asked.
TEST_F(RowsTable, WithoutTheRowsFileIntegralsStayUnasked) {
  std::string error;
  EXPECT_FALSE(ReadIntegralRows(IntegralRowsPath() + ".missing", &error));
  EXPECT_EQ(lookedUp("(j (* (/ (^ e (% x)) (% x)) d x))"), "(j (* (/ (^ $e (% $x)) (% $x)) $d $x))");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(oIntegralTablesLoaded);
}
}  // namespace

namespace {
int builderCalls = 0;
Obj** countedRule(int32_t n) {
  ++builderCalls;
  return GimmeRuleNumber(n);
}

// The reload question rebuilds the working copy from the loaded table: the
// builders are not asked again.
TEST_F(RowsTable, TheReloadRebuildsTheCopyWithoutTheBuilders) {
  UseIntegralRuleSource(countedRule);
  builderCalls = 0;
  answerTableQuestion(827, 1);
  const char* const integral = "(j (* (/ (^ e (% x)) (% x)) d x))";
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))");
  EXPECT_EQ(builderCalls, 1354);
  removeDefinition("e");
  DeclarePredef("e", kPredefE, MainTheory);
  answerTableQuestion(828, 1);
  EXPECT_EQ(lookedUp(integral), "(+ (* 2 (^ $e (% $x))) (j 0))");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown.back().first, 828);
  EXPECT_EQ(builderCalls, 1354) << "no builder asked again";
}
}  // namespace

namespace {
// The marker ∫(0) of a rule's result becomes a new arbitrary constant in
// auto-casing mode, and 0 without it.
TEST_F(RowsTable, TheMarkerBecomesANewConstantInAutoCasingMode) {
  answerTableQuestion(827, 1);
  EXPECT_EQ(simplified("(j (* (/ (^ e (% x)) (% x)) d x))"), "(* 2 (^ $e (% $x)))");
  settings.autoCasing = 1;
  const std::string withConstant = simplified("(j (* (/ (^ e (% x)) (% x)) d x))");
  EXPECT_EQ(withConstant.rfind("(+ (_ c ", 0), 0u) << withConstant;
  EXPECT_NE(withConstant.find(") (* 2 (^ $e (% $x))))"), std::string::npos) << withConstant;
}
}  // namespace

namespace {
// The table's rules as the program reads them, with c a constant too.
class TableRules : public RowsTable {
 protected:
  void SetUp() override {
    RowsTable::SetUp();
    declare("c", 1);
    ReCompile = 1;
    CheckReCompile();
    answerTableQuestion(827, 1);
    Obj** loaded = LookUpIntegral(encoded("(j (* (^ x x) d x))"));
    DispObj(loaded);
  }
  int32_t answering(const std::string& tree) {
    Obj** e = encoded(tree);
    const int32_t n = IntegralRuleAnswering(e);
    DispObj(e);
    return n;
  }
  // The answer (consumed) is an antiderivative free of integrals and of
  // the imaginary unit whose change from x = from to x = to is value.
  void expectRealAntiderivative(Obj** answer, double from, double to, double value) {
    const std::string text = PrintTree(answer);
    const bool integrated = text.find("(j ") == std::string::npos;
    EXPECT_TRUE(integrated) << text;
    for (const char* imaginary : {" $i)", " $i "}) EXPECT_EQ(text.find(imaginary), std::string::npos) << text;
    if (integrated) EXPECT_NEAR(valueAt(answer, to) - valueAt(answer, from), value, 1e-9) << text;
    DispObj(answer);
  }
};

TEST_F(TableRules, TheFirstRuleThatMatchesAnswers) {
  const struct {
    const char* integral;
    int32_t rule;
  } cases[] = {
      {"(j (* (/ (^ x 2) (+ (* k (^ x 2)) (* b x) c)) d x))", 138},
      {"(j (* (/ (; sinh (* k x)) x) d x))", 29},
      {"(j (* (/ 1 (^ (; sin x) 3)) d x))", 273},
      {"(j (* (^ x 2) (; arccot (* (/ 1 k) x)) d x))", 461},
      {"(j (* (/ 1 (* (; sin (* 2 x)) (^ (; cos (* 2 x)) 3))) d x))", 403},
      {"(j (* (^ e (* k x)) (; sin x) d x))", 523},
      {"(j (* (^ e x) (^ (; sin (* k x)) 2) d x))", 18},
      {"(j (* (^ (+ k (- (* b x))) 3) (^ e (* c x)) d x))", 604},
      {"(j (* (; sinh x) (; cosh x) d x))", 797},
      {"(j (* x (; cosh (- x)) d x))", 782},
      {"(j (* (^ x 5) (; cosh x) d x))", 68},
      {"(j (* (% (+ (* k (^ x 2)) (* b x) c)) d x))", 897},
  };
  for (const auto& c : cases) EXPECT_EQ(answering(c.integral), c.rule) << c.integral;
}

// Rule 403 binds a = 2 and n = 3 and leaves the integral of its own
// pattern with n - 2.
TEST_F(TableRules, AReductionLeavesItsFurtherIntegral) {
  Obj** answer = LookUpIntegral(encoded("(j (* (/ 1 (* (; sin (* 2 x)) (^ (; cos (* 2 x)) 3))) d x))"));
  const std::string text = printed(answer);
  EXPECT_NE(text.find("(j (* (/ 1 (* (; $sin (* 2 $x)) (^ (; $cos (* 2 $x)) (+ 3 (- 2))))) (* $d $x)))"), std::string::npos)
      << text;
}

// The pattern of loaded rule n, its products and sums flat, filled as a
// person would write it: a = 2, b = 3, c = 5, d = 13, m = 7, n = 5, p = 11,
// q = 17, the
// fixed letters the notebook's names.
std::string filledPattern(int32_t n) {
  static const char kFixedLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345";
  static const struct {
    char letter;
    const char* value;
  } kValues[] = {{'x', "x"}, {'a', "2"}, {'b', "3"}, {'c', "5"}, {'d', "13"}, {'m', "7"}, {'n', "5"},
                 {'p', "11"}, {'q', "17"}};
  const std::string pattern = PrintTree(Slot(LoadedIntegralRule(n), 0));
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '`') {
      out += pattern[i];
      continue;
    }
    const char letter = pattern[++i];
    if (const char* fixed = std::strchr(kFixedLetters, letter)) out += kPredefNames[fixed - kFixedLetters].name;
    for (const auto& v : kValues)
      if (v.letter == letter) out += v.value;
  }
  return out;
}

TEST_F(TableRules, EachRuleAnswersItsOwnPatternUnlessAnEarlierOneHasIt) {
  const std::map<int32_t, int32_t> earlier = {
      {116, 27},  {117, 28},  {118, 29},  {291, 267}, {292, 266}, {407, 394}, {416, 234}, {417, 235}, {418, 236},
      {450, 449}, {452, 26},  {462, 461}, {482, 38},  {483, 37},  {488, 70},  {489, 69},  {490, 108}, {491, 107},
      {508, 249}, {509, 249}, {510, 226}, {672, 515}, {673, 523}, {674, 519}, {675, 527}, {696, 18},
      {697, 15},  {716, 17},  {717, 16},  {741, 738}, {777, 64},  {778, 63},  {784, 66},  {785, 65},  {792, 78},
      {796, 68},  {798, 111}, {799, 110}, {812, 115}, {816, 113}, {823, 99},  {824, 99},  {858, 441}, {873, 492},
      {875, 493}, {877, 494}, {879, 495}, {882, 881}, {885, 884}, {887, 886}, {888, 511}, {889, 512},
      // The filled constants lie outside where the result holds (abs(b) < 1,
      // a > abs(b), abs(a) < 1): passed over, and no other rule answers.
      {831, 0},   {833, 0},   {835, 0},
      {931, 500}, {932, 506}, {933, 507}, {934, 513}, {942, 226}, {958, 514}, {963, 531}, {989, 532}, {995, 533},
      {1002, 25}, {1003, 532}, {1004, 534}, {1008, 534}, {1012, 25}, {1014, 25}, {1015, 532}, {1016, 534},
      {1031, 543}, {1034, 543}, {1035, 543}, {1036, 543}, {1037, 543}, {1038, 543}, {1039, 543}, {1041, 544},
      {1042, 544}, {1043, 544}, {1044, 544}, {1045, 544}, {1046, 544}, {1059, 535}, {1060, 539}, {1069, 285},
      {1070, 283}, {1073, 939}, {1090, 251}, {1127, 39}, {1128, 40}, {1129, 71}, {1130, 72},
      {1133, 105}, {1134, 106}, {1147, 551}, {1151, 265}, {1155, 467}, {1159, 451}, {1161, 225}, {1162, 502},
      {1164, 360}, {1167, 361}, {1170, 370}, {1171, 371}, {1172, 372}, {1173, 376}, {1174, 378}, {1175, 362},
      {1176, 363}, {1177, 266}, {1223, 1222}, {1267, 1266}, {1280, 26}, {1281, 26}, {1282, 225}, {1285, 1086},
      {1287, 451}, {1288, 451}, {1297, 1284}, {1298, 1286}, {1299, 1289}, {1300, 1291}, {1301, 1293}, {1302, 1294},
      {1303, 451}, {1305, 1304}, {1340, 225}, {1349, 451}, {1351, 26}, {1352, 26},
      // Rules 1081 and 1290 want b and a positive: bound to -3 and -2 they
      // are passed over.
      {1350, 1304}};
  for (int32_t n = 101; n < 1355; ++n) {
    if ((n > 300 && n <= 400) || (*LoadedIntegralRule(n))->type != 'H') continue;
    const auto found = earlier.find(n);
    const std::string filled = filledPattern(n);
    EXPECT_EQ(answering(filled), found == earlier.end() ? n : found->second) << n << ": " << filled;
  }
}

// Numbers decide against a rule: no case holds (rule 126 at a zero
// discriminant), the case that holds is ? (121), a letter that must be
// positive is negative (434), a divisor is 0 (44 with a = b, which
// rule 764 answers). The rule is passed over; a symbolic
// constant decides nothing. The two quotients of polynomials that no
// rule answers are answered by their partial fractions.
TEST_F(TableRules, NumbersThatDecideAgainstARulePassItOver) {
  const struct {
    const char* integral;
    int32_t rule;
  } cases[] = {
      {"(j (* (/ 1 (+ (^ x 2) (* 2 x) 1)) d x))", kSeveralRules},
      {"(j (* (/ (^ x 2) (^ (+ (^ x 2) (* 2 x) 1) 2)) d x))", kSeveralRules},
      {"(j (* x (; arcsin (/ x 2)) d x))", 434},
      {"(j (* x (; arcsin (/ x (- 2))) d x))", 0},
      {"(j (* x (; arcsin (/ x k)) d x))", 434},
      {"(j (* (/ 1 (+ (^ x 2) (* 2 x) k)) d x))", 126},
      {"(j (* (; sinh (* 3 x)) (; sinh (* 3 x)) d x))", 764},
      {"(j (* (; sinh (* 3 x)) (; sinh (* 2 x)) d x))", 44},
      {"(j (* (/ 1 (+ (; cosh x) 1)) d x))", 821},
      {"(j (* (/ 1 (+ (; cosh x) (- 1))) d x))", 820},
  };
  for (const auto& c : cases) EXPECT_EQ(answering(c.integral), c.rule) << c.integral;
}

TEST_F(TableRules, AnIntegralNoRuleAnswersStays) {
  for (const char* tree : {"(j (* (^ x x) d x))", "(j (* (/ (^ e x) (+ x (; ln x))) d x))"}) {
    Obj** stays = DoAutoSimplify(Tree(tree));
    EXPECT_EQ((*stays)->type, 'j') << PrintTree(stays);
    EXPECT_TRUE(wedidntdoit) << tree;
    DispObj(stays);
  }
}
}  // namespace

namespace {
// Where a row's fourth cell says its result holds: numbers outside a
// relation of the constants pass the rule over, a symbolic constant
// decides nothing, and a relation of the variable is left to the answer.
TEST_F(TableRules, ARuleIsPassedOverOutsideWhereItHolds) {
  const struct {
    const char* integral;
    int32_t rule;
  } cases[] = {
      {"(j (* (/ 1 (+ (; cosh x) (* 3 (; sinh x)))) d x))", 826},
      {"(j (* (/ 1 (+ (; cosh x) (* (/ 1 2) (; sinh x)))) d x))", 0},
      {"(j (* (/ 1 (+ (; cosh x) (* k (; sinh x)))) d x))", 826},
      {"(j (* (/ 1 (+ (* 3 (; cosh x)) (; sinh x))) d x))", 827},
      {"(j (* (/ 1 (+ (* (/ 1 2) (; cosh x)) (; sinh x))) d x))", 0},
      {"(j (* (/ 1 (+ (; cosh x) (- (* (/ 1 2) (; sinh x))))) d x))", 831},
      {"(j (* (/ 1 (+ (; cosh x) (- (* 3 (; sinh x))))) d x))", 0},
      {"(j (* (/ 1 (+ (* 3 (; cosh x)) (- (* 2 (; sinh x))))) d x))", 833},
      {"(j (* (/ 1 (+ (* 2 (; cosh x)) (- (* 3 (; sinh x))))) d x))", 0},
      {"(j (* (/ 1 (+ (- (* (/ 1 2) (; cosh x))) (; sinh x))) d x))", 835},
      {"(j (* (/ 1 (+ (- (* 2 (; cosh x))) (* 3 (; sinh x)))) d x))", 836},
      {"(j (* (/ 1 (+ (- (* 3 (; cosh x))) (* 2 (; sinh x)))) d x))", 0},
      {"(j (* x (; arcsec x) d x))", 871},
      {"(j (* x (; arccsc x) d x))", 872},
      {"(j (* (% (/ (+ (^ e (* 2 x)) (- 1)) (+ (^ e (* 2 x)) 1))) d x))", 670},
      {"(j (* (% (/ (+ (^ e x) (- 1)) (+ (^ e x) 1))) d x))", 669},
      // a > 0 in 1085's cell: with a = -4, rule 1095 answers.
      {"(j (* (/ (% (+ (^ x 2) (- 4))) x) d x))", 1095},
      {"(j (* (/ (% (+ (^ x 2) 4)) x) d x))", 1085},
      // p would bind sin(x), which holds the variable.
      {"(j (* (/ 1 (* (+ x 1) (+ (* x (; sin x)) 2))) d x))", 0},
      {"(j (* (/ 1 (* (+ x 1) (+ (* 3 x) 2))) d x))", 1217},
      // 1353 at b = a takes its second case; at b = -a its first case divides by 0.
      {"(j (* (^ e (* 2 x)) (; sinh (* 2 x)) d x))", 1353},
      {"(j (* (^ e (* 2 x)) (; sinh (* (- 2) x)) d x))", 0},
      // 1081 wants b positive; 1244 m other than 2: at m = 2 its partial
      // fractions answer, term by term.
      {"(j (* (/ 1 (* (% (+ (* 2 x) 3)) x)) d x))", 1081},
      {"(j (* (/ 1 (* (^ (+ x 3) (/ 3 2)) x)) d x))", 1244},
      {"(j (* (/ 1 (* (^ (+ x 3) (/ 2 2)) x)) d x))", kSeveralRules},
  };
  for (const auto& c : cases) EXPECT_EQ(answering(c.integral), c.rule) << c.integral;
}
}  // namespace

namespace {
// A first-year text's integrals through Simplify: the first rule that
// answers the integrand as Simplify hands it over, and the answer, which
// differs from the text's antiderivative by a constant.
TEST_F(TableRules, AFirstYearTextThroughSimplify) {
  using F = double (*)(double);
  const struct {
    const char* integral;
    int32_t rule;
    F antiderivative;  // null: the integral stays
    double points[3];
  } cases[] = {
      {"(j (* x (^ e x) d x))", 545, [](double x) { return (x - 1) * std::exp(x); }, {-1, 0.5, 2}},
      {"(j (* (^ x 2) (^ e x) d x))", 550, [](double x) { return (x * x - 2 * x + 2) * std::exp(x); }, {-1, 0.5, 2}},
      {"(j (* (^ x 3) (^ e (* 2 x)) d x))", 552,
       [](double x) { return (4 * x * x * x - 6 * x * x + 6 * x - 3) * std::exp(2 * x) / 8; }, {-1, 0.5, 1.5}},
      {"(j (* (^ e x) (; sin x) d x))", 515, [](double x) { return std::exp(x) * (std::sin(x) - std::cos(x)) / 2; },
       {-1, 0.5, 2}},
      {"(j (* (^ e (* 2 x)) (; cos (* 3 x)) d x))", 526,
       [](double x) { return std::exp(2 * x) * (2 * std::cos(3 * x) + 3 * std::sin(3 * x)) / 13; }, {-1, 0.5, 1.5}},
      {"(j (* x (; sin x) d x))", 535, [](double x) { return std::sin(x) - x * std::cos(x); }, {-1, 0.5, 2}},
      {"(j (* (^ x 2) (; cos x) d x))", 541,
       [](double x) { return x * x * std::sin(x) + 2 * x * std::cos(x) - 2 * std::sin(x); }, {-1, 0.5, 2}},
      {"(j (* (^ (; sin x) 2) d x))", 543, [](double x) { return x / 2 - std::sin(2 * x) / 4; }, {-1, 0.5, 2}},
      {"(j (* (^ (; cos x) 3) d x))", 544,
       [](double x) { return std::sin(x) * (std::cos(x) * std::cos(x) + 2) / 3; }, {-1, 0.5, 2}},
      {"(j (* (^ (; sin x) 2) (^ (; cos x) 3) d x))", 1068,
       [](double x) { return std::pow(std::sin(x), 3) / 3 - std::pow(std::sin(x), 5) / 5; }, {-1, 0.5, 1.2}},
      {"(j (* (^ (; tan x) 2) d x))", 1048, [](double x) { return std::tan(x) - x; }, {-1, 0.5, 1.2}},
      {"(j (* (^ (; sec x) 3) d x))", 1123,
       [](double x) {
         const double s = 1 / std::cos(x), t = std::tan(x);
         return (s * t + std::log(std::fabs(s + t))) / 2;
       },
       {-1, 0.5, 1.2}},
      {"(j (* (/ 1 (+ (^ x 2) (* 2 x) 5)) d x))", 126, [](double x) { return std::atan((x + 1) / 2) / 2; },
       {-1, 0.5, 2}},
      {"(j (* (/ x (+ (^ x 2) x 1)) d x))", 135,
       [](double x) { return std::log(x * x + x + 1) / 2 - std::atan((2 * x + 1) / std::sqrt(3)) / std::sqrt(3); },
       {-1, 0.5, 2}},
      {"(j (* (/ 1 (+ (^ x 2) (- (* 3 x)) 2)) d x))", 127,
       [](double x) { return std::log(std::fabs((x - 2) / (x - 1))); }, {2.5, 3, 4}},
      {"(j (* (/ 1 (^ (+ (^ x 2) 1) 2)) d x))", 1086,
       [](double x) { return x / (2 * (x * x + 1)) + std::atan(x) / 2; }, {-1, 0.5, 2}},
      {"(j (* (% (+ 4 (- (^ x 2)))) d x))", 512,
       [](double x) { return x * std::sqrt(4 - x * x) / 2 + 2 * std::asin(x / 2); }, {-1, 0.5, 1.5}},
      {"(j (* (/ 1 (% (+ 4 (- (^ x 2))))) d x))", 249, [](double x) { return std::asin(x / 2); }, {-1, 0.5, 1.5}},
      {"(j (* (/ 1 (* x (% (+ x 1)))) d x))", 502,
       [](double x) { return std::log(std::fabs((std::sqrt(x + 1) - 1) / (std::sqrt(x + 1) + 1))); }, {0.5, 1, 3}},
      {"(j (* (/ 1 (+ 1 (; cos x))) d x))", 1115, [](double x) { return std::tan(x / 2); }, {-1, 0.5, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answering(c.integral), c.rule) << c.integral;
    Obj** answer = DoAutoSimplify(Tree(c.integral));
    const std::string text = PrintTree(answer);
    if (!c.antiderivative) {
      EXPECT_EQ((*answer)->type, 'j') << c.integral << ": " << text;
    } else {
      EXPECT_EQ(text.find("(j "), std::string::npos) << c.integral << ": " << text;
      expectSameUpToAConstant(answer, c.antiderivative, c.points, c.integral);
    }
    DispObj(answer);
  }
}

// Integrals whose rows once took a root of a negative constant, or arcsec
// of x where x is negative, or the logarithm of a product of two negative
// factors' roots: through Simplify, F(b) - F(a) against the value an
// outside system gives (numerical quadrature to 15 digits).
TEST_F(TableRules, DefiniteValuesOutsideTheUsualSigns) {
  const struct {
    const char* integrand;
    int32_t rule;
    double from, to, value;
  } cases[] = {
      {"(/ 1 (* x (% (+ (* 4 (^ x 2)) (- 1)))))", 1105, -2, -1, -0.27091852045622},
      {"(/ (^ (+ (^ x 2) (- 4)) (/ 3 2)) x)", 1154, -4, -3, -6.86652299252885},
      {"(/ 1 (% (* (+ (* 2 x) (- 4)) (+ (* 3 x) (- 9)))))", 1261, 0, 1, 0.216242789782108},
      {"(/ 1 (% (* (+ (* 2 x) (- 4)) (+ (* 3 x) (- 6)))))", 1261, 0, 1, 0.282976151503444},
      {"(/ 1 (% (* (+ x (- 1)) (+ x (- 3)))))", 1264, -2, -1, 0.300689894856474},
      {"(/ 1 (+ (- 2) (- (^ x 2))))", 1084, 0, 1, -0.435209875683552},
      {"(/ 1 (^ (+ (- 2) (- (^ x 2))) 2))", 1087, 0, 1, 0.192135802254221},
      {"(/ 1 (* (+ (- 1) (- (^ x 2))) (^ x 2)))", 1310, 1, 2, -0.178249445603358},
      {"(/ (% (+ x (- 2))) (+ x (- 1)))", 1252, 3, 4, 0.488590215292068},
      {"(/ (% (+ x (- 1))) (+ x 1))", 1252, 2, 5, 1.03879606731005},
      {"(/ 1 (* (+ x 3) (% (+ x (- 2)))))", 1260, 3, 4, 0.128268288370206},
      {"(/ 1 (* (+ x 1) (% (+ x (- 1)))))", 1260, 2, 5, 0.480601966344977},
      {"(/ (% (+ (^ x 2) (- 1))) (^ x 3))", 1327, 2, 3, 0.151252443754521},
      {"(/ (^ x 2) (+ (- 2) (- (^ x 2))))", 1307, 0, 1, -0.129580248632897},
      {"(/ 1 (+ (^ x 3) (- 2)))", 1338, 2, 3, 0.0826140448043628},
      {"(/ x (^ (+ (^ x 3) (- 2)) 2))", 1343, 2, 3, 0.0182939990818626},
  };
  for (const auto& c : cases) {
    const std::string integral = std::string("(j (* ") + c.integrand + " d x))";
    EXPECT_EQ(answering(integral), c.rule) << c.integrand;
    expectRealAntiderivative(DoAutoSimplify(Tree(integral)), c.from, c.to, c.value);
  }
}

// Expand leaves a root of the variable whole rather than splitting the
// quotient over it as if it were a polynomial, which once wrote
// sqrt(x^2 - 16) as i sqrt(16 - x^2) and lost the arcsec of the answer; the
// integral then goes to the table as through Simplify. Values from an
// outside system (numerical quadrature to 15 digits).
TEST_F(TableRules, ExpandKeepsARealRootReal) {
  const struct {
    const char* integrand;
    double from, to, value;
  } cases[] = {
      {"(/ 1 (* (^ x 3) (% (+ (^ x 2) (- 16)))))", 5, 6, 0.00167555903730156},
      {"(/ 1 (* (^ x 3) (% (+ (^ x 2) (- 16)))))", -6, -5, -0.00167555903730156},
      {"(/ 1 (* (^ x 3) (% (+ (^ x 2) 16))))", 1, 2, 0.0888219490264748},
  };
  for (const auto& c : cases) {
    const std::string integral = std::string("(j (* ") + c.integrand + " d x))";
    expectRealAntiderivative(DoAutoSimplify(Expand(Tree(integral))), c.from, c.to, c.value);
  }
}

// A plugged answer that takes the square root of a negative number gives
// no value, as a zero divisor does; a root whose sign numbers do not
// decide, or that stands in a case not taken, leaves the answer as it is.
TEST_F(Integration, AnAnswerWithTheRootOfANegativeNumberDoesNotHold) {
  const struct {
    const char* answer;
    bool holds;
  } cases[] = {
      {"(* (/ 1 (% 2)) x)", true},
      {"(* (/ 1 (% (- 2))) x)", false},
      {"(+ x (; arctan (/ x (% (+ 1 (- 3))))))", false},
      {"(% (+ x (- 3)))", true},
      {"(% k)", true},
      {"(/ x 0)", false},
      {"({ (m 2 2 (% (- 2)) (< 1 0) x (> 1 0)))", true},
      {"({ (m 2 2 (% (- 2)) (> 1 0) x (< 1 0)))", false},
  };
  for (const auto& c : cases) {
    Obj** answer = Tree(c.answer);
    EXPECT_EQ(TableAnswerHolds(answer), c.holds) << c.answer;
    DispObj(answer);
  }
}

// Rule 545 with a = e: the logarithms of e are 1.
TEST_F(TableRules, XTimesEToTheXSimplifiesByRule545) {
  EXPECT_EQ(answering("(j (* x (^ e x) d x))"), 545);
  EXPECT_EQ(simplified("(j (* x (^ e x) d x))"), "(* (+ $x (- 1)) (^ $e $x))");
}

// The handlers take the sign out of -x·ln(x) and rule 531 answers x·ln(x);
// rule 966, the negated chain, answers neither form.
TEST_F(TableRules, MinusXTimesLnXIsAnsweredByTheHandlersAnd531) {
  EXPECT_EQ(answering("(j (* x (; ln x) d x))"), 531);
  for (const char* integral : {"(j (* (- x) (; ln x) d x))", "(j (- (* x (; ln x) d x)))"}) {
    EXPECT_EQ(answering(integral), 0) << integral;
    EXPECT_EQ(simplified(integral), "(+ (- (* (/ 1 2) (^ $x 2) (; $ln $x))) (* (/ 1 4) (^ $x 2)))") << integral;
  }
}
}  // namespace

namespace {
// Integrals a rule of the table holds in another form than the one
// written: a coefficient or an exponent 1 where the rule has a letter, a
// quotient by an exponential or a power, tan, cot, sec and csc beside
// sin and cos, products of sines and cosines, an argument with a constant
// shift. Each answer differs from the antiderivative worked out by hand
// by a constant, at points of both signs.
TEST_F(TableRules, IntegrandsInAnotherFormThanTheRule) {
  using F = double (*)(double);
  const struct {
    const char* integral;
    F antiderivative;
    double points[3];
  } cases[] = {
      {"(j (* (; sec x) (; tan x) d x))", [](double x) { return 1 / std::cos(x); }, {-1, 0.5, 1.2}},
      {"(j (* (^ (; sec x) 4) d x))", [](double x) { return std::tan(x) + std::pow(std::tan(x), 3) / 3; },
       {-1, 0.5, 1.2}},
      {"(j (* (^ (; sec x) 5) d x))",
       [](double x) {
         const double s = 1 / std::cos(x), t = std::tan(x);
         return s * s * s * t / 4 + 3 * s * t / 8 + 3 * std::log(std::fabs(s + t)) / 8;
       },
       {-1, 0.5, 1.2}},
      {"(j (* (^ (; csc x) 3) d x))",
       [](double x) {
         const double c = 1 / std::sin(x), t = std::cos(x) / std::sin(x);
         return -c * t / 2 + std::log(std::fabs(c - t)) / 2;
       },
       {-4, 0.5, 2}},
      {"(j (* (; tan x) (^ (; sec x) 3) d x))", [](double x) { return std::pow(std::cos(x), -3) / 3; },
       {-1, 0.5, 1.2}},
      {"(j (* (/ (^ x 2) (^ e x)) d x))", [](double x) { return -(x * x + 2 * x + 2) * std::exp(-x); }, {-1, 0.5, 2}},
      {"(j (* (/ x (^ e x)) d x))", [](double x) { return -(x + 1) * std::exp(-x); }, {-1, 0.5, 2}},
      {"(j (* (/ (; cos (* 3 x)) (^ e x)) d x))",
       [](double x) { return std::exp(-x) * (3 * std::sin(3 * x) - std::cos(3 * x)) / 10; }, {-1, 0.5, 2}},
      {"(j (* (/ (^ x 3) (^ e (* 2 x))) d x))",
       [](double x) { return -std::exp(-2 * x) * (x * x * x / 2 + 3 * x * x / 4 + 3 * x / 4 + 3.0 / 8); },
       {-1, 0.5, 2}},
      {"(j (* (; sin x) (; cos x) d x))", [](double x) { return std::pow(std::sin(x), 2) / 2; }, {-1, 0.5, 2}},
      {"(j (* (^ (; sin x) 3) (^ (; cos x) 2) d x))",
       [](double x) { return std::pow(std::cos(x), 5) / 5 - std::pow(std::cos(x), 3) / 3; }, {-1, 0.5, 2}},
      {"(j (* (^ (; sin x) 2) (^ (; cos x) 2) d x))", [](double x) { return x / 8 - std::sin(4 * x) / 32; },
       {-1, 0.5, 2}},
      {"(j (* (^ (; sin x) 4) (^ (; cos x) 4) d x))",
       [](double x) { return 3 * x / 128 - std::sin(4 * x) / 128 + std::sin(8 * x) / 1024; }, {-1, 0.5, 2}},
      {"(j (* (^ (; cos x) 2) (^ (; tan x) 3) d x))",
       [](double x) { return std::pow(std::cos(x), 2) / 2 - std::log(std::fabs(std::cos(x))); }, {-1, 0.5, 1.2}},
      {"(j (* (^ (; sin x) 2) (; tan x) d x))",
       [](double x) { return std::pow(std::cos(x), 2) / 2 - std::log(std::fabs(std::cos(x))); }, {-1, 0.5, 1.2}},
      {"(j (* (/ (+ 1 (- (^ (; tan x) 2))) (^ (; sec x) 2)) d x))", [](double x) { return std::sin(2 * x) / 2; },
       {-1, 0.5, 1.2}},
      {"(j (* x (; cos x) (; sin x) d x))", [](double x) { return std::sin(2 * x) / 8 - x * std::cos(2 * x) / 4; },
       {-1, 0.5, 2}},
      {"(j (* (; sin x) (; sin (* 2 x)) (; sin (* 3 x)) d x))",
       [](double x) { return -std::cos(4 * x) / 16 - std::cos(2 * x) / 8 + std::cos(6 * x) / 24; }, {-1, 0.5, 2}},
      {"(j (* (; cos x) (; cos (* 2 x)) (; cos (* 3 x)) d x))",
       [](double x) { return x / 4 + std::sin(2 * x) / 8 + std::sin(4 * x) / 16 + std::sin(6 * x) / 24; },
       {-1, 0.5, 2}},
      {"(j (* (; sin (+ x (/ pi 6))) (; cos x) d x))",
       [](double x) { return x / 4 - std::cos(2 * x + M_PI / 6) / 4; }, {-1, 0.5, 2}},
      {"(j (* (^ e x) (; cos (+ 4 (* 3 x))) d x))",
       [](double x) { return std::exp(x) * (std::cos(3 * x + 4) + 3 * std::sin(3 * x + 4)) / 10; }, {-1, 0.5, 2}},
  };
  for (const auto& c : cases) {
    Obj** answer = DoAutoSimplify(Tree(c.integral));
    const std::string text = PrintTree(answer);
    EXPECT_EQ(text.find("(j "), std::string::npos) << c.integral << ": " << text;
    if (text.find("(j ") == std::string::npos) expectSameUpToAConstant(answer, c.antiderivative, c.points, c.integral);
    DispObj(answer);
  }
}
}  // namespace
namespace {
// Each equal form of an integrand has the integrand's value wherever the
// integrand is defined, at points of both signs; each case names the
// kind of form that must apply to it.
TEST_F(TableRules, EachFormEqualsItsIntegrand) {
  const struct {
    const char* integrand;
    IntegrandFormKind kind;
  } cases[] = {
      {"(* x (; exp (* 2 x)))", IntegrandFormKind::exponentials},
      {"(* x (^ 3 (* 2 x)))", IntegrandFormKind::exponentials},
      {"(^ (+ (^ x 2) 1) 3)", IntegrandFormKind::expanded},
      {"(/ (^ x 2) (^ e x))", IntegrandFormKind::quotients},
      {"(/ (^ x 3) (^ e (* 2 x)))", IntegrandFormKind::quotients},
      {"(/ (; cos (* 3 x)) (^ e (- x)))", IntegrandFormKind::quotients},
      {"(/ (; sin x) (* (^ x 2) (+ x 3)))", IntegrandFormKind::quotients},
      {"(^ (* (; sin x) (; cos x)) 4)", IntegrandFormKind::quotients},
      {"(* (; sec x) (; tan x))", IntegrandFormKind::sineCosine},
      {"(* (^ (; cos x) 2) (^ (; tan x) 3))", IntegrandFormKind::sineCosine},
      {"(/ (+ 1 (- (^ (; tan x) 2))) (^ (; sec x) 2))", IntegrandFormKind::sineCosine},
      {"(* (^ (; cot (* 2 x)) 3) (; csc (* 2 x)))", IntegrandFormKind::sineCosine},
      {"(/ (; sin x) (^ (; cos x) 2))", IntegrandFormKind::trigNames},
      {"(/ (^ (; sin x) 3) (; cos x))", IntegrandFormKind::trigNames},
      {"(/ (; cos (* 3 x)) (^ (; sin (* 3 x)) 4))", IntegrandFormKind::trigNames},
      {"(/ x (^ (; cos x) 2))", IntegrandFormKind::trigNames},
      {"(* x (; cos x) (; sin x))", IntegrandFormKind::expanded},
      {"(* (; sin x) (; sin (* 2 x)) (; sin (* 3 x)))", IntegrandFormKind::expanded},
      {"(* (; cos x) (; cos (* 2 x)) (; cos (* 3 x)))", IntegrandFormKind::expanded},
      {"(* (^ (; sin x) 4) (^ (; cos (* 3 x)) 2))", IntegrandFormKind::expanded},
      {"(* (+ x 1) (+ (^ x 2) (- 3)) (^ e x))", IntegrandFormKind::expanded},
      {"(/ (+ (^ x 2) (; sin x)) (^ x 3))", IntegrandFormKind::expanded},
      {"(* (; sin (+ x (/ pi 6))) (; cos x))", IntegrandFormKind::shifted},
      {"(* (^ e x) (; cos (+ 4 (* 3 x))))", IntegrandFormKind::shifted},
      {"(* x (; sin (+ (* (- 2) x) (- 1))))", IntegrandFormKind::shifted},
  };
  const double points[] = {-2.3, -1.1, -0.4, 0.3, 0.9, 1.7, 2.6};
  DeclarePredef("exp", 291, MainTheory);
  ReCompile = 1;
  CheckReCompile();
  Obj** x = Simplify(Tree("x"));
  for (const auto& c : cases) {
    Obj** f = Simplify(Tree(c.integrand));
    for (int k = 0; k < kIntegrandFormKinds; ++k) {
      const auto kind = static_cast<IntegrandFormKind>(k);
      Obj** g = IntegrandForm(kind, f, x);
      if (kind == c.kind) {
        EXPECT_NE(g, nullptr) << c.integrand << ": form " << k;
      }
      if (!g) continue;
      for (double at : points) {
        const double want = valueAt(f, at);
        if (!std::isfinite(want)) continue;
        EXPECT_NEAR(valueAt(g, at), want, 1e-10 * (1 + std::fabs(want)))
            << c.integrand << " form " << k << " " << PrintTree(g) << " at " << at;
      }
      DispObj(g);
    }
    DispObj(f);
  }
  // A power with an exponent that is no integer stays whole: √(sin x·cos x)
  // is real where both are negative, √(sin x)·√(cos x) is not.
  Obj** root = Simplify(Tree("(^ (* (; sin x) (; cos x)) (/ 1 2))"));
  EXPECT_EQ(IntegrandForm(IntegrandFormKind::quotients, root, x), nullptr);
  DispObj(root);
  DispObj(x);
}
}  // namespace

namespace {
// Quotients of polynomials whose denominators factor over the rationals
// into linear and quadratic factors, repeated or not, through Simplify and
// through Expand: the answer's change over each interval against the
// definite integral there (worked out by mpmath's quadrature, 20 digits).
TEST_F(TableRules, EveryRationalFunctionThatFactorsIntoLinearAndQuadraticFactors) {
  const struct {
    const char* integrand;
    double a0, b0, value0, a1, b1, value1;
  } cases[] = {
      {"(/ 1 (+ (^ x 6) (- (^ x 3))))", 1.5, 2.5, 0.030456496565943134631, -2.5, -0.5, 1.2742326551452112702},
      {"(/ (^ x 4) (+ (^ x 4) (- 1)))", 1.5, 2.5, 1.0867868997941228578, -0.5, 0.5, -0.012953753334860961912},
      {"(/ (+ (* 2 (^ x 3)) (- x)) (+ (^ x 4) (- (^ x 2)) 1))", -2, -0.5, -1.3862943611198906188, 0.5, 2,
       1.3862943611198906188},
      {"(/ (+ (^ x 3) (- (* 2 (^ x 2))) x 1) (+ (^ x 4) (* 5 (^ x 2)) 4))", -2, -0.5, -0.48338942098434707978, 0.5, 2,
       0.14913313775916338706},
      {"(/ (+ (^ x 2) (* 2 x) (- 1)) (+ (* 2 (^ x 3)) (* 3 (^ x 2)) (- (* 2 x))))", -1.5, -0.5,
       -0.72848209125686034578, 1, 3, 0.65916737320086581484},
      {"(/ (+ (^ x 3) 2) (^ (+ (^ x 2) 1) 2))", -2, -0.5, 0.25035392823333907739, 0.5, 2, 1.0366482893532296962},
      {"(/ 1 (^ (+ (^ x 2) (* 2 x) 5) 2))", -2, -0.5, 0.08399502436092056837, 0.5, 2, 0.020051942249531638728},
      {"(/ (+ x 1) (* (^ (+ (^ x 2) 1) 2) (+ x 2)))", -1.5, -0.5, 0.020388193917731165274, 0.5, 2,
       0.21049598598709095533},
      {"(/ x (^ (+ (^ x 2) x 1) 2))", -2, -0.5, -1.0697331920520484112, 0.5, 2, 0.13935552801838892006},
      {"(/ (+ (^ x 2) 1) (* x (^ (+ (^ x 2) 4) 2)))", -2, -0.5, -0.10823736172690552041, 0.5, 2,
       0.10823736172690552041},
  };
  for (const auto& c : cases) {
    const std::string integral = std::string("(j (* ") + c.integrand + " d x))";
    for (bool expand : {false, true}) {
      Obj** answer = expand ? DoAutoSimplify(Expand(Tree(integral))) : DoAutoSimplify(Tree(integral));
      const std::string text = PrintTree(answer);
      EXPECT_EQ(text.find("(j "), std::string::npos) << c.integrand << ": " << text;
      EXPECT_EQ(text.find("$i"), std::string::npos) << c.integrand << ": " << text;
      EXPECT_NEAR(valueAt(answer, c.b0) - valueAt(answer, c.a0), c.value0, 1e-9) << c.integrand << ": " << text;
      EXPECT_NEAR(valueAt(answer, c.b1) - valueAt(answer, c.a1), c.value1, 1e-9) << c.integrand << ": " << text;
      DispObj(answer);
    }
  }
}
}  // namespace

namespace {
// An answer has one arbitrary constant, added once at its end, however
// many rules and reductions worked it out, and a number times a sum is
// multiplied out: x² sin x + 2x cos x − 2 sin x + c.
TEST_F(TableRules, AnAnswerHasOneConstantAddedOnce) {
  settings.autoCasing = 1;
  EXPECT_EQ(simplified("(j (* (^ x 2) (; cos x) d x))"),
            "(+ (* 2 $x (; $cos $x)) (- (* 2 (; $sin $x))) (* (^ $x 2) (; $sin $x)) (_ $c 100))");
  for (const char* integral : {"(j (* (^ x 3) (^ e (* 2 x)) d x))", "(j (* (^ (; sec x) 5) d x))",
                               "(j (* (; sin x) (; sin (* 2 x)) (; sin (* 3 x)) d x))",
                               "(j (* (/ (+ (^ x 3) 2) (^ (+ (^ x 2) 1) 2)) d x))"}) {
    const std::string answer = simplified(integral);
    size_t constants = 0;
    for (size_t at = answer.find("(_ $c "); at != std::string::npos; at = answer.find("(_ $c ", at + 1)) ++constants;
    EXPECT_EQ(constants, 1u) << integral << ": " << answer;
    EXPECT_EQ(answer.rfind("(+ ", 0), 0u) << integral << ": " << answer;
    const size_t last = answer.rfind(" (_ $c ");
    ASSERT_NE(last, std::string::npos) << answer;
    EXPECT_EQ(answer.find(')', answer.find(')', last) + 1), answer.size() - 1) << "a term of the top sum: " << answer;
  }
}
}  // namespace

namespace {
// A name the program defines as a function is that function without a
// question: exp, met by a compile that asks about new names, is declared
// as the exponential, and x·exp(x) integrates as x·e^x does.
TEST_F(TableRules, ExpIsTheExponentialWithoutAQuestion) {
  Obj** integral = Tree("(j (* x (; exp x) d x))");
  QueryForNewNames = 1;
  StrongCompile = 1;
  EncodeObj(integral);
  StrongCompile = 0;
  EXPECT_EQ(dialogs.shown.size(), 1u) << "the table's question alone";
  ASSERT_NE(definitionOf("exp"), nullptr);
  ReCompile = 1;
  CheckReCompile();
  EXPECT_EQ(PredefID(Slot(Slot(Slot(integral, 0), 1), 0)), 291);
  Obj** answer = DoAutoSimplify(integral);
  const std::string text = PrintTree(answer);
  ASSERT_EQ(text.find("(j "), std::string::npos) << text;
  expectSameUpToAConstant(answer, [](double x) { return (x - 1) * std::exp(x); }, {-1, 0.5, 2}, "x exp(x)");
  DispObj(answer);
}
}  // namespace

namespace {
// The value of t at x, NaN when it has none there.
double valueOrNaN(Obj** t, Obj** x, double at) {
  double value = NAN;
  const TempValueGuard guard(x);
  SetTempValue(x, at);
  if (oPROTECT(value = CalcToReal(t))) {
    oDropError();
    return NAN;
  }
  return value;
}

bool holdsIntegralOrRest(Obj** t) {
  const std::string text = PrintTree(t);
  return text.find("(j ") != std::string::npos || text.find('?') != std::string::npos;
}

// The integrals of a first-year text's sections on techniques of
// integration through Simplify with the table loaded: at least four in
// five answered, and every answer right: its change over each interval the
// definite integral there, and its derivative, worked out by Simplify, the
// integrand at both ends of each interval, wherever the answer is real
// (the intervals lie on both sides of 0 where the integrand is real; an
// answer real on none of them fails). The share of each section is
// printed.
TEST_F(TableRules, AFirstYearTextsTechniquesOfIntegration) {
  const auto rows = ReadFirstYearIntegrals(TestFixturesFolder() + "/../algebra/data/first_year_integrals.txt");
  ASSERT_GE(rows.size(), 300u);
  AlwaysPartialFractions = 1;
  Obj** x = Simplify(Tree("x"));
  std::map<std::string, std::pair<int, int>> shares;
  size_t answered = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.giac);
    Obj** f = FirstYearTree(row.integrand);
    Obj** reference = FirstYearTree(row.antiderivative);
    ASSERT_NE(f, nullptr) << row.integrand;
    ASSERT_NE(reference, nullptr) << row.antiderivative;
    for (const auto& i : row.intervals) {
      const double change = valueOrNaN(reference, x, i.b) - valueOrNaN(reference, x, i.a);
      EXPECT_NEAR(change, i.value, 1e-9 * (1 + std::fabs(i.value))) << "the data: " << row.antiderivative;
    }
    ++shares[row.section].second;
    Obj** answer = nullptr;
    Obj** integral = NewUn('j', nTimes(DupObj(f), NewPredef(kPredefD), DupObj(x)));
    if (oPROTECT(answer = DoAutoSimplify(integral))) oDropError();
    if (answer && !holdsIntegralOrRest(answer)) {
      ++answered;
      ++shares[row.section].first;
      const std::string text = PrintTree(answer);
      Obj** derivative = DoAutoSimplify(nTimes(NewUn('p', DupObj(x)), DupObj(answer)));
      const bool differentiated = PrintTree(derivative).find("(p ") == std::string::npos;
      bool real = false;
      for (const auto& i : row.intervals) {
        // Where the answer is real at both ends.
        const double change = valueOrNaN(answer, x, i.b) - valueOrNaN(answer, x, i.a);
        if (!std::isfinite(change)) continue;
        real = true;
        EXPECT_NEAR(change, i.value, 1e-7 * (1 + std::fabs(i.value))) << text;
        for (double at : {i.a, i.b}) {
          const double slope = differentiated ? valueOrNaN(derivative, x, at) : NAN;
          if (!std::isfinite(slope)) continue;
          const double want = valueOrNaN(f, x, at);
          EXPECT_NEAR(slope, want, 1e-7 * (1 + std::fabs(want)))
              << "the derivative at " << at << " of " << text << ": " << PrintTree(derivative);
        }
      }
      EXPECT_TRUE(real) << "real on no interval: " << text;
      DispObj(derivative);
    }
    DispObj(answer);
    DispObj(f);
    DispObj(reference);
  }
  DispObj(x);
  AlwaysPartialFractions = 0;
  for (const auto& [section, share] : shares)
    std::printf("%-10s %3d of %3d answered (%.0f %%)\n", section.c_str(), share.first, share.second,
                100.0 * share.first / share.second);
  std::printf("%-10s %3zu of %3zu answered (%.0f %%)\n", "all", answered, rows.size(), 100.0 * answered / rows.size());
  EXPECT_GE(answered * 5, rows.size() * 4);
}
}  // namespace

