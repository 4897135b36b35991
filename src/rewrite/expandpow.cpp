#include "rewrite/expandpow.h"

#include <utility>
#include <vector>

#include "algebra/symmatrix.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "rewrite/confirm.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/expand.h"
#include "rewrite/expandprod.h"
#include "rewrite/sign.h"
#include "rewrite/simplify.h"

namespace {
constexpr int32_t kLargeEstimate = 75;
constexpr int32_t kMaxSumPower = 199;
constexpr int32_t kMaxConstantPower = 9999;
constexpr int32_t kMaxStretched = 99;


// The size a written-out base^n is expected to have.
int64_t estimate(Obj** base, int32_t n) {
  int64_t size = (*base)->count;
  if (IsKind(base, '+')) size *= size;
  if (n >= 1) size *= n;
  return size;
}

Obj** copiesOf(Obj** base, int32_t n) {
  Obj** product = NewNary('*', n);
  OwnedTree built{product};
  for (int32_t i = 0; i < n; ++i) SetObj(product, i, DupObj(base));
  built.tree = nullptr;
  return product;
}

// The factors gathered from position i of the product to its end.
Obj** restOf(Obj** product, int32_t i) {
  const int32_t count = (*product)->count;
  Obj** rest = NewNary('*', count - i);
  for (int32_t k = i; k < count; ++k) SetObj(rest, k - i, TakeObj(product, k));
  DeleteObj(product, i + 1, count);
  return rest;
}

// Whether a power with exponent e splits over the factors of its base only
// where their signs allow: e is a number (an integer, a fraction, a real, a
// constant such as pi). An exponent with a variable in it splits as it
// stands.
bool splitsBySign(Obj** e) { return GetClass(e) == 1; }

// Where the factors that commute end: at the first factor that does not
// and is not last.
int32_t commutingEnd(Obj** product) {
  const int32_t count = (*product)->count;
  for (int32_t i = 0; i < count - 1; ++i)
    if (GetClass(Slot(product, i)) > 2) return i;
  return count;
}

// A power that stays whole, its base expanded: expanding the power again
// would only rebuild it.
Obj** keptWhole(Obj** power) {
  OwnedTree held{power};
  ExpandChildByRule(power, 0);
  return std::exchange(held.tree, nullptr);
}

Obj** keptPower(Obj** base, Obj** e) { return keptWhole(nPower(base, DupObj(e))); }

// The factors from the front of the product up to end (not included) that
// are not known non-negative gathered, in order, into one product in the
// place of the first of them, when their powers to e would not give the
// power of their product; that place, or -1 when nothing is gathered.
int32_t gatherFactorsOfUnknownSign(Obj** factors, int32_t end, Obj** e) {
  std::vector<Obj**> unknown;
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < end; ++i) {
    if (IsKnownNonNegative(Slot(factors, i))) continue;
    unknown.push_back(Slot(factors, i));
    positions.push_back(i);
  }
  if (PowerSplitsOverFactors(unknown.data(), static_cast<int32_t>(unknown.size()), e)) return -1;
  Obj** together = NewNary('*', static_cast<int32_t>(unknown.size()));
  for (size_t j = unknown.size(); j-- > 0;) {
    SetObj(together, static_cast<int32_t>(j), TakeObj(factors, positions[j]));
    if (j > 0) DeleteObj(factors, positions[j], positions[j] + 1);
  }
  SetObj(factors, positions[0], together);
  return positions[0];
}

// Each factor of the product raised to a copy of e and expanded, up to the
// first factor that does not commute and is not last: from it on the
// factors stay together under one power. Factors whose powers would not
// give the power of their product are gathered under one power first.
void powersOfFactors(Obj** product, Obj** e) {
  const int32_t gathered = splitsBySign(e) ? gatherFactorsOfUnknownSign(product, commutingEnd(product), e) : -1;
  for (int32_t i = 0; i < (*product)->count; ++i) {
    const bool last = i == (*product)->count - 1;
    if (!last && GetClass(Slot(product, i)) > 2) {
      SetObj(product, i, nPower(restOf(product, i), DupObj(e)));
      return;
    }
    Obj** factor = TakeObj(product, i);
    SetObj(product, i, i == gathered ? keptPower(factor, e) : ExpandByRule(nPower(factor, DupObj(e))));
  }
}

