// Checks the rows of an integral table file in doubles, on its own: at
// sample points the derivative of each result (a Richardson central
// difference; integrals that remain in it by Gauss-Legendre from a point
// near x) must agree with the integrand to 1e-7 relative. Prints each
// failing row with its point and exits 1 when any fails.
//
//   check_integrals [file]   (default: integrals.txt of the resources)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "integrals/notation.h"
#include "integrals/rows.h"

namespace {
constexpr double kTolerance = 1e-7;
constexpr int kPoints = 30;
constexpr int kGaussNodes = 20;
constexpr double kInnerStart = 0.125;  // inner integrals start this far left of x

// Sampling hints by rule number: where x is taken, and which equality
// branch is sampled on every second point.
enum class Range { kUsual, kNearZero, kNearOne, kBelowQuarterPi };
struct Hint {
  Range range = Range::kUsual;
  char equalLeft = 0, equalRight = 0;  // a = b on every second point
  bool minusOneN = false;              // n = -1 on every second point
  bool positive = false;               // constants above 0 only
};
const std::map<int, Hint> kHints = {
    {2, {Range::kNearZero}},  {3, {Range::kNearZero}},  {29, {Range::kNearZero}},
    {30, {Range::kNearZero}}, {31, {Range::kNearZero}}, {32, {Range::kNearZero}},
    {339, {Range::kBelowQuarterPi}}, {21, {Range::kNearOne}},  {22, {Range::kNearOne}},  {20, {Range::kUsual, 0, 0, true}},
    {75, {Range::kUsual, 'a', 'b'}}, {397, {Range::kUsual, 'a', 'b'}},
    // These hold for b > 0 (the arctangent of 301, 302; the shifted half
    // angle of the others).
    {301, {Range::kUsual, 0, 0, false, true}}, {302, {Range::kUsual, 0, 0, false, true}},
    {352, {Range::kUsual, 0, 0, false, true}}, {354, {Range::kUsual, 0, 0, false, true}},
    {356, {Range::kUsual, 0, 0, false, true}}, {357, {Range::kUsual, 0, 0, false, true}},
    {359, {Range::kUsual, 0, 0, false, true}},
};

struct GaussRule {
  std::array<double, kGaussNodes> nodes{}, weights{};
};
// The Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on
// the Legendre polynomial.
GaussRule makeGaussRule() {
  GaussRule rule;
  const int n = kGaussNodes;
  for (int i = 0; i < n; ++i) {
    double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), derivative = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1, p1 = 0;
      for (int k = 1; k <= n; ++k) {
        const double p2 = p1;
        p1 = p0;
        p0 = ((2 * k - 1) * z * p1 - (k - 1) * p2) / k;
      }
      derivative = n * (z * p0 - p1) / (z * z - 1);
      const double step = p0 / derivative;
      z -= step;
      if (std::fabs(step) < 1e-15) break;
    }
    rule.nodes[i] = z;
    rule.weights[i] = 2 / ((1 - z * z) * derivative * derivative);
  }
  return rule;
}
const GaussRule kGauss = makeGaussRule();

struct Point {
  std::map<char, double> values;  // the wildcard letters
  double innerStart = 0;
};

double eval(const RowNode& node, const Point& point);

double call(char letter, double u) {
  switch (letter) {
    case 'F': return std::log10(u);
    case 'G': return std::log(u);
    case 'H': return std::sin(u);
    case 'I': return std::cos(u);
    case 'J': return std::tan(u);
    case 'K': return 1 / std::sin(u);
    case 'L': return 1 / std::cos(u);
    case 'M': return 1 / std::tan(u);
    case 'N': return std::asin(u);
    case 'O': return std::acos(u);
    case 'P': return std::atan(u);
    case 'Q': return std::asin(1 / u);
    case 'R': return std::acos(1 / u);
    case 'S': return std::atan(1 / u);
    case 'T': return std::sinh(u);
    case 'U': return std::cosh(u);
    case 'V': return std::tanh(u);
    case 'W': return 1 / std::sinh(u);
    case 'X': return 1 / std::cosh(u);
    case 'Y': return 1 / std::tanh(u);
    case 'Z': return std::asinh(u);
    case '1': return std::acosh(u);
    case '2': return std::atanh(u);
    case '3': return std::asinh(1 / u);
    case '4': return std::acosh(1 / u);
    case '5': return std::atanh(1 / u);
    default: return NAN;
  }
}

