/*
 * Differentiates an expression tree by dispatching on the type of the operand. sDerivative splits
 * an application into operator and operand and calls the handler DerivativeMsg holds for the
 * operand's type. Compound rules return to sDerivative through derivOf for their parts, while a
 * rule that gives up calls unevaluated, which does not recurse. Handlers build results from
 * copies, and Held owns the intermediate trees until a builder takes them.
 */
#include "rewrite/derivative.h"

#include "base/errordialog.h"
#include "base/error.h"
#include "base/objmem.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/products.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/simplify.h"
#include "rewrite/sumprod.h"

MsgTable<DerivativeHandler> DerivativeMsg;

namespace {
constexpr int32_t kPredefBesselJ = 48;
constexpr int32_t kPredefBesselY = 49;
constexpr int32_t kPredefBesselK = 51;
constexpr uint8_t kScalarClass = 2;

// Owns a tree built on the way to a result until it is taken; disposes it
// when an error unwinds first.
struct Held {
  Obj** node;
  explicit Held(Obj** n = nullptr) : node(n) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (node) DispObj(node);
  }
  Obj** take() {
    Obj** n = node;
    node = nullptr;
    return n;
  }
};

Obj** unevaluated(Obj** deriv, Obj** obj) { return nTimes(DupObj(deriv), DupObj(obj)); }

// d(u) for a copy of u: the operator applied to u and carried out.
Obj** derivOf(Obj** deriv, Obj** u) { return sDerivative(nTimes(DupObj(deriv), DupObj(u))); }

// Slot i of node (a copy the caller owns) replaced by its derivative.
void differentiateSlot(Obj** deriv, Obj** node, int32_t i) { SetObj(node, i, derivOf(deriv, Slot(node, i))); }

bool holdsUndeclaredName(Obj** e) {
  if ((*e)->type == '\'') return true;
  if (IsLeaf(e)) return false;
  for (int32_t i = 0; i < (*e)->count; ++i) {
    if (holdsUndeclaredName(Slot(e, i))) return true;
  }
  return false;
}

// Constancy for the rules that drop a part: a name that is no variable
// counts as a constant for IsConstant, but what it stands for is unknown,
// so a part holding one is kept (with its derivative left written).
bool isConstantPart(Obj** e, Obj** w) { return IsConstant(e, w) && !holdsUndeclaredName(e); }

Obj** lnOf(Obj** u) {
  Obj** ln = NewPredef(kPredefLn);
  return nFFcall(ln, DupObj(u));
}

// The sum a + b, a - b or -b of parts that may be absent; 0 when both are.
Obj** joinParts(Obj** a, Obj** b, bool subtract) {
  if (!a && !b) return nZero();
  if (!b) return a;
  if (!a) return subtract ? nNegate(b) : b;
  return subtract ? nMinus(a, b) : nPlus(a, b);
}

// The variable of a partial-derivative operator, which must be a knowable
// scalar variable; null for the differential.
Obj** partialVariable(Obj** deriv) {
  if ((*deriv)->type != 'p') return nullptr;
  Obj** w = Slot(deriv, 0);
  if (!IsKnowable(w) || GetClass(w) != kScalarClass) ErrorNObj(kErrNotDerivVariable, deriv);
  return w;
}

void dvAdd(Obj** deriv, Obj** obj, Obj*** pobj) {
  Held sum(DupObj(obj));
  for (int32_t i = 0; i < (*sum.node)->count; ++i) differentiateSlot(deriv, sum.node, i);
  *pobj = sum.take();
}

void dvSub(Obj** deriv, Obj** obj, Obj*** pobj) {
  Held negation(DupObj(obj));
  differentiateSlot(deriv, negation.node, 0);
  *pobj = negation.take();
}

// Factors the product rule may pass: they commute with the operator.
bool passesProductRule(Obj** factor) { return GetClass(factor) <= 3 || IsSummation(factor); }

