#include "algebra/partfrac.h"

#include <complex>
#include <utility>
#include <vector>

#include "algebra/guess.h"
#include "algebra/polyfactor.h"
#include "algebra/polynomial.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "rewrite/confirm.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"

uint8_t AlwaysPartialFractions = 0;

namespace {
constexpr int32_t kExpandRounds = 10;
constexpr int32_t kNumericFrom = 4;
// The residual allowed to an evaluated solution, relative to the size of
// the products summed.
constexpr double kResidual = 1e-9;
// A symbolic system with more coefficients is left unsolved.
constexpr int32_t kMaxSymbolicTerms = 4;
// Rounds of refinement of a numeric solution.
constexpr int32_t kRefinements = 2;

// One denominator factor in coefficient form with its exponent and degree.
struct Binomial {
  Obj** poly;
  int32_t power;
  int32_t order;
};

struct Binomials {
  std::vector<Binomial> list;
  ~Binomials() {
    for (const Binomial& b : list) DispObj(b.poly);
  }
};

int32_t factorCount(Obj** den) { return (*den)->type == '*' ? (*den)->count : 1; }
Obj** factorAt(Obj** den, int32_t i) { return (*den)->type == '*' ? Slot(den, i) : den; }

bool isIntegerPower(Obj** f) { return (*f)->type == '^' && (*Slot(f, 1))->type == 'i'; }
Obj** baseOf(Obj** f) { return isIntegerPower(f) ? Slot(f, 0) : f; }

bool choose(Obj** num, Obj** den) {
  if (ChoosePolynomialVar(num)) return true;
  for (int32_t i = 0; i < factorCount(den); ++i)
    if (ChoosePolynomialVar(baseOf(factorAt(den, i)))) return true;
  return false;
}

bool confirmed(Obj** num, Obj** den) {
  if ((*den)->count <= 3) return true;
  Obj** shown = nDiv(Simplify(DupObj(num)), Simplify(DupObj(den)));
  const OwnedTree owned{shown};
  return AskConfirmation(shown, &AlwaysPartialFractions, 0) != 0;
}

// The factor already in the list with the same polynomial, or null.
Binomial* sameFactor(Binomials* factors, Obj** poly) {
  for (Binomial& b : factors->list)
    if (Equivalent(b.poly, poly)) return &b;
  return nullptr;
}

// The system has one solution only when the factors have no common root:
// a factor that repeats is one factor to the sum of its exponents, and
// two different factors with a common divisor leave the quotient unsplit.
bool coprime(const Binomials& factors) {
  for (size_t a = 0; a < factors.list.size(); ++a)
    for (size_t b = a + 1; b < factors.list.size(); ++b) {
      if (factors.list[a].order < 1 || factors.list[b].order < 1) continue;
      Obj** divisor = GCDPoly(factors.list[a].poly, factors.list[b].poly);
      if (!divisor) continue;
      DispObj(divisor);
      return false;
    }
  return true;
}

// False when an exponent or a degree does not fit the 8 bits they are
// held in, or when the factors are not coprime.
bool formFactors(Obj** den, Binomials* factors) {
  for (int32_t i = 0; i < factorCount(den); ++i) {
    Obj** f = factorAt(den, i);
    const int32_t power = isIntegerPower(f) ? GetInt(Slot(f, 1)) : 1;
    Obj** poly = FormPoly(DupObj(baseOf(f)));
    if (Binomial* same = sameFactor(factors, poly)) {
      DispObj(poly);
      same->power += power;
      if (same->power > kMaxFactorPower) return false;
      continue;
    }
    factors->list.push_back({poly, power, PolyDegree(poly)});
    if (power > kMaxFactorPower || PolyDegree(poly) > kMaxFactorPower) return false;
  }
  return coprime(*factors);
}

// The polynomial p (consumed) raised to the power e in coefficient form.
Obj** polyPower(Obj** p, int32_t e) {
  Obj** r = FormPoly(nOne());
  for (int32_t i = 0; i < e; ++i) r = MultPoly(r, DupObj(p));
  DispObj(p);
  return r;
}

Obj** coefficientOrZero(Obj** p, int32_t k) { return k <= PolyDegree(p) ? DupObj(PolyCoef(p, k)) : nZero(); }

// Row t of the system: x^k times every factor to its power, factor i to
// power[i] - j - 1.
Obj** rowPoly(const Binomials& factors, size_t i, int32_t j, int32_t k) {
  Obj** row = FormPoly(nPower(DupObj(PolynomialVar), NewInt(k)));
  for (size_t l = 0; l < factors.list.size(); ++l) {
    const int32_t power = l == i ? factors.list[l].power - j - 1 : factors.list[l].power;
    row = MultPoly(row, polyPower(DupObj(factors.list[l].poly), power));
  }
  return row;
}

void fillRow(Obj** m, int32_t row, int32_t n, Obj** p) {
  for (int32_t col = 0; col < n; ++col) SetObj(m, row * n + col, coefficientOrZero(p, col));
  DispObj(p);
}

Obj** taken(OwnedTree* held) { return std::exchange(held->tree, nullptr); }

// A real value is guessed as a real, so that a zero stays 0 without the
// imaginary unit.
Obj** exactGuess(cx value) { return value.im == 0 ? GuessRoundNumber(value.re, false) : GuessRoundComplex(value); }

// The value of e (kept) as a matrix node; null when the evaluation fails
// or gives no matrix.
Obj** evaluatedMatrixOf(Obj** e) {
  Obj** value = nullptr;
  const int16_t err = oPROTECT(StartCalc(1); CalcObj(e); value = PopObj(); EndCalc());
  if (err) {
    oDropError();
    return nullptr;
  }
  if ((*value)->type == 'm') return value;
  DispObj(value);
  return nullptr;
}

// The value of s (kept) as a matrix, each entry its exact guess where one
// fits; null when the evaluation fails or gives no matrix.
Obj** evaluatedMatrix(Obj** s) {
  Obj** value = evaluatedMatrixOf(s);
  if (!value) return nullptr;
  for (int32_t t = 0; t < (*value)->count; ++t) {
    Obj** guess = exactGuess(CalcToComplex(Slot(value, t)));
    if (guess) SetObj(value, t, guess);
  }
  return value;
}

Obj** expandedSolution(Obj** s) {
  for (int32_t round = 0; round < kExpandRounds && (*s)->type != 'm'; ++round) s = ExpandOneAfresh(s);
  if ((*s)->type != 'm') {
    const OwnedTree owned{s};
    ErrorNObj(kErrPartialFractionsUnsolved, s);
  }
  return s;
}

Obj** inverseOf(Obj** m) { return nPower(m, nMOne()); }

std::vector<cx> valuesOf(Obj** m) {
  std::vector<cx> values((*m)->count);
  for (int32_t t = 0; t < (*m)->count; ++t) values[t] = CalcToComplex(Slot(m, t));
  return values;
}

using Wide = std::complex<long double>;
Wide wide(cx z) { return {z.re, z.im}; }
cx narrow(Wide z) { return {static_cast<double>(z.real()), static_cast<double>(z.imag())}; }

// The row a (1 × n) times the n × n matrix b, summed in long double.
std::vector<Wide> rowTimes(const std::vector<Wide>& a, const std::vector<cx>& b, int32_t n) {
  std::vector<Wide> product(n);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t t = 0; t < n; ++t) product[k] += a[t] * wide(b[t * n + k]);
  return product;
}