double leaf(char letter, const Point& point) {
  if (letter == 'A') return M_PI;
  if (letter == 'B') return M_E;
  const auto value = point.values.find(letter);
  return value == point.values.end() ? NAN : value->second;
}

bool isDifferentialEnd(const RowNode& chain) {
  return chain.type == '*' && chain.kids[0].type == '`' && chain.kids[0].letter == 'E' && chain.kids[1].type == '`' &&
         chain.kids[1].letter == 'x';
}

// The integrand of a remaining integral f1 * (... * (d * x)); NaN when it
// is not of that form.
double innerIntegrand(const RowNode& chain, const Point& point) {
  if (isDifferentialEnd(chain)) return 1;
  if (chain.type != '*') return NAN;
  return eval(chain.kids[0], point) * innerIntegrand(chain.kids[1], point);
}

// A remaining integral from the point's start to x; the marker ∫(0) is 0.
double gauss(const RowNode& integrand, const Point& point, double from, double to) {
  const double half = (to - from) / 2, middle = (to + from) / 2;
  double sum = 0;
  Point at = point;
  for (int i = 0; i < kGaussNodes; ++i) {
    at.values['x'] = middle + half * kGauss.nodes[i];
    sum += kGauss.weights[i] * innerIntegrand(integrand, at);
  }
  return sum * half;
}
// Taken whole and in two halves; NaN where the two disagree (a pole or a
// steep part in the way).
double integral(const RowNode& integrand, const Point& point) {
  if (integrand.type == 'i' && integrand.value == 0) return 0;
  const double from = point.innerStart, to = point.values.at('x'), middle = (from + to) / 2;
  const double whole = gauss(integrand, point, from, to);
  const double halves = gauss(integrand, point, from, middle) + gauss(integrand, point, middle, to);
  return std::fabs(whole - halves) <= 1e-10 * std::max(1.0, std::fabs(whole)) ? halves : NAN;
}

bool holds(const RowNode& relation, const Point& point) {
  const double u = eval(relation.kids[0], point), v = eval(relation.kids[1], point);
  switch (relation.type) {
    case '\\': return u != v;
    case '=': return u == v;
    case '<': return u < v;
    case '>': return u > v;
    case '[': return u <= v;
    case ']': return u >= v;
    default: return false;
  }
}

double root(double u, double n) {
  if (u < 0 && std::fmod(n, 2) == 1) return -std::pow(-u, 1 / n);
  return std::pow(u, 1 / n);
}

// The value of a node; NaN as soon as any part leaves the real numbers.
double eval(const RowNode& node, const Point& point) {
  auto kid = [&](int i) { return eval(node.kids[i], point); };
  double value = NAN;
  switch (node.type) {
    case '`': value = leaf(node.letter, point); break;
    case 'i': value = node.value; break;
    case '?': value = 0; break;
    case 'j': value = integral(node.kids[0], point); break;
    case '+': value = kid(0) + kid(1); break;
    case '*': value = kid(0) * kid(1); break;
    case '/': value = kid(0) / kid(1); break;
    case '^': value = std::pow(kid(0), kid(1)); break;
    case '-': value = -kid(0); break;
    case '%': value = std::sqrt(kid(0)); break;
    case '$': value = root(kid(0), kid(1)); break;
    case '|': value = std::fabs(kid(0)); break;
    case '!': value = std::tgamma(kid(0) + 1); break;
    case ';': value = call(node.kids[0].letter, kid(1)); break;
    case '{':
      if (holds(node.kids[1], point)) value = kid(0);
      else if (holds(node.kids[3], point)) value = kid(2);
      break;
    default: break;
  }
  return std::isfinite(value) ? value : NAN;
}

