/*
 * Rewrites an expression as a product of its factors, choosing the method by node type: a sum goes
 * through its common factors and then polynomial factoring, a product or quotient through one flat
 * list of factors, a number through trial division. The factoring functions consume the tree they
 * are given and return one the caller owns, so a part that is still needed is taken out or
 * duplicated first. Polynomial steps read the shared PolynomialVar, which has to be chosen before
 * them and kept until the last of them is done.
 */
#include "algebra/factor.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "algebra/guess.h"
#include "algebra/polynomial.h"
#include "algebra/polyfactor.h"
#include "base/assert.h"
#include "base/rational.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "rewrite/collect.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

namespace {
constexpr int32_t kMaxTrialDivisor = 32767;
constexpr double kMaxFactoredReal = 1e18;
constexpr int32_t kBreathEvery = 16;

// Equal factors are held once with their multiplicity, in the order found.
struct PrimeList {
  std::vector<Obj**> factors;
  std::vector<int32_t> powers;
  ~PrimeList() {
    for (Obj** f : factors) DispObj(f);
  }
};

void addfactor(PrimeList* list, Obj** factor) {
  // Only the last entry is compared, so equal factors have to arrive one after another. Trial
  // division guarantees that by using up one divisor before it moves to the next.
  if (!list->factors.empty() && Equivalent(list->factors.back(), factor)) {
    DispObj(factor);
    ++list->powers.back();
    return;
  }
  oASSERT(static_cast<int32_t>(list->factors.size()) < kMaxPrimeFactors);
  list->factors.push_back(factor);
  list->powers.push_back(1);
}

Obj** primeProduct(PrimeList* list) {
  Obj** answer = NewNary('*', static_cast<int32_t>(list->factors.size()));
  for (size_t k = 0; k < list->factors.size(); ++k) {
    Obj** f = list->factors[k];
    SetObj(answer, static_cast<int32_t>(k), list->powers[k] == 1 ? f : nPower(f, NewInt(list->powers[k])));
  }
  // The factors now belong to the answer. Clearing the list keeps the PrimeList destructor from
  // disposing them a second time.
  list->factors.clear();
  return SmoothObj(answer);
}

Obj** simp3(Obj** e) { return Simplify(Simplify(Simplify(e))); }

Obj** FactorNum(Obj** number) {
  EncodeNum(number);
  return (*number)->type == 'i' ? FactorInt(number) : number;
}

Obj** FactorNegate(Obj** negation) {
  Obj** r = Factor(TakeObj0(negation));
  DispObj(negation);
  // A product takes the -1 as its own first factor, which keeps it flat instead of nesting one
  // product in another.
  if ((*r)->type == '*') {
    InsertObj(r, 0, nMOne());
    return r;
  }
  return nTimes(nMOne(), r);
}

// The factors common to the terms, then the rest factored as a polynomial
// in the variable chosen from the sum.
Obj** FactorSum(Obj** sum) {
  const PolynomialVarGuard guard;
  const bool polynomial = ChoosePolynomialVar(sum);
  Obj** common = nullptr;
  Obj** rest = nullptr;
  CommonFactors(sum, &common, &rest);
  // Owns the common factors while FactorPoly runs, so that leaving early through an error disposes
  // them. Ownership is given up right afterwards, because they are then disposed by hand or
  // returned.
  OwnedTree heldCommon{common};
  if (polynomial) rest = FactorPoly(rest);
  heldCommon.tree = nullptr;
  if ((*common)->count == 0) {
    DispObj(common);
    return DoAutoSimplify(SmoothObj(rest));
  }
  InsertObj(common, (*common)->count, rest);
  return DoAutoSimplify(SmoothObj(common));
}

// The factors of a product or quotient, numbers broken into prime powers,
// the factors of a denominator as reciprocals.
void splitFactors(Obj** e, bool reciprocal, std::vector<Obj**>* factors) {
  const uint8_t t = (*e)->type;
  if (t == '*') {
    for (int32_t i = 0; i < (*e)->count; ++i) splitFactors(DupObj(Slot(e, i)), reciprocal, factors);
    DispObj(e);
  } else if (t == '/') {
    splitFactors(TakeObj0(e), reciprocal, factors);
    // Flipping the flag brings the denominator of a denominator back on top: a/(b/c) yields the
    // factors a, 1/b and c.
    splitFactors(TakeObj1(e), !reciprocal, factors);
    DispObj(e);
  } else if (t == 'i' && !IsOne(e)) {
    Obj** primes = FactorInt(e);
    // Only a product is split again, as 12 into 2^2 and 3. A prime sent back through splitFactors
    // would reach this same branch for ever.
    if ((*primes)->type == '*')
      splitFactors(primes, reciprocal, factors);
    else
      factors->push_back(reciprocal ? nRecip(primes) : primes);
  } else if (!(t == 'i' && IsOne(e))) {
    factors->push_back(reciprocal ? nRecip(e) : e);
  } else {
    // A factor 1 adds nothing, so an expression made of ones alone leaves the list empty.
    DispObj(e);
  }
}

// 1/b^k as b^(-k).
Obj** asPower(Obj** f) {
  if ((*f)->type != '/' || !IsOne(Slot(f, 0)) || (*Slot(f, 1))->type != '^') return f;
  Obj** power = TakeObj1(f);
  DispObj(f);
  SetObj1(power, nNegate(TakeObj1(power)));
  return power;
}

// The exponent of a power as a signed integer, false for any other.
bool integerExponent(Obj** f, int32_t* k) {
  if ((*f)->type != '^') return false;
  Obj** e = Slot(f, 1);
  const bool negated = (*e)->type == '-';
  if (negated) e = Slot(e, 0);
  // A number still held as typed is encoded first, so that the integer test below can recognise
  // it.
  EncodeOneObj(e);
  if ((*e)->type != 'i') return false;
  *k = negated ? -GetInt(e) : GetInt(e);
  return true;
}

Obj** productOf(std::vector<Obj**>* factors) {
  Obj** p = NewNary('*', static_cast<int32_t>(factors->size()));
  for (size_t k = 0; k < factors->size(); ++k) SetObj(p, static_cast<int32_t>(k), (*factors)[k]);
  factors->clear();
  return SmoothObj(p);
}

bool allOfKind(const std::vector<Obj**>& factors, uint8_t t) {
  for (Obj** f : factors)
    if ((*f)->type != t) return false;
  // An empty list passes, which is why FactorProduct tests for one before it reads factors[0] or
  // builds a root.
  return true;
}

bool sameExponents(const std::vector<Obj**>& factors) {
  if (!allOfKind(factors, '^')) return false;
  for (Obj** f : factors)
    if (!Equivalent(Slot(f, 1), Slot(factors[0], 1))) return false;
  return true;
}

// The product of child c of every factor, the factors disposed.
Obj** productOfChildren(std::vector<Obj**>* factors, int32_t c) {
  std::vector<Obj**> parts;
  for (Obj** f : *factors) {
    parts.push_back(TakeObj(f, c));
    DispObj(f);
  }
  factors->clear();
  return productOf(&parts);
}

// Tries three ways to pull one operation out of the whole product: a common divisor of integer
// exponents, one exponent shared by all factors, and square roots throughout. For x^4·y^6 the
// divisor is 2 and the answer (x^2·y^3)^2. If none fits, the flat product is returned.
Obj** FactorProduct(Obj** p) {
  std::vector<Obj**> factors;
  splitFactors(p, false, &factors);
  // Reciprocal powers have to become powers before the exponents are read, since integerExponent
  // rejects a quotient such as 1/b^2.
  for (Obj**& f : factors) f = asPower(f);
  int32_t g = 0;
  for (size_t k = 0; k < factors.size(); ++k) {
    int32_t e = 0;
    if (!integerExponent(factors[k], &e)) {
      g = 1;
      break;
    }
    // The first exponent keeps its sign, so x^(-4) alone gives -4 and skips the step for g >= 2,
    // while x^(-4)·y^6 gives 2.
    g = k == 0 ? e : intGCD(std::abs(e), std::abs(g));
  }
  if (g >= 2) {
    for (Obj** f : factors) {
      int32_t e = 0;
      integerExponent(f, &e);
      // The division is exact because g divides each exponent, and it keeps the sign: -4 with g =
      // 2 becomes -2.
      SetObj1(f, NewInt(e / g));
    }
    return DoAutoSimplify(nPower(productOf(&factors), NewInt(g)));
  }
  if (!factors.empty() && sameExponents(factors)) {
    // The exponent is copied before productOfChildren disposes the factors that hold it.
    Obj** k = DupObj(Slot(factors[0], 1));
    return DoAutoSimplify(nPower(productOfChildren(&factors, 0), k));
  }
  if (!factors.empty() && allOfKind(factors, '%')) return DoAutoSimplify(nSqrt(productOfChildren(&factors, 0)));
  return DoAutoSimplify(productOf(&factors));
}

// Accepts i, 2·i and their negations. The i has to be the second of exactly two factors, so i·2
// does not pass.
bool endsInI(Obj** e) {
  if ((*e)->type == '-') e = Slot(e, 0);
  if (IsI(e)) return true;
  return (*e)->type == '*' && (*e)->count == 2 && IsI(Slot(e, 1));
}

// Factor k is a polynomial whose root (factor - variable) has an
// imaginary part.
bool complexLinear(Obj** f) {
  if (!PolynomialVar || !IsPoly(f)) return false;
  // Subtracting the variable from a linear factor leaves its constant: x + 2·i leaves 2·i, which
  // isstrictcomplex accepts.
  Obj** v = Calculate(Simplify(nMinus(DupObj(f), DupObj(PolynomialVar))));
  const bool complex = isstrictcomplex(v);
  DispObj(v);
  return complex;
}

Obj** multipliedOut(Obj** a, Obj** b) {
  return Simplify(Expand(Simplify(Simplify(Expand(nTimes(a, b))))));
}

// Conjugate factors have to be neighbours, since a complex linear factor is multiplied by the one
// right after it. So (x - i)·(x + i) becomes x^2 + 1. A last factor has no partner and is copied.
Obj** pairComplexFactors(Obj** f) {
  const int32_t n = (*f)->count;
  Obj** result = NewNary('*', n);
  for (int32_t k = 0; k < n; ++k) {
    if (k + 1 < n && complexLinear(Slot(f, k))) {
      SetObj(result, k, multipliedOut(DupObj(Slot(f, k)), DupObj(Slot(f, k + 1))));
      // The partner's slot gets a 1, so that each of the n slots is filled, and advancing k keeps
      // the partner from being handled again.
      SetObj(result, ++k, nOne());
    } else {
      SetObj(result, k, DupObj(Slot(f, k)));
    }
  }
  DispObj(f);
  return DoAutoSimplify(result);
}

// Factors a radicand or base: a product factor by factor.
Obj** factorInside(Obj** e) {
  if ((*e)->type != '*' || (*e)->count < 2) return Factor(e);
  for (int32_t i = 0; i < (*e)->count; ++i) SetObj(e, i, Factor(TakeObj(e, i)));
  return e;
}

// The last term of a polynomial, a leading negation stripped, when it is
// a quotient: its denominator.
Obj** lastTermDenominator(Obj** poly) {
  // An expression that is no sum counts as its own last term. The denominator returned still
  // belongs to poly, so callers duplicate it; for x - 1/2 it is 2.
  Obj** last = (*poly)->type == '+' ? Slot(poly, (*poly)->count - 1) : poly;
  if ((*last)->type == '-') last = Slot(last, 0);
  return (*last)->type == '/' ? Slot(last, 1) : nullptr;
}

Obj** expandedSimplified(Obj** e) { return Simplify(Expand(e)); }
}  // namespace

