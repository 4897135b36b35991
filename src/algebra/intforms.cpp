// The equal forms of an integrand tried against the integral table after
// it holds no rule for the integrand as written (algebra/intforms.h).
#include "algebra/intforms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "algebra/integrate.h"
#include "algebra/inttable.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"


namespace {
enum : int32_t { kSin = 256, kCos = 257, kTan = 258, kCsc = 260, kSec = 261, kCot = 262, kExp = 291 };

bool isType(Obj** t, uint8_t type) { return t && (*t)->type == type; }

int32_t functionId(Obj** t) { return isType(t, ';') && (*t)->count == 2 ? PredefID(Slot(t, 0)) : 0; }

// Copies of the factors of a product, or of t alone.
using Factors = std::vector<Obj**>;
struct FactorsGuard {
  Factors factors;
  ~FactorsGuard() {
    for (Obj** f : factors) DispObj(f);
  }
  Factors release() { return std::exchange(factors, {}); }
};

void addFactorsOf(Obj** t, Factors* into) {
  if (isType(t, '*')) {
    for (int32_t i = 0; i < (*t)->count; ++i) addFactorsOf(Slot(t, i), into);
  } else if (!(isType(t, 'i') && IsOne(t))) {
    into->push_back(DupObj(t));
  }
}

// The product of the factors (consumed), 1 for none.
Obj** productOf(Factors factors) {
  if (factors.empty()) return NewInt(1);
  if (factors.size() == 1) return factors[0];
  Obj** product = NewNary('*', static_cast<int32_t>(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i) SetObj(product, static_cast<int32_t>(i), factors[i]);
  return product;
}

// An integer exponent k as a number: i or -(i); false for anything else.
bool integerExponent(Obj** k, int32_t* value) {
  if (isType(k, 'i')) {
    *value = (*k)->data.intval;
    return true;
  }
  if (isType(k, '-') && (*k)->count == 1 && isType(Slot(k, 0), 'i')) {
    *value = -(*Slot(k, 0))->data.intval;
    return true;
  }
  return false;
}

Obj** integerNode(int32_t k) { return k < 0 ? nNegate(NewInt(-k)) : NewInt(k); }

// -k for a constant k, a negation taken off rather than added.
Obj** negatedConstant(Obj** k) {
  if (isType(k, '-') && (*k)->count == 1) return DupObj(Slot(k, 0));
  return nNegate(DupObj(k));
}

// -w for the exponent w of an exponential: -x as (-1)·x and -(c·x) as
// (-c)·x, the shapes of a·x in the rules.
Obj** negatedExponent(Obj** w, Obj** var) {
  if (Equivalent(w, var)) return nTimes(nNegate(NewInt(1)), DupObj(var));
  if (isType(w, '*') && (*w)->count == 2 && Equivalent(Slot(w, 1), var) && IsConstant(Slot(w, 0), var))
    return nTimes(negatedConstant(Slot(w, 0)), DupObj(var));
  return negatedConstant(w);
}

// The factor 1/v of a denominator as a power: e^(-w) for e^w, b^(-k) for
// b^k, v^(-1) for anything else; a constant stays 1/v.
Obj** reciprocalFactor(Obj** v, Obj** var) {
  if (IsConstant(v, var)) return nDiv(NewInt(1), DupObj(v));
  if (isType(v, '^') && (*v)->count == 2) {
    Obj** base = Slot(v, 0);
    Obj** k = Slot(v, 1);
    if (PredefID(base) == kPredefE) return nPower(DupObj(base), negatedExponent(k, var));
    if (IsConstant(k, var)) return nPower(DupObj(base), negatedConstant(k));
  }
  return nPower(DupObj(v), nNegate(NewInt(1)));
}

// The factors of a quotient u/w: u's, then the reciprocals of w's.
void addQuotientFactors(Obj** q, Obj** var, Factors* into) {
  addFactorsOf(Slot(q, 0), into);
  FactorsGuard held;
  addFactorsOf(Slot(q, 1), &held.factors);
  for (Obj** v : held.factors) into->push_back(reciprocalFactor(v, var));
}

// A positive number other than e, the base of a power b^u.
bool isPositiveNumber(Obj** b) {
  if (isType(b, 'i')) return (*b)->data.intval > 0;
  if (isType(b, 'r')) return (*b)->data.realval > 0;
  return isType(b, '/') && (*b)->count == 2 && isPositiveNumber(Slot(b, 0)) && isPositiveNumber(Slot(b, 1));
}

// t with exp(u) written e^u, and b^u of a positive number b written
// e^(ln b·u); *changed set when one was.
Obj** withPowersOfE(Obj** t, Obj** var, bool* changed) {
  if (IsLeaf(t)) return t;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, withPowersOfE(TakeObj(t, i), var, changed));
  if (isType(t, '^') && (*t)->count == 2 && isPositiveNumber(Slot(t, 0)) && !IsConstant(Slot(t, 1), var)) {
    *changed = true;
    Obj** b = TakeObj0(t);
    Obj** u = TakeObj1(t);
    DispObj(t);
    OwnedTree heldB{b}, heldU{u};
    Obj** exponent = nTimes(nFcall(kPredefLn, DupObj(b)), DupObj(u));
    return nPower(MakeAfter(exponent, [] { return NewPredef(kPredefE); }), exponent);
  }
  if (functionId(t) != kExp) return t;
  *changed = true;
  Obj** u = TakeObj1(t);
  DispObj(t);
  return nPower(MakeAfter(u, [] { return NewPredef(kPredefE); }), u);
}

Obj** exponentialsForm(Obj** f, Obj** var) {
  bool changed = false;
  Obj** form = withPowersOfE(DupObj(f), var, &changed);
  if (changed) return form;
  DispObj(form);
  return nullptr;
}

// (u·v)^k as u^k·v^k, for an integer k only: (u·v)^(1/2) is real where
// u and v are both negative, √u·√v is not.
bool isPowerOfProduct(Obj** t) {
  int32_t k = 0;
  return isType(t, '^') && (*t)->count == 2 && isType(Slot(t, 0), '*') && integerExponent(Slot(t, 1), &k);
}

void addPowerFactors(Obj** t, Factors* into) {
  Obj** product = Slot(t, 0);
  for (int32_t i = 0; i < (*product)->count; ++i) into->push_back(nPower(DupObj(Slot(product, i)), DupObj(Slot(t, 1))));
}

Obj** quotientsForm(Obj** f, Obj** var) {
  const bool quotient = isType(f, '/') && (*f)->count == 2;
  if (isPowerOfProduct(f)) {
    FactorsGuard form;
    addPowerFactors(f, &form.factors);
    return productOf(form.release());
  }
  bool any = quotient;
  for (int32_t i = 0; isType(f, '*') && i < (*f)->count; ++i)
    any = any || isType(Slot(f, i), '/') || isPowerOfProduct(Slot(f, i));
  if (!any) return nullptr;
  FactorsGuard form;
  if (quotient) {
    addQuotientFactors(f, var, &form.factors);
  } else {
    for (int32_t i = 0; i < (*f)->count; ++i) {
      Obj** factor = Slot(f, i);
      if (isType(factor, '/') && (*factor)->count == 2) addQuotientFactors(factor, var, &form.factors);
      else if (isPowerOfProduct(factor)) addPowerFactors(factor, &form.factors);
      else form.factors.push_back(DupObj(factor));
    }
  }
  return productOf(form.release());
}

// A factor as base and integer exponent, the exponent negated below a
// quotient's bar.
struct Power {
  Obj** base;  // borrowed
  int32_t exponent;
};

Power powerOf(Obj** factor, int32_t sign) {
  int32_t k = 0;
  if (isType(factor, '^') && (*factor)->count == 2 && integerExponent(Slot(factor, 1), &k))
    return {Slot(factor, 0), sign * k};
  return {factor, sign};
}

// The power call(u)^k, call(u) alone for k = 1 (u copied).
Obj** callPower(int32_t id, Obj** u, int32_t k) {
  Obj** call = nFcall(id, DupObj(u));
  return k == 1 ? call : nPower(call, integerNode(k));
}

Obj** powerFactor(const Power& p) {
  return p.exponent == 1 ? DupObj(p.base) : nPower(DupObj(p.base), integerNode(p.exponent));
}

// The factors of t as powers: below a quotient's bar negated, an integer
// power of a product or a quotient taken factor by factor.
void addPowers(Obj** t, int32_t sign, std::vector<Power>* into) {
  int32_t k = 0;
  if (isType(t, '*')) {
    for (int32_t i = 0; i < (*t)->count; ++i) addPowers(Slot(t, i), sign, into);
  } else if (isType(t, '/') && (*t)->count == 2) {
    addPowers(Slot(t, 0), sign, into);
    addPowers(Slot(t, 1), -sign, into);
  } else if (isType(t, '^') && (*t)->count == 2 && (isType(Slot(t, 0), '*') || isType(Slot(t, 0), '/')) &&
             integerExponent(Slot(t, 1), &k)) {
    addPowers(Slot(t, 0), sign * k, into);
  } else if (!(isType(t, 'i') && IsOne(t))) {
    into->push_back(powerOf(t, sign));
  }
}

// The powers with equal bases gathered, those of exponent 0 left out.
std::vector<Power> gathered(const std::vector<Power>& powers) {
  std::vector<Power> out;
  for (const Power& p : powers) {
    auto same = std::find_if(out.begin(), out.end(), [&](const Power& q) { return Equivalent(q.base, p.base); });
    if (same == out.end()) out.push_back(p);
    else same->exponent += p.exponent;
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const Power& p) { return p.exponent == 0; }), out.end());
  return out;
}

