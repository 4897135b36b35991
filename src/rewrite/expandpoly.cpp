#include "rewrite/expandpoly.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/breath.h"
#include "base/rational.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "numeric/calc.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"
#include "rewrite/sumprod.h"
#include "rewrite/termlist.h"
#include "rewrite/termorder.h"

namespace {
// Coefficients are exact; one beyond 32 bits is a real number in the tree,
// the real nearest to it.
using Coefficient = __int128;
constexpr Coefficient kMaxIntCoefficient = INT32_MAX;
constexpr Coefficient kMaxCoefficient = Coefficient{1} << 120;
constexpr uint32_t kMaxExponent = 1u << 24;
constexpr size_t kMaxAtoms = 16;
constexpr uint8_t kScalarClass = 2;
constexpr int32_t kBreathProducts = 256;

using Exponents = std::array<uint32_t, kMaxAtoms>;

// The variables of one product: a copy of a reference to each, and the
// order in which the simplifier writes them as factors.
struct Atoms {
  std::vector<Obj**> refs;
  std::vector<int> order;  // indexes into refs, the first factor first
  bool ordered = true;     // order is that of all refs, none ranking equal

  Atoms() = default;
  Atoms(const Atoms&) = delete;
  Atoms& operator=(const Atoms&) = delete;
  ~Atoms() {
    for (Obj** ref : refs) DispObj(ref);
  }

  size_t size() const { return refs.size(); }

  // The index of the variable a reference names, added when new; -1 when
  // it is not a plain scalar variable (a predefined name, another class, a
  // variable with an order) or there are too many.
  int indexOf(Obj** v) {
    Obj** def = (*v)->data.varrefdummy.varref;
    for (size_t k = 0; k < refs.size(); ++k)
      if ((*refs[k])->data.varrefdummy.varref == def) return static_cast<int>(k);
    if (refs.size() == kMaxAtoms || PredefID(v) != kPredefNone || GetClass(v) != kScalarClass || GetVarOrder(v) != -1)
      return -1;
    refs.push_back(DupObj(v));
    ordered = false;
    return static_cast<int>(refs.size()) - 1;
  }

  // Orders the variables as factors of a product; false when two of them
  // rank equal.
  bool ensureOrdered() {
    if (ordered) return true;
    order.clear();
    for (size_t k = 0; k < refs.size(); ++k) {
      size_t at = order.size();
      while (at > 0 && MultOrder(refs[k], refs[order[at - 1]]) == kFirstGoesFirst) --at;
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), static_cast<int>(k));
    }
    for (size_t a = 0; a < order.size(); ++a)
      for (size_t b = a + 1; b < order.size(); ++b)
        if (MultOrder(refs[order[a]], refs[order[b]]) != kFirstGoesFirst) return false;
    ordered = true;
    return true;
  }
};

// Terms as they stand in a sum: each an integer coefficient, its sign
// included, and stride exponents, one for each variable met so far.
struct Poly {
  size_t stride = 0;
  std::vector<Coefficient> coeffs;
  std::vector<uint32_t> exps;

  size_t size() const { return coeffs.size(); }
  const uint32_t* exponentsOf(size_t k) const { return exps.data() + k * stride; }

  void append(Coefficient c, const Exponents& e, size_t atoms) {
    if (atoms > stride) widen(atoms);
    coeffs.push_back(c);
    exps.insert(exps.end(), e.begin(), e.begin() + static_cast<std::ptrdiff_t>(stride));
  }

  // More variables: the exponents of the new ones are 0.
  void widen(size_t atoms) {
    if (atoms <= stride) return;
    std::vector<uint32_t> wider(size() * atoms, 0);
    for (size_t k = 0; k < size(); ++k)
      for (size_t a = 0; a < stride; ++a) wider[k * atoms + a] = exps[k * stride + a];
    exps.swap(wider);
    stride = atoms;
  }
};

bool withinCoefficient(Coefficient c) { return c >= -kMaxCoefficient && c <= kMaxCoefficient; }