// (b1 ... bk)^n for negative n: |n| rounds of the inverses of the
// factors, in reverse order. A negation gives its sign as (-1)^e in front.
Obj** reversedInverses(Obj** base, Obj** e, int32_t n) {
  Obj** sign = nullptr;
  if (IsKind(base, '-')) {
    sign = nPower(nMOne(), DupObj(e));
    base = Slot(base, 0);
  }
  const bool product = IsKind(base, '*');
  const int32_t k = product ? (*base)->count : 1;
  const int32_t front = sign ? 1 : 0;
  const int32_t total = -n * k;
  Obj** result = NewNary('*', front + total);
  OwnedTree built{result};
  if (sign) SetObj(result, 0, sign);
  for (int32_t r = 0; r < -n; ++r) {
    for (int32_t j = 0; j < k; ++j) {
      Obj** factor = product ? Slot(base, j) : base;
      SetObj(result, front + total - 1 - (r * k + j), nPower(DupObj(factor), nMOne()));
    }
  }
  built.tree = nullptr;
  return result;
}

// Whether the power of a quotient is the quotient of the powers.
bool quotientPowerSplits(Obj** obj) {
  Obj** quotient = Slot(obj, 0);
  Obj** e = Slot(obj, 1);
  return !splitsBySign(e) || PowerSplitsOverQuotient(Slot(quotient, 0), Slot(quotient, 1), e);
}

// The quotient node reused for N^E / D^E.
Obj** powerOfQuotient(Obj** obj) {
  Obj** quotient = TakeObj(obj, 0);
  OwnedTree built{quotient};
  OwnedTree e{TakeObj(obj, 1)};
  DispObj(obj);
  SetObj(quotient, 1, ExpandByRule(nPower(TakeObj(quotient, 1), DupObj(e.tree))));
  Obj** power = nPower(TakeObj(quotient, 0), e.tree);
  e.tree = nullptr;
  SetObj(quotient, 0, ExpandByRule(power));
  built.tree = nullptr;
  return quotient;
}

bool hasSeveralChildren(Obj** base, uint8_t type) { return IsKind(base, type) && (*base)->count > 1; }

// A power with a non-negative integer exponent n written out; null when
// none of the kinds applies.
Obj** writtenPower(Obj** obj, Obj** base, int32_t n) {
  if (hasSeveralChildren(base, '+') && n >= 1 && n <= kMaxSumPower) return UnravelPower(obj, base, n);
  if (hasSeveralChildren(base, 'm')) {
    if (n == 0) return nOne();
    if (n <= kMaxSumPower) return UnravelPower(obj, base, n);
  }
  if (IsConstant(base, nullptr)) {
    if (n == 0) return nOne();
    if (n <= kMaxConstantPower) return UnravelPower(obj, base, n);
  }
  return nullptr;
}

// A negative integer power of a matrix: the inverse of the positive one.
Obj** invertedPower(Obj** obj, Obj** base, Obj** e) {
  if (!IsKind(e, '-') || !IsInt(Slot(e, 0)) || !hasSeveralChildren(base, 'm')) return nullptr;
  const int32_t n = GetInt(e);
  if (n < -kMaxStretched || n > -1) return nullptr;
  return InvertMatrix(UnravelPower(obj, base, -n));
}

Obj** powerOfOther(Obj** obj) {
  OwnedTree source{obj};
  ExpandChildByRule(obj, 1);
  ExpandChildByRule(obj, 0);
  Obj** base = Slot(obj, 0);
  Obj** e = Slot(obj, 1);
  Obj** result = IsInt(e) ? writtenPower(obj, base, GetInt(e)) : invertedPower(obj, base, e);
  if (result) return result;
  source.tree = nullptr;
  return obj;
}

bool isRootOfProduct(Obj** u) {
  const uint8_t cls = GetClass(u);
  if ((IsKind(u, '*') || IsKind(u, '^')) && cls <= 2) return true;
  return IsKind(u, '-') && cls <= 2 && IsKind(Slot(u, 0), '*');
}

// The factors of u, products in it and in those opened up.
void gatherFactors(Obj** u, int depth, Obj** into) {
  if (!IsKind(u, '*') || depth > 2) {
    InsertObj(into, (*into)->count, u);
    return;
  }
  for (int32_t i = 0; i < (*u)->count; ++i) gatherFactors(TakeObj(u, i), depth + 1, into);
  DispObj(u);
}

Obj** rootOf(Obj** u, Obj** k, bool square) { return square ? nSqrt(u) : nRoot(u, DupObj(k)); }

}  // namespace

