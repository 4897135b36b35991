#include "rewrite/power.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/evalguess.h"
#include "rewrite/sign.h"
#include "rewrite/simplify.h"

namespace {
bool isType(Obj** o, unsigned char code) { return (*o)->type == code; }
bool isNumberNode(Obj** o) { return isType(o, 'i') || isType(o, 'r'); }

Obj** minusOne() { return nNegate(nOne()); }

void store(Obj*** pobj, Obj** result, Obj** disposed1, Obj** disposed2) {
  DispObj(disposed1);
  DispObj(disposed2);
  *pobj = result;
}

// A quotient of two integer nodes p/q, q not 0.
bool isIntQuotient(Obj** e, int32_t* p, int32_t* q) {
  if (!isType(e, '/') || !isType(Slot(e, 0), 'i') || !isType(Slot(e, 1), 'i')) return false;
  *p = GetInt(Slot(e, 0));
  *q = GetInt(Slot(e, 1));
  return *q != 0;
}

// floor(p/q) in floating point, and the remainder p - q·trunc(p/q).
double wholePart(int32_t p, int32_t q) { return std::floor(static_cast<double>(p) / q); }
int32_t remainderPart(int32_t p, int32_t q) { return p - q * (p / q); }

// |u| with u real under an even power n is u.
Obj** withoutAbsUnderEvenPower(Obj** b, int32_t n) {
  if (n % 2 != 0 || !isType(b, '|') || !IsKnownReal(Slot(b, 0))) return b;
  Obj** u = TakeObj0(b);
  DispObj(b);
  return u;
}

// b^n, written b when n is 1.
Obj** powerOf(Obj** b, int32_t n) { return n == 1 ? b : nPower(withoutAbsUnderEvenPower(b, n), NewInt(n)); }

// Whether (root of index n of u)^e is u^(e/n): the powers combine.
bool rootPowerCombines(Obj** u, Obj** n, Obj** e) {
  OwnedTree reciprocal{nDiv(nOne(), DupObj(n))};
  return PowersCombine(u, reciprocal.tree, e);
}

bool squareRootPowerCombines(Obj** u, Obj** e) {
  OwnedTree two{nTwo()};
  return rootPowerCombines(u, two.tree, e);
}

// The root of index q: a square root for 2.
Obj** rootOf(Obj** radicand, int32_t q) { return q == 2 ? nSqrt(radicand) : nRoot(radicand, NewInt(q)); }

// A·√B, A·root(B, q), or A·B for q 1.
Obj** wholeTimesRoot(Obj** a, Obj** b, int32_t q) { return nTimes(a, q == 1 ? b : rootOf(b, q)); }

// Moves nested powers of *base into the exponent where that keeps the
// value: (u^v)^e is u^(v·e) when the powers combine, |u|^(v·e) when u^v
// is |u|^v; otherwise the nesting stays.
bool flattenPowers(Obj*** base, Obj*** expon) {
  bool flattened = false;
  while (isType(*base, '^')) {
    Obj** u = Slot(*base, 0);
    Obj** v = Slot(*base, 1);
    const bool absolute = !PowersCombine(u, v, *expon);
    if (absolute && !IsEvenPowerOfReal(u, v)) break;
    u = TakeObj0(*base);
    v = TakeObj1(*base);
    DispObj(*base);
    *expon = nTimes(v, *expon);
    *base = absolute ? nAbs(u) : u;
    flattened = true;
  }
  return flattened;
}

// A power whose exponent is a quotient w written as the root of index
// the simplified 1/w (a square root for 2); anything else unchanged.
Obj** asRoot(Obj** u) {
  if (!isType(u, '^') || !isType(Slot(u, 1), '/')) return u;
  Obj** index = SimpOne(nRecip(DupObj(Slot(u, 1))));
  Obj** base = TakeObj0(u);
  DispObj(u);
  if (IsTwo(index)) {
    DispObj(index);
    return nSqrt(base);
  }
  return nRoot(base, index);
}

// A power of a root of two operands, root(b, n)^e0, from copies of the
// operands as the node held them.
Obj** powerOfRoot(Obj** root, Obj** e0) {
  Obj** b = Slot(root, 0);
  Obj** n = Slot(root, 1);
  if (!IsLeaf(e0) || !IsLeaf(n)) {
    Obj** inner = IsTwo(n) ? nSqrt(DupObj(b)) : nRoot(DupObj(b), DupObj(n));
    return nPower(inner, DupObj(e0));
  }
  Obj** t = SimpOne(SimpOne(nDiv(DupObj(e0), DupObj(n))));
  int32_t p = 0, q = 0;
  if (!isIntQuotient(t, &p, &q)) return nPower(DupObj(b), t);
  DispObj(t);
  if (wholePart(p, q) <= 0) return rootOf(nPower(DupObj(b), NewInt(p)), q);
  Obj** simple = SimpOne(DupObj(b));
  Obj** a = powerOf(DupObj(simple), static_cast<int32_t>(wholePart(p, q)));
  return wholeTimesRoot(a, powerOf(simple, remainderPart(p, q)), q);
}

Obj** generalPower(Obj** base, Obj** expon);

// |u|^n for a real u and an even integer n is u^n.
int evenPowerOfAbs(Obj** base, Obj** expon, Obj*** pobj) {
  if (!isType(base, '|') || !IsInteger(expon) || GetInt(expon) % 2 != 0 || !IsKnownReal(Slot(base, 0))) return 1;
  Obj** u = TakeObj0(base);
  DispObj(base);
  *pobj = generalPower(u, expon);
  return 0;
}

// A negated base: SNegtype, or for another operand and an integer exponent
// u^e, negated when e is odd.
int negatedBase(Obj** base, Obj** expon, Obj*** pobj) {
  if (!isType(base, '-') || IsOne(Slot(base, 0))) return 1;
  if (SNegtype(base, expon, pobj) == 0) return 0;
  if (!IsInteger(expon)) return 1;
  const bool odd = GetInt(expon) & 1;
  Obj** u = TakeObj0(base);
  DispObj(base);
  Obj** power = nPower(u, expon);
  *pobj = odd ? nNegate(power) : power;
  return 0;
}

// An integer power of a nilpotent variable at least its order is 0.
int nilpotent(Obj** base, Obj** expon, Obj*** pobj) {
  if (!IsInteger(expon) || !IsKnowable(base) || PredefID(base) != kPredefNone) return 1;
  const int32_t order = GetVarOrder(base);
  if (order == -1 || GetInt(expon) < order) return 1;
  store(pobj, nZero(), base, expon);
  return 0;
}

// What is left: x^(-f) written 1/x^f for a base of a class that allows
// it, the exponent 1/2 with integer parts.
Obj** finalPower(Obj** base, Obj** expon) {
  bool reciprocal = false;
  const uint8_t baseClass = GetClass(base);
  if (isType(expon, '-') && baseClass <= 2 && baseClass >= GetClass(expon)) {
    Obj** f = TakeObj0(expon);
    DispObj(expon);
    expon = f;
    reciprocal = true;
  }
  if (isType(expon, '/') && IsOne(Slot(expon, 0)) && IsTwo(Slot(expon, 1))) {
    DispObj(expon);
    expon = nDiv(nOne(), nTwo());
  }
  Obj** power = nPower(base, expon);
  return reciprocal ? nRecip(power) : power;
}

// The rules of a power whose base and exponent are simplified, in order.
Obj** generalPower(Obj** base, Obj** expon) {
  Obj** result = nullptr;
  if (negatedBase(base, expon, &result) == 0) return result;
  if (IsInteger(expon) && IsI(base)) {
    Sbasei(base, expon, &result);
    return result;
  }
  if (Sbaseintreal(base, expon, &result) == 0) return result;
  if (Sexponintreal(base, expon, &result) == 0) return result;
  if (evenPowerOfAbs(base, expon, &result) == 0) return result;
  if (nilpotent(base, expon, &result) == 0) return result;
  return finalPower(base, expon);
}

// The power of a zero or infinite base: 1 for the exponent 0, as x^0 is 1
// and as the evaluator has it; otherwise by the sign of the exponent's
// real part (negated for an infinite base): 0, infinity, or undefined.
Obj** zeroOrInfinitePower(cx exponent, bool infinite) {
  if (exponent.re == 0 && exponent.im == 0) return nOne();
  const double exponentPart = infinite ? -exponent.re : exponent.re;
  if (exponentPart > 0) return nZero();
  if (exponentPart < 0) return NewInfinity();
  return NewUnk();
}

// The root form of b^e, e = p/q or -(p/q) with integers p and q: whole
// powers drawn out in front of the root, below 1 one root of a power.
Obj** rootOfRationalPower(Obj** b, Obj** e, int32_t p, int32_t q, bool negated) {
  if (wholePart(p, q) > 0) {
    DispObj(e);
    Obj** a = powerOf(DupObj(b), static_cast<int32_t>(wholePart(p, q)));
    Obj** whole = wholeTimesRoot(a, powerOf(b, remainderPart(p, q)), q);
    return negated ? nRecip(whole) : whole;
  }
  Obj** t = SimpOne(nRecip(e));
  if (isType(t, '/')) {
    DispObj(t);
    return nRoot(powerOf(b, p), NewInt(q));
  }
  if (isType(t, '-')) return nRecip(nRoot(b, SimpOne(nNegate(t))));
  DispObj(t);
  return asRoot(SimpOne(nPower(b, nDiv(nOne(), NewInt(q)))));
}

// A root with exponent e of the radicand b (index: the root's own index,
// null for a square root), normalised back into the canonical root form.
Obj** normalisedRoot(Obj** b, Obj** e, Obj** index) {
  const bool flattened = flattenPowers(&b, &e);
  e = SimpOne(e);
  b = SimpOne(b);
  if (index) b = SmoothObj(b);
  if (IsLeaf(e) || (!isType(e, '/') && !isType(e, '-'))) {
    DispObj(index);
    Obj** u = SimpOne(nPower(b, e));
    return index ? asRoot(u) : u;
  }
  if (isType(e, '-') && !isType(Slot(e, 0), '/')) {
    DispObj(index);
    return nRecip(nPower(b, SimpOne(nNegate(e))));
  }
  const bool negated = isType(e, '-');
  int32_t p = 0, q = 0;
  if (!isIntQuotient(negated ? Slot(e, 0) : e, &p, &q)) {
    // A radicand that was a power keeps its exponent.
    if (flattened) {
      DispObj(index);
      return nPower(b, e);
    }
    DispObj(e);
    return index ? nRoot(b, index) : nSqrt(b);
  }
  DispObj(index);
  return rootOfRationalPower(b, e, p, q, negated);
}

// A term of a sum holds a square root: it is one, negates one, or is (or
// negates) a node of several operands one of which is one.
bool holdsSquareRoot(Obj** term) {
  if (isType(term, '-')) term = Slot(term, 0);
  if (isType(term, '%')) return true;
  if ((*term)->count < 2) return false;
  for (int32_t i = 0; i < (*term)->count; ++i)
    if (isType(Slot(term, i), '%')) return true;
  return false;
}

// The sum with every term that holds a square root negated.
Obj** conjugateOf(Obj** sum) {
  Obj** conjugate = NewNary('+', (*sum)->count);
  for (int32_t i = 0; i < (*sum)->count; ++i) {
    Obj** term = DupObj(Slot(sum, i));
    SetObj(conjugate, i, holdsSquareRoot(term) ? nNegate(term) : term);
  }
  return conjugate;
}

Obj** timesAboveAndBelow(Obj** a, Obj** b, Obj** factor) {
  return nDiv(nTimes(DupObj(a), DupObj(factor)), nTimes(DupObj(b), factor));
}
}  // namespace

