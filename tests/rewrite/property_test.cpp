// Generated expressions in x and y (a fixed seed) are simplified, expanded,
// collected and factored; each result must have the input's value at
// points of both signs wherever the input is defined, and leave no
// expression block in use. Expressions of the kinds that went wrong
// before (fractional powers of signed products and quotients, x^4 + c,
// cubics with a symbolic coefficient, hidden zero factors, repeated roots)
// are generated on their own too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/factor.h"
#include "algebra/polynomial.h"
#include "algebra/polyroots.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "base/error.h"
#include "kinds_fixture.h"
#include "point_values.h"
#include "rewrite/collect.h"
#include "rewrite/expand.h"

namespace {
constexpr uint64_t kSeed = 20261215;
constexpr int kExpressions = 300;
constexpr int kMaxDepth = 4;

// A small deterministic generator, the same on every platform.
class Generator {
 public:
  explicit Generator(uint64_t seed) : state_(seed) {}

  // An integer in [0, n).
  int below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
  }

  // The operands are drawn before they are joined, so that the order of
  // the draws does not depend on the compiler.
  std::string expression(int depth) {
    if (depth == 0 || below(4) == 0) return leaf();
    const int kind = below(11);
    const std::string a = expression(depth - 1);
    switch (kind) {
      case 0: case 1: return binary("+", a, expression(depth - 1));
      case 2: return binary("+", a, "(- " + expression(depth - 1) + ")");
      case 3: case 4: return binary("*", a, expression(depth - 1));
      case 5: return binary("/", a, expression(depth - 1));
      case 6: return binary("^", a, smallExponent());
      case 7: return "(% " + a + ")";
      default: return binary(";", function(), a);
    }
  }

 private:
  static std::string binary(const char* op, const std::string& a, const std::string& b) {
    return std::string("(") + op + " " + a + " " + b + ")";
  }

  std::string leaf() {
    switch (below(6)) {
      case 0: case 1: return "x";
      case 2: case 3: return "y";
      case 4: {
        const bool negative = below(3) == 0;
        const std::string n = std::to_string(1 + below(9));
        return negative ? "(- " + n + ")" : n;
      }
      default: {
        const std::string p = std::to_string(1 + below(7));
        return binary("/", p, std::to_string(2 + below(5)));
      }
    }
  }
  std::string smallExponent() {
    static const char* const exponents[] = {"2", "3", "(- 1)", "(- 2)", "4"};
    return exponents[below(5)];
  }
  std::string function() {
    static const char* const functions[] = {"sin", "cos", "exp", "ln"};
    return functions[below(4)];
  }

  uint64_t state_;
};

// The kinds that need their own generator: each draws from a Generator's
// stream.
class KindGenerator {
 public:
  explicit KindGenerator(uint64_t seed) : draw_(seed) {}

  // A fractional power, square root or cube root of a product, negation or
  // quotient of factors of both signs, real and imaginary.
  std::string signedPower() {
    const std::string base = signedBase();
    switch (draw_.below(4)) {
      case 0: return "(% " + base + ")";
      case 1: return "($ " + base + " 3)";
      default: {
        static const char* const exponents[] = {"(/ 1 2)", "(/ 3 2)", "(/ 1 3)", "(/ 2 3)",
                                                "(/ 1 4)", "(/ 5 3)", "(- (/ 1 2))", "(/ 5 2)"};
        return "(^ " + base + " " + exponents[draw_.below(8)] + ")";
      }
    }
  }

  // x^4 + c for c up to 10^7, or x^4 + b x^2 + c.
  std::string quartic() {
    const std::string c = std::to_string(1 + draw_.below(10000000));
    if (draw_.below(2) == 0) return "(+ (^ x 4) " + c + ")";
    const int b = draw_.below(101) - 50;
    const int constant = draw_.below(20000) - 10000;
    return "(+ (^ x 4) " + term(b, "(^ x 2)") + " " + signedNumber(constant) + ")";
  }

