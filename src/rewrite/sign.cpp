#include "rewrite/sign.h"

#include <cmath>

#include "base/error.h"
#include "expr/commute.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"

namespace {
// A bound that refers to other variables is followed this deep at most, so
// that bounds referring to each other end.
constexpr int kMaxBoundDepth = 8;
// A constant's value counts as real when its imaginary part is this small
// beside its real part.
constexpr double kImaginaryTolerance = 1e-13;

// The function ids whose values are real on real arguments.
constexpr int32_t kRealFunctions[] = {
    256, 257, 258, 260, 261, 262,  // sin, cos, tan and their reciprocals
    274, 278,                      // arctan, arccot
    288, 289, 290, 291,            // sinh, cosh, tanh, exp
    292, 293, 294,                 // their reciprocals
    304,                           // arsinh
};
// The function ids whose values are positive on real arguments.
constexpr int32_t kPositiveFunctions[] = {289, 291, 293};  // cosh, exp, sech

int boundDepth = 0;


bool isOneOf(int32_t id, const int32_t* ids, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (ids[i] == id) return true;
  return false;
}

template <size_t N>
bool isOneOf(int32_t id, const int32_t (&ids)[N]) {
  return isOneOf(id, ids, N);
}

enum class Sign { real, nonNegative, positive };

bool hasSign(Obj** e, Sign sign);

// The value of a constant expression (commutativity class 1, no variable),
// and whether it could be computed and is real.
bool realConstantValue(Obj** e, double* value) {
  if (GetClass(e) != 1) return false;
  cx z{};
  if (oPROTECT(z = CalcToComplex(e))) {
    oDropError();
    return false;
  }
  if (std::isnan(z.re) || std::isnan(z.im)) return false;
  if (std::fabs(z.im) > kImaginaryTolerance * std::fabs(z.re)) return false;
  *value = z.re;
  return true;
}

bool valueHasSign(double v, Sign sign) {
  switch (sign) {
    case Sign::real: return true;
    case Sign::nonNegative: return v >= 0;
    case Sign::positive: return v > 0;
  }
  return false;
}

// Whether the knowledge a lookup of the variable would read is compiled.
bool knowledgeCompiled(Obj** var) {
  if (TheTheoryKnowledge) return true;
  Obj** theory = GetObjTheory(var);
  return theory && TheoryKnowledge(theory);
}

// A scalar variable is real; its lower bound gives its sign.
bool variableHasSign(Obj** var, Sign sign) {
  switch (PredefID(var)) {
    case kPredefPi: case kPredefE: case kPredefInfinity: return true;
    case kPredefNone: break;
    default: return false;
  }
  if (GetClass(var) != 2) return false;
  if (sign == Sign::real) return true;
  if (boundDepth >= kMaxBoundDepth || !knowledgeCompiled(var)) return false;
  Obj** minimum = nullptr;
  uint8_t inclusive = 0;
  if (oPROTECT(GetVarBounds(var, &minimum, nullptr, &inclusive))) {
    oDropError();
    return false;
  }
  if (!minimum) return false;
  ++boundDepth;
  const bool strict = !(inclusive & 2);
  bool proved = false;
  try {
    proved = hasSign(minimum, strict ? Sign::nonNegative : sign);
  } catch (...) {
    --boundDepth;
    throw;
  }
  --boundDepth;
  return proved;
}

bool allHaveSign(Obj** e, Sign sign) {
  for (int32_t i = 0; i < (*e)->count; ++i)
    if (!hasSign(Slot(e, i), sign)) return false;
  return true;
}

// A sum is positive when every term is non-negative and one is positive.
bool sumHasSign(Obj** e, Sign sign) {
  if (!allHaveSign(e, sign == Sign::positive ? Sign::nonNegative : sign)) return false;
  if (sign != Sign::positive) return true;
  for (int32_t i = 0; i < (*e)->count; ++i)
    if (hasSign(Slot(e, i), Sign::positive)) return true;
  return false;
}

bool isOddDenominator(const rt& r) { return r.denom % 2 != 0; }

// The sign a root or a power with a real exponent keeps from its base:
// a non-negative base gives a real value, a positive base a positive one.
Sign signOfBaseFor(Sign sign) { return sign == Sign::positive ? Sign::positive : Sign::nonNegative; }

bool powerHasSign(Obj** base, Obj** expon, Sign sign) {
  rt a{};
  const bool rational = ExponentRational(expon, &a);
  if ((rational || hasSign(expon, Sign::real)) && hasSign(base, signOfBaseFor(sign))) return true;
  if (!rational || !hasSign(base, Sign::real)) return false;
  if (sign == Sign::real) return isOddDenominator(a);
  return sign == Sign::nonNegative && a.num % 2 == 0;
}

bool rootHasSign(Obj** radicand, Obj** index, Sign sign) {
  if (hasSign(radicand, signOfBaseFor(sign))) return true;
  return sign == Sign::real && IsInt(index) && GetInt(index) % 2 != 0 && hasSign(radicand, Sign::real);
}

bool callHasSign(Obj** e, Sign sign) {
  Obj** argument = Slot(e, 1);
  const int32_t id = PredefID(Slot(e, 0));
  if (id == kPredefLn || id == kPredefLog10) return sign == Sign::real && hasSign(argument, Sign::positive);
  if (!hasSign(argument, Sign::real)) return false;
  return sign == Sign::real ? isOneOf(id, kRealFunctions) : isOneOf(id, kPositiveFunctions);
}

// What the structure proves: numbers and names by themselves, other nodes
// from their operands.
bool structureHasSign(Obj** e, Sign sign) {
  switch ((*e)->type) {
    case 'i': return sign != Sign::positive || GetInt(e) != 0;
    case 'r': return valueHasSign(GetReal(e), sign);
    case 'v': return variableHasSign(e, sign);
    // A name is bound to its variable first, as the commutativity class
    // and the evaluator bind it.
    case '\'': return EncodeVar(e) == 'v' && variableHasSign(e, sign);
    case '(': return hasSign(Slot(e, 0), sign);
    case '-': return sign == Sign::real && hasSign(Slot(e, 0), sign);
    case '+': return sumHasSign(e, sign);
    case '*': case '/': return allHaveSign(e, sign);
    case '^': return powerHasSign(Slot(e, 0), Slot(e, 1), sign);
    case '%': return hasSign(Slot(e, 0), signOfBaseFor(sign));
    case '$': return rootHasSign(Slot(e, 0), Slot(e, 1), sign);
    case '|': return GetClass(Slot(e, 0)) <= 2 && (sign != Sign::positive || hasSign(Slot(e, 0), Sign::positive));
    case ';': return callHasSign(e, sign);
    default: return false;
  }
}

// What the structure leaves open, a constant's value may prove.
bool hasSign(Obj** e, Sign sign) {
  if (structureHasSign(e, sign)) return true;
  double value = 0;
  return !IsLeaf(e) && realConstantValue(e, &value) && valueHasSign(value, sign);
}

bool multiplied(rt* total, const rt& factor) {
  rt product{};
  if (!raMult(*total, factor, &product)) return false;
  raNormalize(&product);
  *total = product;
  return true;
}
}  // namespace

