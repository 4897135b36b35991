// Integration of quotients of polynomials, for Expand: polynomial
// division, then the logarithm over a linear denominator, the arctangent,
// inverse hyperbolic tangent or reciprocal over a quadratic one, and
// partial fractions over higher degrees.
#include "algebra/integrate.h"
#include "algebra/partfrac.h"
#include "algebra/polyfactor.h"
#include "algebra/polynomial.h"
#include "algebra/ratfactor.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"

#include <cmath>
#include <numeric>
#include <utility>
#include <vector>
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kArcTan = 274;

Obj** copyOf(Obj** e) { return DupObj(e); }

// The discriminant 4ac - b² as a number; 1 when it cannot be evaluated.
double discriminantValue(Obj** delta) {
  double value = 1;
  if (oPROTECT(value = CalcToReal(delta))) {
    oDropError();
    value = 1;
  }
  return value;
}

// (p·x + q) / (a·x² + b·x + c), both in coefficient form (consumed).
Obj** integratequadradic(Obj** var, Obj** U, Obj** W) {
  const OwnedTree heldU{U};
  const OwnedTree heldW{W};
  Obj** a = PolyCoef(W, 2);
  Obj** b = PolyCoef(W, 1);
  Obj** c = PolyCoef(W, 0);
  Obj** q = copyOf(PolyCoef(U, 0));
  Obj** logPart = nullptr;
  if (PolyDegree(U) >= 1) {
    Obj** p = PolyCoef(U, 1);
    Obj** shift = Simplify(nDiv(nTimes(copyOf(p), copyOf(b)), nTimes(nTwo(), copyOf(a))));
    q = nMinus(q, shift);
    Obj** w = nPlus(nTimes(copyOf(a), nSquare(DupObj(var))), nTimes(copyOf(b), DupObj(var)), copyOf(c));
    logPart = nTimes(nDiv(copyOf(p), nTimes(nTwo(), copyOf(a))), w);
  }
  Obj** delta = nMinus(nTimes(NewInt(4), copyOf(a), copyOf(c)), nSquare(copyOf(b)));
  const double value = discriminantValue(delta);
  // The logarithm of the quadratic, of its absolute value unless it is
  // positive everywhere.
  if (logPart) {
    Obj** w = TakeObj1(logPart);
    const bool positive = value > 0 && discriminantValue(a) > 0;
    SetObj1(logPart, nFcall(kPredefLn, positive ? w : nAbs(w)));
  }
  Obj** answer = nullptr;
  if (value == 0) {
    DispObj(delta);
    answer = nNegate(nDiv(q, nPlus(nTimes(copyOf(a), DupObj(var)), nDiv(copyOf(b), nTwo()))));
  } else if (value < 0) {
    // Two real roots: (q/s)·ln|(2a·x + b − s)/(2a·x + b + s)|, real on
    // both sides of each root, where the inverse hyperbolic tangent of
    // (2a·x + b)/s is real only between them.
    Obj** s = Simplify(nSqrt(nNegate(delta)));
    // Each side divided by 2a: x + (b ∓ s)/(2a).
    auto shifted = [&](bool minus) {
      Obj** shift = nPlus(copyOf(b), minus ? nNegate(copyOf(s)) : copyOf(s));
      return nPlus(DupObj(var), Simplify(nDiv(shift, nTimes(nTwo(), copyOf(a)))));
    };
    Obj** ratio = nDiv(shifted(true), shifted(false));
    answer = nTimes(nDiv(nOne(), s), q, nFcall(kPredefLn, nAbs(ratio)));
  } else {
    Obj** s = Simplify(nSqrt(delta));
    Obj** argument = nDiv(nPlus(nTimes(nTwo(), copyOf(a), DupObj(var)), copyOf(b)), copyOf(s));
    answer = nTimes(nDiv(nTwo(), s), q, nFcall(kArcTan, argument));
  }
  return logPart ? nPlus(logPart, answer) : answer;
}

// The polynomial u in var in coefficient form and its degree; false when
// u is none.
bool polynomialIn(Obj** var, Obj** u, Obj*** form) {
  const PolynomialVarGuard guard;
  ChoosePolynomialVar(var);
  if (!IsPoly(u) && !IsConstant(u, var)) return false;
  *form = FormPoly(DupObj(u));
  return true;
}