void siPow(Obj** obj, Obj*** pobj) {
  // Held until they are simplified, so that the user stopping the work on
  // the way releases them.
  OwnedTree heldBase{TakeObj0(obj)};
  OwnedTree heldExpon{TakeObj1(obj)};
  DispObj(obj);
  if (powPrecalc(heldBase.tree, heldExpon.tree, pobj) == 0) {
    heldBase.tree = heldExpon.tree = nullptr;
    return;
  }
  OwnedTree base0{DupObj(heldBase.tree)};
  OwnedTree expon0{DupObj(heldExpon.tree)};
  flattenPowers(&heldBase.tree, &heldExpon.tree);
  heldExpon.tree = SimpOne(std::exchange(heldExpon.tree, nullptr));
  Obj** base = SimpOne(std::exchange(heldBase.tree, nullptr));
  Obj** expon = std::exchange(heldExpon.tree, nullptr);
  if (isType(base, '%') && squareRootPowerCombines(Slot(base, 0), expon)) {
    Obj** u = TakeObj0(base);
    DispObj(base);
    *pobj = nPower(u, SimpOne(nDiv(expon, nTwo())));
    return;
  }
  if (isType(base0.tree, '$') && rootPowerCombines(Slot(base0.tree, 0), Slot(base0.tree, 1), expon0.tree)) {
    store(pobj, powerOfRoot(base0.tree, expon0.tree), base, expon);
    return;
  }
  *pobj = generalPower(base, expon);
}

