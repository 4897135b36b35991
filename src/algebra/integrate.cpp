#include "algebra/integrate.h"

#include <cmath>
#include <utility>

#include "algebra/intforms.h"
#include "algebra/inttable.h"
#include "algebra/polynomial.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/simplify.h"

uint8_t wedidntdoit = 0;
Obj** illegalIntegrand = nullptr;
int64_t IntegralsLeft = 0;


namespace {
bool isType(Obj** obj, uint8_t type) { return obj && (*obj)->type == type; }

// The variable taken off an integrand must vary.
void checkVariable(Obj** var) {
  if (IsConstant(var, nullptr)) ErrorNObj(kErrConstantIntegrationVar, var);
}

Obj** equationAt(Obj** var, Obj** bound) {
  if (isType(bound, '=')) return bound;
  return nEqual(DupObj(var), bound);
}

// The evaluate-at node of the antiderivative at the integral's bounds
// (children 1 and, when there, 2 of obj, consumed with it).
Obj** evaluatedAtBounds(Obj** obj, Obj** var, Obj** antiderivative) {
  const int32_t count = (*obj)->count;
  Obj** at = NewNary(')', count);
  SetObj0(at, antiderivative);
  for (int32_t i = 1; i < count; ++i) {
    Obj** bound = TakeObj(obj, i);
    SetObj(at, i, count == 2 ? nEqual(DupObj(var), bound) : equationAt(var, bound));
  }
  DispObj(obj);
  return at;
}

bool autoCasing() { return TheEngineSettings && TheEngineSettings->autoCasing; }

Obj** underNegations(Obj** e) {
  while (isType(e, '-') && (*e)->count == 1) e = Slot(e, 0);
  return e;
}
// A number, or the infinity constant, under its negations.
bool isNumber(Obj** e) {
  Obj** n = underNegations(e);
  return isType(n, 'i') || isType(n, 'r') || isType(n, 'n') || IsInf(n);
}
double numberValue(Obj** e) { return GetReal(e); }
}  // namespace

Obj** Integrate(Obj** var, Obj** e) {
  Obj** result = nullptr;
  {
    OwnedTree heldVar{var};
    const bool constant = IsConstant(e, var);
    result = constant ? inConst(var, e) : IntegralMsg[TypeIndex(e)](var, e);
  }
  if (!isType(result, 'j')) return result;
  return LookUpIntegral(result);
}

namespace {
bool holdsIntegral(Obj** t) {
  if (isType(t, 'j')) return true;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i)
    if (holdsIntegral(Slot(t, i))) return true;
  return false;
}

bool isNumberFactor(Obj** t) {
  Obj** n = underNegations(t);
  if (isType(n, '/') && (*n)->count == 2) return isNumber(Slot(n, 0)) && isNumber(Slot(n, 1));
  return isNumber(n);
}

// t with a number times a sum written as the sum of the number times each
// term, as a person writes an antiderivative: −2(sin x − x cos x) as
// 2x cos x − 2 sin x.
Obj** numbersDistributed(Obj** t) {
  if (IsLeaf(t)) return t;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, numbersDistributed(TakeObj(t, i)));
  if (isType(t, '-') && (*t)->count == 1 && isType(Slot(t, 0), '+')) {
    Obj** sum = TakeObj0(t);
    DispObj(t);
    for (int32_t i = 0; i < (*sum)->count; ++i) SetObj(sum, i, nNegate(TakeObj(sum, i)));
    return sum;
  }
  if (!isType(t, '*') || (*t)->count != 2 || !isNumberFactor(Slot(t, 0)) || !isType(Slot(t, 1), '+')) return t;
  Obj** number = TakeObj0(t);
  Obj** sum = TakeObj1(t);
  DispObj(t);
  for (int32_t i = 0; i < (*sum)->count; ++i) SetObj(sum, i, nTimes(DupObj(number), TakeObj(sum, i)));
  DispObj(number);
  return sum;
}

// Auto-casing off while an indefinite integral is worked out: neither the
// handlers nor the markers of the table's results add a constant of their
// own.
struct AutoCasingPause {
  uint8_t was;
  AutoCasingPause() : was(TheEngineSettings->autoCasing) { TheEngineSettings->autoCasing = 0; }
  ~AutoCasingPause() { TheEngineSettings->autoCasing = was; }
};

// The antiderivative with its further integrals worked out, written as a
// person writes it, and one arbitrary constant added once, when no
// integral is left in it; as the handlers leave it when they gave up on
// a part that no rule answered.
Obj** withOneConstant(Obj** integrand) {
  Obj** answer = nullptr;
  {
    const AutoCasingPause pause;
    const int64_t left = IntegralsLeft;
    answer = Integrate(nullptr, integrand);
    if (IntegralsLeft != left) return answer;
    answer = DoAutoSimplify(answer);
    if (holdsIntegral(answer)) return answer;
    answer = DoAutoSimplify(numbersDistributed(answer));
  }
  return nPlus(answer, NewArbitraryConstant('r'));
}
}  // namespace