// *c times v; false when that leaves the coefficients.
bool timesWithin(Coefficient* c, Coefficient v) {
  Coefficient product;
  if (__builtin_mul_overflow(*c, v, &product) || !withinCoefficient(product)) return false;
  *c = product;
  return true;
}

bool addExponent(Atoms& atoms, Obj** v, uint32_t k, Exponents* e) {
  const int a = atoms.indexOf(v);
  if (a < 0) return false;
  (*e)[a] += k;
  return (*e)[a] <= kMaxExponent;
}

// Multiplies one factor of a term into *c and *e; false when it is not a
// positive integer (or a real of such a value), a variable, a positive
// integer power of a variable, or a product or negation of such factors.
bool readFactor(Obj** t, Atoms& atoms, Coefficient* c, Exponents* e) {
  switch ((*t)->type) {
    case 'i': {
      const int32_t v = (*t)->data.intval;
      return v >= 1 && timesWithin(c, v);
    }
    case 'r': {
      const double v = (*t)->data.realval;
      if (!(v >= 1 && v <= static_cast<double>(kMaxCoefficient)) || v != std::floor(v)) return false;
      return timesWithin(c, static_cast<Coefficient>(v));
    }
    case 'v': return addExponent(atoms, t, 1, e);
    case '^': {
      Obj** base = Slot(t, 0);
      Obj** k = Slot(t, 1);
      if ((*base)->type != 'v' || (*k)->type != 'i' || (*k)->data.intval < 1) return false;
      const auto power = static_cast<uint32_t>((*k)->data.intval);
      return power <= kMaxExponent && addExponent(atoms, base, power, e);
    }
    case '-':
      *c = -*c;
      return (*t)->count == 1 && readFactor(Slot(t, 0), atoms, c, e);
    case '*':
      if ((*t)->count < 1) return false;
      for (int32_t i = 0; i < (*t)->count; ++i)
        if (!readFactor(Slot(t, i), atoms, c, e)) return false;
      return true;
    default: return false;
  }
}

// The terms of a sum, or the tree as one term, in their order.
bool readPoly(Obj** tree, Atoms& atoms, Poly* poly) {
  const bool sum = (*tree)->type == '+';
  const int32_t n = sum ? (*tree)->count : 1;
  for (int32_t i = 0; i < n; ++i) {
    Coefficient c = 1;
    Exponents e{};
    if (!readFactor(sum ? Slot(tree, i) : tree, atoms, &c, &e)) return false;
    poly->append(c, e, atoms.size());
  }
  poly->widen(atoms.size());
  return true;
}

// What one simplify pass reads from the products of the terms of two sums,
// like terms combined. The product of two terms, simplified, is c times the
// monomial: a positive one gives the term (c, monomial), a negative one the
// negated product as a term of its own, and a constant of either sign goes
// into the constant. Entry k is a monomial with the coefficient rats[k] when tags[k]
// is 0, else the negation of tags[k] times the monomial, rats[k] times.
struct PassTerms {
  size_t stride = 0;
  std::vector<Coefficient> tags;
  std::vector<Coefficient> rats;
  std::vector<uint32_t> exps;
  Coefficient constant = 0;
  bool negatives = false;
  bool beyond32 = false;  // a coefficient leaves 32 bits

  size_t size() const { return rats.size(); }
  const uint32_t* exponentsOf(size_t k) const { return exps.data() + k * stride; }
};

bool beyond32Bits(Coefficient c) { return c > kMaxIntCoefficient || -c > kMaxIntCoefficient; }

// Like entries of PassTerms found by their tag and exponents.
class EntryTable {
 public:
  // Room for about expected entries from the start.
  EntryTable(PassTerms* terms, size_t expected) : terms_(terms) {
    size_t slots = 64;
    while (slots < 2 * expected) slots *= 2;
    slots_.assign(slots, -1);
    terms_->tags.reserve(expected);
    terms_->rats.reserve(expected);
    terms_->exps.reserve(expected * terms_->stride);
  }