void siSqrt(Obj** obj, Obj*** pobj) {
  Obj** b = TakeObj0(obj);
  DispObj(obj);
  *pobj = normalisedRoot(b, nDiv(nOne(), nTwo()), nullptr);
}

void siRoot(Obj** obj, Obj*** pobj) {
  Obj** b = TakeObj0(obj);
  Obj** n = TakeObj1(obj);
  DispObj(obj);
  Obj** e0 = SimpOne(nRecip(DupObj(n)));
  *pobj = normalisedRoot(b, e0, n);
}

int SNegtype(Obj** base, Obj** expon, Obj*** pobj) {
  Obj** u = Slot(base, 0);
  bool applies = false;
  switch ((*u)->type) {
    case 'i': case 'r': case 'v': case '^': case '/': case '%': case '$': applies = true; break;
    case '*':
      applies = true;
      for (int32_t i = 0; i < (*u)->count; ++i)
        if (IsI(Slot(u, i))) applies = false;
      break;
    default: break;
  }
  if (!applies || !PowerSplitsOverNegation(u, expon)) return 1;
  u = TakeObj0(base);
  DispObj(base);
  if (isType(expon, 'i') && (GetInt(expon) & 1)) {
    *pobj = nNegate(nPower(u, expon));
  } else {
    *pobj = nTimes(nPower(minusOne(), DupObj(expon)), nPower(u, expon));
  }
  return 0;
}