// ∫ dx / Q^k for the quadratic Q = a·x² + b·x + c in coefficient form
// (kept), with D = 4ac − b²: I_1 by the quadratic rule, then
// I_k = (2a·x + b)/((k−1)·D·Q^(k−1)) + 2(2k−3)a/((k−1)·D)·I_(k−1).
Obj** reciprocalQuadraticPower(Obj** var, Obj** W, int32_t k) {
  if (k == 1) {
    Obj** one = nullptr;
    polynomialIn(var, NewInt(1), &one);
    return integratequadradic(var, one, DupObj(W));
  }
  Obj** a = PolyCoef(W, 2);
  Obj** b = PolyCoef(W, 1);
  Obj** c = PolyCoef(W, 0);
  auto D = [&] { return nMinus(nTimes(NewInt(4), copyOf(a), copyOf(c)), nSquare(copyOf(b))); };
  Obj** Q = CleanupPoly(DupObj(W));
  Obj** top = nPlus(nTimes(nTwo(), copyOf(a), DupObj(var)), copyOf(b));
  Obj** first = nDiv(top, nTimes(NewInt(k - 1), D(), k == 2 ? Q : nPower(Q, NewInt(k - 1))));
  Obj** factor = nDiv(nTimes(NewInt(2 * (2 * k - 3)), copyOf(a)), nTimes(NewInt(k - 1), D()));
  return nPlus(first, nTimes(factor, reciprocalQuadraticPower(var, W, k - 1)));
}

// ∫ (p·x + q)/Q^k, U = p·x + q and W = Q in coefficient form (kept):
// p/(2a)·Q^(1−k)/(1−k) + (q − p·b/(2a))·∫ dx/Q^k.
Obj** overQuadraticPower(Obj** var, Obj** U, Obj** W, int32_t k) {
  Obj** a = PolyCoef(W, 2);
  Obj** b = PolyCoef(W, 1);
  Obj** q = copyOf(PolyCoef(U, 0));
  Obj** rest = reciprocalQuadraticPower(var, W, k);
  if (PolyDegree(U) < 1) return nTimes(q, rest);
  Obj** p = PolyCoef(U, 1);
  Obj** half = nDiv(copyOf(p), nTimes(nTwo(), copyOf(a)));
  Obj** power = nDiv(nPower(CleanupPoly(DupObj(W)), NewInt(1 - k)), NewInt(1 - k));
  Obj** shifted = nMinus(q, nTimes(DupObj(half), copyOf(b)));
  return nPlus(nTimes(half, power), nTimes(shifted, rest));
}

// A fraction u/L^k over a power of a linear or quadratic polynomial L,
// u of lower degree than L: ln|L| and the power rule over a linear one,
// the reduction over a quadratic; null for any other fraction (kept).
Obj** overFactorPower(Obj** var, Obj** quotient) {
  if ((*quotient)->type != '/') return nullptr;
  Obj** den = Slot(quotient, 1);
  int32_t k = 1;
  if ((*den)->type == '^' && (*Slot(den, 1))->type == 'i') {
    k = (*Slot(den, 1))->data.intval;
    den = Slot(den, 0);
  }
  Obj** U = nullptr;
  Obj** W = nullptr;
  if (k < 1 || !polynomialIn(var, Slot(quotient, 0), &U)) return nullptr;
  OwnedTree heldU{U};
  if (!polynomialIn(var, den, &W)) return nullptr;
  OwnedTree heldW{W};
  const int32_t degree = PolyDegree(W);
  if (degree < 1 || degree > 2 || PolyDegree(U) >= degree) return nullptr;
  if (degree == 2) return k == 1 ? integratequadradic(var, std::exchange(heldU.tree, nullptr), std::exchange(heldW.tree, nullptr))
                                 : overQuadraticPower(var, U, W, k);
  if (k > 1) return nullptr;
  Obj** coefficient = nDiv(copyOf(PolyCoef(U, 0)), copyOf(PolyCoef(W, 1)));
  return nTimes(coefficient, nFcall(kPredefLn, nAbs(CleanupPoly(DupObj(W)))));
}

// One fraction of a split (consumed): over a power of a linear or
// quadratic factor by the rules above, any other by the handlers.
Obj** integrateFraction(Obj** var, Obj** fraction) {
  Obj** num = Simplify(TakeObj0(fraction));
  Obj** den = MakeAfter(num, [&] { return Simplify(TakeObj1(fraction)); });
  DispObj(fraction);
  // A constant factor below the bar goes above it: 1/(16x) as (1/16)/x.
  if ((*den)->type == '*' && (*den)->count == 2 && IsConstant(Slot(den, 0), var)) {
    Obj** constant = TakeObj0(den);
    Obj** factor = TakeObj1(den);
    DispObj(den);
    num = Simplify(nDiv(num, constant));
    den = factor;
  }
  Obj** quotient = nDiv(num, den);
  if (Obj** answer = overFactorPower(var, quotient)) {
    DispObj(quotient);
    return answer;
  }
  return Integrate(DupObj(var), Simplify(quotient));
}

