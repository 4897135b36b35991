// Checks the rows of an integral table file in long doubles, on its own. Points
// are drawn with x and every constant letter of either sign over wide
// ranges (letters the row wants positive above 0; the truncated series
// near the point they are expanded about). Where the row's conditions on
// its constants hold (a relation of x in its fourth cell excuses nothing:
// the table's lookup answers for every x) and the integrand is real, the
// result must be real and finite (integrals that remain in it real where
// their integrands are), and its derivative (a Richardson central
// difference; remaining integrals by Gauss-Legendre from a point near x)
// must agree with the integrand to 1e-7 relative, or to the rounding of
// the result's largest term. Each case of a two-case result is checked on
// points of its own, found at random and on the boundaries of the
// conditions: 30 points inside the real numbers are sought for it, and at
// least a third of them must be found. Where no case holds, the case is ?
// or a divisor free of x is 0, the row gives no answer, as the lookup
// passes it over. Prints each failing row with its point and exits 1 when
// any fails; -v also prints, for each row, the points each case holds at
// and those without an answer.
//
//   check_integrals [-v] [file]   (default: integrals.txt of the resources)

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "integrals/notation.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"

namespace {
// The checker computes in long doubles, so that rounding stays far below
// the tolerance where the terms of a result cancel.
using Real = long double;

constexpr Real kTolerance = 1e-7;
// Derivatives smaller than this are compared as if this large: the terms
// of a result may cancel to a derivative far smaller than each of them.
constexpr Real kSmallestScale = 1e-3;
// How many roundings of the result's largest term a derivative may be off by.
constexpr Real kRoundingsAllowed = 1e4;
constexpr int kPoints = 30;
constexpr int kGaussNodes = 20;
constexpr Real kInnerStart = 0.125;  // inner integrals start this part of |x| nearer 0 than x

// Where x is taken, by rule number: the truncated series near the point
// they are expanded about, the rest over a wide range of either sign.
enum class Range { kWide, kNearZero, kNearOne };
const std::map<int, Range> kRanges = {
    {2, Range::kNearZero},  {3, Range::kNearZero},  {29, Range::kNearZero},  {30, Range::kNearZero},
    {31, Range::kNearZero}, {32, Range::kNearZero}, {118, Range::kNearZero}, {21, Range::kNearOne},
    {22, Range::kNearOne},
};

struct GaussRule {
  std::array<Real, kGaussNodes> nodes{}, weights{};
};
// The Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on
// the Legendre polynomial.
GaussRule makeGaussRule() {
  GaussRule rule;
  const int n = kGaussNodes;
  for (int i = 0; i < n; ++i) {
    Real z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), derivative = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      Real p0 = 1, p1 = 0;
      for (int k = 1; k <= n; ++k) {
        const Real p2 = p1;
        p1 = p0;
        p0 = ((2 * k - 1) * z * p1 - (k - 1) * p2) / k;
      }
      derivative = n * (z * p0 - p1) / (z * z - 1);
      const Real step = p0 / derivative;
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
  std::map<char, Real> values;  // the wildcard letters
  Real innerStart = 0;
  // Whether only realness is asked: a remaining integral then counts as
  // real where its integrand is real at x.
  bool realnessOnly = false;
};

Real eval(const RowNode& node, const Point& point);

Real call(char letter, Real u) {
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

Real leaf(char letter, const Point& point) {
  if (letter == 'A') return std::numbers::pi_v<Real>;
  if (letter == 'B') return std::numbers::e_v<Real>;
  const auto value = point.values.find(letter);
  return value == point.values.end() ? NAN : value->second;
}

bool isDifferentialEnd(const RowNode& chain) {
  return chain.type == '*' && chain.kids[0].type == '`' && chain.kids[0].letter == 'E' && chain.kids[1].type == '`' &&
         chain.kids[1].letter == 'x';
}

// The integrand of a remaining integral f1 * (... * (d * x)); NaN when it
// is not of that form.
Real innerIntegrand(const RowNode& chain, const Point& point) {
  if (isDifferentialEnd(chain)) return 1;
  if (chain.type != '*') return NAN;
  return eval(chain.kids[0], point) * innerIntegrand(chain.kids[1], point);
}

// A remaining integral from the point's start to x; the marker ∫(0) is 0.
Real gauss(const RowNode& integrand, const Point& point, Real from, Real to) {
  const Real half = (to - from) / 2, middle = (to + from) / 2;
  Real sum = 0;
  Point at = point;
  for (int i = 0; i < kGaussNodes; ++i) {
    at.values['x'] = middle + half * kGauss.nodes[i];
    sum += kGauss.weights[i] * innerIntegrand(integrand, at);
  }
  return sum * half;
}
// Taken whole and in two halves; NaN where the two disagree (a pole or a
// steep part in the way).
Real integral(const RowNode& integrand, const Point& point) {
  if (integrand.type == 'i' && integrand.value == 0) return 0;
  if (point.realnessOnly) return innerIntegrand(integrand, point) * 0;
  const Real from = point.innerStart, to = point.values.at('x'), middle = (from + to) / 2;
  const Real whole = gauss(integrand, point, from, to);
  const Real halves = gauss(integrand, point, from, middle) + gauss(integrand, point, middle, to);
  return std::fabs(whole - halves) <= 1e-10 * std::max(Real{1}, std::fabs(whole)) ? halves : NAN;
}

// Two values this close, relatively, count as equal: rounding aside, as on
// a boundary.
constexpr Real kEqualWithin = 1e-9;
bool nearlyEqual(Real u, Real v) { return RelationHolds('=', u, v, kEqualWithin) == 1; }

// Whether the relation holds; false where a side is not real.
bool holds(const RowNode& relation, const Point& point) {
  if (relation.kids.size() != 2) return false;
  const Real u = eval(relation.kids[0], point), v = eval(relation.kids[1], point);
  return !std::isnan(u) && !std::isnan(v) && RelationHolds(relation.type, u, v, kEqualWithin) == 1;
}

// The case of a conditional that holds at the point, 0 or 1; -1 for none.
int takenCase(const RowNode& conditional, const Point& point) {
  if (holds(conditional.kids[1], point)) return 0;
  if (holds(conditional.kids[3], point)) return 1;
  return -1;
}

Real root(Real u, Real n) {
  if (u < 0 && std::fmod(n, 2) == 1) return -std::pow(-u, 1 / n);
  return std::pow(u, 1 / n);
}

// The value of a node; NaN as soon as any part leaves the real numbers.
Real eval(const RowNode& node, const Point& point) {
  auto kid = [&](int i) { return eval(node.kids[i], point); };
  Real value = NAN;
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
    case '{': {
      const int taken = takenCase(node, point);
      if (taken >= 0) value = kid(2 * taken);
      break;
    }
    default: break;
  }
  return std::isfinite(value) ? value : NAN;
}

// The step of the central differences at the point.
Real step(const Point& point) { return 1e-4 * std::max(Real{1}, std::fabs(point.values.at('x'))); }

// The sum of the magnitudes of the result's terms: the difference of two
// values of the result is only as exact as its largest term is rounded.
Real termScale(const RowNode& node, const Point& point) {
  if (node.type == '+') return termScale(node.kids[0], point) + termScale(node.kids[1], point);
  if (node.type == '-') return termScale(node.kids[0], point);
  return std::fabs(eval(node, point));
}

// The derivative of the result in x by Richardson's extrapolation of
// central differences, with steps h and h/2 and again with h/2 and h/4; NaN
// where the two disagree, so that the result is not smooth enough there or
// loses too many digits (a pole, a branch cut or a near cancellation).
Real derivative(const RowNode& result, const Point& point) {
  const Real x = point.values.at('x'), h = step(point);
  auto difference = [&](Real step) {
    Point moved = point;
    moved.values['x'] = x + step;
    const Real right = eval(result, moved);
    moved.values['x'] = x - step;
    return (right - eval(result, moved)) / (2 * step);
  };
  const Real wide = difference(h), middle = difference(h / 2), narrow = difference(h / 4);
  const Real coarse = (4 * middle - wide) / 3, fine = (4 * narrow - middle) / 3;
  if (!(std::fabs(coarse - fine) <= 1e-8 * std::max(Real{1e-4}, std::fabs(fine)))) return NAN;
  return fine;
}

const char kRealLetters[] = "abcdpq";
const char kIntegerLetters[] = "mn";

// A magnitude spread evenly in its logarithm between low and high.
double magnitudeBetween(std::mt19937& random, double low, double high) {
  return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}
double eitherSign(std::mt19937& random, double magnitude) {
  return std::uniform_int_distribution<int>(0, 1)(random) ? magnitude : -magnitude;
}

// A point with every real letter of either sign (above 0 where the row
// wants the letter positive) and x of either sign, both over wide ranges;
// near the point a truncated series is expanded about, x stays close to it.
Point samplePoint(std::mt19937& random, Range range, const std::string& positive) {
  std::uniform_int_distribution<int> integer(2, 5);
  Point point;
  for (const char* letter = kRealLetters; *letter; ++letter) {
    const Real v = range == Range::kNearZero ? magnitudeBetween(random, 0.5, 1.5) : magnitudeBetween(random, 0.2, 6);
    point.values[*letter] = positive.find(*letter) != std::string::npos ? v : eitherSign(random, v);
  }
  for (const char* letter = kIntegerLetters; *letter; ++letter) point.values[*letter] = integer(random);
  Real& x = point.values['x'];
  switch (range) {
    case Range::kWide: x = eitherSign(random, magnitudeBetween(random, 0.05, 8)); break;
    case Range::kNearZero: x = eitherSign(random, magnitudeBetween(random, 0.02, 0.25)); break;
    case Range::kNearOne: x = std::exp(eitherSign(random, magnitudeBetween(random, 0.01, 0.12))); break;
  }
  return point;
}

// Where the integrals that remain start: a little nearer 0 than x, on
// the same side of it.
void setInnerStart(Point* point) { point->innerStart = point->values.at('x') * (1 - kInnerStart); }

void collectLetters(const RowNode& node, std::string* letters) {
  if (node.type == '`' && std::islower(static_cast<unsigned char>(node.letter)) &&
      letters->find(node.letter) == std::string::npos)
    *letters += node.letter;
  for (const RowNode& kid : node.kids) collectLetters(kid, letters);
}

// Moves the point onto the boundary of the relation, where its two sides
// are equal, by the secant method on one of its letters; false when no
// letter gets there (an integer letter only to a whole number, a positive
// one only above 0).
bool moveOntoBoundary(const RowNode& relation, const std::string& positive, Point* point) {
  if (relation.kids.size() != 2) return false;
  std::string letters;
  collectLetters(relation, &letters);
  auto gap = [&](const Point& at) { return eval(relation.kids[0], at) - eval(relation.kids[1], at); };
  for (char letter : letters) {
    Point at = *point;
    Real t0 = at.values[letter], t1 = t0 * 1.1 + 0.1;
    at.values[letter] = t0;
    Real g0 = gap(at);
    for (int iteration = 0; iteration < 80 && std::isfinite(g0) && g0 != 0; ++iteration) {
      at.values[letter] = t1;
      const Real g1 = gap(at);
      if (!std::isfinite(g1) || g1 == g0) break;
      const Real next = t1 - g1 * (t1 - t0) / (g1 - g0);
      t0 = t1, g0 = g1, t1 = next;
    }
    Real value = g0 == 0 ? t0 : t1;
    if (std::strchr(kIntegerLetters, letter)) value = std::round(value);
    at.values[letter] = value;
    const bool allowed = std::isfinite(value) && (positive.find(letter) == std::string::npos || value > 0);
    if (allowed && nearlyEqual(eval(relation.kids[0], at), eval(relation.kids[1], at))) {
      *point = at;
      return true;
    }
  }
  return false;
}

// Whether a divisor of the node that holds no x is 0 at the point.
bool zeroDivisorFreeOfX(const RowNode& node, const Point& point) {
  if (node.type == '/') {
    std::string letters;
    collectLetters(node.kids[1], &letters);
    if (letters.find('x') == std::string::npos && nearlyEqual(eval(node.kids[1], point), 0)) return true;
  }
  for (const RowNode& kid : node.kids)
    if (zeroDivisorFreeOfX(kid, point)) return true;
  return false;
}

// What the row answers at a point: the value of the case taken (case 0
// for a result of one case), or no answer: no case holds, the case is ?, a
// divisor free of x is 0 (the case is then passed over).
enum class Outcome { kValue, kNoCase, kUnknown, kPassedOver };
struct Answer {
  Outcome outcome;
  int taken;
};
Answer answerAt(const RowNode& result, const Point& point) {
  const bool conditional = result.type == '{';
  const int taken = conditional ? takenCase(result, point) : 0;
  if (taken < 0) return {Outcome::kNoCase, 0};
  const RowNode& value = conditional ? result.kids[2 * taken] : result;
  if (value.type == '?') return {Outcome::kUnknown, taken};
  return {zeroDivisorFreeOfX(value, point) ? Outcome::kPassedOver : Outcome::kValue, taken};
}

std::string pointText(const Point& point) {
  std::string text;
  for (const auto& [letter, value] : point.values) {
    char item[64];
    std::snprintf(item, sizeof item, "%s%c = %.17g", text.empty() ? "" : ", ", letter, static_cast<double>(value));
    text += item;
  }
  return text;
}

// The integrand of a pattern, ∫(chain) or, for a whole pattern, ∫(-chain).
Real integrandOf(const RowNode& pattern, const Point& point) {
  const RowNode& inner = pattern.kids[0];
  return inner.type == '-' ? -innerIntegrand(inner.kids[0], point) : innerIntegrand(inner, point);
}

// The points of one row: every case with a value on points of its own.
struct RowCheck {
  int number;
  const RuleRow& row;
  Range range;
  std::mt19937& random;
  int checked[2] = {0, 0}, inside[2] = {0, 0}, passedOver[2] = {0, 0};
  int noCase = 0, unknown = 0;
};

// The next point to try: every so often on a condition's boundary.
Point nextPoint(RowCheck& check, int attempt) {
  Point point = samplePoint(check.random, check.range, check.row.positive);
  const RowNode& result = *check.row.result;
  const int slot = attempt % 3;
  if (result.type == '{' && slot > 0) moveOntoBoundary(result.kids[2 * slot - 1], check.row.positive, &point);
  setInnerStart(&point);
  return point;
}

// Whether the point lies where the row says its result holds: every
// relation of its fourth cell between constants holds there. A relation
// of x is not taken: the lookup cannot decide it and answers anyway.
bool insideValidRange(const RuleRow& row, const Point& point) {
  if (!row.ranges) return true;
  for (const RowNode& relation : *row.ranges) {
    std::string letters;
    collectLetters(relation, &letters);
    if (letters.find('x') == std::string::npos && !holds(relation, point)) return false;
  }
  return true;
}

// Whether the result is real and finite at the point, its remaining
// integrals real where their integrands are real at x.
bool resultReal(const RowNode& result, Point point) {
  point.realnessOnly = true;
  return !std::isnan(eval(result, point));
}

// Tries one point; false when the result is not real where the integrand
// is, or its derivative and the integrand disagree.
bool tryPoint(RowCheck& check, const Point& point) {
  if (!insideValidRange(check.row, point)) return true;
  const Answer answer = answerAt(*check.row.result, point);
  if (answer.outcome == Outcome::kNoCase || answer.outcome == Outcome::kUnknown) {
    ++(answer.outcome == Outcome::kNoCase ? check.noCase : check.unknown);
    return true;
  }
  const int taken = answer.taken;
  if (check.inside[taken] >= kPoints) return true;
  ++check.checked[taken];
  if (answer.outcome == Outcome::kPassedOver) {
    ++check.passedOver[taken];
    return true;
  }
  const Real f = integrandOf(*check.row.pattern, point);
  if (std::isnan(f)) return true;
  if (!resultReal(*check.row.result, point)) {
    std::printf("rule %d: at %s the integrand is %.17g, the result is not real\n", check.number,
                pointText(point).c_str(), static_cast<double>(f));
    return false;
  }
  const Real d = derivative(*check.row.result, point);
  if (std::isnan(d)) return true;
  ++check.inside[taken];
  const Real rounding = std::numeric_limits<Real>::epsilon() * termScale(*check.row.result, point) / step(point);
  const Real allowed =
      std::max(kTolerance * std::max({std::fabs(f), std::fabs(d), kSmallestScale}), kRoundingsAllowed * rounding);
  if (std::fabs(d - f) <= allowed) return true;
  std::printf("rule %d: at %s the integrand is %.17g, the derivative of the result %.17g\n", check.number,
              pointText(point).c_str(), static_cast<double>(f), static_cast<double>(d));
  return false;
}

// Whether a case of the result gives a value (a case that is ? gives none).
bool caseHasValue(const RowNode& result, int k) {
  if (result.type != '{') return k == 0;
  return result.kids[2 * k].type != '?';
}

// Checks one row; prints and returns false when it fails.
bool checkRow(int number, const RuleRow& row, std::mt19937& random, bool verbose) {
  const auto found = kRanges.find(number);
  RowCheck check{number, row, found == kRanges.end() ? Range::kWide : found->second, random};
  const int cases = row.result->type == '{' ? 2 : 1;
  for (int attempt = 0; attempt < 30 * kPoints; ++attempt) {
    if (!tryPoint(check, nextPoint(check, attempt))) return false;
    bool done = true;
    for (int k = 0; k < cases; ++k) done = done && (!caseHasValue(*row.result, k) || check.inside[k] >= kPoints);
    if (done) break;
  }
  if (verbose) {
    std::printf("rule %d:", number);
    for (int k = 0; k < cases; ++k)
      std::printf(" case %d %d inside of %d (%d passed over);", k + 1, check.inside[k], check.checked[k],
                  check.passedOver[k]);
    std::printf(" no case at %d, ? at %d\n", check.noCase, check.unknown);
  }
  for (int k = 0; k < cases; ++k) {
    if (!caseHasValue(*row.result, k)) continue;
    if (check.checked[k] == 0) {
      std::printf("rule %d: case %d holds at none of the points tried\n", number, k + 1);
      return false;
    }
    // A case passed over wherever it holds never answers.
    if (check.passedOver[k] < check.checked[k] && check.inside[k] * 3 < kPoints) {
      std::printf("rule %d: case %d is inside the real numbers at only %d of %d points\n", number, k + 1,
                  check.inside[k], check.checked[k]);
      return false;
    }
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
  const std::string path = argc > 1 + verbose ? argv[1 + verbose] : IntegralRowsPath();
  std::string error;
  if (!ReadIntegralRows(path, &error)) {
    std::printf("%s\n", error.c_str());
    return 2;
  }
  std::mt19937 random(20261216);
  int failures = 0, rules = 0;
  for (int32_t n = 1; n <= kRuleGroups * kRulesPerGroup; ++n) {
    const RuleRow row = IntegralRow(n);
    if (row.kind != RowKind::kRule) continue;
    ++rules;
    failures += !checkRow(n, row, random, verbose);
  }
  std::printf("%d rules checked, %d failing\n", rules, failures);
  return failures ? 1 : 0;
}
