#include "rewrite/termlist.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "base/error.h"
#include "base/memory.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/sign.h"
#include "rewrite/simplify.h"
#include "rewrite/termmerge.h"
#include "base/breath.h"

namespace {
constexpr int32_t kExponentPartLimit = 50000000;

bool isType(Obj** o, unsigned char code) { return (*o)->type == code; }
bool isIntNode(Obj** o) { return isType(o, 'i'); }
bool isConstantNode(Obj** o) { return isIntNode(o) || isType(o, 'r') || IsInf(o); }
bool isIntQuotient(Obj** o) { return isType(o, '/') && isIntNode(Slot(o, 0)) && isIntNode(Slot(o, 1)); }
bool withinExponentLimit(int32_t v) { return v > -kExponentPartLimit && v < kExponentPartLimit; }

double ratValue(oRational r) { return static_cast<double>(r.num) / r.denom; }

void useReals(TermList* tl) {
  if (!tl->rational) return;
  tl->coeffreal = ratValue(tl->coeff);
  tl->rational = 0;
}

void foldReal(TermList* tl, double value, unsigned char postype, int32_t t) {
  useReals(tl);
  if (postype == '+') tl->coeffreal += t * value;
  else if (t < 1) tl->coeffreal /= value;
  else tl->coeffreal *= value;
}

// Folds an integer exactly; false when it does not fit.
bool foldIntegerExactly(TermList* tl, int32_t value, unsigned char postype, int32_t t) {
  if (!tl->rational) return false;
  if (postype == '+') {
    int32_t signedValue;
    if (!intMult(t, value, &signedValue)) return false;
    return raAdd(tl->coeff, raRational(signedValue), &tl->coeff);
  }
  oRational c = tl->coeff;
  if (!intMult(t < 1 ? c.denom : c.num, value, t < 1 ? &c.denom : &c.num)) return false;
  raNormalize(&c);
  if (c.denom < 0) return false;
  tl->coeff = c;
  return true;
}

void foldInteger(TermList* tl, int32_t value, unsigned char postype, int32_t t) {
  if (!foldIntegerExactly(tl, value, postype, t)) foldReal(tl, value, postype, t);
}

void addRational(TermList* tl, int32_t t, int32_t p, int32_t q) {
  oRational r{p, q};
  raNormalize(&r);
  if (t < 0 && !raSub(raRational(0), r, &r)) {
    foldReal(tl, t * static_cast<double>(p) / q, '+', 1);
    return;
  }
  if (tl->rational && raAdd(tl->coeff, r, &tl->coeff)) return;
  foldReal(tl, static_cast<double>(r.num) / r.denom, '+', 1);
}

// The product's first factor removed: the rest, a one-factor product
// becoming that factor.
Obj** withoutFirstFactor(Obj** product) {
  DeleteObj(product, 0, 1);
  if ((*product)->count != 1) return product;
  Obj** only = TakeObj(product, 0);
  DispObj(product);
  return only;
}

// Divides the numeric part by the integer d, k times.
void divideRepeatedly(TermList* tl, Obj** d, int32_t k) {
  for (int32_t done = 0; done < k; ++done) {
    if (!tl->rational) {
      foldReal(tl, std::pow(static_cast<double>((*d)->data.intval), k - done), '*', -1);
      return;
    }
    AppConstant(tl, DupObj(d), '*', -1);
  }
}

// A term whose multiplier is an integer or a quotient of integers; false
// when the term is to be appended whole.
bool appendMultiplied(TermList* tl, Obj** obj, unsigned char postype, int32_t t) {
  const bool sum = postype == '+';
  Obj** e = Slot(obj, sum ? 0 : 1);
  const bool negated = isType(e, '-');
  if (negated) e = Slot(e, 0);
  const int32_t sign = negated ? -t : t;
  if (isIntNode(e)) {
    int32_t n;
    if (!intMult(sign, (*e)->data.intval, &n)) return false;
    if (sum) {
      AppTermRaw(tl, n, 1, withoutFirstFactor(obj));
    } else {
      Obj** b = TakeObj(obj, 0);
      DispObj(obj);
      AppTermRaw(tl, n, 1, b);
    }
    return true;
  }
  if (!isIntQuotient(e)) return false;
  const int32_t p = sign * (*Slot(e, 0))->data.intval;
  const int32_t q = (*Slot(e, 1))->data.intval;
  if (!withinExponentLimit(p) || !withinExponentLimit(q)) return false;
  if (sum) {
    oRational r{p, q};
    raNormalize(&r);
    AppTermRaw(tl, r.num, r.denom, withoutFirstFactor(obj));
    return true;
  }
  Obj** d = TakeObj(obj, 0);
  DispObj(obj);
  if (isIntNode(d) && p < 0 && q > 0) {
    const int32_t k = (-p) / q + 1;
    divideRepeatedly(tl, d, k);
    oRational r{p + k * q, q};
    raNormalize(&r);
    AppTermRaw(tl, r.num, r.denom, d);
  } else {
    oRational r{p, q};
    raNormalize(&r);
    AppTermRaw(tl, r.num, r.denom, d);
  }
  return true;
}

// Square roots of integers in a product: the square factors 4 and 9 drawn
// out, and 1/sqrt(m) kept as sqrt(m)/m.
void appendIntegerRoot(TermList* tl, Obj** root, int32_t t) {
  Obj** m = TakeObj(root, 0);
  DispObj(root);
  if (t < 0) {
    AppConstant(tl, DupObj(m), '*', -1);
    AppTermRaw(tl, 1, 2, m);
    return;
  }
  int32_t& v = (*m)->data.intval;
  if (v != 0) {
    while (v % 4 == 0) {
      foldInteger(tl, 2, '*', 1);
      v /= 4;
    }
    while (v % 9 == 0) {
      foldInteger(tl, 3, '*', 1);
      v /= 9;
    }
  }
  AppTermRaw(tl, t, 1, nSqrt(m));
}

bool termsInRecordBlock(TermList* tl) { return tl->terms == reinterpret_cast<Term*>(tl + 1); }

// A negated product met as one factor is read factor by factor, so a list
// can need more terms than the tree's leaves promised: the terms then move
// to a block of their own, twice as large.
}  // namespace