// V·M⁻¹ from the evaluated inverse, refined against the residual V − S·M
// summed in long double: an ill-conditioned system, such as that of the
// eight factors x − 1, …, x − 8, loses a dozen digits in the inverse, which
// each refinement wins back, so that the exact guesses fit.
std::vector<cx> refinedSolution(const std::vector<cx>& v, const std::vector<cx>& m, const std::vector<cx>& inverse,
                                int32_t n) {
  std::vector<Wide> target(n);
  for (int32_t k = 0; k < n; ++k) target[k] = wide(v[k]);
  std::vector<Wide> solution = rowTimes(target, inverse, n);
  for (int32_t round = 0; round < kRefinements; ++round) {
    std::vector<Wide> residual = rowTimes(solution, m, n);
    for (int32_t k = 0; k < n; ++k) residual[k] = target[k] - residual[k];
    const std::vector<Wide> correction = rowTimes(residual, inverse, n);
    for (int32_t k = 0; k < n; ++k) solution[k] += correction[k];
  }
  std::vector<cx> values(n);
  for (int32_t k = 0; k < n; ++k) values[k] = narrow(solution[k]);
  return values;
}

// S = V·M⁻¹ (V and M constant, kept) solved numerically, each entry its
// exact guess where one fits, else its value; null when an evaluation
// fails.
Obj** numericSolution(Obj** V, Obj** M, int32_t n) {
  const OwnedTree inverse{inverseOf(DupObj(M))};
  const OwnedTree value{evaluatedMatrixOf(inverse.tree)};
  if (!value.tree || (*value.tree)->count != n * n) return nullptr;
  std::vector<cx> v, m, inv;
  if (oPROTECT(v = valuesOf(V); m = valuesOf(M); inv = valuesOf(value.tree))) {
    oDropError();
    return nullptr;
  }
  const std::vector<cx> s = refinedSolution(v, m, inv, n);
  Obj** S = NewMatrix(1, n);
  for (int32_t k = 0; k < n; ++k) {
    Obj** guess = exactGuess(s[k]);
    SetObj(S, k, guess ? guess : NewComplex(s[k]));
  }
  return S;
}