// The quotient of the powers of positive exponent over the others.
Obj** quotientOfPowers(const std::vector<Power>& powers) {
  FactorsGuard above, below;
  for (const Power& p : powers)
    (p.exponent > 0 ? above : below).factors.push_back(powerFactor({p.base, p.exponent > 0 ? p.exponent : -p.exponent}));
  Obj** top = productOf(above.release());
  if (below.factors.empty()) return top;
  return nDiv(top, productOf(below.release()));
}

// t with tan, cot, sec and csc written in sine and cosine; *changed set
// when one was.
Obj** inSineCosine(Obj** t, bool* changed) {
  if (IsLeaf(t)) return t;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, inSineCosine(TakeObj(t, i), changed));
  const int32_t id = functionId(t);
  if (id != kTan && id != kCot && id != kSec && id != kCsc) return t;
  *changed = true;
  Obj** u = TakeObj1(t);
  DispObj(t);
  OwnedTree arg{u};
  switch (id) {
    case kTan: return nDiv(nFcall(kSin, DupObj(u)), nFcall(kCos, DupObj(u)));
    case kCot: return nDiv(nFcall(kCos, DupObj(u)), nFcall(kSin, DupObj(u)));
    case kSec: return nDiv(NewInt(1), nFcall(kCos, DupObj(u)));
    default: return nDiv(NewInt(1), nFcall(kSin, DupObj(u)));
  }
}