void GrowTermList(TermList* tl) {
  const int alloc = 2 * tl->alloc;
  auto* terms = static_cast<Term*>(oAllocMem(static_cast<int32_t>(alloc * sizeof(Term))));
  std::memcpy(terms, tl->terms, tl->nTerms * sizeof(Term));
  if (!termsInRecordBlock(tl)) oDisposeMem(tl->terms);
  tl->terms = terms;
  tl->alloc = alloc;
}

namespace {

void disposeWhats(TermList* tl) {
  for (int i = 0; i < tl->nTerms; ++i) DispObj(std::exchange(tl->terms[i].what, nullptr));
}

// Reads a tree into the list; on an error the list and its terms are freed.
void readGuarded(TermList* tl, Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype) {
  try {
    if (isType(obj, '*') && postype == '*') AppMultTerm(tl, obj, postype, negtype, powertype, 1);
    else AppAnyTerm(tl, obj, postype, negtype, powertype, 1);
  } catch (...) {
    DisposeTermListAndTerms(tl);
    throw;
  }
}
}  // namespace

TermList* EmptyTermList(int count, unsigned char postype) {
  const int32_t size = static_cast<int32_t>(sizeof(TermList) + count * sizeof(Term));
  auto* tl = static_cast<TermList*>(oAllocMem(size));
  tl->coeff = raRational(postype == '*' ? 1 : 0);
  tl->coeffreal = 0.0;
  tl->rational = 1;
  tl->alloc = count;
  tl->nTerms = 0;
  tl->terms = reinterpret_cast<Term*>(tl + 1);
  tl->merged = nullptr;
  return tl;
}

int CountTerms(Obj** obj, unsigned char postype, unsigned char negtype) {
  const unsigned char type = (*obj)->type;
  if (type != postype && type != negtype && type != '-') return 1;
  int count = 0;
  for (int32_t i = 0; i < (*obj)->count; ++i) count += CountTerms(Slot(obj, i), postype, negtype);
  return count;
}

