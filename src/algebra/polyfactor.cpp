#include "algebra/polyfactor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "algebra/polynomial.h"
#include "algebra/polyroots.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "rewrite/sign.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

int32_t maxorder = 0;

namespace {
constexpr int32_t kGcdRounds = 20;
constexpr int32_t kGcdMaxTerms = 100;
// Degree 5 or more: the repeated factors are looked for first.
constexpr int32_t kBigTerms = 5;

int32_t terms(Obj** p) { return (*p)->count; }

// The first number met descending into first operands, or null.
Obj** firstNumber(Obj** c) {
  while (true) {
    const uint8_t t = (*c)->type;
    if (t == 'i' || t == 'r') return c;
    if (t != '-' && t != '*' && t != '+' && t != '/') return nullptr;
    if ((*c)->count == 0) return nullptr;
    c = Slot(c, 0);
  }
}

// 1e-10 of the smallest non-zero number leading a coefficient of f.
double divisionTolerance(Obj** f) {
  double smallest = 1.79769e308;
  for (int32_t k = 0; k <= PolyDegree(f); ++k) {
    Obj** n = firstNumber(PolyCoef(f, k));
    const double magnitude = n ? std::fabs(GetReal(n)) : 0;
    if (magnitude != 0) smallest = std::min(smallest, magnitude);
  }
  return smallest < 1.79769e308 ? smallest * 1e-10 : 0;
}

bool remainderVanishes(Obj** r, double tolerance) {
  if (IsZeroPoly(r)) return true;
  if (terms(r) != 1) return false;
  Obj** c = PolyCoef(r, 0);
  if ((*c)->type == '-') c = Slot(c, 0);
  return (*c)->type == 'r' && std::fabs(GetReal(c)) <= tolerance;
}

// Divides slot k by f as often as it goes; true when it went at least once.
bool divideOut(FactorList* list, int32_t s, int32_t k, double tolerance) {
  bool divided = false;
  while (true) {
    Obj** q = nullptr;
    Obj** r = nullptr;
    DividePoly(DupObj(list->factors[k]), DupObj(list->factors[s]), &q, &r);
    OwnedTree quotient{q};
    const OwnedTree rest{r};
    if (!remainderVanishes(r, tolerance)) return divided;
    list->exponents[s] += list->exponents[k];
    DispObj(list->factors[k]);
    list->factors[k] = std::exchange(quotient.tree, nullptr);
    divided = true;
  }
}

void cleanUp(FactorList* list) {
  int32_t kept = 0;
  for (int32_t k = 0; k < list->topfactor; ++k) {
    if (IsOnePoly(list->factors[k]) || list->exponents[k] == 0) {
      DispObj(list->factors[k]);
      continue;
    }
    list->factors[kept] = list->factors[k];
    list->exponents[kept] = list->exponents[k];
    ++kept;
  }
  list->topfactor = kept;
}

void divideOthers(int32_t s, FactorList* list) {
  if (terms(list->factors[s]) < 2) return;
  const double tolerance = divisionTolerance(list->factors[s]);
  for (int32_t k = 0; k < list->topfactor; ++k) {
    if (k == s || terms(list->factors[k]) <= terms(list->factors[s])) continue;
    if (divideOut(list, s, k, tolerance)) divideOthers(k, list);
    if (terms(list->factors[s]) < 2) return;
  }
}

// p times 1/(its leading coefficient); p is consumed.
Obj** monic(Obj** p) {
  Obj** lc = DupObj(PolyCoef(p, PolyDegree(p)));
  return MultPoly(p, FormPoly(nRecip(lc)));
}

// Polynomials with integer coefficients, the constant first and the
// leading one non-zero, for the gcd of polynomials whose coefficients are
// all rational numbers: there it is computed exactly, since the fractions
// of the remainders soon grow beyond the 32 bits of integers in the tree
// and end as reals.
using Wide = __int128;
using IntPoly = std::vector<Wide>;

bool wideProduct(Wide a, Wide b, Wide* product) { return !__builtin_mul_overflow(a, b, product); }
bool wideDifference(Wide a, Wide b, Wide* difference) { return !__builtin_sub_overflow(a, b, difference); }

Wide wideGcd(Wide a, Wide b) {
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  while (b != 0) a = std::exchange(b, a % b);
  return a;
}

void dropLeadingZeros(IntPoly* p) {
  while (!p->empty() && p->back() == 0) p->pop_back();
}

// p divided by the greatest common divisor of its coefficients, its
// leading coefficient positive: the gcd changes only by a constant factor,
// and the coefficients stay small.
void makePrimitive(IntPoly* p) {
  Wide divisor = 0;
  for (Wide c : *p) divisor = wideGcd(divisor, c);
  if (!p->empty() && p->back() < 0) divisor = -divisor;
  if (divisor == 0) return;
  for (Wide& c : *p) c /= divisor;
}

// p's rational coefficients, simplified, times the least common multiple
// of their denominators; false when one is no rational number.
bool integerPolynomial(Obj** p, IntPoly* integers) {
  std::vector<rt> values(PolyDegree(p) + 1);
  Wide denominators = 1;
  for (int32_t k = 0; k <= PolyDegree(p); ++k) {
    const OwnedTree c{Simplify(DupObj(PolyCoef(p, k)))};
    if (!ExponentRational(c.tree, &values[k])) return false;
    if (!wideProduct(denominators / wideGcd(denominators, values[k].denom), values[k].denom, &denominators)) return false;
  }
  integers->clear();
  for (const rt& v : values) {
    Wide n = 0;
    if (!wideProduct(v.num, denominators / v.denom, &n)) return false;
    integers->push_back(n);
  }
  dropLeadingZeros(integers);
  return true;
}

// The remainder of a times a power of b's leading coefficient divided by
// b, made primitive; false when a product leaves the wide integers.
bool pseudoRemainder(IntPoly a, const IntPoly& b, IntPoly* remainder) {
  const Wide lead = b.back();
  while (a.size() >= b.size()) {
    const Wide top = a.back();
    const size_t shift = a.size() - b.size();
    for (Wide& c : a)
      if (!wideProduct(c, lead, &c)) return false;
    for (size_t j = 0; j < b.size(); ++j) {
      Wide term = 0;
      if (!wideProduct(top, b[j], &term) || !wideDifference(a[shift + j], term, &a[shift + j])) return false;
    }
    dropLeadingZeros(&a);
    makePrimitive(&a);
  }
  *remainder = std::move(a);
  return true;
}

enum class ExactGcd { notRational, none, found };

// The gcd rounds on integer polynomials, as the rounds on the trees go.
ExactGcd exactGCD(Obj** a, Obj** b, IntPoly* gcd) {
  IntPoly A, B;
  if (!integerPolynomial(a, &A) || !integerPolynomial(b, &B) || B.empty()) return ExactGcd::notRational;
  for (int32_t round = 0; round < kGcdRounds; ++round) {
    oTakeABreath();
    IntPoly r;
    if (!pseudoRemainder(A, B, &r)) return ExactGcd::notRational;
    if (r.empty()) {
      makePrimitive(&B);
      *gcd = std::move(B);
      return ExactGcd::found;
    }
    if (r.size() < 2 || static_cast<int32_t>(r.size()) > kGcdMaxTerms) return ExactGcd::none;
    A = std::exchange(B, std::move(r));
  }
  return ExactGcd::none;
}

// An integer coefficient as a node: a real beyond 32 bits.
Obj** integerNode(Wide n) {
  if (n >= -std::numeric_limits<int32_t>::max() && n <= std::numeric_limits<int32_t>::max())
    return NewInt(static_cast<int32_t>(n));
  return NewReal(static_cast<double>(n));
}

// The integer polynomial in coefficient form.
Obj** coefficientForm(const IntPoly& p) {
  Obj** form = FormPoly(nZero());
  OwnedTree owned{form};
  for (size_t k = 0; k < p.size(); ++k) AddToTerm(form, integerNode(p[k]), static_cast<int32_t>(k));
  return std::exchange(owned.tree, nullptr);
}

// x + c for the polynomial variable x.
void tryShift(int32_t c, FactorList* list) {
  const OwnedTree candidate{FormPoly(nPlus(DupObj(PolynomialVar), NewInt(c)))};
  tryfactor(candidate.tree, list);
}

void addSlot(Obj** p, int32_t exponent, FactorList* list) {
  const int32_t slot = list->topfactor++;
  list->factors[slot] = p;
  list->exponents[slot] = exponent;
  dividethrough(slot, list);
}

// Disposes what the list still holds when factoring ends, normally or by
// an error.
struct FactorListGuard {
  FactorList* list;
  ~FactorListGuard() {
    for (int32_t k = 0; k < list->topfactor; ++k) DispObj(list->factors[k]);
  }
};

Obj** product(Obj** lc, FactorList* list) {
  Obj** answer = NewNary('*', list->topfactor + 1);
  SetObj0(answer, lc);
  for (int32_t k = 0; k < list->topfactor; ++k) {
    Obj** factor = CleanupPoly(list->factors[k]);
    if (list->exponents[k] != 1) factor = nPower(factor, NewInt(list->exponents[k]));
    SetObj(answer, k + 1, factor);
  }
  list->topfactor = 0;
  return answer;
}
}  // namespace