// Whether s · M (s evaluated, M constant, n × n) gives target, or the
// identity when target is null, within kResidual of the size of the
// products summed: guesses that missed and digits lost to an
// ill-conditioned system would give fractions of another value.
bool solvesSystem(Obj** s, Obj** M, Obj** target, int32_t n) {
  std::vector<cx> a, b, want;
  if (oPROTECT(a = valuesOf(s); b = valuesOf(M); if (target) want = valuesOf(target))) {
    oDropError();
    return false;
  }
  const int32_t rows = static_cast<int32_t>(a.size()) / n;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t k = 0; k < n; ++k) {
      cx sum{0, 0};
      double scale = 0;
      for (int32_t t = 0; t < n; ++t) {
        sum = cAdd(sum, cMult(a[i * n + t], b[t * n + k]));
        scale += cAbs(a[i * n + t]) * cAbs(b[t * n + k]);
      }
      const cx expected = target ? want[i * n + k] : cx{i == k ? 1.0 : 0.0, 0};
      if (cAbs(cSub(sum, expected)) > kResidual * (scale + cAbs(expected))) return false;
    }
  return true;
}

// S = V · M^-1 (V and M consumed), or null when it is left unsolved: from
// kNumericFrom coefficients on, a constant system is solved by evaluation
// and a constant M with a symbolic V by evaluating M^-1 alone, each kept
// only when it solves the system; otherwise, and for a symbolic M, whose
// inverse is written out by cofactors, the system is solved only up to
// kMaxSymbolicTerms coefficients.
Obj** solve(Obj** V, Obj** M, int32_t n) {
  OwnedTree heldV{V};
  OwnedTree heldM{M};
  if (n >= kNumericFrom && IsConstant(M, nullptr)) {
    if (IsConstant(V, nullptr)) {
      OwnedTree value{numericSolution(V, M, n)};
      if (value.tree && solvesSystem(value.tree, M, V, n)) return taken(&value);
    }
    const OwnedTree inverse{inverseOf(DupObj(M))};
    OwnedTree value{evaluatedMatrix(inverse.tree)};
    if (value.tree && solvesSystem(value.tree, M, nullptr, n)) return expandedSolution(nTimes(taken(&heldV), taken(&value)));
  }
  if (n > kMaxSymbolicTerms) return nullptr;
  return expandedSolution(nTimes(taken(&heldV), inverseOf(taken(&heldM))));
}
}  // namespace

Obj** PartialFractions(Obj** numerator, Obj** denominator) {
  if (!confirmed(numerator, denominator)) return nullptr;
  if (factorCount(denominator) > kMaxDenominatorFactors) ErrorNObj(kErrTooManyDenominatorFactors, denominator);
  const PolynomialVarGuard guard;
  if (!choose(numerator, denominator)) return nullptr;
  Binomials factors;
  if (!formFactors(denominator, &factors)) return nullptr;
  int32_t n = 0;
  for (const Binomial& b : factors.list) n += b.order * b.power;
  Obj** N = FormPoly(DupObj(numerator));
  if (n < 2 || (*N)->count > n) {
    DispObj(N);
    return nullptr;
  }
  Obj** M = NewMatrix(n, n);
  Obj** V = NewMatrix(1, n);
  fillRow(V, 0, n, N);
  struct Sought {
    size_t i;
    int32_t j, k;
  };
  std::vector<Sought> sought;
  for (size_t i = 0; i < factors.list.size(); ++i)
    for (int32_t j = 0; j < factors.list[i].power; ++j)
      for (int32_t k = 0; k < factors.list[i].order; ++k) {
        fillRow(M, static_cast<int32_t>(sought.size()), n, rowPoly(factors, i, j, k));
        sought.push_back({i, j, k});
      }
  Obj** S = solve(V, M, n);
  if (!S) return nullptr;
  const OwnedTree ownedS{S};
  Obj** answer = NewNary('+', n);
  for (int32_t t = 0; t < n; ++t) {
    const Sought& q = sought[t];
    Obj** term = nTimes(nPower(DupObj(PolynomialVar), NewInt(q.k)), DupObj(Slot(S, t)));
    Obj** den = nPower(CleanupPoly(DupObj(factors.list[q.i].poly)), NewInt(q.j + 1));
    SetObj(answer, t, nDiv(term, den));
  }
  DispObj(numerator);
  DispObj(denominator);
  return answer;
}
