// Integration of quotients of polynomials, for Expand: polynomial
// division, then the logarithm over a linear denominator, the arctangent,
// inverse hyperbolic tangent or reciprocal over a quadratic one, and
// partial fractions over higher degrees.
#include "algebra/integrate.h"
#include "algebra/partfrac.h"
#include "algebra/polyfactor.h"
#include "algebra/polynomial.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kArcTan = 274;
constexpr int32_t kArTanh = 306;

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
    logPart = nTimes(nDiv(copyOf(p), nTimes(nTwo(), copyOf(a))), nFcall(kPredefLn, w));
  }
  Obj** delta = nMinus(nTimes(NewInt(4), copyOf(a), copyOf(c)), nSquare(copyOf(b)));
  const double value = discriminantValue(delta);
  Obj** answer = nullptr;
  if (value == 0) {
    DispObj(delta);
    answer = nNegate(nDiv(q, nPlus(nTimes(copyOf(a), DupObj(var)), nDiv(copyOf(b), nTwo()))));
  } else {
    const bool negative = value < 0;
    Obj** s = Simplify(nSqrt(negative ? nNegate(delta) : delta));
    Obj** argument = nDiv(nPlus(nTimes(nTwo(), copyOf(a), DupObj(var)), copyOf(b)), copyOf(s));
    Obj** arc = nFcall(negative ? kArTanh : kArcTan, argument);
    answer = nTimes(nDiv(nTwo(), s), q, arc);
    if (negative) answer = nNegate(answer);
  }
  return logPart ? nPlus(logPart, answer) : answer;
}

// Whether the fraction's denominator is a quadratic polynomial in var, to
// its first power.
bool isOverQuadratic(Obj** var, Obj** fraction) {
  if ((*fraction)->type != '/') return false;
  const PolynomialVarGuard guard;
  ChoosePolynomialVar(var);
  Obj** den = Slot(fraction, 1);
  if (!IsPoly(den)) return false;
  const OwnedTree form{FormPoly(DupObj(den))};
  return PolyDegree(form.tree) == 2;
}

// One fraction of a split (consumed): over a quadratic factor it is
// integrated as a quotient of polynomials, as Expand integrates one
// alone; the others (over powers of a factor) by the handlers.
Obj** integrateFraction(Obj** var, Obj** fraction) {
  Obj** num = Simplify(TakeObj0(fraction));
  Obj** den = MakeAfter(num, [&] { return Simplify(TakeObj1(fraction)); });
  DispObj(fraction);
  Obj** quotient = nDiv(num, den);
  Obj** answer = nullptr;
  if (isOverQuadratic(var, quotient) && PolynomialTricks(var, quotient, &answer)) return answer;
  return Integrate(DupObj(var), Simplify(quotient));
}

// The fractions of a split (a sum, consumed), each integrated in turn.
Obj** integrateFractions(Obj** var, Obj** fractions) {
  OwnedTree held{fractions};
  for (int32_t t = 0; t < (*fractions)->count; ++t) SetObj(fractions, t, integrateFraction(var, TakeObj(fractions, t)));
  held.tree = nullptr;
  return fractions;
}

// U / W by the partial fractions of W factored (both in coefficient form,
// consumed).
Obj** integratepartialfracs(Obj** var, Obj** U, Obj** W) {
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
    case 1: return Integrate(DupObj(var), nDiv(CleanupPoly(R), CleanupPoly(W)));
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