  // A cubic in y, one of whose coefficients is x.
  std::string cubicInY() {
    std::string coefficients[3];
    for (std::string& c : coefficients) c = signedNumber(draw_.below(11) - 5);
    coefficients[draw_.below(3)] = "x";
    return "(+ (^ y 3) (* " + coefficients[0] + " (^ y 2)) (* " + coefficients[1] + " y) " + coefficients[2] + ")";
  }

  // A product or quotient one of whose factors is zero without being
  // written 0.
  std::string hiddenZero() {
    static const char* const zeros[] = {"(+ x (- x))", "(; ln 1)", "(+ y (- y))", "(^ (+ x (- x)) 2)",
                                        "(; sin 0)", "(+ (* 2 y) (- (* 2 y)))"};
    static const char* const others[] = {"x", "y", "(+ x 1)", "(^ y 2)", "3", "(- y)"};
    const std::string zero = zeros[draw_.below(6)];
    const std::string a = others[draw_.below(6)];
    const std::string b = others[draw_.below(6)];
    switch (draw_.below(4)) {
      case 0: return "(* " + a + " " + zero + ")";
      case 1: return "(* " + zero + " " + a + " " + b + ")";
      case 2: return "(/ " + zero + " " + a + ")";
      default: return "(/ (* " + a + " " + zero + ") " + b + ")";
    }
  }

  // (x - r1)^a (x - r2)^b times x^2 + c, of degree 5 or more, written out.
  std::string repeatedRoots() {
    std::vector<int64_t> p = {1};
    const int r1 = draw_.below(7) - 3;
    int r2 = draw_.below(7) - 3;
    if (r2 == r1) r2 = r1 + 4;
    const int a = 2 + draw_.below(2);
    const int b = 1 + draw_.below(2);
    for (int k = 0; k < a; ++k) p = times(p, {-r1, 1});
    for (int k = 0; k < b; ++k) p = times(p, {-r2, 1});
    const int c = draw_.below(11) - 5;
    p = times(p, {c == 0 ? 1 : c, 0, 1});
    return written(p);
  }

