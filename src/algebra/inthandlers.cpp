// The integration handlers by the integrand's kind: linearity, constant
// factors, the power, root and exponential rules for linear arguments, the
// predefined functions of linear arguments, logarithmic quotients,
// reciprocal powers, derivatives and differentials.
#include <vector>

#include "algebra/differential.h"
#include "algebra/integrate.h"
#include "base/error.h"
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

MsgTable<IntegralHandler> IntegralMsg;

namespace {
bool isType(Obj** obj, uint8_t type) { return obj && (*obj)->type == type; }
bool autoCasing() { return TheEngineSettings && TheEngineSettings->autoCasing; }
Obj** withConstant(Obj** answer) { return nPlus(answer, NewArbitraryConstant('r')); }

// Integrates e (consumed) in a copy of var (null stays null).
Obj** integrateIn(Obj** var, Obj** e) { return Integrate(var ? DupObj(var) : nullptr, e); }

Obj** inMissing(Obj**, Obj**) {
  oASSERT(!"IntegralMsg: a kind that is never integrated");
  return nullptr;
}

Obj** inAdd(Obj** var, Obj** e) {
  for (int32_t i = 0; i < (*e)->count; ++i) SetObj(e, i, integrateIn(var, TakeObj(e, i)));
  return e;
}

Obj** inSub(Obj** var, Obj** e) {
  SetObj0(e, integrateIn(var, TakeObj0(e)));
  return e;
}

Obj** inParen(Obj** var, Obj** e) {
  Obj** inside = TakeObj0(e);
  DispObj(e);
  return integrateIn(var, inside);
}

// The product less its first factor, a single factor standing alone.
Obj** withoutFirst(Obj** e) {
  DispObj(TakeObj0(e));
  DeleteObj(e, 0, 1);
  return SmoothObj(e);
}

// ∫ ∂f/∂x dx is f; ∫ d(f) is f plus a constant. Null when the product is
// no such integrand.
Obj** inDerivative(Obj** var, Obj** e) {
  Obj** first = Slot(e, 0);
  if (var && isType(first, 'p') && (*first)->count >= 1 && Equivalent(Slot(first, 0), var)) return withoutFirst(e);
  if (!var && IsD(first)) {
    Obj** rest = withoutFirst(e);
    return autoCasing() ? withConstant(rest) : rest;
  }
  return nullptr;
}

Obj** productOf(std::vector<Obj**>& factors) {
  if (factors.empty()) return nOne();
  if (factors.size() == 1) return factors[0];
  Obj** product = NewNary('*', static_cast<int32_t>(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i) SetObj(product, static_cast<int32_t>(i), factors[i]);
  return product;
}

// The constant factors outside, the integral of the others inside.
Obj** inNakedMult(Obj** var, Obj** e) {
  std::vector<Obj**> constants;
  std::vector<Obj**> others;
  while ((*e)->count > 0) {
    Obj** f = TakeObj0(e);
    DeleteObj(e, 0, 1);
    const bool constant = isType(f, 's') || IsConstant(f, var);
    (constant ? constants : others).push_back(f);
  }
  DispObj(e);
  Obj** inside = nullptr;
  if (others.empty()) {
    inside = DupObj(var);
  } else if (others.size() == 1) {
    inside = integrateIn(var, others[0]);
  } else {
    inside = cantdoit(var, productOf(others));
  }
  if (constants.empty()) return inside;
  constants.push_back(inside);
  return productOf(constants);
}

// With no variable, the trailing d times the variable is taken off; the
// variable then belongs to the top-level integration (null when none).
Obj** takeVariableOff(Obj** e) {
  const int32_t n = (*e)->count;
  if (n < 2) return nullptr;
  Obj** var = nullptr;
  if (IsD(Slot(e, n - 2)) && IsKnowable(Slot(e, n - 1))) {
    var = TakeObj(e, n - 1);
    DeleteObj(e, n - 2, n);
  } else if (IsDifferential(Slot(e, n - 1))) {
    var = TakeObj1(Slot(e, n - 1));
    DeleteObj(e, n - 1, n);
  }
  return var;
}

Obj** inMult(Obj** var, Obj** e) {
  bool toplevel = false;
  OwnedTree ownVar{nullptr};
  if (!var) {
    ownVar.tree = takeVariableOff(e);
    if (ownVar.tree) {
      var = ownVar.tree;
      toplevel = true;
      wedidntdoit = 0;
      if (IsConstant(var, nullptr)) {
        DispObj(e);
        ErrorNObj(kErrConstantIntegrationVar, var);
      }
    }
  }
  if ((*e)->count > 0)
    if (Obj** answer = inDerivative(var, e)) return answer;
  Obj** answer = inNakedMult(var, e);
  if (toplevel && !wedidntdoit && autoCasing()) answer = withConstant(answer);
  return answer;
}

// u times the base to the negated power, integrated; 1·y becomes y.
Obj** inRecipPower(Obj** var, Obj** e) {
  Obj** u = TakeObj0(e);
  Obj** w = TakeObj1(e);
  DispObj(e);
  Obj** base = TakeObj0(w);
  Obj** power = isType(w, '%') ? nDiv(nOne(), nTwo()) : TakeObj1(w);
  DispObj(w);
  Obj** answer = integrateIn(var, nTimes(u, nPower(base, nNegate(power))));
  if (isType(answer, '*') && (*answer)->count == 2 && IsOne(Slot(answer, 0))) return withoutFirst(answer);
  return answer;
}

// u / (∂w/∂x) when it is constant, for the logarithm of w; else null.
Obj** logCoefficient(Obj** var, Obj** u, Obj** w) {
  Obj** dw = GetFactor(w, var);
  if (!dw) return nullptr;
  Obj** q = Simplify(Simplify(Simplify(nDiv(DupObj(u), dw))));
  if (IsConstant(q, var)) {
    const OwnedTree held{q};
    CheckCoefficient(q, w);
    return DupObj(q);
  }
  DispObj(q);
  return nullptr;
}

// num / den, num alone when den is 1 (both consumed).
Obj** quotientOf(Obj** num, Obj** den) {
  if (!IsOne(den)) return nDiv(num, den);
  DispObj(den);
  return num;
}

// Splits one operand of a quotient into its constant part (outside) and
// the rest (inside).
void splitConstants(Obj** var, Obj** operand, Obj*** outside, Obj*** inside) {
  if (isType(operand, '*')) {
    std::vector<Obj**> constants;
    std::vector<Obj**> others;
    while ((*operand)->count > 0) {
      Obj** f = TakeObj0(operand);
      DeleteObj(operand, 0, 1);
      (IsConstant(f, var) ? constants : others).push_back(f);
    }
    DispObj(operand);
    *outside = productOf(constants);
    *inside = productOf(others);
  } else if (IsConstant(operand, var)) {
    *outside = operand;
    *inside = nOne();
  } else {
    *outside = nOne();
    *inside = operand;
  }
}

Obj** inDiv(Obj** var, Obj** e) {
  Obj** u = Slot(e, 0);
  Obj** w = Slot(e, 1);
  if (IsConstant(w, var)) {
    SetObj0(e, integrateIn(var, TakeObj0(e)));
    return e;
  }
  if (IsConstant(u, var) && (isType(w, '^') || isType(w, '%'))) return inRecipPower(var, e);
  if (!var) return cantdoit(var, e);
  if (Obj** q = logCoefficient(var, u, w)) {
    Obj** w0 = TakeObj1(e);
    DispObj(e);
    return nTimes(q, nFcall(kPredefLn, w0));
  }
  Obj **numOutside = nullptr, **numInside = nullptr, **denOutside = nullptr, **denInside = nullptr;
  splitConstants(var, TakeObj0(e), &numOutside, &numInside);
  splitConstants(var, TakeObj1(e), &denOutside, &denInside);
  DispObj(e);
  Obj** integral = cantdoit(var, quotientOf(numInside, denInside));
  Obj** outside = quotientOf(numOutside, denOutside);
  if (IsOne(outside)) {
    DispObj(outside);
    return integral;
  }
  return nTimes(outside, integral);
}

// b^(n+1)/(n+1) over the factor of b, the logarithm for n = -1; c^u / ln c
// over the factor of u.
Obj** inPow(Obj** var, Obj** e) {
  if (!var) return NoWRTError(var, e);
  Obj** b = Slot(e, 0);
  Obj** n = Slot(e, 1);
  if (IsConstant(n, var) && IsLinear(b, var)) {
    Obj** f = GetFactor(b, var);
    if (f) {
      Obj** base = TakeObj0(e);
      Obj** power = TakeObj1(e);
      DispObj(e);
      if (IsMOne(power)) {
        DispObj(power);
        return DivOnFactor(nFcall(kPredefLn, base), f);
      }
      Obj** n1 = nPlus(power, nOne());
      return DivOnFactor(nDiv(nPower(base, n1), DupObj(n1)), f);
    }
  }
  if (IsConstant(b, var) && IsLinear(n, var)) {
    if (Obj** f = GetFactor(n, var)) {
      // ln e is 1: eˣ needs no logarithm, nor a name for one.
      if (PredefID(b) == kPredefE) return DivOnFactor(e, f);
      Obj** lnb = nFcall(kPredefLn, DupObj(b));
      return DivOnFactor(nDiv(e, lnb), f);
    }
  }
  return cantdoit(var, Simplify(e));
}

Obj** inSqrt(Obj** var, Obj** e) {
  if (!var) return NoWRTError(var, e);
  Obj** u = Slot(e, 0);
  if (IsLinear(u, var)) {
    if (Obj** f = GetFactor(u, var)) {
      Obj** radicand = TakeObj0(e);
      DispObj(e);
      Obj** power = nPower(radicand, nDiv(nThree(), nTwo()));
      return DivOnFactor(nTimes(nDiv(nTwo(), nThree()), power), f);
    }
  }
  return cantdoit(var, e);
}

// u·ⁿ√u over (1/n + 1) and over the factor of u, for a numeric index.
Obj** inRoot(Obj** var, Obj** e) {
  if (!var) return NoWRTError(var, e);
  Obj** u = Slot(e, 0);
  Obj** index = Slot(e, 1);
  const bool numeric = isType(index, 'i') || isType(index, 'r');
  if (numeric && IsLinear(u, var)) {
    if (Obj** f = GetFactor(u, var)) {
      Obj** by = nPlus(nDiv(nOne(), DupObj(index)), nOne());
      return DivOnFactor(nDiv(nTimes(DupObj(u), e), by), f);
    }
  }
  return cantdoit(var, e);
}

bool isLogToABase(Obj** call) {
  Obj** head = Slot(call, 0);
  if (!isType(head, '_')) return false;
  const int32_t id = PredefID(Slot(head, 0));
  return id == kPredefLog10 || id == kPredefLn;
}

// The antiderivative of the predefined function of a linear argument over
// the argument's factor; null when there is none.
Obj** IntegPredefFunction(Obj** var, Obj** call, int32_t id) {
  SetObj1(call, Simplify(TakeObj1(call)));
  Obj** arg = Slot(call, 1);
  if (!IsLinear(arg, var)) return nullptr;
  Obj** f = GetFactor(arg, var);
  if (!f) return nullptr;
  Obj** antiderivative = id ? PredInteg(id, DupObj(arg)) : nullptr;
  if (!antiderivative && isLogToABase(call)) antiderivative = inLog(var, DupObj(call));
  if (!antiderivative) {
    DispObj(f);
    return nullptr;
  }
  return DivOnFactor(antiderivative, f);
}

Obj** inFcall(Obj** var, Obj** e) {
  if (!var) return NoWRTError(var, e);
  const int32_t id = PredefID(Slot(e, 0));
  if (id || isLogToABase(e)) {
    if (Obj** answer = IntegPredefFunction(var, e, id)) {
      DispObj(e);
      return answer;
    }
  }
  return cantdoit(var, e);
}

// A name: times the variable when constant, half its square over its
// factor when linear.
Obj** inName(Obj** var, Obj** e) {
  if (!var) return NoWRTError(var, e);
  if (IsConstant(e, var)) return nTimes(e, DupObj(var));
  if (IsLinear(e, var)) {
    if (Obj** f = GetFactor(e, var)) return DivOnFactor(nTimes(nDiv(nOne(), nTwo()), nSquare(e)), f);
  }
  return cantdoit(var, e);
}

Obj** inUnk(Obj**, Obj** e) { return e; }

Obj** inPartial(Obj** var, Obj** e) { return var ? cantdoit(var, e) : NoWRTError(var, e); }

Obj** inOther(Obj** var, Obj** e) { return cantdoit(var, e); }

// Relations and absolute values are reported once for a run of the same
// integrand.
Obj** inIllegal(Obj** var, Obj** e) {
  if (!illegalIntegrand || !IsSameThing(e, illegalIntegrand)) {
    ErrorNObjDialog(kErrCannotIntegrate, e);
    Obj** reported = DupObj(e);
    DispObj(illegalIntegrand);
    illegalIntegrand = reported;
  }
  return cantdoit(var, e);
}

bool fillIntegralMsg() {
  FillMsgTable<IntegralHandler>(IntegralMsg, inMissing,
                                {{"+", inAdd},
                                 {"-", inSub},
                                 {"(", inParen},
                                 {"*", inMult},
                                 {"/", inDiv},
                                 {"^", inPow},
                                 {"%", inSqrt},
                                 {"$", inRoot},
                                 {";", inFcall},
                                 {"v_'", inName},
                                 {"inr", inConst},
                                 {"?", inUnk},
                                 {"p", inPartial},
                                 {"l:!)`acdfjm{sx,", inOther},
                                 {"<=>[\\]|", inIllegal}});
  return true;
}
const bool integralMsgFilled = fillIntegralMsg();
}  // namespace