// The fractions of a split (a sum, consumed), each integrated in turn.
Obj** integrateFractions(Obj** var, Obj** fractions) {
  OwnedTree held{fractions};
  for (int32_t t = 0; t < (*fractions)->count; ++t) SetObj(fractions, t, integrateFraction(var, TakeObj(fractions, t)));
  held.tree = nullptr;
  return fractions;
}

// The coefficients of p in coefficient form as numbers, degree 0 first;
// false when one has no value.
bool numericCoefficients(Obj** p, std::vector<double>* values) {
  values->clear();
  for (int32_t k = 0; k <= PolyDegree(p); ++k) {
    double v = 0;
    if (oPROTECT(v = CalcToReal(PolyCoef(p, k)))) {
      oDropError();
      return false;
    }
    if (!std::isfinite(v)) return false;
    values->push_back(v);
  }
  return true;
}

// v as num/den with a denominator up to a million, by continued fractions.
bool asRational(double v, int64_t* num, int64_t* den) {
  int64_t h0 = 1, h1 = 0, k0 = 0, k1 = 1;
  double x = v;
  for (int round = 0; round < 40; ++round) {
    const double a = std::floor(x);
    if (std::fabs(a) > 1e12) return false;
    const int64_t ai = static_cast<int64_t>(a);
    const int64_t h2 = ai * h0 + h1, k2 = ai * k0 + k1;
    if (k2 > 1000000) return false;
    h1 = h0;
    h0 = h2;
    k1 = k0;
    k0 = k2;
    if (std::fabs(static_cast<double>(h0) / static_cast<double>(k0) - v) <= 1e-12 * std::max(1.0, std::fabs(v))) {
      *num = h0;
      *den = k0;
      return true;
    }
    if (x == a) return false;
    x = 1 / (x - a);
  }
  return false;
}

// The coefficients as integers once multiplied by *scale; false when one
// is no rational of a small denominator.
bool integerCoefficients(const std::vector<double>& values, IntegerPoly* p, int64_t* scale) {
  std::vector<int64_t> nums, dens;
  int64_t lcm = 1;
  for (double v : values) {
    int64_t n = 0, d = 1;
    if (!asRational(v, &n, &d)) return false;
    nums.push_back(n);
    dens.push_back(d);
    lcm = std::lcm(lcm, d);
    if (lcm > 1000000) return false;
  }
  p->clear();
  for (size_t k = 0; k < nums.size(); ++k) p->push_back(nums[k] * (lcm / dens[k]));
  *scale = lcm;
  return true;
}

// Σ c_k·x^k of integer coefficients.
Obj** polynomialOf(Obj** var, const IntegerPoly& c) {
  Obj** sum = NewNary('+', static_cast<int32_t>(c.size()));
  for (size_t k = 0; k < c.size(); ++k) {
    Obj** power = k == 0 ? NewInt(1) : k == 1 ? DupObj(var) : nPower(DupObj(var), NewInt(static_cast<int32_t>(k)));
    SetObj(sum, static_cast<int32_t>(k), nTimes(NewInt(static_cast<int32_t>(c[k])), power));
  }
  return Simplify(sum);
}

bool fitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The fractions of U / W (kept) with W factored over the rationals into
// linear and quadratic factors; null when it does not factor so.
Obj** rationalFractions(Obj** var, Obj** U, Obj** W) {
  std::vector<double> values;
  IntegerPoly w;
  int64_t scale = 1, constant = 1;
  std::vector<PolyFactor> factors;
  if (!numericCoefficients(W, &values) || !integerCoefficients(values, &w, &scale) ||
      !FactorOverRationals(w, &factors, &constant) || !fitsInt32(scale) || !fitsInt32(constant))
    return nullptr;
  for (const PolyFactor& f : factors)
    for (int64_t c : f.factor)
      if (!fitsInt32(c)) return nullptr;
  // W = constant/scale · Π factor^power.
  Obj** den = NewNary('*', static_cast<int32_t>(factors.size()));
  OwnedTree heldDen{den};
  for (size_t i = 0; i < factors.size(); ++i) {
    Obj** f = polynomialOf(var, factors[i].factor);
    SetObj(den, static_cast<int32_t>(i), factors[i].power == 1 ? f : nPower(f, NewInt(factors[i].power)));
  }
  if (factors.size() == 1) heldDen.tree = den = SmoothObj(den);
  Obj** num = Simplify(nTimes(nDiv(NewInt(static_cast<int32_t>(scale)), NewInt(static_cast<int32_t>(constant))),
                              Simplify(CleanupPoly(DupObj(U)))));
  OwnedTree heldNum{num};
  Obj** fractions = PartialFractions(num, den);
  if (fractions) heldNum.tree = heldDen.tree = nullptr;
  return fractions;
}