TermList* NewTermList(Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype) {
  const int count = CountTerms(obj, postype, negtype);
  TermList* tl = EmptyTermList(2 * count + 8, postype);
  if (postype == '+') StartMergingTerms(tl, count);
  readGuarded(tl, obj, postype, negtype, powertype);
  return tl;
}

void AppMultTerm(TermList* tl, Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype,
                 int32_t t) {
  OwnedTree emptied{obj};  // also the children not read yet, when an error stops the reading
  for (int32_t i = 0; i < (*obj)->count; ++i) AppAnyTerm(tl, TakeObj(obj, i), postype, negtype, powertype, t);
}

void AppAnyTerm(TermList* tl, Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype,
                int32_t t) {
  const unsigned char type = (*obj)->type;
  if (type == negtype) {
    if (negtype == '/') {
      Obj** denominator = TakeObj(obj, 1);
      OwnedTree numerator{TakeObj(obj, 0)};  // released when reading the denominator is stopped
      DispObj(obj);
      AppAnyTerm(tl, denominator, postype, negtype, powertype, -t);
      AppAnyTerm(tl, std::exchange(numerator.tree, nullptr), postype, negtype, powertype, t);
    } else {
      Obj** operand = TakeObj(obj, 0);
      DispObj(obj);
      AppAnyTerm(tl, operand, postype, negtype, powertype, -t);
    }
    return;
  }
  if (type == postype) {
    OwnedTree emptied{obj};  // also the children not read yet, when an error stops the reading
    for (int32_t i = 0; i < (*obj)->count; ++i) {
      if (postype == '*' && GetClass(Slot(obj, i)) > 3) {
        DeleteObj(obj, 0, i);
        emptied.tree = nullptr;
        AppLiveTerm(tl, SimpOne(obj), postype, negtype, powertype, t);
        return;
      }
      AppAnyTerm(tl, TakeObj(obj, i), postype, negtype, powertype, t);
    }
    return;
  }
  obj = SimpOne(obj);
  // In a sum, a term the pass turned into a negated constant (3·(−∞)
  // becomes −∞) is folded as that constant negated, so that the sum's
  // numeric part sees it.
  if (postype == '+' && isType(obj, '-') && isConstantNode(Slot(obj, 0))) {
    Obj** operand = TakeObj(obj, 0);
    DispObj(obj);
    AppConstant(tl, operand, postype, -t);
  } else if (postype == '*' && isType(obj, '-')) {
    foldInteger(tl, -1, postype, 1);
    Obj** operand = TakeObj(obj, 0);
    DispObj(obj);
    AppAnyTerm(tl, operand, postype, negtype, powertype, t);
  } else if (isConstantNode(obj)) {
    AppConstant(tl, obj, postype, t);
  } else if (postype == '+' && isIntQuotient(obj)) {
    addRational(tl, t, (*Slot(obj, 0))->data.intval, (*Slot(obj, 1))->data.intval);
    DispObj(obj);
  } else {
    AppLiveTerm(tl, obj, postype, negtype, powertype, t);
  }
}

void AppLiveTerm(TermList* tl, Obj** obj, unsigned char postype, unsigned char, unsigned char powertype,
                 int32_t t) {
  if (isType(obj, powertype) && (*obj)->count >= 2 && appendMultiplied(tl, obj, postype, t)) return;
  if (postype == '*') {
    if (isType(obj, '%') && isIntNode(Slot(obj, 0))) {
      appendIntegerRoot(tl, obj, t);
      return;
    }
    if (isType(obj, '%')) {
      Obj** operand = TakeObj(obj, 0);
      DispObj(obj);
      AppTermRaw(tl, t, 1, nSqrt(operand));
      return;
    }
    if (t < 0 && IsI(obj)) {
      foldInteger(tl, -1, postype, 1);
      AppTermRaw(tl, -t, 1, obj);
      return;
    }
  }
  AppTermRaw(tl, t, 1, obj);
}