// The product f0 ... f(i-1) followed by the unevaluated application of the
// operator to the rest of the factors.
Obj** stoppedTerm(Obj** deriv, Obj** obj, int32_t i) {
  // The end index of ExtrObj is exclusive: rest is factors i to count - 1, and the i + 1 slots
  // extracted below leave slot i for the application.
  Held rest(SimpOne(ExtrObj(obj, i, (*obj)->count)));
  // Built with nTimes and not derivOf, which for i = 0 would come straight back to dvMult with the
  // same product.
  Held application(nTimes(DupObj(deriv), rest.take()));
  if (i == 0) return application.take();
  Held term(ExtrObj(obj, 0, i + 1));
  SetObj(term.node, i, application.take());
  return term.take();
}

// Builds one term per factor and keeps the factor order, since factors need not commute. With a, b
// and c all passing, the result is d(a) b c + a d(b) c + a b d(c). If b does not pass, it is d(a)
// b c + a d(b c), the last application left written.
void dvMult(Obj** deriv, Obj** obj, Obj*** pobj) {
  const int32_t n = (*obj)->count;
  Held sum(NewNary('+', 0));
  int32_t i = 0;
  for (; i < n && passesProductRule(Slot(obj, i)); ++i) {
    Held term(DupObj(obj));
    differentiateSlot(deriv, term.node, i);
    InsertObj(sum.node, i, term.take());
  }
  if (i == n) {
    *pobj = sum.take();
    return;
  }
  InsertObj(sum.node, i, stoppedTerm(deriv, obj, i));
  *pobj = SmoothObj(sum.take());
}

void dvDiv(Obj** deriv, Obj** obj, Obj*** pobj) {
  Obj** num = Slot(obj, 0);
  Obj** den = Slot(obj, 1);
  // Quotient rule: -u d(v) + v d(u) over v squared. The partial for x of x / y, with y independent
  // of x, is (-(x 0) + y 1) / y^2 before Simplify.
  Held dden(derivOf(deriv, den));
  Held dnum(derivOf(deriv, num));
  Held top(nPlus(nNegate(nTimes(DupObj(num), dden.take())), nTimes(DupObj(den), dnum.take())));
  *pobj = Simplify(nDiv(top.take(), nSquare(DupObj(den))));
}

// Through the base: null when the base is constant. An application the
// rule cannot carry out is stored in *whole instead.
Obj** powerThroughBase(Obj** deriv, Obj** obj, Obj*** whole) {
  Obj** base = Slot(obj, 0);
  Obj** exponent = Slot(obj, 1);
  if (isConstantPart(base, nullptr)) return nullptr;
  // A scalar base commutes with its own derivative, so the usual rule holds: x^3 gives 3 x^(3 - 1)
  // d(x).
  if (GetClass(base) <= kScalarClass) {
    Held dbase(derivOf(deriv, base));
    Held lowered(nPower(DupObj(base), nMinus(DupObj(exponent), nOne())));
    return nTimes(DupObj(exponent), lowered.take(), dbase.take());
  }
  // The operand is a power of the operator itself, so applying the operator once more turns
  // exponent 2 into 2 + 1.
  if (Equivalent(base, deriv)) return nPower(DupObj(base), nPlus(DupObj(exponent), nOne()));
  // Without commuting factors the rule below must split off one whole factor, which needs an
  // integer exponent.
  if (!IsInt(exponent)) {
    *whole = unevaluated(deriv, obj);
    return nullptr;
  }
  Held lowered(SimpOne(nPower(DupObj(base), nMinus(DupObj(exponent), nOne()))));
  // Reads A^n as A A^(n-1), giving d(A) A^(n-1) + A d(A^(n-1)) with both applications left
  // written. In the second term the operator must stand directly before the lowered power, because
  // it acts on what follows it.
  Held first(nTimes(unevaluated(deriv, base), DupObj(lowered.node)));
  Held second(nTimes(DupObj(base), DupObj(deriv), lowered.take()));
  return nPlus(first.take(), second.take());
}