Obj** sineCosineForm(Obj** f) {
  bool changed = false;
  Obj** form = inSineCosine(DupObj(f), &changed);
  if (!changed) {
    DispObj(form);
    return nullptr;
  }
  OwnedTree held{form};
  std::vector<Power> powers;
  addPowers(form, 1, &powers);
  for (const Power& p : powers)
    if (isType(p.base, '+')) return DoAutoSimplify(std::exchange(held.tree, nullptr));
  return quotientOfPowers(gathered(powers));
}

// Pairs sin(u)^p with cos(u)^q of the same u: tangents and cotangents
// where they stand on the two sides of the bar, then secants and
// cosecants for the cosines and sines left below it.
Obj** trigNamesForm(Obj** f) {
  std::vector<Power> powers;
  addPowers(f, 1, &powers);
  powers = gathered(powers);
  FactorsGuard above, below;
  bool changed = false;
  std::vector<bool> used(powers.size(), false);
  for (size_t s = 0; s < powers.size(); ++s) {
    if (functionId(powers[s].base) != kSin) continue;
    Obj** u = Slot(powers[s].base, 1);
    int32_t p = powers[s].exponent;
    int32_t q = 0;
    for (size_t c = 0; c < powers.size(); ++c) {
      if (used[c] || functionId(powers[c].base) != kCos || !Equivalent(Slot(powers[c].base, 1), u)) continue;
      q = powers[c].exponent;
      used[c] = true;
      break;
    }
    used[s] = true;
    if (p > 0 && q < 0) {
      const int32_t k = std::min(p, -q);
      above.factors.push_back(callPower(kTan, u, k));
      p -= k;
      q += k;
      changed = true;
    } else if (p < 0 && q > 0) {
      const int32_t k = std::min(-p, q);
      above.factors.push_back(callPower(kCot, u, k));
      p += k;
      q -= k;
      changed = true;
    }
    if (p < 0) above.factors.push_back(callPower(kCsc, u, -p));
    if (p > 0) above.factors.push_back(callPower(kSin, u, p));
    if (q < 0) above.factors.push_back(callPower(kSec, u, -q));
    if (q > 0) above.factors.push_back(callPower(kCos, u, q));
    changed = changed || p < 0 || q < 0;
  }
  for (size_t c = 0; c < powers.size(); ++c) {
    if (used[c]) continue;
    const int32_t id = functionId(powers[c].base);
    const int32_t k = powers[c].exponent;
    if (id == kCos && k < 0) {
      above.factors.push_back(callPower(kSec, Slot(powers[c].base, 1), -k));
      changed = true;
    } else if (k < 0) {
      below.factors.push_back(powerFactor({powers[c].base, -k}));
    } else {
      above.factors.push_back(powerFactor(powers[c]));
    }
  }
  if (!changed) return nullptr;
  Obj** top = productOf(above.release());
  if (below.factors.empty()) return top;
  return nDiv(top, productOf(below.release()));
}