 private:
  std::string signedFactor() {
    static const char* const factors[] = {"x", "y", "(- x)", "(- y)", "2", "(- 3)", "(/ 1 2)", "i", "(* 2 i)", "(- 8)"};
    return factors[draw_.below(10)];
  }
  std::string signedBase() {
    const std::string a = signedFactor();
    const std::string b = signedFactor();
    switch (draw_.below(5)) {
      case 0: return "(- " + a + ")";
      case 1: return "(/ " + a + " " + b + ")";
      case 2: return "(- (* " + a + " " + b + "))";
      case 3: return "(* " + a + " " + b + " " + signedFactor() + ")";
      default: return "(* " + a + " " + b + ")";
    }
  }
  static std::string signedNumber(int64_t n) { return n < 0 ? "(- " + std::to_string(-n) + ")" : std::to_string(n); }
  static std::string term(int64_t c, const std::string& power) { return "(* " + signedNumber(c) + " " + power + ")"; }
  static std::vector<int64_t> times(const std::vector<int64_t>& p, const std::vector<int64_t>& q) {
    std::vector<int64_t> r(p.size() + q.size() - 1, 0);
    for (size_t i = 0; i < p.size(); ++i)
      for (size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
    return r;
  }
  // The polynomial with coefficients p (the constant first) as a sum.
  static std::string written(const std::vector<int64_t>& p) {
    std::string sum = "(+";
    for (size_t k = p.size(); k-- > 0;) {
      if (p[k] == 0) continue;
      const std::string power = k == 0 ? "" : k == 1 ? "x" : "(^ x " + std::to_string(k) + ")";
      sum += " " + (k == 0 ? signedNumber(p[k]) : p[k] == 1 ? power : term(p[k], power));
    }
    return sum + ")";
  }

  Generator draw_;
};

Obj** simplifiedTree(Obj** e) { return DoAutoSimplify(e); }
Obj** expandedTree(Obj** e) { return Expand(e); }
Obj** collectedTree(Obj** e) { return DoAutoSimplify(Collect(e)); }
// As the Collect command gives it, before any simplification.
Obj** collectedOnly(Obj** e) { return Collect(e); }
// As the Factor command runs: without auto-simplify, the polynomial
// variable chosen from the expression.
Obj** factoredTree(Obj** e) {
  const uint8_t saved = AutoSimplifyMode;
  AutoSimplifyMode = 0;
  Obj** result = nullptr;
  try {
    const PolynomialVarGuard guard;
    ChoosePolynomialVar(e);
    result = Factor(e);
  } catch (...) {
    AutoSimplifyMode = saved;
    throw;
  }
  AutoSimplifyMode = saved;
  return result;
}

constexpr PointCoordinate kPoints[][2] = {
    {{"x", -1.3172}, {"y", 0.7391}},
    {{"x", 0.6143}, {"y", -2.0917}},
    {{"x", 1.7321}, {"y", 1.1093}},
    {{"x", -0.8537}, {"y", -1.9261}},
};
// A value this large is taken as a pole the point came near.
constexpr double kLargestDefinedValue = 1e9;

bool valueAtPoint(Obj** tree, const PointCoordinate (&point)[2], cx* value) {
  return ValueAt(tree, {point[0], point[1]}, value) && std::hypot(value->re, value->im) <= kLargestDefinedValue;
}

// The input is defined at the point when every part of it has a value
// there, so that no infinity met on the way is lost in a limit.
bool definedAt(Obj** tree, const PointCoordinate (&point)[2], cx* value) {
  const int32_t first = (*tree)->type == ';' ? 1 : 0;
  for (int32_t i = first; i < (*tree)->count; ++i) {
    cx part{};
    if (!definedAt(Slot(tree, i), point, &part)) return false;
  }
  return valueAtPoint(tree, point, value);
}

// Where the result's value differs from the input's, beyond the relative
// tolerance; empty when none does.
std::string valueDifferences(Obj** input, Obj** result, double tolerance = 1e-9) {
  std::ostringstream out;
  for (const auto& point : kPoints) {
    cx before{}, after{};
    if (!definedAt(input, point, &before)) continue;
    const bool defined = ValueAt(result, {point[0], point[1]}, &after);
    if (defined && SameValue(before, after, tolerance)) continue;
    out << " at x = " << point[0].second << ", y = " << point[1].second << ": " << before.re << " + " << before.im
        << " i against ";
    if (defined) {
      out << after.re << " + " << after.im << " i";
    } else {
      out << "undefined";
    }
  }
  return out.str();
}

// x and y are scalar variables; e, sin, cos, exp and ln the predefined
// names. Large powers are written out without asking.
class Properties : public KindSimplifier {
 protected:
  void SetUp() override {
    KindSimplifier::SetUp();
    DeclarePredef("e", kPredefE, MainTheory);
    DeclarePredef("cos", 257, MainTheory);
    DeclarePredef("exp", 291, MainTheory);
    DeclarePredef("ln", kPredefLn, MainTheory);
    compile();
    ExpandBigThings = 1;
  }
  void TearDown() override {
    ExpandBigThings = 0;
    KindSimplifier::TearDown();
  }

  // Applies the operation to each generated expression: the result has the
  // input's value, and every block the operation made is freed again.
  void checkOperation(const char* name, Obj** (*operation)(Obj**)) {
    Generator generator(kSeed);
    checkOperation(name, operation, kExpressions, [&] { return generator.expression(kMaxDepth); });
  }