// Through the exponent: null when the exponent is constant.
Obj** powerThroughExponent(Obj** deriv, Obj** obj) {
  Obj** base = Slot(obj, 0);
  Obj** exponent = Slot(obj, 1);
  if (isConstantPart(exponent, nullptr)) return nullptr;
  Held dexp(derivOf(deriv, exponent));
  // ln e is 1, so that factor is omitted: e^x gives e^x d(x), whereas 2^x gives 2^x ln(2) d(x).
  if (PredefID(base) == kPredefE) return nTimes(DupObj(obj), dexp.take());
  Held ln(lnOf(base));
  return nTimes(DupObj(obj), ln.take(), dexp.take());
}

void dvPow(Obj** deriv, Obj** obj, Obj*** pobj) {
  Obj** whole = nullptr;
  Held first(powerThroughBase(deriv, obj, &whole));
  // The stored application already covers base and exponent, so adding the exponent's part would
  // count it twice.
  if (whole) {
    *pobj = whole;
    return;
  }
  // When both parts vary they add up: x^x gives x x^(x - 1) d(x) + x^x ln(x) d(x).
  Held second(powerThroughExponent(deriv, obj));
  *pobj = joinParts(first.take(), second.take(), false);
}

void dvSqrt(Obj** deriv, Obj** obj, Obj*** pobj) {
  Held du(derivOf(deriv, Slot(obj, 0)));
  Held half(nDiv(nOne(), nTwo()));
  Held top(nTimes(half.take(), du.take()));
  *pobj = nDiv(top.take(), DupObj(obj));
}

void dvRoot(Obj** deriv, Obj** obj, Obj*** pobj) {
  // Rewritten as a power so that dvPow can do the work: a root of index 3 becomes u^(1/3). If
  // dvPow gives up, the written application holds this power and not the root.
  Held power(nPower(DupObj(Slot(obj, 0)), nDiv(nOne(), DupObj(Slot(obj, 1)))));
  dvPow(deriv, power.node, pobj);
}

// log_b(x): d(x)/(x ln b) minus, when b varies, log_b(x) d(b)/(b ln b).
Obj** logDerivative(Obj** deriv, Obj** call) {
  Obj** b = Slot(Slot(call, 0), 1);
  Obj** x = Slot(call, 1);
  Held first;
  if (!isConstantPart(x, nullptr)) {
    Held dx(derivOf(deriv, x));
    Held ln(lnOf(b));
    first.node = nDiv(dx.take(), nTimes(DupObj(x), ln.take()));
  }
  Held second;
  // Follows from log_b(x) = ln x / ln b, whose derivative in b is -ln x / (b ln^2 b). joinParts
  // applies the minus sign, also when x is constant and this part stands alone.
  if (!isConstantPart(b, nullptr)) {
    Held db(derivOf(deriv, b));
    Held top(nTimes(DupObj(call), db.take()));
    Held ln(lnOf(b));
    second.node = nDiv(top.take(), nTimes(DupObj(b), ln.take()));
  }
  return joinParts(first.take(), second.take(), true);
}

// F_n(x) for the Bessel functions: (1/2)(F_(n-1) -+ F_(n+1)) d(x), negated
// for K.
Obj** besselDerivative(Obj** deriv, Obj** call, int32_t id) {
  Obj** name = Slot(call, 0);
  Obj** order = Slot(name, 1);
  Obj** x = Slot(call, 1);
  Held dx(derivOf(deriv, x));
  Held lower(nFFcall(nIndex(DupObj(Slot(name, 0)), nMinus(DupObj(order), nOne())), DupObj(x)));
  Held upper(nFFcall(nIndex(DupObj(Slot(name, 0)), nPlus(DupObj(order), nOne())), DupObj(x)));
  // J of order 2 gives (1/2)(J_(2-1)(x) - J_(2+1)(x)) d(x); ids other than J and Y take the sum
  // instead.
  const bool difference = id == kPredefBesselJ || id == kPredefBesselY;
  Held pair(difference ? nMinus(lower.take(), upper.take()) : nPlus(lower.take(), upper.take()));
  Obj** result = nTimes(nDiv(nOne(), nTwo()), pair.take(), dx.take());
  return id == kPredefBesselK ? nNegate(result) : result;
}