  // The entry of the tag and exponents, made with rat 0 when new.
  size_t find(Coefficient tag, const uint32_t* e) {
    if (2 * (terms_->size() + 1) > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    for (size_t s = hashOf(tag, e) & mask;; s = (s + 1) & mask) {
      const int32_t k = slots_[s];
      if (k < 0) {
        slots_[s] = static_cast<int32_t>(add(tag, e));
        return static_cast<size_t>(slots_[s]);
      }
      if (matches(static_cast<size_t>(k), tag, e)) return static_cast<size_t>(k);
    }
  }

 private:
  uint64_t hashOf(Coefficient tag, const uint32_t* e) const {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<uint64_t>(tag);
    for (size_t a = 0; a < terms_->stride; ++a) h = (h ^ e[a]) * 0x100000001b3ull + (h >> 31);
    return h ^ (h >> 29);
  }

  bool matches(size_t k, Coefficient tag, const uint32_t* e) const {
    if (terms_->tags[k] != tag) return false;
    const uint32_t* f = terms_->exponentsOf(k);
    for (size_t a = 0; a < terms_->stride; ++a)
      if (f[a] != e[a]) return false;
    return true;
  }

  size_t add(Coefficient tag, const uint32_t* e) {
    terms_->tags.push_back(tag);
    terms_->rats.push_back(0);
    terms_->exps.insert(terms_->exps.end(), e, e + terms_->stride);
    return terms_->size() - 1;
  }

  void grow() {
    slots_.assign(2 * slots_.size(), -1);
    const size_t mask = slots_.size() - 1;
    for (size_t k = 0; k < terms_->size(); ++k) {
      size_t s = hashOf(terms_->tags[k], terms_->exponentsOf(k)) & mask;
      while (slots_[s] >= 0) s = (s + 1) & mask;
      slots_[s] = static_cast<int32_t>(k);
    }
  }

  PassTerms* terms_;
  std::vector<int32_t> slots_;
};

bool allZero(const uint32_t* e, size_t n) {
  for (size_t a = 0; a < n; ++a)
    if (e[a]) return false;
  return true;
}

// Adds one simplified product c times the monomial e; false when a sum
// leaves the coefficients.
bool addProduct(Coefficient c, const uint32_t* e, PassTerms* pass, EntryTable* table) {
  Coefficient* sum = nullptr;
  if (allZero(e, pass->stride)) {
    sum = &pass->constant;
    *sum += c;
  } else {
    const size_t k = table->find(c > 0 ? 0 : -c, e);
    if (c < 0) pass->negatives = true;
    sum = &pass->rats[k];
    *sum += c > 0 ? c : 1;
  }
  if (beyond32Bits(c) || beyond32Bits(*sum)) pass->beyond32 = true;
  return *sum <= kMaxCoefficient && -*sum <= kMaxCoefficient;
}

// The pass with like terms of both signs together, each monomial once with
// the sum of its coefficients, their signs included: what the simplifier's
// passes would come to if they combined the reals of negated products with
// those of the others; false when a sum leaves the coefficients.
bool combineSigns(PassTerms* pass) {
  PassTerms combined;
  combined.stride = pass->stride;
  combined.constant = pass->constant;
  combined.negatives = true;
  EntryTable table(&combined, pass->size());
  for (size_t k = 0; k < pass->size(); ++k) {
    Coefficient c = pass->rats[k];
    if (pass->tags[k] != 0 && !timesWithin(&c, -pass->tags[k])) return false;
    const uint32_t* e = pass->exponentsOf(k);
    Coefficient* sum = allZero(e, pass->stride) ? &combined.constant : &combined.rats[table.find(0, e)];
    *sum += c;
    if (!withinCoefficient(*sum)) return false;
  }
  *pass = std::move(combined);
  return true;
}

// Whether the trees of the pass are those the simplifier gives. Beyond 32
// bits its coefficients become reals, which it adds up pass by pass: the
// sum of its passes is known when no product is negative and auto-simplify
// is on. With negative products it would leave some like terms apart,
// their reals never meeting; auto-simplify then gets them combined.
bool asTheSimplifierGives(PassTerms* pass) {
  if (!pass->beyond32 || (!pass->negatives && AutoSimplifyMode)) return true;
  return pass->negatives && AutoSimplifyMode && combineSigns(pass);
}

// The products of every term of f by every term of p, f's term outer, as
// a simplify pass reads them; false when a number leaves 32 bits.
bool multiplied(const Poly& f, const Poly& p, PassTerms* pass) {
  const size_t n = f.stride;
  pass->stride = n;
  // A product has as many terms as both factors together, a few times
  // over, far fewer than the products of their terms when they are large.
  EntryTable table(pass, std::min(f.size() * p.size(), 4 * (f.size() + p.size())));
  std::vector<uint32_t> e(n);
  int32_t made = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const uint32_t* fe = f.exponentsOf(i);
    for (size_t j = 0; j < p.size(); ++j) {
      if (++made % kBreathProducts == 0) oTakeABreath();
      Coefficient c = f.coeffs[i];
      if (!timesWithin(&c, p.coeffs[j])) return false;
      const uint32_t* pe = p.exponentsOf(j);
      for (size_t a = 0; a < n; ++a) {
        e[a] = fe[a] + pe[a];
        if (e[a] > kMaxExponent) return false;
      }
      if (!addProduct(c, e.data(), pass, &table)) return false;
    }
  }
  return asTheSimplifierGives(pass);
}