// c·ln W when U is c times the derivative of W (both kept); else null.
Obj** logarithmOfDenominator(Obj** U, Obj** W) {
  std::vector<double> u, w;
  if (!numericCoefficients(U, &u) || !numericCoefficients(W, &w) || u.size() + 1 != w.size()) return nullptr;
  const double c = u.back() / (w.back() * static_cast<double>(w.size() - 1));
  for (size_t k = 0; k < u.size(); ++k)
    if (std::fabs(u[k] - c * w[k + 1] * static_cast<double>(k + 1)) > 1e-12 * (1 + std::fabs(u[k]))) return nullptr;
  Obj** ratio = Simplify(nDiv(DupObj(PolyCoef(U, PolyDegree(U))),
                              nTimes(NewInt(PolyDegree(W)), DupObj(PolyCoef(W, PolyDegree(W))))));
  return nTimes(ratio, nFcall(kPredefLn, Simplify(CleanupPoly(DupObj(W)))));
}

// U / W by the partial fractions of W factored (both in coefficient form,
// consumed): over the rationals when W factors there into linear and
// quadratic factors, else as the polynomial factoring finds.
Obj** integratepartialfracs(Obj** var, Obj** U, Obj** W) {
  OwnedTree heldU{U}, heldW{W};
  if (Obj** log = logarithmOfDenominator(U, W)) return log;
  if (Obj** fractions = rationalFractions(var, U, W)) return integrateFractions(var, fractions);
  heldU.tree = heldW.tree = nullptr;
  Obj** num = Simplify(CleanupPoly(U));
  Obj** den = MakeAfter(num, [&] { return Simplify(FactorPoly(CleanupPoly(W))); });
  const bool negated = (*den)->type == '-';
  if (negated) {
    Obj** inside = TakeObj0(den);
    DispObj(den);
    den = inside;
  }
  Obj** fractions = PartialFractions(num, den);
  Obj** answer = fractions ? integrateFractions(var, fractions) : cantdoit(var, nDiv(num, den));
  return negated ? nNegate(answer) : answer;
}

// The integral of the remainder R over W (consumed), by W's degree.
Obj** integrateProper(Obj** var, Obj** R, Obj** W) {
  switch (PolyDegree(W)) {
    case 1: {
      Obj** quotient = nDiv(CleanupPoly(R), CleanupPoly(W));
      if (Obj** answer = overFactorPower(var, quotient)) {
        DispObj(quotient);
        return answer;
      }
      return Integrate(DupObj(var), quotient);
    }
    case 2: return integratequadradic(var, R, W);
    default: return integratepartialfracs(var, R, W);
  }
}

bool isZeroRemainder(Obj** r) { return IsZero(r) || IsZeroPoly(r); }
}  // namespace

bool PolynomialTricks(Obj** var, Obj** quotient, Obj*** result) {
  const PolynomialVarGuard guard;
  ChoosePolynomialVar(var);
  Obj** u = Slot(quotient, 0);
  Obj** w = Slot(quotient, 1);
  if (!IsPoly(w) || !(IsPoly(u) || IsConstant(u, var))) return false;
  Obj** U = FormPoly(TakeObj0(quotient));
  Obj** W = MakeAfter(U, [&] { return FormPoly(TakeObj1(quotient)); });
  DispObj(quotient);
  Obj** P = nullptr;
  if ((*U)->count >= (*W)->count) {
    Obj **Q = nullptr, **R = nullptr;
    DividePoly(U, copyOf(W), &Q, &R);
    P = Integrate(DupObj(var), CleanupPoly(Q));
    U = R;
  }
  if (isZeroRemainder(U)) {
    DispObj(U);
    DispObj(W);
    *result = P ? P : nZero();
    return true;
  }
  Obj** proper = integrateProper(var, U, W);
  *result = P ? nPlus(P, proper) : proper;
  return true;
}