bool IsKnownReal(Obj** e) { return hasSign(e, Sign::real); }
bool IsKnownNonNegative(Obj** e) { return hasSign(e, Sign::nonNegative); }
bool IsKnownPositive(Obj** e) { return hasSign(e, Sign::positive); }

bool ExponentRational(Obj** e, rt* value) {
  rt r{};
  switch ((*e)->type) {
    case 'i': r = raRational(GetInt(e)); break;
    case '(': return ExponentRational(Slot(e, 0), value);
    case '-':
      if (!ExponentRational(Slot(e, 0), &r) || !raSub(raRational(0), r, &r)) return false;
      break;
    case '/': {
      rt below{};
      if (!ExponentRational(Slot(e, 0), &r) || !ExponentRational(Slot(e, 1), &below) || below.num == 0) return false;
      if (!multiplied(&r, raRecip(below))) return false;
      break;
    }
    case '*':
      r = raRational(1);
      for (int32_t i = 0; i < (*e)->count; ++i) {
        rt factor{};
        if (!ExponentRational(Slot(e, i), &factor) || !multiplied(&r, factor)) return false;
      }
      break;
    default: return false;
  }
  raNormalize(&r);
  if (r.denom <= 0) return false;
  *value = r;
  return true;
}

bool PowersCombine(Obj** u, Obj** a, Obj** b) {
  rt ra{}, rb{};
  const bool aRational = ExponentRational(a, &ra);
  const bool bRational = ExponentRational(b, &rb);
  if (bRational && rb.denom == 1) {
    if (!aRational || isOddDenominator(ra)) return true;
    rt ab = ra;
    if (!multiplied(&ab, rb)) return IsKnownNonNegative(u);
    if (ab.denom == 1 || !isOddDenominator(ab)) return true;
  }
  if (aRational && bRational && isOddDenominator(ra) && isOddDenominator(rb) && IsKnownReal(u)) return true;
  return IsKnownNonNegative(u);
}

bool IsEvenPowerOfReal(Obj** u, Obj** a) {
  rt r{};
  return ExponentRational(a, &r) && r.num % 2 == 0 && IsKnownReal(u);
}

bool PowerSplitsOverFactors(Obj** const* factors, int32_t count, Obj** b) {
  rt r{};
  const bool rational = ExponentRational(b, &r);
  if (rational && r.denom == 1) return true;
  int32_t unknown = 0;
  bool allReal = true;
  for (int32_t i = 0; i < count; ++i) {
    if (IsKnownNonNegative(factors[i])) continue;
    ++unknown;
    allReal = allReal && IsKnownReal(factors[i]);
  }
  return unknown <= 1 || (rational && isOddDenominator(r) && allReal);
}

bool PowerSplitsOverNegation(Obj** u, Obj** b) {
  OwnedTree sign{nMOne()};
  Obj** factors[] = {sign.tree, u};
  return PowerSplitsOverFactors(factors, 2, b);
}

bool PowerSplitsOverQuotient(Obj** n, Obj** d, Obj** b) {
  rt r{};
  const bool rational = ExponentRational(b, &r);
  if (rational && r.denom == 1) return true;
  if (IsKnownNonNegative(d)) return true;
  return rational && isOddDenominator(r) && IsKnownReal(n) && IsKnownReal(d);
}