  // The same over the texts the next function gives, the values compared
  // within the relative tolerance.
  template <class Next>
  void checkOperation(const char* name, Obj** (*operation)(Obj**), int count, Next next, double tolerance = 1e-9) {
    DispObj(simplifiedTree(encoded("(+ x y)")));
    for (int k = 0; k < count; ++k) {
      const std::string text = next();
      SCOPED_TRACE(std::string(name) + " of " + text);
      const int32_t before = ObjBlocksInUse();
      Obj** input = encoded(text);
      Obj** result = nullptr;
      const int16_t code = oPROTECT(result = operation(DupObj(input)));
      if (code) {
        oDropError();
        ADD_FAILURE() << "raised " << code;
      } else {
        const std::string differences = valueDifferences(input, result, tolerance);
        EXPECT_TRUE(differences.empty()) << "gave " << PrintTree(result) << differences;
        DispObj(result);
      }
      DispObj(input);
      EXPECT_EQ(ObjBlocksInUse(), before);
    }
  }
};


TEST_F(Properties, SimplifyKeepsTheValue) { checkOperation("simplify", simplifiedTree); }
TEST_F(Properties, CollectKeepsTheValue) { checkOperation("collect", collectedTree); }
TEST_F(Properties, FactorKeepsTheValue) { checkOperation("factor", factoredTree); }
TEST_F(Properties, ExpandKeepsTheValue) { checkOperation("expand", expandedTree); }
}  // namespace

namespace {
constexpr int kKindExpressions = 60;
// The roots of the quartic formula lose digits to its nested radicals.
constexpr double kFormulaTolerance = 1e-6;
// The formulas' results are large: master pointers for this many nodes
// exist before blocks are counted, so that the counts change with nodes
// alone.
constexpr int32_t kLargestResult = 50000;
constexpr int32_t kSparesARow = 500;

// The kinds factored with the cubic and quartic formulas taken without a
// question.
class KindProperties : public Properties {
 protected:
  void SetUp() override {
    Properties::SetUp();
    DeclarePredef("ln", kPredefLn, MainTheory);
    compile();
    UseCubicFormula = UseQuarticFormula = 1;
    Obj** spares = NewNary('+', kLargestResult / kSparesARow);
    for (int32_t i = 0; i < kLargestResult / kSparesARow; ++i) {
      Obj** row = NewNary('+', kSparesARow);
      for (int32_t k = 0; k < kSparesARow; ++k) SetObj(row, k, NewUnk());
      SetObj(spares, i, row);
    }
    DispObj(spares);
  }
  void TearDown() override {
    UseCubicFormula = UseQuarticFormula = 0;
    Properties::TearDown();
  }

  template <class Kind>
  void checkKind(const char* name, Obj** (*operation)(Obj**), Kind kind, double tolerance = 1e-9) {
    KindGenerator generator(kSeed);
    checkOperation(name, operation, kKindExpressions, [&] { return (generator.*kind)(); }, tolerance);
  }
};

TEST_F(KindProperties, ExpandAndSimplifyKeepSignedFractionalPowers) {
  checkKind("expand", expandedTree, &KindGenerator::signedPower);
  checkKind("simplify", simplifiedTree, &KindGenerator::signedPower);
}

TEST_F(KindProperties, FactorKeepsQuartics) {
  checkKind("factor", factoredTree, &KindGenerator::quartic, kFormulaTolerance);
  UseQuarticFormula = 2;
  checkKind("factor numerically", factoredTree, &KindGenerator::quartic);
}

TEST_F(KindProperties, FactorKeepsCubicsWithASymbolicCoefficient) {
  checkKind("factor", factoredTree, &KindGenerator::cubicInY);
}

TEST_F(KindProperties, CollectAndFactorKeepHiddenZeros) {
  checkKind("collect", collectedOnly, &KindGenerator::hiddenZero);
  checkKind("factor", factoredTree, &KindGenerator::hiddenZero);
}

// Repeated roots are split off exactly: no decimal in the factored form.
TEST_F(KindProperties, FactorKeepsRepeatedRootsExact) {
  checkKind("factor", factoredTree, &KindGenerator::repeatedRoots);
  KindGenerator generator(kSeed);
  for (int k = 0; k < kKindExpressions; ++k) {
    const std::string text = generator.repeatedRoots();
    EXPECT_EQ(printed(factoredTree(encoded(text))).find('.'), std::string::npos) << text;
  }
}
}  // namespace
