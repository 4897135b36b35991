#include "rewrite/collect.h"

#include <utility>
#include <vector>

#include "algebra/factor.h"
#include "algebra/polynomial.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "rewrite/sumprod.h"

namespace {
constexpr int kMaxFactors = 50;
constexpr int kBackwardExpandRules = -2;
constexpr int32_t kMaxWrittenOutPower = 19;
constexpr int kMaxPeeledFactors = 5;

void coMissing(Obj**, Obj***) { oASSERT(!"CollectMsg: a kind collect is never given"); }

bool fillCollectMsg() {
  FillMsgTable<CollectHandler>(CollectMsg, coMissing,
                               {{"+-m", coAdd},
                                {"*/", coMultDiv},
                                {"^", coPow},
                                {")", coEvalAt},
                                {"!$%'(,:;<=>?[\\]_`acdfijlnprsvx{|", coOther}});
  return true;
}
const bool collectMsgFilled = fillCollectMsg();

bool isType(Obj** o, unsigned char code) { return (*o)->type == code; }

// A factor of a term with its exponent; the same base may come several
// times.
struct FactorEntry {
  Obj** factor;
  afraction exp;
  bool found = false;  // candidates: met in the term being merged
};
using FactorList = std::vector<FactorEntry>;

// Nodes made for entries (the -1 of a negation, a product of copies of
// trailing non-commuting factors) live as long as the lists that point at
// them.
class MadeNodes {
 public:
  MadeNodes() = default;
  MadeNodes(const MadeNodes&) = delete;
  MadeNodes& operator=(const MadeNodes&) = delete;
  ~MadeNodes() {
    for (Obj** o : nodes_) DispObj(o);
  }
  Obj** keep(Obj** o) {
    nodes_.push_back(o);
    return o;
  }