void exPow(Obj** obj, Obj*** pobj) {
  Obj** base = Slot(obj, 0);
  Obj** e = Slot(obj, 1);
  if (IsKind(base, '*') || IsKind(base, '-')) {
    const uint8_t cls = GetClass(base);
    if (cls <= 2) {
      *pobj = ExpandPowerOfProduct(obj);
      return;
    }
    if (IsInteger(e) && cls <= 3) {
      *pobj = StretchOutPowProdOps(obj, GetInt(e));
      return;
    }
  } else if (IsKind(base, '/')) {
    *pobj = quotientPowerSplits(obj) ? powerOfQuotient(obj) : keptWhole(obj);
    return;
  }
  *pobj = powerOfOther(obj);
}

Obj** UnravelPower(Obj** obj, Obj** base, int32_t n) {
  const int answer = estimate(base, n) > kLargeEstimate ? AskConfirmation(obj, &ExpandBigThings, 0) : 1;
  if (answer != 1) return nPower(DupObj(base), NewInt(n));
  Obj** product = copiesOf(base, n);
  exMult(product, &product);
  return product;
}

Obj** ExpandPowerOfProduct(Obj** obj) {
  OwnedTree base{TakeObj(obj, 0)};
  const OwnedTree e{TakeObj(obj, 1)};
  DispObj(obj);
  const bool negation = IsKind(base.tree, '-');
  if (negation && splitsBySign(e.tree) && !PowerSplitsOverNegation(Slot(base.tree, 0), e.tree))
    return keptPower(std::exchange(base.tree, nullptr), e.tree);
  OwnedTree sign{nullptr};
  if (negation) {
    sign.tree = nPower(nMOne(), DupObj(e.tree));
    Obj** operand = TakeObj(base.tree, 0);
    DispObj(std::exchange(base.tree, operand));
  }
  if (IsKind(base.tree, '*')) {
    powersOfFactors(base.tree, e.tree);
    base.tree = SmoothObj(base.tree);  // all factors gathered under one power
  } else {
    base.tree = nPower(base.tree, DupObj(e.tree));
  }
  Obj** power = std::exchange(base.tree, nullptr);
  return sign.tree ? nTimes(std::exchange(sign.tree, nullptr), power) : power;
}

Obj** StretchOutPowProdOps(Obj** obj, int32_t n) {
  OwnedTree source{obj};
  Obj** base = Slot(obj, 0);
  if (n >= 2 && n <= kMaxStretched) return copiesOf(base, n);
  if (n >= -kMaxStretched && n <= -1) return reversedInverses(base, Slot(obj, 1), n);
  ExpandChildByRule(obj, 1);
  ExpandChildByRule(obj, 0);
  source.tree = nullptr;
  return obj;
}

void exSqrt(Obj** obj, Obj*** pobj) {
  Obj** u = Slot(obj, 0);
  if (isRootOfProduct(u)) {
    *pobj = ExpandRootsOfProduct(obj);
  } else if (IsKind(u, '^')) {
    u = TakeObj(obj, 0);
    DispObj(obj);
    *pobj = SimpOne(nPower(u, nDiv(nOne(), nTwo())));
  } else {
    *pobj = obj;
  }
}

void exRoot(Obj** obj, Obj*** pobj) {
  Obj** u = Slot(obj, 0);
  if (isRootOfProduct(u)) {
    *pobj = ExpandRootsOfProduct(obj);
  } else if (IsKind(u, '^')) {
    u = TakeObj(obj, 0);
    Obj** k = TakeObj(obj, 1);
    DispObj(obj);
    *pobj = SimpOne(nRoot(u, k));
  } else {
    *pobj = obj;
  }
}

Obj** ExpandRootsOfProduct(Obj** obj) {
  const bool squareRoot = IsKind(obj, '%');
  OwnedTree k{squareRoot ? nTwo() : TakeObj(obj, 1)};
  Obj** u = TakeObj(obj, 0);
  DispObj(obj);
  const bool square = squareRoot || IsTwo(k.tree);
  if (IsKind(u, '-')) {
    Obj** operand = TakeObj(u, 0);
    DispObj(u);
    u = nTimes(nMOne(), operand);
  }
  if (IsKind(u, '^') && IsKind(Slot(u, 0), '*')) u = ExpandOne(u);
  if (IsKind(u, '^')) return Simplify(rootOf(u, k.tree, square));
  Obj** factors = NewNary('*', 0);
  OwnedTree built{factors};
  gatherFactors(u, 0, factors);
  const OwnedTree exponent{nDiv(nOne(), DupObj(k.tree))};
  gatherFactorsOfUnknownSign(factors, (*factors)->count, exponent.tree);
  for (int32_t i = 0; i < (*factors)->count; ++i) SetObj(factors, i, rootOf(TakeObj(factors, i), k.tree, square));
  built.tree = nullptr;
  return factors;
}