Obj** FactorInt(Obj** number) {
  // Held in 64 bits so that negating the smallest 32-bit integer does not overflow.
  int64_t n = GetInt(number);
  DispObj(number);
  if (n == 0) return nZero();
  PrimeList list;
  if (n < 0) {
    addfactor(&list, nMOne());
    n = -n;
  }
  auto divideOut = [&](int64_t d) {
    while (n % d == 0 && n >= d) {
      addfactor(&list, NewInt(static_cast<int32_t>(d)));
      n /= d;
    }
  };
  divideOut(2);
  divideOut(3);
  // With 2 and 3 divided out, the remaining primes lie one below or one above a multiple of 6, so
  // d and d + 2 cover them. For 84 the steps before leave 7, the loop does not start as 25 > 7,
  // and 7 is added as the last factor, giving 2^2·3·7.
  for (int64_t d = 5; n >= 2 && d * d <= n && d <= kMaxTrialDivisor; d += 6) {
    divideOut(d);
    divideOut(d + 2);
  }
  if (n != 1) addfactor(&list, n > INT32_MAX ? NewReal(static_cast<double>(n)) : NewInt(static_cast<int32_t>(n)));
  return primeProduct(&list);
}

Obj** FactorReal(Obj** number) {
  double x = GetReal(number);
  if (x == 0) {
    DispObj(number);
    return nZero();
  }
  if (std::fabs(x) > kMaxFactoredReal) return number;
  // A value with a fraction is factored through its guess: 0.75 becomes 3/4 and then 3/2^2. A
  // guess that is neither an integer nor a quotient of integers is returned as it is.
  if (std::floor(x) != x) {
    Obj** guess = GetRationalGuess(x, true);
    if (!guess) return number;
    DispObj(number);
    if ((*guess)->type == 'i') return FactorInt(guess);
    if ((*guess)->type == '/' && (*Slot(guess, 0))->type == 'i' && (*Slot(guess, 1))->type == 'i') {
      Obj** num = FactorInt(TakeObj0(guess));
      Obj** den = FactorInt(TakeObj1(guess));
      DispObj(guess);
      return nDiv(num, den);
    }
    return guess;
  }
  DispObj(number);
  oTakeABreath();
  PrimeList list;
  if (x < 0) {
    addfactor(&list, nMOne());
    x = -x;
  }
  while (std::floor(x * 0.5) * 2 == x) {
    addfactor(&list, nTwo());
    x *= 0.5;
  }
  int32_t tried = 0;
  for (double d = 3; x > 1 && d * d <= x; d += 2) {
    // For values near 10^18 the divisor can climb to about 10^9, so the loop has to let the user
    // interrupt it.
    if (tried++ % kBreathEvery == 0) oTakeABreath();
    while (std::floor(x / d) * d == x) {
      addfactor(&list, NewReal(d));
      x /= d;
    }
  }
  if (x != 1) addfactor(&list, NewReal(x));
  return primeProduct(&list);
}