void AppConstant(TermList* tl, Obj** obj, unsigned char postype, int32_t t) {
  oASSERT(isConstantNode(obj));
  if (isIntNode(obj)) foldInteger(tl, (*obj)->data.intval, postype, t);
  else if (isType(obj, 'r')) foldReal(tl, (*obj)->data.realval, postype, t);
  else foldReal(tl, std::numeric_limits<double>::infinity(), postype, t);
  DispObj(obj);
}

void AppTermRaw(TermList* tl, int32_t num, int32_t denom, Obj** what) {
  if (tl->merged) return AppendMerging(tl, num, denom, what);
  if (tl->nTerms == tl->alloc) GrowTermList(tl);
  tl->terms[tl->nTerms++] = Term{{num, denom}, what};
}

void DisposeTermList(TermList* tl) {
  EndMergingTerms(tl);
  if (!termsInRecordBlock(tl)) oDisposeMem(tl->terms);
  oDisposeMem(tl);
}

void DisposeTermListAndTerms(TermList* tl) {
  disposeWhats(tl);
  DisposeTermList(tl);
}

namespace {
// A rational as a number node: an integer, or a quotient of integers, a
// negative one under a negation.
Obj** rationalNode(oRational r) {
  const bool negative = r.num < 0;
  const int64_t magnitude = negative ? -static_cast<int64_t>(r.num) : r.num;
  if (magnitude > INT32_MAX) return NewReal(ratValue(r));
  Obj** node = NewInt(static_cast<int32_t>(magnitude));
  if (r.denom != 1) node = nDiv(node, NewInt(r.denom));
  return negative ? nNegate(node) : node;
}

Obj** half() { return nDiv(nOne(), nTwo()); }
Obj** simplifiedReciprocal(Obj** n) { return Simplify(nDiv(nOne(), n)); }

// A term combined into its neighbour: its tree goes at once, while the
// combining has just read it, rather than cold at the rebuild.
void removeTerm(Term* t) {
  t->rat = raRational(0);
  DispObj(std::exchange(t->what, nullptr));
}

// Replaces a merged pair by its result: t2 takes it, t1 is removed.
void mergeInto(Term* t1, Term* t2, Obj** result) {
  DispObj(t2->what);
  t2->what = result;
  t2->rat = raRational(1);
  removeTerm(t1);
}

// A factor split into its base and its exponent, powers and roots opened
// all the way down; the exponent is the term's rational times the powers'
// exponents, not simplified. A factor that is no power or root is its own
// base, read where it lies; an opened one is split from a copy.
struct Split {
  Obj** base;
  Obj** exponent;
  bool ownsBase;
};

// The multiplier that opening one power or root puts on the exponent.
Obj** openedExponent(Obj** node) {
  switch ((*node)->type) {
    case '^': return TakeObj(node, 1);
    case '$': return simplifiedReciprocal(TakeObj(node, 1));
    default: return half();
  }
}

bool isPowerOrRoot(Obj** w) { return (*w)->type == '^' || (*w)->type == '$' || (*w)->type == '%'; }

// Whether opening the power or root w under the exponent keeps the value.
bool opens(Obj** w, Obj** exponent) {
  switch ((*w)->type) {
    case '^': return PowersCombine(Slot(w, 0), Slot(w, 1), exponent);
    case '$': {
      OwnedTree reciprocal{nDiv(nOne(), DupObj(Slot(w, 1)))};
      return PowersCombine(Slot(w, 0), reciprocal.tree, exponent);
    }
    case '%': {
      OwnedTree power{half()};
      return PowersCombine(Slot(w, 0), power.tree, exponent);
    }
    default: return false;
  }
}

Split splitFactor(Obj** factor, oRational rat) {
  OwnedTree exponent{rationalNode(rat)};
  if (!isPowerOrRoot(factor)) return {factor, std::exchange(exponent.tree, nullptr), false};
  OwnedTree w{DupObj(factor)};
  while (opens(w.tree, exponent.tree)) {
    exponent.tree = nTimes(exponent.tree, openedExponent(w.tree));
    Obj** inner = TakeObj(w.tree, 0);
    DispObj(w.tree);
    w.tree = inner;
  }
  return {std::exchange(w.tree, nullptr), std::exchange(exponent.tree, nullptr), true};
}

void disposeSplit(Split s) {
  if (s.ownsBase) DispObj(s.base);
  DispObj(s.exponent);
}

// A split released at the end of its scope, also when an error ends it.
struct HeldSplit {
  Split split;
  ~HeldSplit() { disposeSplit(split); }
};

bool isVariableOrSubscriptedVariable(Obj** b) {
  return (*b)->type == 'v' || ((*b)->type == '_' && (*Slot(b, 0))->type == 'v');
}

// Square roots whose exponents agree: one root of the product, raised to the
// numerator of the exponent.
Obj** mergedSquareRoots(Obj** product, Obj** exponent) {
  Obj** e = Simplify(DupObj(exponent));
  bool negated = (*e)->type == '-';
  Obj** q = negated ? Slot(e, 0) : e;
  Obj** radicand;
  if ((*q)->type == '/') {
    radicand = IsOne(Slot(q, 0)) ? product : nPower(product, DupObj(Slot(q, 0)));
  } else {
    negated = false;
    radicand = nPower(product, DupObj(Slot(exponent, 0)));
  }
  DispObj(e);
  Obj** root = nSqrt(radicand);
  return negated ? nRecip(root) : root;
}

// Whether a^e·b^e is (a·b)^e.
bool powersMerge(Obj** a, Obj** b, Obj** e) {
  Obj** factors[] = {a, b};
  return PowerSplitsOverFactors(factors, 2, e);
}

// Factors with the same exponent; null when they stay apart. The result
// is built from copies of the bases.
Obj** mergeSameExponents(unsigned char k1, unsigned char k2, Split s1, Split s2) {
  if (!powersMerge(s1.base, s2.base, s1.exponent)) return nullptr;
  if (k1 == '%' && k2 == '%') return mergedSquareRoots(nTimes(DupObj(s1.base), DupObj(s2.base)), s1.exponent);
  if (k1 == '$' && k2 == '$') {
    return nRoot(nTimes(DupObj(s1.base), DupObj(s2.base)), simplifiedReciprocal(DupObj(s1.exponent)));
  }
  Obj** s = Simplify(DupObj(s1.exponent));
  if (IsOne(s) || IsMOne(s) || isVariableOrSubscriptedVariable(s1.base) || isVariableOrSubscriptedVariable(s2.base)) {
    DispObj(s);
    return nullptr;
  }
  return nPower(nTimes(DupObj(s1.base), DupObj(s2.base)), s);
}

// Factors of one base with different exponents; null when the bases differ.
// Bases that are additive inverses stay apart: merging them would drop a
// factor (-1) to the second exponent. The result is built from a copy of
// the first base.
Obj** mergeSameBases(unsigned char k1, unsigned char k2, Split s1, Split s2) {
  if (!Equivalent(s1.base, s2.base)) return nullptr;
  if (k1 == '$' && k2 == '$') {
    Obj** total = nPlus(Simplify(DupObj(s1.exponent)), Simplify(DupObj(s2.exponent)));
    return nRoot(DupObj(s1.base), simplifiedReciprocal(total));
  }
  return nPower(DupObj(s1.base), nPlus(DupObj(s1.exponent), DupObj(s2.exponent)));
}

bool isRealNode(Obj** o) { return (*o)->type == 'r'; }

bool sameFactorsFrom(Obj** a, int32_t fromA, Obj** b, int32_t fromB) {
  if ((*a)->count - fromA != (*b)->count - fromB) return false;
  for (int32_t i = fromA, j = fromB; i < (*a)->count; ++i, ++j)
    if (!Equivalent(Slot(a, i), Slot(b, j))) return false;
  return true;
}

double realOf(Obj** o) { return (*o)->data.realval; }
// The real first factor of a product set to a new value, built anew so
// that its sign and an integral value take their usual form.
void setFirstFactor(Obj** product, double value) { SetObj(product, 0, NewReal(value)); }

void removeFirst(Term* t1, Term* t2) {
  t2->rat = raRational(1);
  removeTerm(t1);
}

void closeNonProducts(Term* t1, Term* t2, double r1, double r2) {
  Obj** w1 = t1->what;
  Obj** w2 = t2->what;
  if ((*w1)->type == '*' && (*w1)->count == 2 && isRealNode(Slot(w1, 0)) && Equivalent(Slot(w1, 1), w2)) {
    t2->what = nTimes(NewReal(r2 + r1 * realOf(Slot(w1, 0))), w2);
    removeFirst(t1, t2);
  } else if ((*w2)->type == '*' && (*w2)->count == 2 && isRealNode(Slot(w2, 0)) && Equivalent(Slot(w2, 1), w1)) {
    setFirstFactor(w2, realOf(Slot(w2, 0)) * r2 + r1);
    removeFirst(t1, t2);
  }
}

void closeProducts(Term* t1, Term* t2, double r1, double r2) {
  Obj** w1 = t1->what;
  Obj** w2 = t2->what;
  const int32_t n1 = (*w1)->count;
  const int32_t n2 = (*w2)->count;
  const bool real1 = isRealNode(Slot(w1, 0));
  const bool real2 = isRealNode(Slot(w2, 0));
  if (n1 == n2 && real1 && real2 && sameFactorsFrom(w1, 1, w2, 1)) {
    setFirstFactor(w2, realOf(Slot(w2, 0)) * r2 + realOf(Slot(w1, 0)) * r1);
  } else if (n1 == n2 + 1 && real1 && sameFactorsFrom(w1, 1, w2, 0)) {
    InsertObj(w2, 0, NewReal(r2 + realOf(Slot(w1, 0)) * r1));
  } else if (n2 == n1 + 1 && real2 && sameFactorsFrom(w2, 1, w1, 0)) {
    setFirstFactor(w2, realOf(Slot(w2, 0)) * r2 + r1);
  } else {
    return;
  }
  removeFirst(t1, t2);
}
}  // namespace

