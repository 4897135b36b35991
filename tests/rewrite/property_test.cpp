// Generated expressions in x and y (a fixed seed) are simplified, expanded,
// collected and factored; each result must have the input's value at
// points of both signs wherever the input is defined, and leave no
// expression block in use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "algebra/factor.h"
#include "algebra/polynomial.h"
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

Obj** simplifiedTree(Obj** e) { return DoAutoSimplify(e); }
Obj** expandedTree(Obj** e) { return Expand(e); }
Obj** collectedTree(Obj** e) { return DoAutoSimplify(Collect(e)); }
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

// Where the result's value differs from the input's; empty when none does.
std::string valueDifferences(Obj** input, Obj** result) {
  std::ostringstream out;
  for (const auto& point : kPoints) {
    cx before{}, after{};
    if (!definedAt(input, point, &before)) continue;
    const bool defined = ValueAt(result, {point[0], point[1]}, &after);
    if (defined && SameValue(before, after)) continue;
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
    DispObj(simplifiedTree(encoded("(+ x y)")));
    for (int k = 0; k < kExpressions; ++k) {
      const std::string text = generator.expression(kMaxDepth);
      SCOPED_TRACE(std::string(name) + " of " + text);
      const int32_t before = ObjBlocksInUse();
      Obj** input = encoded(text);
      Obj** result = nullptr;
      const int16_t code = oPROTECT(result = operation(DupObj(input)));
      if (code) {
        oDropError();
        ADD_FAILURE() << "raised " << code;
      } else {
        const std::string differences = valueDifferences(input, result);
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
