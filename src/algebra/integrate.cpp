#include "algebra/integrate.h"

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
#include "rewrite/simplify.h"

uint8_t wedidntdoit = 0;
Obj** illegalIntegrand = nullptr;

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

Obj** ExpandIntegrate(Obj** obj) {
  if ((*obj)->count != 1) return obj;
  Obj** body = Slot(obj, 0);
  EncodeObj(body);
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
  return factor;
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