// sin and cos of a linear argument, once for each unit of a positive
// integer exponent: the factors a product of two turns into a sum.
bool isTrigOfLinear(Obj** t, Obj** var) {
  const int32_t id = functionId(t);
  return (id == kSin || id == kCos) && IsLinear(Slot(t, 1), var) && !IsConstant(Slot(t, 1), var);
}

// sin A·sin B, cos A·cos B and sin A·cos B as half sums of the sine or
// cosine of A − B and of A + B.
Obj** productToSum(Obj** first, Obj** second) {
  Obj** a = Slot(first, 1);
  Obj** b = Slot(second, 1);
  const bool sinA = functionId(first) == kSin;
  const bool sinB = functionId(second) == kSin;
  if (sinB && !sinA) std::swap(a, b);
  auto difference = [&] { return nPlus(DupObj(a), nNegate(DupObj(b))); };
  auto sum = [&] { return nPlus(DupObj(a), DupObj(b)); };
  Obj** half = nDiv(NewInt(1), NewInt(2));
  if (sinA && sinB) return nTimes(half, nPlus(nFcall(kCos, difference()), nNegate(nFcall(kCos, sum()))));
  if (!sinA && !sinB) return nTimes(half, nPlus(nFcall(kCos, difference()), nFcall(kCos, sum())));
  return nTimes(half, nPlus(nFcall(kSin, sum()), nFcall(kSin, difference())));
}