// A polynomial as the pass gives it, each monomial once.
PassTerms passOf(const Poly& poly) {
  PassTerms pass;
  pass.stride = poly.stride;
  for (size_t k = 0; k < poly.size(); ++k) {
    const uint32_t* e = poly.exponentsOf(k);
    if (allZero(e, poly.stride)) {
      pass.constant += poly.coeffs[k];
      continue;
    }
    pass.tags.push_back(0);
    pass.rats.push_back(poly.coeffs[k]);
    pass.exps.insert(pass.exps.end(), e, e + poly.stride);
  }
  return pass;
}

// The terms of a pass without negatives, as a polynomial.
Poly polyOf(PassTerms&& pass) {
  Poly poly;
  poly.stride = pass.stride;
  poly.coeffs = std::move(pass.rats);
  poly.exps = std::move(pass.exps);
  if (pass.constant != 0) {
    poly.coeffs.push_back(pass.constant);
    poly.exps.insert(poly.exps.end(), pass.stride, 0);
  }
  return poly;
}

// A variable to the power e, or the variable itself.
Obj** factorOf(Obj** ref, uint32_t e) {
  Obj** v = DupObj(ref);
  return e == 1 ? v : nPower(v, NewInt(static_cast<int32_t>(e)));
}

// The monomial as the simplifier writes a product: the coefficient (when
// given) first, then each variable or its power in their order; one factor
// alone stands by itself.
Obj** monomialTree(const uint32_t* e, const Atoms& atoms, Obj** coefficient) {
  OwnedTree heldCoefficient{coefficient};
  int32_t count = coefficient ? 1 : 0;
  int last = -1;
  for (int a : atoms.order) {
    if (!e[a]) continue;
    ++count;
    last = a;
  }
  if (count == 1) {
    heldCoefficient.tree = nullptr;
    return coefficient ? coefficient : factorOf(atoms.refs[last], e[last]);
  }
  Obj** product = NewNary('*', count);
  OwnedTree built{product};
  int32_t slot = 0;
  if (coefficient) SetObj(product, slot++, coefficient);
  heldCoefficient.tree = nullptr;
  for (int a : atoms.order)
    if (e[a]) SetObj(product, slot++, factorOf(atoms.refs[a], e[a]));
  built.tree = nullptr;
  return product;
}

// c times the monomial as the simplifier writes a product: the number in
// front, or alone.
Obj** productTerm(Coefficient c, const uint32_t* e, const Atoms& atoms) {
  return monomialTree(e, atoms, c == 1 && !allZero(e, atoms.size()) ? nullptr : NewInt(static_cast<int32_t>(c)));
}