bool IsOnePoly(Obj** p) { return terms(p) == 1 && IsOne(PolyCoef(p, 0)); }

void dividethrough(int32_t slot, FactorList* list) {
  divideOthers(slot, list);
  cleanUp(list);
}

void tryfactor(Obj** candidate, FactorList* list) {
  if (list->topfactor >= kCandidateSlots) return;
  addSlot(FormPoly(DupObj(candidate)), 0, list);
}

void forcefactor(Obj** root, int32_t exponent, FactorList* list) {
  if (list->topfactor >= kRootSlots) {
    DispObj(root);
    return;
  }
  addSlot(FormPoly(nMinus(DupObj(PolynomialVar), root)), exponent, list);
}

int32_t removefactor(int32_t slot, FactorList* list) {
  DispObj(list->factors[slot]);
  list->factors[slot] = FormPoly(nOne());
  return list->exponents[slot];
}

Obj** GCDPoly(Obj** a, Obj** b) {
  OwnedTree A{nullptr}, B{nullptr};
  A.tree = FormPoly(DupObj(a));
  B.tree = FormPoly(DupObj(b));
  IntPoly exact;
  switch (exactGCD(A.tree, B.tree, &exact)) {
    case ExactGcd::found: return coefficientForm(exact);
    case ExactGcd::none: return nullptr;
    case ExactGcd::notRational: break;
  }
  for (int32_t round = 0; round < kGcdRounds; ++round) {
    oTakeABreath();
    Obj** q = nullptr;
    Obj** r = nullptr;
    DividePoly(std::exchange(A.tree, nullptr), DupObj(B.tree), &q, &r);
    DispObj(q);
    const OwnedTree rest{r};
    if (terms(r) == 0 || IsZeroPoly(r)) return std::exchange(B.tree, nullptr);
    if (terms(r) < 2 || terms(r) > kGcdMaxTerms) return nullptr;
    A.tree = std::exchange(B.tree, DupObj(r));
  }
  return nullptr;
}