Obj** sIntegral(Obj** obj) {
  Obj** var = GetIntegralVar(Slot(obj, 0));
  if (var) checkVariable(var);
  const int32_t count = (*obj)->count;
  if (count > 1 && !var) return obj;
  OwnedTree heldObj{obj};
  Obj** integrand = TakeObj0(obj);
  SetObj0(obj, NewUnk());
  OwnedTree heldVar{var ? DupObj(var) : nullptr};
  if (AutoSimplifyMode) integrand = Simplify(Simplify(integrand));
  if (count == 1 && AutoSimplifyMode && autoCasing()) return withOneConstant(integrand);
  Obj** antiderivative = Integrate(nullptr, integrand);
  if (count == 1) return antiderivative;
  if (isType(antiderivative, 'j') && (*antiderivative)->count == 1) {
    // Nothing integrated it: the definite integral stays, so that it keeps
    // its numeric value.
    SetObj0(obj, TakeObj0(antiderivative));
    DispObj(antiderivative);
    heldObj.tree = nullptr;
    return obj;
  }
  heldObj.tree = nullptr;
  return evaluatedAtBounds(obj, heldVar.tree, antiderivative);
}

namespace {
// The factor of a product that is no constant in var, when it is the
// only one; -1 when there is none or more than one.
int32_t onlyVaryingFactor(Obj** product, Obj** var) {
  int32_t found = -1;
  for (int32_t i = 0; i < (*product)->count; ++i) {
    if (IsConstant(Slot(product, i), var)) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

// A quotient of polynomials, under negations and constant factors,
// integrated by PolynomialTricks into *answer: e is consumed then; false,
// e kept, when it is none.
bool integratedRational(Obj** var, Obj** e, Obj*** answer) {
  if (isType(e, '/')) return PolynomialTricks(var, e, answer);
  int32_t slot = -1;
  if (isType(e, '-') && (*e)->count == 1) slot = 0;
  if (isType(e, '*')) slot = onlyVaryingFactor(e, var);
  if (slot < 0) return false;
  Obj** inner = TakeObj(e, slot);
  Obj** done = nullptr;
  const bool integrated = integratedRational(var, inner, &done);
  SetObj(e, slot, integrated ? done : inner);
  if (integrated) *answer = e;
  return integrated;
}

// A sum (consumed) integrated term by term: the quotients of polynomials
// by PolynomialTricks, as Expand has split a quotient into its partial
// fractions; every other term stays an integral for Simplify. Null when no
// term is such a quotient.
Obj** integratedTerms(Obj** var, Obj** sum) {
  OwnedTree held{sum};
  Obj** answer = NewNary('+', (*sum)->count);
  OwnedTree heldAnswer{answer};
  bool any = false, all = true;
  for (int32_t t = 0; t < (*sum)->count; ++t) {
    Obj** term = TakeObj(sum, t);
    Obj** done = nullptr;
    const bool integrated = integratedRational(var, term, &done);
    SetObj(answer, t, integrated ? done : cantdoit(var, term));
    any = any || integrated;
    all = all && integrated;
  }
  if (!any) return nullptr;
  heldAnswer.tree = nullptr;
  return all && autoCasing() ? nPlus(answer, NewArbitraryConstant('r')) : answer;
}


// The integrand of a term of an integrand that Expand made a sum, its
// trailing d·v taken off (a copy; negations kept); null when the term has
// no trailing d·v. *var is set to its v.
Obj** withoutDifferential(Obj** term, Obj*** var) {
  if (isType(term, '-') && (*term)->count == 1) {
    Obj** inner = withoutDifferential(Slot(term, 0), var);
    return inner ? nNegate(inner) : nullptr;
  }
  const int32_t n = (*term)->count;
  if (!isType(term, '*') || n < 3 || !IsD(Slot(term, n - 2)) || !IsKnowable(Slot(term, n - 1))) return nullptr;
  *var = Slot(term, n - 1);
  Obj** f = NewNary('*', n - 2);
  for (int32_t i = 0; i < n - 2; ++i) SetObj(f, i, DupObj(Slot(term, i)));
  return SmoothObj(f);
}

// The integrands (copies, in a sum) of an integrand that Expand made a sum
// of terms each ending in d·v, a split quotient distributed over d·v, all
// of one v (set in *var); null when a term is no such product.
Obj** integrandsOfSum(Obj** body, Obj*** var) {
  OwnedTree sum{NewNary('+', (*body)->count)};
  for (int32_t t = 0; t < (*body)->count; ++t) {
    Obj** v = nullptr;
    Obj** f = withoutDifferential(Slot(body, t), &v);
    if (!f) return nullptr;
    SetObj(sum.tree, t, f);
    if (*var && !Equivalent(v, *var)) return nullptr;
    *var = v;
  }
  return std::exchange(sum.tree, nullptr);
}

// The integral of a sum of f·d·v integrated term by term; obj itself when
// no term is a quotient of polynomials.
Obj** expandedSum(Obj** obj, Obj** body) {
  Obj** var = nullptr;
  Obj** integrands = integrandsOfSum(body, &var);
  if (!integrands) return obj;
  checkVariable(var);
  OwnedTree heldVar{DupObj(var)};
  Obj** answer = integratedTerms(heldVar.tree, integrands);
  if (!answer) return obj;
  DispObj(obj);
  return answer;
}
}  // namespace

Obj** ExpandIntegrate(Obj** obj) {
  if ((*obj)->count != 1) return obj;
  Obj** body = Slot(obj, 0);
  EncodeObj(body);
  if (isType(body, '+')) return expandedSum(obj, body);
  if (!isType(body, '*') || (*body)->count != 3 || !IsD(Slot(body, 1)) || !IsKnowable(Slot(body, 2))) return obj;
  Obj** var = Slot(body, 2);
  checkVariable(var);
  if (!isType(Slot(body, 0), '/')) return obj;
  OwnedTree heldVar{DupObj(var)};
  Obj** f = TakeObj0(body);
  DispObj(obj);
  Obj** answer = nullptr;
  if (!PolynomialTricks(heldVar.tree, f, &answer)) return cantdoit(heldVar.tree, f);
  if (autoCasing()) answer = nPlus(answer, NewArbitraryConstant('r'));
  return answer;
}

Obj** GetIntegralVar(Obj** body) {
  const int32_t count = (*body)->count;
  if (isType(body, '*') && count >= 2 && IsD(Slot(body, count - 2)) && IsKnowable(Slot(body, count - 1)))
    return Slot(body, count - 1);
  if (isType(body, 'j')) return nullptr;
  for (int32_t i = count - 1; i >= FirstSubObj(body); --i)
    if (Obj** var = GetIntegralVar(Slot(body, i))) return var;
  return nullptr;
}

Obj** cantdoit(Obj** var, Obj** e) {
  wedidntdoit = 1;
  ++IntegralsLeft;
  e = Simplify(e);
  if (!var) return NewUn('j', e);
  OwnedTree held{e};
  Obj** d = NewPredef(kPredefD);
  Obj** x = MakeAfter(d, [&] { return DupObj(var); });
  held.tree = nullptr;
  bool appendable = isType(e, '*');
  for (int32_t i = 0; appendable && i < (*e)->count; ++i) appendable = GetClass(Slot(e, i)) != 4;
  if (!appendable) return NewUn('j', nTimes(e, d, x));
  const int32_t n = (*e)->count;
  InsertObj(e, n, d);
  InsertObj(e, n + 1, x);
  return NewUn('j', e);
}

Obj** GetFactor(Obj** u, Obj** var) {
  Obj** factor = Simplify(Simplify(nTimes(NewUn('p', DupObj(var)), DupObj(u))));
  if (IsZero(factor)) {
    DispObj(factor);
    return nullptr;
  }
  if (isNumber(factor) && !std::isfinite(1 / numberValue(factor))) {
    DispObj(factor);
    ErrorNObj(kErrCoefficientOutOfRange, u);
  }
  return factor;
}

void CheckCoefficient(Obj** c, Obj** shown) {
  if (isNumber(c) && !std::isfinite(numberValue(c))) ErrorNObj(kErrCoefficientOutOfRange, shown);
}

Obj** DivOnFactor(Obj** e, Obj** factor) {
  if (IsOne(factor)) {
    DispObj(factor);
    return e;
  }
  return nDiv(e, factor);
}

Obj** NoWRTError(Obj** var, Obj** e) {
  ErrorNObjDialog(kErrNoIntegrationVar, e);
  return cantdoit(var, e);
}

Obj** inConst(Obj** var, Obj** e) {
  if (var) return nTimes(e, DupObj(var));
  if (!IsZero(e)) return NoWRTError(var, e);
  return autoCasing() ? nPlus(e, NewArbitraryConstant('r')) : e;
}

void ResetIntegration() {
  FreeIntegralTables();
  DispObj(illegalIntegrand);
  illegalIntegrand = nullptr;
  wedidntdoit = 0;
}