Coefficient magnitudeOf(Coefficient c) { return c < 0 ? -c : c; }

// The rest of entry k once its coefficient is taken off, as a simplified
// term of the sum; a coefficient beyond 32 bits is a real that stays in the
// term, first, its sign left to the term's rational.
Obj** entryTree(const PassTerms& pass, size_t k, const Atoms& atoms) {
  const Coefficient tag = pass.tags[k];
  const Coefficient rat = pass.rats[k];
  const uint32_t* e = pass.exponentsOf(k);
  Obj** what = nullptr;
  if (tag != 0) what = nNegate(productTerm(tag, e, atoms));
  else if (beyond32Bits(rat)) what = monomialTree(e, atoms, NewReal(static_cast<double>(magnitudeOf(rat))));
  else what = monomialTree(e, atoms, nullptr);
  (*what)->maybecollapse = 1;
  return what;
}

int32_t entryRat(const PassTerms& pass, size_t k) {
  const Coefficient rat = pass.rats[k];
  if (!beyond32Bits(rat)) return static_cast<int32_t>(rat);
  return rat < 0 ? -1 : 1;
}

// A term of a sum as a product of powers, as the sum's order reads it:
// its variables from the last factor on, each as its place among the
// factors and then its power the higher first (so that a smaller word goes
// first), and, when its coefficient is held as a real, that real as its
// first factor.
struct SumRank {
  const uint64_t* powers;
  int length;
  int factors;
  bool realCoefficient;
  double coefficient;
};

// Whether term a goes before term b in a sum: the powers compared from the
// last factor on; when one runs out, a real before a power and of two
// reals the smaller; then a single factor goes after the product that ends
// like it, and of two products the shorter goes first.
bool rankedFirst(const SumRank& a, const SumRank& b) {
  const int common = std::min(a.length, b.length);
  for (int k = 0; k < common; ++k)
    if (a.powers[k] != b.powers[k]) return a.powers[k] < b.powers[k];
  const bool aRanOut = a.length == common;
  const bool bRanOut = b.length == common;
  const bool realNextA = aRanOut && a.realCoefficient;
  const bool realNextB = bRanOut && b.realCoefficient;
  if (realNextA && realNextB && a.coefficient != b.coefficient) return a.coefficient < b.coefficient;
  if (realNextA != realNextB && !(aRanOut && bRanOut)) return realNextA;
  if (a.factors == b.factors) return false;
  const bool aShorter = a.factors < b.factors;
  return std::min(a.factors, b.factors) == 1 ? !aShorter : aShorter;
}

// The entries in the order their terms are likely to take in the sum; as
// they come when some are negated (their order is not guessed).
std::vector<int> likelySumOrder(const PassTerms& pass, const Atoms& atoms) {
  const size_t n = pass.size();
  std::vector<int> order(n);
  for (size_t k = 0; k < n; ++k) order[k] = static_cast<int>(k);
  for (Coefficient tag : pass.tags)
    if (tag != 0) return order;
  const size_t stride = atoms.order.size();
  std::vector<uint64_t> powers(n * stride);
  std::vector<SumRank> ranks(n);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t* e = pass.exponentsOf(k);
    SumRank& r = ranks[k];
    r.powers = powers.data() + k * stride;
    r.length = 0;
    for (size_t place = stride; place-- > 0;) {
      const uint32_t power = e[atoms.order[place]];
      if (power) powers[k * stride + r.length++] = uint64_t{place} << 32 | (UINT32_MAX - power);
    }
    r.realCoefficient = beyond32Bits(pass.rats[k]);
    r.coefficient = static_cast<double>(magnitudeOf(pass.rats[k]));
    r.factors = r.length + r.realCoefficient;
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) { return rankedFirst(ranks[a], ranks[b]); });
  return order;
}