// The index of the first sine or cosine of a linear argument among the
// factors, or of a power of one; -1 for none.
int trigIndex(const Factors& factors, Obj** var) {
  for (size_t i = 0; i < factors.size(); ++i) {
    Obj** t = factors[i];
    int32_t k = 0;
    if (isTrigOfLinear(t, var)) return static_cast<int>(i);
    if (isType(t, '^') && integerExponent(Slot(t, 1), &k) && k >= 2 && isTrigOfLinear(Slot(t, 0), var))
      return static_cast<int>(i);
  }
  return -1;
}

// Takes one call off factor i: a power's exponent drops by one, a call
// alone leaves 1. The call is returned.
Obj** takeCall(Factors* factors, int i) {
  Obj** t = (*factors)[i];
  int32_t k = 0;
  if (!isType(t, '^')) {
    (*factors)[i] = NewInt(1);
    return t;
  }
  integerExponent(Slot(t, 1), &k);
  Obj** call = DupObj(Slot(t, 0));
  (*factors)[i] = k == 2 ? TakeObj0(t) : nPower(TakeObj0(t), NewInt(k - 1));
  DispObj(t);
  return call;
}

// The factors with the first two sines or cosines of linear arguments
// (a square counting twice) made a sum; false when there are fewer.
bool pairedTrig(Factors* factors, Obj** var) {
  const int first = trigIndex(*factors, var);
  if (first < 0) return false;
  const bool power = isType((*factors)[first], '^');
  if (!power) {
    Factors rest(factors->begin() + first + 1, factors->end());
    if (trigIndex(rest, var) < 0) return false;
  }
  OwnedTree a{takeCall(factors, first)};
  OwnedTree b{takeCall(factors, trigIndex(*factors, var))};
  factors->push_back(productToSum(a.tree, b.tree));
  return true;
}

bool holdsSum(const Factors& factors) {
  for (Obj** t : factors) {
    if (isType(t, '+')) return true;
    int32_t k = 0;
    if (isType(t, '^') && isType(Slot(t, 0), '+') && integerExponent(Slot(t, 1), &k) && k >= 2 && k <= 8) return true;
  }
  return false;
}

// t with the sine and cosine of a negated argument as the negated sine and
// the cosine of the argument: sin(-u) = -sin u, cos(-u) = cos u.
Obj** evenOdd(Obj** t) {
  if (IsLeaf(t)) return t;
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, evenOdd(TakeObj(t, i)));
  const int32_t id = functionId(t);
  Obj** u = (id == kSin || id == kCos) ? Slot(t, 1) : nullptr;
  if (!u || !isType(u, '-') || (*u)->count != 1) return t;
  Obj** call = nFcall(id, DupObj(Slot(u, 0)));
  DispObj(t);
  return id == kSin ? nNegate(call) : call;
}

Obj** multipliedOut(Obj** t) { return DoAutoSimplify(evenOdd(DoAutoSimplify(Expand(t)))); }

Obj** expandedForm(Obj** f, Obj** var) {
  FactorsGuard form;
  addFactorsOf(f, &form.factors);
  const bool paired = pairedTrig(&form.factors, var);
  const bool sumAbove = isType(f, '/') && isType(Slot(f, 0), '+');
  const bool powerOfSum = form.factors.size() == 1 && !isType(f, '+') && holdsSum(form.factors);
  if (!paired && !sumAbove && !powerOfSum && (form.factors.size() < 2 || !holdsSum(form.factors))) return nullptr;
  return multipliedOut(productOf(form.release()));
}