void dvFcall(Obj** deriv, Obj** obj, Obj*** pobj) {
  Obj** name = Slot(obj, 0);
  const int32_t id = PredefID(name);
  // DerivIntFunction is handed copies of its own, since deriv and obj stay with the caller. A
  // matrix argument is kept off this path.
  if (id != kPredefNone && (*Slot(obj, 1))->type != 'm') {
    Held call(DupObj(obj));
    Held op(DupObj(deriv));
    *pobj = DerivIntFunction(op.take(), call.take(), id);
    return;
  }
  const int32_t baseid = (*name)->type == '_' ? PredefID(Slot(name, 0)) : kPredefNone;
  if (baseid == kPredefLog10 || baseid == kPredefLn) {
    *pobj = logDerivative(deriv, obj);
  } else if (baseid >= kPredefBesselJ && baseid <= kPredefBesselK) {
    *pobj = besselDerivative(deriv, obj, baseid);
  } else {
    *pobj = unevaluated(deriv, obj);
  }
}

void dvParen(Obj** deriv, Obj** obj, Obj*** pobj) { *pobj = unevaluated(deriv, Slot(obj, 0)); }

void dvVarRef(Obj** deriv, Obj** obj, Obj*** pobj) {
  // The differential has no variable, so both tests here are skipped: d x stays written as d x,
  // while a constant still gives 0 below.
  if (Obj** w = partialVariable(deriv)) {
    if (Equivalent(obj, w)) {
      *pobj = nOne();
      return;
    }
    if (IsIndependent(obj, w)) {
      *pobj = nZero();
      return;
    }
  }
  *pobj = IsConstant(obj, nullptr) ? nZero() : unevaluated(deriv, obj);
}

void dvSym(Obj** deriv, Obj** obj, Obj*** pobj) {
  // A name that does not encode to a variable has unknown dependence, so its application is kept
  // instead of becoming 0.
  if (EncodeVar(obj) == 'v') return dvVarRef(deriv, obj, pobj);
  *pobj = unevaluated(deriv, obj);
}

void dvIndex(Obj** deriv, Obj** obj, Obj*** pobj) {
  if (IsKnowable(obj)) return dvVarRef(deriv, obj, pobj);
  Obj** w = (*deriv)->type == 'p' ? Slot(deriv, 0) : nullptr;
  if (!isConstantPart(Slot(obj, 1), w)) {
    *pobj = unevaluated(deriv, obj);
    return;
  }
  // With a constant subscript the operator moves inside: d(A_i) becomes (d A)_i.
  Held dbase(derivOf(deriv, Slot(obj, 0)));
  *pobj = nIndex(dbase.take(), DupObj(Slot(obj, 1)));
}

void dvWild(Obj** deriv, Obj** obj, Obj*** pobj) {
  if ((*deriv)->type == 'p') {
    Obj** w = Slot(deriv, 0);
    if (GetClass(w) != kScalarClass) ErrorNObj(kErrNotDerivVariable, deriv);
    if (Equivalent(obj, w)) {
      *pobj = nOne();
      return;
    }
  }
  *pobj = GetClass(obj) == 1 ? nZero() : unevaluated(deriv, obj);
}

// Also serves the summation sign 's', a factor that holds its ranges but not its summand. In
// dvMult d(s u) is therefore 0 u + s d(u), which moves the operator onto the summand.
void dvConst(Obj**, Obj**, Obj*** pobj) { *pobj = nZero(); }

void dvUnk(Obj**, Obj** obj, Obj*** pobj) { *pobj = DupObj(obj); }

void dvAbs(Obj** deriv, Obj** obj, Obj*** pobj) {
  Obj** u = Slot(obj, 0);
  Held du(derivOf(deriv, u));
  // The result pairs values with conditions: d(u) for u > 0 and -d(u) for u < 0. No branch covers
  // u = 0.
  Held minus(nNegate(DupObj(du.node)));
  Held positive(NewBin('>', DupObj(u), nZero()));
  Held negative(NewBin('<', DupObj(u), nZero()));
  *pobj = Simplify(nConditional(du.take(), positive.take(), minus.take(), negative.take()));
}