void TheyreClose(Term* t1, Term* t2) {
  const double r1 = ratValue(t1->rat);
  const double r2 = ratValue(t2->rat);
  if ((*t1->what)->type == '*' && (*t2->what)->type == '*') closeProducts(t1, t2, r1, r2);
  else closeNonProducts(t1, t2, r1, r2);
}

void MyTheyreClose(Term* t1, Term* t2) {
  const unsigned char k1 = (*t1->what)->type;
  const unsigned char k2 = (*t2->what)->type;
  // Two variables that are not alike neither share a base nor, being
  // variables, merge under one exponent: nothing to split.
  if (k1 == 'v' && k2 == 'v') return;
  Obj** result = nullptr;
  {
    const HeldSplit h1{splitFactor(t1->what, t1->rat)};
    const HeldSplit h2{splitFactor(t2->what, t2->rat)};
    const Split& s1 = h1.split;
    const Split& s2 = h2.split;
    if (CommutesWith(s1.base, s2.base)) {
      const bool sameExponents = Equivalent(s1.exponent, s2.exponent) && k1 != '+' && k2 != '+';
      result = sameExponents ? mergeSameExponents(k1, k2, s1, s2) : mergeSameBases(k1, k2, s1, s2);
    }
  }
  if (result) mergeInto(t1, t2, result);
}

void TermCombine(TermList* tl, unsigned char postype) {
  for (int i = 1; i < tl->nTerms; ++i) {
    oTakeABreath();
    Term* t1 = &tl->terms[i - 1];
    Term* t2 = &tl->terms[i];
    const bool like = Equivalent(t1->what, t2->what);
    const bool inverse = !like && postype == '*' && IsAddInverse(t1->what, t2->what);
    if (!like && !inverse) {
      if (postype == '+') TheyreClose(t1, t2);
      else MyTheyreClose(t1, t2);
      continue;
    }
    if (!raAdd(t2->rat, t1->rat, &t2->rat)) {
      Obj** r = NewReal(ratValue(t1->rat) + ratValue(t2->rat));
      t2->what = postype == '+' ? nTimes(t2->what, r) : nPower(t2->what, r);
      t2->rat = raRational(1);
    }
    if (inverse) {
      DispObj(t1->what);
      t1->what = nNegate(nOne());
    } else {
      removeTerm(t1);
    }
  }
}