// The argument a·x + b of a sine or cosine with its constant part b split
// off: false when u is not linear or b is 0.
bool shiftOf(Obj** u, Obj** var, Obj*** ax, Obj*** b) {
  if (!isType(u, '+') || !IsLinear(u, var) || IsConstant(u, var)) return false;
  FactorsGuard varying, constant;
  for (int32_t i = 0; i < (*u)->count; ++i)
    (IsConstant(Slot(u, i), var) ? constant : varying).factors.push_back(DupObj(Slot(u, i)));
  if (constant.factors.empty()) return false;
  auto sumOf = [](Factors terms) {
    if (terms.size() == 1) return terms[0];
    Obj** sum = NewNary('+', static_cast<int32_t>(terms.size()));
    for (size_t i = 0; i < terms.size(); ++i) SetObj(sum, static_cast<int32_t>(i), terms[i]);
    return sum;
  };
  *ax = sumOf(varying.release());
  *b = sumOf(constant.release());
  return true;
}

// sin(a·x + b) as sin(a·x)·cos b + cos(a·x)·sin b, cos(a·x + b) as
// cos(a·x)·cos b − sin(a·x)·sin b; null for any other factor.
Obj** splitShift(Obj** t, Obj** var) {
  const int32_t id = functionId(t);
  if (id != kSin && id != kCos) return nullptr;
  Obj** ax = nullptr;
  Obj** b = nullptr;
  if (!shiftOf(Slot(t, 1), var, &ax, &b)) return nullptr;
  OwnedTree heldAx{ax}, heldB{b};
  auto f = [](int32_t fid, Obj** u) { return nFcall(fid, DupObj(u)); };
  if (id == kSin) return nPlus(nTimes(f(kSin, ax), f(kCos, b)), nTimes(f(kCos, ax), f(kSin, b)));
  return nPlus(nTimes(f(kCos, ax), f(kCos, b)), nNegate(nTimes(f(kSin, ax), f(kSin, b))));
}

Obj** shiftedForm(Obj** f, Obj** var) {
  FactorsGuard form;
  addFactorsOf(f, &form.factors);
  bool any = false;
  for (Obj**& t : form.factors) {
    if (Obj** split = splitShift(t, var)) {
      DispObj(t);
      t = split;
      any = true;
    }
  }
  if (!any) return nullptr;
  return multipliedOut(productOf(form.release()));
}

int formDepth = 0;
struct FormDepthGuard {
  FormDepthGuard() { ++formDepth; }
  ~FormDepthGuard() { --formDepth; }
};

Obj** integralOf(Factors factors, Obj** var) {
  factors.push_back(NewPredef(kPredefD));
  factors.push_back(DupObj(var));
  return NewUn('j', productOf(std::move(factors)));
}

// A product form: its constant factors outside the rule's answer to the
// integral of the others.
int32_t productAnswer(Obj** g, Obj** var, RuleScan scan, Obj*** answer) {
  FactorsGuard constants, others;
  Factors all;
  addFactorsOf(g, &all);
  for (Obj** t : all) (IsConstant(t, var) ? constants : others).factors.push_back(t);
  if (others.factors.empty()) return 0;
  OwnedTree integral{integralOf(others.release(), var)};
  Obj** found = nullptr;
  const int32_t n = scan(integral.tree, &found);
  if (!n) return 0;
  constants.factors.push_back(found);
  *answer = productOf(constants.release());
  return n;
}

// The integral of one term of a sum form, its constant factors outside:
// one other factor by the handlers, several by a rule; null when that
// leaves an integral.
Obj** termAnswer(Obj** term, Obj** var) {
  if (isType(term, '-') && (*term)->count == 1) {
    Obj** inner = termAnswer(Slot(term, 0), var);
    return inner ? nNegate(inner) : nullptr;
  }
  FactorsGuard constants, others;
  Factors all;
  addFactorsOf(term, &all);
  for (Obj** t : all) (IsConstant(t, var) ? constants : others).factors.push_back(t);
  if (others.factors.empty()) return Integrate(DupObj(var), DupObj(term));
  const int64_t left = IntegralsLeft;
  Obj** inner = nullptr;
  if (others.factors.size() == 1) {
    inner = Integrate(DupObj(var), others.release()[0]);
  } else {
    ++IntegralsLeft;
    inner = LookUpIntegral(integralOf(others.release(), var));
  }
  if (IntegralsLeft != left) {
    IntegralsLeft = left;
    DispObj(inner);
    return nullptr;
  }
  constants.factors.push_back(inner);
  return productOf(constants.release());
}