bool CrackTheBiggies(FactorList* list) {
  maxorder = 0;
  bool found = false;
  for (int32_t k = 0; k < list->topfactor; ++k) {
    Obj** p = list->factors[k];
    maxorder = std::max(maxorder, PolyDegree(p));
    if (terms(p) <= kBigTerms) continue;
    const OwnedTree derivative{DupObj(p)};
    DerivPoly(derivative.tree);
    OwnedTree g{GCDPoly(p, derivative.tree)};
    if (!g.tree) continue;
    found = true;
    g.tree = monic(std::exchange(g.tree, nullptr));
    tryfactor(g.tree, list);
  }
  return found;
}

void BeginnersLuck(FactorList* list) {
  tryShift(1, list);
  tryShift(-1, list);
}

void GetDesperate(FactorList* list) {
  tryShift(2, list);
  tryShift(-2, list);
}

Obj** FactorPoly(Obj** poly) {
  FactorList list;
  list.topfactor = 0;
  const FactorListGuard guard{&list};
  list.factors[0] = FormPoly(poly);
  list.exponents[0] = 1;
  list.topfactor = 1;
  Obj** lc = DupObj(PolyCoef(list.factors[0], PolyDegree(list.factors[0])));
  const OwnedTree ownedLc{lc};
  list.factors[0] = monic(std::exchange(list.factors[0], nullptr));
  if (terms(list.factors[0]) > 3) CrackTheBiggies(&list);
  SureFireSolutions(&list, false);
  if (maxorder > 1) {
    BeginnersLuck(&list);
    SureFireSolutions(&list, false);
  }
  if (maxorder > 1) {
    GetDesperate(&list);
    SureFireSolutions(&list, true);
  }
  return product(DupObj(lc), &list);
}