// Whether every term goes strictly before the next; a sort then leaves the
// list as it is.
bool inSumOrder(const TermList* tl, int n) {
  uint8_t before = n ? GetClass(tl->terms[0].what) : 0;
  for (int k = 1; k < n; ++k) {
    const uint8_t cls = GetClass(tl->terms[k].what);
    if (AddOrderOfClasses(tl->terms[k - 1].what, before, tl->terms[k].what, cls) != kFirstGoesFirst) return false;
    before = cls;
  }
  return true;
}

// The terms appended in a likely order are sorted, unless they are in order
// already; then from the order the entries came in, so that terms ranking
// equal end where they always do.
void sortSumTerms(TermList* tl, int n, const std::vector<int>& appended) {
  if (inSumOrder(tl, n)) return;
  std::vector<Term> asAppended(tl->terms, tl->terms + n);
  for (int k = 0; k < n; ++k) tl->terms[appended[k]] = asAppended[k];
  TermSort(tl, 0, n, AddOrderOfClasses);
}

// The sum the pass gives: the terms sorted, combined and rebuilt by the
// simplifier's own steps.
Obj** passTree(const PassTerms& pass, const Atoms& atoms) {
  const int n = static_cast<int>(pass.size());
  const std::vector<int> order = likelySumOrder(pass, atoms);
  TermList* tl = EmptyTermList(n + 8, '+');
  if (beyond32Bits(pass.constant)) {
    tl->rational = 0;
    tl->coeffreal = static_cast<double>(pass.constant);
  } else {
    tl->coeff = raRational(static_cast<int32_t>(pass.constant));
  }
  try {
    for (int k : order)
      AppTermRaw(tl, entryRat(pass, static_cast<size_t>(k)), 1, entryTree(pass, static_cast<size_t>(k), atoms));
    sortSumTerms(tl, n, order);
    TermCombine(tl, '+');
  } catch (...) {
    DisposeTermListAndTerms(tl);
    throw;
  }
  Obj** sum = MergeToRange(RecoverAdd(tl));
  (*sum)->maybecollapse = 1;
  return sum;
}
}  // namespace

// The variables met and, while the partial product is not a tree, the
// polynomial it is.
struct PolyChain {
  Atoms atoms;
  Poly poly;
};

PartialProduct::PartialProduct(Obj** tree) : tree_(tree) {}

PartialProduct::~PartialProduct() {
  if (tree_) DispObj(tree_);
}

bool PartialProduct::multiplyBy(Obj** factor) {
  OwnedTree held{factor};
  if (TheoryHasRules(kRuleSimplify)) {
    held.tree = nullptr;
    return false;
  }
  if (!chain_) chain_ = std::make_unique<PolyChain>();
  Atoms& atoms = chain_->atoms;
  Poly f;
  Poly fromTree;
  const bool read = readPoly(factor, atoms, &f) && (!tree_ || readPoly(tree_, atoms, &fromTree));
  Poly& p = tree_ ? fromTree : chain_->poly;
  const bool aSum = (*factor)->type == '+' || (tree_ ? (*tree_)->type == '+' : p.size() >= 2);
  PassTerms pass;
  if (!read || !aSum || !atoms.ensureOrdered()) {
    held.tree = nullptr;
    return false;
  }
  f.widen(atoms.size());
  p.widen(atoms.size());
  if (!multiplied(f, p, &pass)) {
    held.tree = nullptr;
    return false;
  }
  if (!pass.negatives) {
    chain_->poly = polyOf(std::move(pass));
    if (tree_) DispObj(tree_);
    tree_ = nullptr;
    return true;
  }
  Obj** product = passTree(pass, atoms);
  if (tree_) DispObj(tree_);
  tree_ = nullptr;
  tree_ = AutoSimplifyMode ? SimpOne(product) : product;
  return true;
}

Obj** PartialProduct::take(bool* fixed) {
  *fixed = !tree_;
  if (!tree_) chain_->poly.widen(chain_->atoms.size());
  Obj** tree = tree_ ? tree_ : passTree(passOf(chain_->poly), chain_->atoms);
  tree_ = nullptr;
  return tree;
}

void PartialProduct::set(Obj** tree) { tree_ = tree; }