void dvInte(Obj** deriv, Obj** obj, Obj*** pobj) {
  // More than two children counts as a definite integral. Only the differential undoes an
  // indefinite one; a partial derivative leaves it written.
  const bool indefinite = (*obj)->count <= 2;
  *pobj = IsD(deriv) && indefinite ? DupObj(Slot(obj, 0)) : unevaluated(deriv, obj);
}

void dvIllegal(Obj** deriv, Obj** obj, Obj*** pobj) {
  oErrorDialog(kErrDerivIllegal);
  *pobj = unevaluated(deriv, obj);
}

// The product over a range times the sum over the same range of the
// logarithmic derivative of its body.
void dvProd(Obj** deriv, Obj** obj, Obj*** pobj) {
  const int32_t ranges = (*obj)->count - 1;
  // The 's' node receives the ranges only, and its summand is the factor after it, so the order of
  // the final product matters. A product of f over k = 1 to 3 becomes that product times the sum
  // over k = 1 to 3 of d(f) / f.
  Held sum(NewNary('s', ranges));
  for (int32_t i = 0; i < ranges; ++i) SetObj(sum.node, i, DupObj(Slot(obj, i + 1)));
  Obj** body = Slot(obj, 0);
  Held logarithmic(nDiv(unevaluated(deriv, body), DupObj(body)));
  Held self(DupObj(obj));
  *pobj = nTimes(self.take(), sum.take(), logarithmic.take());
}

void dvOther(Obj** deriv, Obj** obj, Obj*** pobj) { *pobj = unevaluated(deriv, obj); }

void dvMissing(Obj**, Obj**, Obj***) { oASSERT(!"DerivativeMsg: derivative of a kind without the operation"); }

bool fillTable() {
  FillMsgTable<DerivativeHandler>(DerivativeMsg, dvMissing,
                                  {
                                      {"+", dvAdd},
                                      {"-", dvSub},
                                      {"*", dvMult},
                                      {"/", dvDiv},
                                      {"^", dvPow},
                                      {"%", dvSqrt},
                                      {"$", dvRoot},
                                      {";", dvFcall},
                                      {"(", dvParen},
                                      {"v", dvVarRef},
                                      {"'", dvSym},
                                      {"_", dvIndex},
                                      {"`", dvWild},
                                      {"inr", dvConst},
                                      {"?", dvUnk},
                                      {"|", dvAbs},
                                      {"j", dvInte},
                                      {"<=>[\\]", dvIllegal},
                                      {"s", dvConst},
                                      {"x", dvProd},
                                      {"pl,:!)acdm{", dvOther},
                                  });
  return true;
}

// Must stay below DerivativeMsg, because objects in one source file are initialized in order of
// definition.
const bool tableFilled = fillTable();
}  // namespace

Obj** sDerivative(Obj** obj) {
  Held deriv(TakeObj0(obj));
  // Once both factors are detached, only the emptied product is left to dispose. Held frees
  // operator and operand after the handler, whether it returns or throws.
  Held operand(TakeObj1(obj));
  DispObj(obj);
  Obj** result = nullptr;
  DerivativeMsg[TypeIndex(operand.node)](deriv.node, operand.node, &result);
  return result;
}

bool IsDerivative(Obj** obj) { return (*obj)->type == 'p' || IsD(obj); }

bool IsOverOperand(Obj** partial) {
  if ((*partial)->type != 'p' || (*partial)->count != 2) return false;
  // The style word lies behind the two children and is not part of count, so the size must show
  // room for a third slot before it is read.
  if (_GetObjHandleSize(reinterpret_cast<ObjHandle>(partial)) < kObjHeaderSize + 3 * kSlotSize) return false;
  const auto style = reinterpret_cast<uintptr_t>(ObjWord(partial, 2));
  return style == 'u' || style == 'v';
}