// The derivative of the result in x by Richardson's extrapolation of two
// central differences; NaN where the two differ too much for the result to
// be smooth there (a pole or a branch cut nearby).
double derivative(const RowNode& result, const Point& point) {
  const double x = point.values.at('x'), h = 1e-4 * std::max(1.0, std::fabs(x));
  auto at = [&](double t) {
    Point moved = point;
    moved.values['x'] = t;
    return eval(result, moved);
  };
  const double wide = (at(x + h) - at(x - h)) / (2 * h);
  const double narrow = (at(x + h / 2) - at(x - h / 2)) / h;
  if (std::fabs(wide - narrow) > 1e-6 * std::max(1.0, std::fabs(narrow))) return NAN;
  return (4 * narrow - wide) / 3;
}

Point samplePoint(std::mt19937& random, const Hint& hint, int index) {
  std::uniform_real_distribution<double> magnitude(0.3, 2.5), usualX(0.2, 2.0), nearZero(0.02, 0.25),
      nearOne(1.01, 1.12), belowQuarterPi(0.02, 0.75), small(0.5, 1.5);
  std::uniform_int_distribution<int> integer(2, 5), sign(0, 1);
  Point point;
  for (char letter : {'a', 'b', 'c'}) {
    const double v = hint.range == Range::kNearZero ? small(random) : magnitude(random);
    point.values[letter] = sign(random) || hint.positive ? v : -v;
  }
  for (char letter : {'m', 'n'}) point.values[letter] = integer(random);
  const double x = hint.range == Range::kNearZero ? nearZero(random)
                   : hint.range == Range::kNearOne ? nearOne(random)
                   : hint.range == Range::kBelowQuarterPi ? belowQuarterPi(random)
                                                   : usualX(random);
  point.values['x'] = x;
  point.innerStart = x - kInnerStart * std::max(1.0, std::fabs(x)) * (hint.range == Range::kNearZero ? 0.05 : 1);
  if (index % 2) {
    if (hint.equalLeft) point.values[hint.equalLeft] = point.values[hint.equalRight];
    if (hint.minusOneN) point.values['n'] = -1;
  }
  return point;
}

std::string pointText(const Point& point) {
  std::string text;
  for (const auto& [letter, value] : point.values) {
    char item[64];
    std::snprintf(item, sizeof item, "%s%c = %.17g", text.empty() ? "" : ", ", letter, value);
    text += item;
  }
  return text;
}

// Checks one row; prints and returns false when it fails.
bool checkRow(int number, const RowNode& pattern, const RowNode& result, std::mt19937& random) {
  const auto found = kHints.find(number);
  const Hint hint = found == kHints.end() ? Hint{} : found->second;
  int inside = 0;
  for (int i = 0; i < kPoints; ++i) {
    const Point point = samplePoint(random, hint, i);
    const double f = innerIntegrand(pattern, point), d = derivative(result, point);
    if (std::isnan(f) || std::isnan(d)) continue;
    ++inside;
    if (std::fabs(d - f) > kTolerance * std::max({std::fabs(f), std::fabs(d), 1e-4})) {
      std::printf("rule %d: at %s the integrand is %.17g, the derivative of the result %.17g\n", number,
                  pointText(point).c_str(), f, d);
      return false;
    }
  }
  if (inside * 3 >= kPoints) return true;
  std::printf("rule %d: only %d of %d points inside the real numbers\n", number, inside, kPoints);
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : IntegralRowsPath();
  std::ifstream file(path);
  if (!file) {
    std::printf("%s: cannot be read\n", path.c_str());
    return 2;
  }
  std::mt19937 random(20261216);
  int failures = 0, rules = 0;
  std::string line;
  for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
    const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
    RowNode pattern, result;
    std::string error;
    if (!ReadRowIntegrand(line.substr(tab1 + 1, tab2 - tab1 - 1), &pattern, &error) ||
        !ReadRowExpression(line.substr(tab2 + 1), &result, &error)) {
      std::printf("%s:%d: %s\n", path.c_str(), lineNumber, error.c_str());
      ++failures;
      continue;
    }
    ++rules;
    // The pattern's chain, whose d * x the integrand leaves out.
    failures += !checkRow(std::stoi(line), pattern.kids[0], result, random);
  }
  std::printf("%d rules checked, %d failing\n", rules, failures);
  return failures ? 1 : 0;
}