// A sum form: every term integrated, by the handlers or a rule.
int32_t sumAnswer(Obj** g, Obj** var, Obj*** answer) {
  OwnedTree sum{NewNary('+', (*g)->count)};
  for (int32_t i = 0; i < (*g)->count; ++i) {
    Obj** term = termAnswer(Slot(g, i), var);
    if (!term) return 0;
    SetObj(sum.tree, i, term);
  }
  *answer = std::exchange(sum.tree, nullptr);
  return kSeveralRules;
}
// A quotient of polynomials: the sum of its polynomial part and its
// partial fractions, every one integrated.
int32_t rationalAnswer(Obj** f, Obj** var, Obj*** answer) {
  if (!isType(f, '/') || (*f)->count != 2) return 0;
  const int64_t left = IntegralsLeft;
  Obj** integrated = nullptr;
  // The denominator multiplied out, as the polynomial rules read it.
  Obj** quotient = nDiv(DupObj(Slot(f, 0)), MakeAfter(nullptr, [&] { return Expand(DupObj(Slot(f, 1))); }));
  if (!PolynomialTricks(var, quotient, &integrated)) {
    DispObj(quotient);
    return 0;
  }
  if (IntegralsLeft != left) {
    IntegralsLeft = left;
    DispObj(integrated);
    return 0;
  }
  *answer = integrated;
  return kSeveralRules;
}
}  // namespace

Obj** IntegrandForm(IntegrandFormKind kind, Obj** f, Obj** var) {
  switch (kind) {
    case IntegrandFormKind::exponentials: return exponentialsForm(f, var);
    case IntegrandFormKind::quotients: return quotientsForm(f, var);
    case IntegrandFormKind::sineCosine: return sineCosineForm(f);
    case IntegrandFormKind::trigNames: return trigNamesForm(f);
    case IntegrandFormKind::expanded: return expandedForm(f, var);
    case IntegrandFormKind::shifted: return shiftedForm(f, var);
  }
  return nullptr;
}

int32_t FormAnswer(Obj** e, RuleScan scan, Obj*** answer) {
  if (formDepth > 0 || !isType(e, 'j') || (*e)->count != 1) return 0;
  Obj** body = Slot(e, 0);
  const int32_t n = (*body)->count;
  if (!isType(body, '*') || n < 3 || !IsD(Slot(body, n - 2))) return 0;
  Obj** var = Slot(body, n - 1);
  FactorsGuard integrand;
  for (int32_t i = 0; i < n - 2; ++i) integrand.factors.push_back(DupObj(Slot(body, i)));
  // The integrand and the forms made so far; each kind is made of every
  // one of them in turn, so that a form of a form is tried too.
  FactorsGuard forms;
  forms.factors.push_back(productOf(integrand.release()));
  const FormDepthGuard depth;
  for (int k = 0; k < kIntegrandFormKinds; ++k) {
    const size_t made = forms.factors.size();
    for (size_t from = 0; from < made; ++from) {
      Obj** g = IntegrandForm(static_cast<IntegrandFormKind>(k), forms.factors[from], var);
      if (!g) continue;
      forms.factors.push_back(g);
      if (std::any_of(forms.factors.begin(), forms.factors.end() - 1, [&](Obj** t) { return Equivalent(t, g); }))
        continue;
      const int32_t rule = isType(g, '+') ? sumAnswer(g, var, answer) : productAnswer(g, var, scan, answer);
      if (rule) return rule;
    }
  }
  return rationalAnswer(forms.factors[0], var, answer);
}