void Sbasei(Obj** base, Obj** expon, Obj*** pobj) {
  switch (GetInt(expon) & 3) {
    case 0: store(pobj, nOne(), base, expon); break;
    case 1: store(pobj, base, nullptr, expon); break;
    case 2: store(pobj, minusOne(), base, expon); break;
    default: store(pobj, nNegate(base), nullptr, expon); break;
  }
}

int Sbaseintreal(Obj** base, Obj** expon, Obj*** pobj) {
  if (!isNumberNode(base) && !IsInf(base)) return 1;
  const double value = IsInf(base) ? INFINITY : GetReal(base);
  if (value == 1) {
    store(pobj, nOne(), base, expon);
    return 0;
  }
  if ((value != 0 && !std::isinf(value)) || !IsConstant(expon, nullptr)) return 1;
  Obj** result = nullptr;
  if (oPROTECT(result = zeroOrInfinitePower(CalcToComplex(expon), value != 0))) {
    oDropError();
    return 1;
  }
  store(pobj, result, base, expon);
  return 0;
}

int Sexponintreal(Obj** base, Obj** expon, Obj*** pobj) {
  if (!isNumberNode(expon)) return 1;
  const double value = GetReal(expon);
  if (value == 1) {
    store(pobj, base, nullptr, expon);
    return 0;
  }
  if (value == 0) {
    store(pobj, nOne(), base, expon);
    return 0;
  }
  return 1;
}

// A zero base is left to the rules of numeric bases, which give infinity
// for a negative exponent where the stack would give a real infinity.
int powPrecalc(Obj** base, Obj** expon, Obj*** pobj) {
  if (GetClass(base) != 1 || GetClass(expon) != 1 || IsZero(base)) return 1;
  Obj** value = nullptr;
  if (isType(base, 'r')) {
    value = CalcToNumber({base, expon}, PowStack);
  } else {
    value = CalcAndGuess({base, expon}, PowStack);
    if (value && isType(value, '^')) {
      DispObj(value);
      value = nullptr;
    }
  }
  if (!value) return 1;
  store(pobj, value, base, expon);
  return 0;
}

Obj** MultiplyByOne(Obj** obj) {
  if (!isType(obj, '/')) return obj;
  Obj** a = Slot(obj, 0);
  Obj** b = Slot(obj, 1);
  if (IsI(b)) return obj;
  Obj** result = nullptr;
  if (isType(b, '+')) {
    result = timesAboveAndBelow(a, b, conjugateOf(b));
  } else if (isType(b, '%') || (isType(b, '-') && isType(Slot(b, 0), '%'))) {
    result = timesAboveAndBelow(a, b, DupObj(b));
  } else if (isType(b, '*') || isType(b, '-')) {
    Obj** a2 = SimpOne(SimpOne(DupObj(a)));
    Obj** b2 = SimpOne(SimpOne(DupObj(b)));
    // The rationalisation is tried again only on a denominator that
    // changed; otherwise it would repeat without end.
    if (Equivalent(b2, b)) {
      DispObj(a2);
      DispObj(b2);
      return obj;
    }
    result = MultiplyByOne(nDiv(a2, b2));
  } else {
    return obj;
  }
  DispObj(obj);
  return result;
}