Obj** Factor(Obj** e) {
  switch ((*e)->type) {
    case '+': return simp3(FactorSum(e));
    case '-': return simp3(FactorNegate(e));
    case '*':
    case '/': return simp3(FactorProduct(e));
    case 'i': return FactorInt(e);
    case 'r': return FactorReal(e);
    case 'n': return FactorNum(e);
    // Other types come back as the same node, so callers may pass any expression.
    default: return e;
  }
}

Obj** FactorOverReal(Obj** e) {
  Obj** f = nullptr;
  {
    // The guard's scope also takes in pairComplexFactors, because complexLinear reads the variable
    // chosen here.
    const PolynomialVarGuard guard;
    ChoosePolynomialVar(e);
    f = Simplify(Factor(DupObj(e)));
    if ((*f)->type == '*' && (*f)->count > 1) f = pairComplexFactors(f);
  }
  DispObj(e);
  return Simplify(Simplify(f));
}

Obj** FactorNice(Obj** e) {
  ResetPolynomialVar();
  ChoosePolynomialVar(e);
  Obj** f = Factor(DupObj(e));
  DispObj(e);
  if ((*f)->type != '*') return f;
  const int32_t n = (*f)->count;
  Obj** A = NewNary('*', n);
  // Slot 0 is kept for A, which gathers the plain factors, and the polynomials follow from slot 1.
  // Slots that get nothing else stay 1 and leave the value unchanged.
  Obj** B = NewNary('*', n + 1);
  for (int32_t k = 0; k < n; ++k) SetObj(A, k, nOne());
  for (int32_t k = 0; k <= n; ++k) SetObj(B, k, nOne());
  for (int32_t k = 0; k < n; ++k) {
    Obj** factor = Slot(f, k);
    if (IsLeaf(factor)) {
      SetObj(A, k, DupObj(factor));
    } else if (IsPoly(factor)) {
      Obj** q = lastTermDenominator(factor);
      if (q) {
        // The denominator moves out of the polynomial: x - 1/2 puts 1/2 into A and 2·x - 1 into B,
        // whose product is the same.
        SetObj(A, k, nRecip(DupObj(q)));
        SetObj(B, k + 1, expandedSimplified(nTimes(DupObj(q), DupObj(factor))));
      } else {
        SetObj(B, k + 1, expandedSimplified(DupObj(factor)));
      }
    } else {
      SetObj(A, k, expandedSimplified(DupObj(factor)));
    }
  }
  DispObj(f);
  SetObj0(B, A);
  return Simplify(B);
}

Obj** FactorInsideRoot(Obj** e) {
  const uint8_t t = (*e)->type;
  if (t == '%' || t == '$' || t == '^') {
    SetObj0(e, factorInside(TakeObj0(e)));
    return e;
  }
  if (t != '*') return e;
  for (int32_t i = 0; i < (*e)->count; ++i) {
    const uint8_t ft = (*Slot(e, i))->type;
    // Inside a product only the roots are opened; a factor that is a power stays as it is.
    if (ft == '%' || ft == '$') SetObj(e, i, FactorInsideRoot(TakeObj(e, i)));
  }
  return e;
}

// Judges by position, so the imaginary part has to stand last: 2·i and 3 + 2·i pass, while a sum
// of three terms does not.
bool isstrictcomplex(Obj** v) {
  const uint8_t t = (*v)->type;
  if (t == '*') return (*v)->count >= 2 && IsI(Slot(v, 1));
  if (t == '-') return endsInI(Slot(v, 0));
  if (IsBin(v) || t == '+') return (*v)->count == 2 && endsInI(Slot(v, 1));
  return IsI(v);
}