 private:
  std::vector<Obj**> nodes_;
};

void addEntry(FactorList* list, Obj** factor, afraction e) {
  if (list->size() < kMaxFactors) list->push_back({factor, e});
}

// The value of an integer literal, also of a number as typed that reads
// as one.
bool intLiteral(Obj** o, int32_t* value) {
  if (!IsInt(o)) return false;
  *value = GetInt(o);
  return true;
}

bool nonNegativeIntLiteral(Obj** o, int32_t* value) { return intLiteral(o, value) && *value >= 0; }

// A quotient p/q of non-negative integer literals.
bool literalQuotient(Obj** o, afraction* value) {
  int32_t p = 0, q = 0;
  if (!isType(o, '/') || !nonNegativeIntLiteral(Slot(o, 0), &p) || !nonNegativeIntLiteral(Slot(o, 1), &q))
    return false;
  *value = afFraction(p, q);
  return true;
}

// The rational exponent a power's exponent literally is: n, -n, p/q or
// -(p/q).
bool literalExponent(Obj** E, afraction* value) {
  int32_t n = 0;
  if (nonNegativeIntLiteral(E, &n)) {
    *value = afFraction(n, 1);
    return true;
  }
  if (literalQuotient(E, value)) return true;
  if (!isType(E, '-')) return false;
  Obj** inner = Slot(E, 0);
  afraction magnitude;
  if (nonNegativeIntLiteral(inner, &n)) magnitude = afFraction(n, 1);
  else if (!literalQuotient(inner, &magnitude)) return false;
  return afNegate(magnitude, value);
}

void fillfacs(Obj** node, afraction e, FactorList* list, MadeNodes* made);

// The factors of a product up to the first of a class above 2; that one and
// the rest form one entry when their class is below 3.
void fillProductFactors(Obj** node, afraction e, FactorList* list, MadeNodes* made) {
  const int32_t count = (*node)->count;
  for (int32_t i = 0; i < count; ++i) {
    Obj** f = Slot(node, i);
    if (GetClass(f) <= 2) {
      fillfacs(f, e, list, made);
      continue;
    }
    if (list->size() >= kMaxFactors) return;
    Obj** rest = node;
    if (i > 0) {
      rest = made->keep(NewNary('*', count - i));
      for (int32_t k = i; k < count; ++k) SetObj(rest, k - i, DupObj(Slot(node, k)));
    }
    if (GetClass(rest) < 3) addEntry(list, rest, e);
    return;
  }
}

// A factor whose exponent does not fit is left out: it is not collected.
void fillfacs(Obj** node, afraction e, FactorList* list, MadeNodes* made) {
  afraction scaled;
  switch ((*node)->type) {
    case '%':
      if (afMult(e, afFraction(1, 2), &scaled)) fillfacs(Slot(node, 0), scaled, list, made);
      return;
    case '(': fillfacs(Slot(node, 0), e, list, made); return;
    case '*': fillProductFactors(node, e, list, made); return;
    case '-':
      fillfacs(Slot(node, 0), e, list, made);
      if (e.rat.num % 2 != 0 && list->size() < kMaxFactors) addEntry(list, made->keep(nMOne()), afraction{});
      return;
    case '/':
      if (afNegate(e, &scaled)) fillfacs(Slot(node, 1), scaled, list, made);
      fillfacs(Slot(node, 0), e, list, made);
      return;
    case '^': {
      afraction power;
      if (!literalExponent(Slot(node, 1), &power)) addEntry(list, node, e);
      else if (afMult(e, power, &scaled)) fillfacs(Slot(node, 0), scaled, list, made);
      return;
    }
    default:
      if (GetClass(node) < 3) addEntry(list, node, e);
      return;
  }
}

// A factor that is zero: 0 itself, or one that simplifies to 0 (x - x,
// ln 1), which dividing the term by it would turn into 0/0.
bool isZeroFactor(Obj** factor) {
  if (IsZero(factor)) return true;
  if (IsLeaf(factor)) return false;
  const OwnedTree simplified{Simplify(DupObj(factor))};
  return IsZero(simplified.tree);
}

// A term equivalent to zero has no factors and is marked zero.
// A factor zero to a positive power makes its term zero.
bool hasZeroFactor(const FactorList& list) {
  for (const FactorEntry& e : list)
    if (e.exp.rat.num > 0 && isZeroFactor(e.factor)) return true;
  return false;
}

// A zero term, also a product with a zero factor, gets an empty list: its
// factors are never divided out of the others.
FactorList FillFactors(Obj** term, bool* zero, MadeNodes* made) {
  FactorList list;
  *zero = IsZero(term);
  if (!*zero) fillfacs(term, afraction{}, &list, made);
  if (hasZeroFactor(list)) {
    *zero = true;
    list.clear();
  }
  return list;
}

// Integers and reals inside sums, products, negations, quotients and
// matrices, and in the bases of powers, split into prime powers. A child
// is out of its slot while it is split; an error puts the empty slot
// there.
Obj** breakupints(Obj** node);

void breakupChild(Obj** node, int32_t i) {
  Obj** child = TakeObj(node, i);
  try {
    SetObj(node, i, breakupints(child));
  } catch (...) {
    SetObj(node, i, NewUnk());
    throw;
  }
}

Obj** breakupints(Obj** node) {
  switch ((*node)->type) {
    case 'i': return FactorInt(node);
    case 'r': return FactorReal(node);
    case '+': case '*': case '-': case '/': case 'm':
      for (int32_t i = 0; i < (*node)->count; ++i) breakupChild(node, i);
      return node;
    case '^': breakupChild(node, 0); return node;
    default: return node;
  }
}

bool isCandidate(Obj** c, Obj** f) { return Equivalent(c, f) || IsAddInverse(c, f); }

// Merges one term's factors into the candidates: each candidate keeps the
// smallest exponent it has over the non-zero terms, 0 for a term that lacks
// it, so positive exponents survive only for factors of every term and
// negative ones (denominators) from any term. An exponent of exactly 1/2
// is not taken out.
void Augment(FactorList* cands, bool* noTermYet, const FactorList& list, bool zero) {
  if (*noTermYet) {
    *cands = list;
    *noTermYet = zero;
    return;
  }
  if (zero) return;
  for (FactorEntry& c : *cands) c.found = false;
  for (const FactorEntry& t : list) {
    FactorEntry* match = nullptr;
    for (FactorEntry& c : *cands) {
      if (isCandidate(c.factor, t.factor)) {
        match = &c;
        break;
      }
    }
    if (match) {
      match->found = true;
      if (afLess(t.exp, match->exp)) match->exp = t.exp;
    } else if (cands->size() < kMaxFactors) {
      cands->push_back({t.factor, afLess(t.exp, afFraction(0, 1)) ? t.exp : afFraction(0, 1)});
    }
  }
  const afraction half = afFraction(1, 2);
  for (FactorEntry& c : *cands) {
    if ((!c.found && c.exp.rat.num >= 0) || afEqual(c.exp, half)) c.exp = afFraction(0, 1);
  }
}

Obj** nodeOf(unsigned char type, const std::vector<Obj**>& children) {
  Obj** node = NewNary(type, static_cast<int32_t>(children.size()));
  for (size_t i = 0; i < children.size(); ++i) SetObj(node, static_cast<int32_t>(i), children[i]);
  return node;
}

// A copy of the factors as one product (the factor itself when alone).
Obj** productOfCopies(const std::vector<Obj**>& factors) {
  if (factors.size() == 1) return DupObj(factors[0]);
  Obj** product = NewNary('*', static_cast<int32_t>(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i) SetObj(product, static_cast<int32_t>(i), DupObj(factors[i]));
  return product;
}

void disposeAll(std::vector<Obj**>* nodes) {
  for (Obj**& o : *nodes) DispObj(std::exchange(o, nullptr));
}

// The candidates with non-zero exponents as numerator and denominator
// factors (the latter with the exponent's magnitude); a candidate whose
// exponent cannot be negated is not collected.
void splitCandidates(const FactorList& cands, std::vector<Obj**>* numerator, std::vector<Obj**>* denominator) {
  for (const FactorEntry& c : cands) {
    afraction magnitude;
    if (c.exp.rat.num > 0) numerator->push_back(NewRatPower(DupObj(c.factor), c.exp.rat.num, c.exp.rat.denom));
    else if (c.exp.rat.num < 0 && afNegate(c.exp, &magnitude))
      denominator->push_back(NewRatPower(DupObj(c.factor), magnitude.rat.num, magnitude.rat.denom));
  }
}

// Each term times the denominator factors, over the numerator factors,
// simplified twice.
void divideTerms(Obj** sum, const std::vector<Obj**>& numerator, const std::vector<Obj**>& denominator) {
  for (int32_t i = 0; i < (*sum)->count; ++i) {
    Obj** t = TakeObj(sum, i);
    try {
      if (!denominator.empty()) t = nTimes(t, productOfCopies(denominator));
      if (!numerator.empty()) t = nDiv(t, productOfCopies(numerator));
      SetObj(sum, i, Simplify(Simplify(t)));
    } catch (...) {
      SetObj(sum, i, NewUnk());
      throw;
    }
  }
}

// The factor at place which from the front or the back of a term (in a
// negation, of its operand); a term that is not a product is its own only
// factor. From the back, a factor of a class above 3 before the place
// sends the search to the first factor.
Obj** findfirstfactor(Obj** term, int32_t which, bool back) {
  if (isType(term, '-')) term = Slot(term, 0);
  if (!isType(term, '*') || (*term)->count < 1) return which == 0 ? term : nullptr;
  const int32_t count = (*term)->count;
  int32_t index = back ? count - 1 - which : which;
  if (index < 0 || index >= count) return nullptr;
  if (back && index > 0) {
    for (int32_t k = 0; k < index; ++k) {
      if (GetClass(Slot(term, k)) > 3) {
        index = 0;
        break;
      }
    }
  }
  return Slot(term, index);
}

// Factors every term has at the same place from one end move into the
// list (the back pass inserting at `at`, so trailing factors keep their
// order); each is replaced by 1 in the terms.
void peeloff(Obj** sum, bool back, std::vector<Obj**>* list, size_t at) {
  for (int32_t which = 0; which < kMaxPeeledFactors; ++which) {
    Obj** first = findfirstfactor(Slot(sum, 0), which, back);
    if (!first) return;
    for (int32_t t = 1; t < (*sum)->count; ++t) {
      Obj** f = findfirstfactor(Slot(sum, t), which, back);
      if (!f || !Equivalent(first, f)) return;
    }
    list->insert(back ? list->begin() + static_cast<std::ptrdiff_t>(at) : list->end(), DupObj(first));
    for (int32_t t = 0; t < (*sum)->count; ++t) DispObj(RepMe(findfirstfactor(Slot(sum, t), which, back), nOne()));
  }
}

// The non-commuting factors every term shares at its start and its end;
// *at is where the rest of the sum goes between them.
void NCFactors(Obj** sum, std::vector<Obj**>* list, size_t* at) {
  *at = 0;
  if ((*sum)->count == 0) return;
  peeloff(sum, false, list, 0);
  *at = list->size();
  peeloff(sum, true, list, *at);
}

// The current polynomial variable is put back however the work ends.
class SavedPolynomialVar {
 public:
  SavedPolynomialVar() { SavePolynomialVar(&saved_); }
  SavedPolynomialVar(const SavedPolynomialVar&) = delete;
  SavedPolynomialVar& operator=(const SavedPolynomialVar&) = delete;
  ~SavedPolynomialVar() {
    ResetPolynomialVar();
    RestorePolynomialVar(saved_);
  }

 private:
  Obj** saved_ = nullptr;
};

Obj** nPowerOfCopy(Obj** base, Obj** exponent) { return nPower(DupObj(base), DupObj(exponent)); }

// B^n written out as |n| factors, each B^-1 when n is negative; B^0 is 1
// (an empty product would be no expression).
Obj** writtenOutPower(Obj** base, int32_t n) {
  if (n == 0) return nOne();
  const int32_t count = n < 0 ? -n : n;
  Obj** product = NewNary('*', count);
  for (int32_t i = 0; i < count; ++i) SetObj(product, i, n < 0 ? nPower(DupObj(base), nMOne()) : DupObj(base));
  return product;
}

Obj** powerOfEachTerm(Obj** base, Obj** sum) {
  Obj** product = NewNary('*', (*sum)->count);
  for (int32_t i = 0; i < (*sum)->count; ++i) SetObj(product, i, nPowerOfCopy(base, Slot(sum, i)));
  return product;
}

Obj** powerOfEachFactor(Obj** base, Obj** product) {
  Obj** power = nPowerOfCopy(base, Slot(product, 0));
  for (int32_t i = 1; i < (*product)->count; ++i) power = nPower(power, DupObj(Slot(product, i)));
  return power;
}

// The split form of a power, or null when it stays.
Obj** splitPower(Obj** base, Obj** E) {
  if (IsInteger(E)) {
    const int32_t n = GetInt(E);
    return n >= -kMaxWrittenOutPower && n <= kMaxWrittenOutPower ? writtenOutPower(base, n) : nullptr;
  }
  if (isType(E, '+')) return powerOfEachTerm(base, E);
  if (isType(E, '*') && (*E)->count > 0) return powerOfEachFactor(base, E);
  return nullptr;
}
}  // namespace

MsgTable<CollectHandler> CollectMsg;

afraction afFraction(int32_t num, int32_t denom) {
  afraction a;
  a.rat = {num, denom};
  raNormalize(&a.rat);
  return a;
}

bool afNegate(afraction a, afraction* dest) { return raSub(raRational(0), a.rat, &dest->rat); }

bool afMult(afraction a, afraction b, afraction* dest) {
  rt product;
  if (!raMult(a.rat, b.rat, &product)) return false;
  dest->rat = product;
  return true;
}

bool afLess(afraction a, afraction b) {
  return static_cast<double>(a.rat.num) / a.rat.denom < static_cast<double>(b.rat.num) / b.rat.denom;
}

bool afEqual(afraction a, afraction b) { return a.rat.num == b.rat.num && a.rat.denom == b.rat.denom; }

Obj** Collect(Obj** obj) {
  if (Obj** replacement = LookupTransformation(obj, kBackwardExpandRules)) return replacement;
  CollectMsg[TypeIndex(obj)](obj, &obj);
  return obj;
}

void CommonFactors(Obj** obj, Obj*** pfactors, Obj*** premainder) {
  obj = breakupints(obj);
  std::vector<Obj**> numerator, denominator;
  try {
    MadeNodes made;
    FactorList cands;
    bool noTermYet = true;
    for (int32_t i = 0; i < (*obj)->count; ++i) {
      bool zero = false;
      const FactorList list = FillFactors(Slot(obj, i), &zero, &made);
      Augment(&cands, &noTermYet, list, zero);
    }
    if (!noTermYet) splitCandidates(cands, &numerator, &denominator);
    if (!numerator.empty() || !denominator.empty()) divideTerms(obj, numerator, denominator);
  } catch (...) {
    disposeAll(&numerator);
    disposeAll(&denominator);
    throw;
  }
  for (Obj**& d : denominator) d = nRecip(d);
  numerator.insert(numerator.end(), denominator.begin(), denominator.end());
  *pfactors = nodeOf('*', numerator);
  *premainder = obj;
}

void coAdd(Obj** obj, Obj*** pobj) {
  SavedPolynomialVar saved;
  ChoosePolynomialVar(obj);
  Obj** common = nullptr;
  Obj** rest = nullptr;
  CommonFactors(obj, &common, &rest);
  common = SmoothObj(common);
  std::vector<Obj**> list;
  try {
    size_t at = 0;
    NCFactors(rest, &list, &at);
    Obj** poly = CleanupPoly(FormPoly(std::exchange(rest, nullptr)));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), poly);
  } catch (...) {
    disposeAll(&list);
    DispObj(rest);
    DispObj(common);
    throw;
  }
  Obj** product = SmoothObj(nodeOf('*', list));
  Obj** result = product;
  if (IsOne(common)) DispObj(common);
  else result = nTimes(common, product);
  *pobj = SimpOne(result);
}

void coMultDiv(Obj** obj, Obj*** pobj) {
  Obj** sum = NewNary('+', 1);
  SetObj(sum, 0, obj);
  Obj** common = nullptr;
  Obj** rest = nullptr;
  CommonFactors(sum, &common, &rest);
  Obj** term = TakeObj(rest, 0);
  DispObj(rest);
  if (isType(term, '*')) {
    for (int32_t i = 0; i < (*term)->count; ++i) InsertObj(common, (*common)->count, TakeObj(term, i));
    DispObj(term);
  } else {
    InsertObj(common, (*common)->count, term);
  }
  *pobj = SmoothObj(common);
}

void coPow(Obj** obj, Obj*** pobj) {
  Obj** result = splitPower(Slot(obj, 0), Slot(obj, 1));
  if (!result) {
    *pobj = obj;
    return;
  }
  DispObj(obj);
  *pobj = result;
}

void coEvalAt(Obj** obj, Obj*** pobj) {
  *pobj = obj;
  Obj** lower = Slot(obj, 1);
  Obj** upper = (*obj)->count > 2 ? Slot(obj, 2) : nullptr;
  if (!isType(lower, '=') || (upper && !isType(upper, '='))) oError(kErrEvalAtNotEquation);
  Obj** body = Slot(obj, 0);
  const bool sameVariable = !upper || Equivalent(Slot(upper, 0), Slot(lower, 0));
  if (!IsKnowable(Slot(lower, 0)) || !sameVariable || !isType(body, 'j') || (*body)->count != 1) return;
  Obj** integral = TakeObj(obj, 0);
  InsertObj(integral, 1, TakeObj(lower, 1));
  if (upper) InsertObj(integral, 2, TakeObj(upper, 1));
  DispObj(obj);
  *pobj = integral;
}

void coOther(Obj** obj, Obj*** pobj) { *pobj = obj; }
