/*
 * Simplifies sums, products and quotients by flattening a tree into a term list, having it sorted
 * and its like neighbours combined, and building a new tree from what is left. The list keeps its
 * numeric part apart from its terms, so the rebuild adds that part at the end. The handlers
 * consume the tree they get, and RecoverAdd and RecoverMult consume the list. Until that handover
 * guardList frees the list on an error, afterwards PendingTrees does, so the two must not overlap.
 */
#include "rewrite/sumprod.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/error.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "rewrite/derivative.h"
#include "rewrite/simplify.h"
#include "rewrite/termlist.h"
#include "rewrite/termmerge.h"
#include "rewrite/termorder.h"

uint8_t newmadeproduct = 0;

namespace {
// Smaller than the gap between 1 and its neighbouring doubles, so in effect just an exact 1 is
// left out as a factor.
constexpr double kUnitCoefficientTolerance = 1e-19;

bool isType(Obj** o, unsigned char code) { return (*o)->type == code; }

Obj** oneFactorUnwrapped(Obj** o) {
  if (!isType(o, '*') || (*o)->count != 1) return o;
  Obj** only = TakeObj(o, 0);
  DispObj(o);
  return only;
}

Obj** nodeOf(unsigned char type, const std::vector<Obj**>& children) {
  Obj** node = NewNary(type, static_cast<int32_t>(children.size()));
  for (size_t i = 0; i < children.size(); ++i) SetObj(node, static_cast<int32_t>(i), children[i]);
  return node;
}

// |v| as a number node (a real for the one magnitude that does not fit).
Obj** magnitudeOf(int32_t v) {
  if (v == INT32_MIN) return NewReal(-static_cast<double>(v));
  return NewInt(v < 0 ? -v : v);
}

// A signed integer as a number node (a negative one under a negation).
Obj** signedInt(int32_t v) { return v < 0 ? nNegate(magnitudeOf(v)) : magnitudeOf(v); }

// The trees made from a term list for a node still to be built, disposed
// with the list's remaining terms when an error (the user's interruption,
// which any allocation can raise) ends the building first.
struct PendingTrees {
  TermList* tl;
  std::vector<Obj**> trees;
  // Set as soon as nodeOf has put the trees under a parent; from then on the destructor would free
  // nodes that the parent owns.
  bool handedOver = false;
  explicit PendingTrees(TermList* list) : tl(list) {}
  PendingTrees(const PendingTrees&) = delete;
  PendingTrees& operator=(const PendingTrees&) = delete;
  ~PendingTrees() {
    if (handedOver) return;
    for (Obj** t : trees) DispObj(t);
    if (tl) DisposeTermListAndTerms(tl);
  }
  // The list itself freed, its terms all taken.
  void disposeList() {
    // The pointer is cleared first, so the destructor does not free the list a second time.
    DisposeTermList(std::exchange(tl, nullptr));
  }
};

// The terms are freed with the list when sorting or combining is
// interrupted by an error.
template <class Work>
void guardList(TermList* tl, Work&& work) {
  try {
    work();
  } catch (...) {
    DisposeTermListAndTerms(tl);
    throw;
  }
}

// The term with its coefficient, the sign of a negative one outside.
Obj** signedRatProd(Obj** what, oRational rat) {
  // The negation of INT32_MIN does not fit an int32_t, so this numerator goes through a real
  // quotient.
  if (rat.num == INT32_MIN) return nNegate(nTimes(NewReal(-static_cast<double>(rat.num) / rat.denom), what));
  if (rat.num < 0) return nNegate(NewRatProd(what, -rat.num, rat.denom));
  return NewRatProd(what, rat.num, rat.denom);
}

// Null stands for a zero, so that RecoverAdd appends no number. A coefficient of -3/4 becomes 3,
// then 3/4, then -(3/4).
Obj** sumNumericPart(TermList* tl) {
  if (!tl->rational) return tl->coeffreal != 0.0 ? NewReal(tl->coeffreal) : nullptr;
  const oRational c = tl->coeff;
  if (c.num == 0) return nullptr;
  Obj** number = magnitudeOf(c.num);
  if (c.denom != 1) number = nDiv(number, NewInt(c.denom));
  return c.num < 0 ? nNegate(number) : number;
}

// Looks through one negation and then one product: -(2·y) gives y.
Obj** lastFactorOf(Obj** o) {
  if (isType(o, '-')) o = Slot(o, 0);
  if (isType(o, '*') && (*o)->count > 0) o = Slot(o, (*o)->count - 1);
  return o;
}

// The factors of a run of terms: numerator factors for positive exponents,
// denominator factors for negative ones; terms with exponent 0 are freed.
void runFactors(TermList* tl, int start, int end, std::vector<Obj**>* numerator, std::vector<Obj**>* denominator) {
  for (int i = start; i < end; ++i) {
    Term& t = tl->terms[i];
    // The slot is emptied because the tree now belongs to the factor vectors; disposing of the
    // list must not reach it again.
    Obj** what = std::exchange(t.what, nullptr);
    if (t.rat.num == 0) DispObj(what);
    else if (t.rat.num > 0) numerator->push_back(NewRatPower(what, t.rat.num, t.rat.denom));
    else denominator->push_back(NewRatPower(what, -t.rat.num, t.rat.denom));
  }
}

Obj** productOf(std::vector<Obj**>& factors) {
  return factors.size() == 1 ? factors[0] : nodeOf('*', factors);
}

// A run of terms (slots start to end - 1, none when end is not after
// start) rebuilt as one fraction and appended to the factors. Powers of
// terms are never products, so a run without a denominator appends its
// factors as they are.
void flushRun(TermList* tl, int start, int end, std::vector<Obj**>* factors) {
  // For x^2, y^-1, z the numerator gets x^2 and z and the denominator y, which appends the single
  // factor (x^2·z)/y and sets newmadeproduct to 1. A run that yields nothing returns early and
  // leaves the flag from the run before it.
  const size_t first = factors->size();
  std::vector<Obj**> denominator;
  runFactors(tl, start, end, factors, &denominator);
  const size_t made = factors->size() - first;
  if (made == 0 && denominator.empty()) return;
  newmadeproduct = made > 1;
  if (denominator.empty()) return;
  std::vector<Obj**> numerator(factors->begin() + static_cast<std::ptrdiff_t>(first), factors->end());
  factors->resize(first);
  Obj** over = numerator.empty() ? nOne() : productOf(numerator);
  factors->push_back(nDiv(over, productOf(denominator)));
}

bool isBarrier(Obj** what) { return GetClass(what) > 2 || isType(what, '*'); }

Obj** barrierFactor(Term& t) {
  Obj** what = std::exchange(t.what, nullptr);
  // A factor of class above 2 keeps a negative exponent as a power, while a product of lower class
  // becomes a reciprocal: (a·b)^-2 turns into 1/(a·b)^2.
  if (GetClass(what) > 2 || t.rat.num > 0) return NewRatPower(what, t.rat.num, t.rat.denom);
  return nRecip(NewRatPower(what, -t.rat.num, t.rat.denom));
}

// The last factor's factors spliced in its place when it is a product.
Obj** spliceLastProduct(Obj** product) {
  if (!isType(product, '*') || (*product)->count < 2) return product;
  const int32_t last = (*product)->count - 1;
  Obj** inner = Slot(product, last);
  if (!isType(inner, '*')) return product;
  inner = TakeObj(product, last);
  DeleteObj(product, last, last + 1);
  for (int32_t i = 0; i < (*inner)->count; ++i) InsertObj(product, (*product)->count, TakeObj(inner, i));
  DispObj(inner);
  return product;
}

struct Coefficient {
  Obj** numerator = nullptr;    // null: 1
  Obj** denominator = nullptr;  // null: 1
  bool negative = false;
};

Coefficient productNumericPart(TermList* tl) {
  Coefficient c;
  if (tl->rational) {
    // Held in 64 bits so that INT32_MIN can be negated; the resulting 2147483648 is then written
    // as a real.
    int64_t num = tl->coeff.num;
    const int32_t denom = tl->coeff.denom;
    c.negative = num < 0;
    if (c.negative) num = -num;
    // A zero denominator stands for an infinite or undefined coefficient: -5/0 gives a negated
    // infinity, 0/0 the unknown.
    if (denom == 0) {
      c.negative = c.negative && num != 0;
      c.numerator = num != 0 ? NewInfinity() : NewUnk();
      return c;
    }
    if (num != 1) c.numerator = num > INT32_MAX ? NewReal(static_cast<double>(num)) : NewInt(static_cast<int32_t>(num));
    if (denom != 1) c.denominator = NewInt(denom);
    return c;
  }
  double v = tl->coeffreal;
  // Tested first because comparisons with NaN are false: it would otherwise pass the test below as
  // a coefficient of 1.
  if (std::isnan(v)) {
    c.numerator = NewUnk();
    return c;
  }
  c.negative = v < 0;
  if (c.negative) v = -v;
  if (std::fabs(v - 1.0) > kUnitCoefficientTolerance) c.numerator = NewReal(v);
  return c;
}

// A coefficient that is zero or unknown replaces the whole product, so withCoefficient frees the
// factors and returns it alone.
bool annihilates(Obj** coefficient) { return coefficient && (IsZero(coefficient) || IsUnk(coefficient)); }

Obj** withCoefficient(Obj** factors, Coefficient c) {
  if (annihilates(c.numerator)) {
    DispObj(factors);
    return c.numerator;
  }
  Obj** numerator = factors;
  Obj** denominator = nullptr;
  if (isType(factors, '/')) {
    denominator = TakeObj(factors, 1);
    numerator = TakeObj(factors, 0);
    DispObj(factors);
  }
  if (IsOne(numerator)) {
    DispObj(numerator);
    numerator = nullptr;
  }
  // The numeric fraction stays a factor of its own in front: -3/4 with x/y gives -((3/4)·(x/y)).
  // Parts equal to 1 are null here, so 3 with the factor 1 gives 3 and not 3·1; when all four are
  // null the result is 1.
  Obj** result = FunnyMult(FunnyDiv(c.numerator, c.denominator), FunnyDiv(numerator, denominator));
  if (!result) result = nOne();
  return c.negative ? nNegate(result) : result;
}

// The factor 1 that keeps a product's class when the rebuild lowered it.
Obj** withTrailingOne(Obj** result) {
  // Under a negation the 1 goes inside it, so the sign stays outermost: -(a·b) becomes -(a·b·1).
  Obj** target = isType(result, '-') ? Slot(result, 0) : result;
  if (isType(target, '*')) {
    InsertObj(target, (*target)->count, nOne());
    return result;
  }
  if (target == result) return nTimes(result, nOne());
  SetObj(result, 0, nTimes(TakeObj(result, 0), nOne()));
  return result;
}

bool allQuotients(Obj** product) {
  for (int32_t i = 0; i < (*product)->count; ++i)
    if (!isType(Slot(product, i), '/')) return false;
  return true;
}

// (a/b)·(c/d) becomes a·c over b·d, each side simplified and its factors kept in order.
Obj** oneQuotient(Obj** product) {
  std::vector<Obj**> numerators, denominators;
  for (int32_t i = 0; i < (*product)->count; ++i) {
    Obj** q = Slot(product, i);
    numerators.push_back(TakeObj(q, 0));
    denominators.push_back(TakeObj(q, 1));
  }
  DispObj(product);
  return FunnyDiv(Simplify(nodeOf('*', numerators)), Simplify(nodeOf('*', denominators)));
}

// Derivative operators carried out on what follows them.
Obj** applyDerivatives(Obj** obj) {
  // Runs from right to left, so that an inner operator is carried out before an outer one takes it
  // as operand; the last factor has nothing after it. ReShuffle cuts the product down to its first
  // i factors, so inserting at i appends: in a·D·f, i = 1 leaves a and puts the result of D·f
  // behind it.
  for (int32_t i = (*obj)->count - 2; i >= 0; --i) {
    if (!IsDerivative(Slot(obj, i))) continue;
    Obj** applied = sDerivative(ReShuffle(obj, i));
    if (i == 0) {
      DispObj(obj);
      return applied;
    }
    InsertObj(obj, i, applied);
  }
  return obj;
}

Obj** sortedCombinedProduct(Obj** obj) {
  TermList* tl = NewTermList(obj, '*', '/', '^');
  guardList(tl, [&] {
    FactorSort(tl);
    TermCombine(tl, '*');
  });
  // Outside the guard, because RecoverMult frees the list itself when it fails.
  return RecoverMult(tl);
}
}  // namespace

void siAdd(Obj** obj, Obj*** pobj) {
  TermList* tl = NewTermList(obj, '+', '-', '*');
  guardList(tl, [&] {
    TermSort(tl, 0, tl->nTerms, AddOrderOfClasses);
    // TermCombine compares neighbours only, so like terms must stand side by side; the order is
    // restored when unmerging reports a change.
    if (UnmergeWhenNeeded(tl, AddOrderOfClasses)) TermSort(tl, 0, tl->nTerms, AddOrderOfClasses);
    TermCombine(tl, '+');
  });
  *pobj = MergeToRange(RecoverAdd(tl));
}

void siMult(Obj** obj, Obj*** pobj) {
  // Read before the product is consumed, for the comparison with the result below.
  const uint8_t cls = GetClass(obj);
  obj = applyDerivatives(obj);
  Obj** result = sortedCombinedProduct(obj);
  if (GetClass(result) > cls) result = withTrailingOne(result);
  if (isType(result, '*') && allQuotients(result)) result = oneQuotient(result);
  *pobj = result;
}

void siDiv(Obj** obj, Obj*** pobj) {
  Obj** result = sortedCombinedProduct(obj);
  if (isType(result, '*')) result = SimpOne(result);
  *pobj = result;
}

// Reading the list already folds the constants, so 2·x·3 still comes back as 6·x.
void siNiceMult(Obj** obj, Obj*** pobj) { *pobj = RecoverMult(NewTermList(obj, '*', '/', '^')); }

Obj** RecoverAdd(TermList* tl) {
  PendingTrees pending{tl};
  std::vector<Obj**>& terms = pending.trees;
  for (int i = 0; i < tl->nTerms; ++i) {
    Term& t = tl->terms[i];
    Obj** what = std::exchange(t.what, nullptr);
    if (t.rat.num == 0) DispObj(what);
    else terms.push_back(signedRatProd(what, t.rat));
  }
  // Must be read before the list is freed on the next line.
  Obj** numeric = sumNumericPart(tl);
  pending.disposeList();
  if (numeric) terms.push_back(numeric);
  Obj** sum = nodeOf('+', terms);
  pending.handedOver = true;
  if (numeric) FlipForI(sum, (*sum)->count);
  return SmoothObj(sum);
}

// Looks at the term before the last, so it expects the constant to be in place already: 2·i + 3
// becomes 3 + 2·i.
void FlipForI(Obj** obj, int32_t count) {
  if (count < 2 || !IsI(lastFactorOf(Slot(obj, count - 2)))) return;
  Obj** last = TakeObj(obj, count - 1);
  Obj** before = TakeObj(obj, count - 2);
  SetObj(obj, count - 2, last);
  SetObj(obj, count - 1, before);
}

void FactorSort(TermList* tl) {
  Term* terms = tl->terms;
  const int n = tl->nTerms;
  // Each factor's class, asked once; the numbers and constants go first,
  // the others keeping their order.
  constexpr int kFewFactors = 32;
  uint8_t few[kFewFactors];
  std::vector<uint8_t> many(n > kFewFactors ? static_cast<size_t>(n) : 0);
  uint8_t* classes = n > kFewFactors ? many.data() : few;
  int constants = 0;
  bool inOrder = true;
  for (int i = 0; i < n; ++i) {
    classes[i] = GetClass(terms[i].what);
    if (classes[i] != 1) continue;
    // Stays true while every constant found directly follows the earlier ones; then nothing has to
    // move.
    inOrder = inOrder && constants == i;
    ++constants;
  }
  if (!inOrder) {
    // A stable partition: classes 2, 1, 3, 1 become 1, 1, 2, 3, with constants filling from slot 0
    // and the rest from slot 2. The classes move along with the terms, because the run loop below
    // reads them by slot.
    const std::vector<Term> moved(terms, terms + n);
    const std::vector<uint8_t> movedClasses(classes, classes + n);
    int front = 0, back = constants;
    for (int i = 0; i < n; ++i) {
      const int to = movedClasses[i] == 1 ? front++ : back++;
      terms[to] = moved[i];
      classes[to] = movedClasses[i];
    }
  }
  int runStart = 0;
  for (int i = 0; i < n; ++i) {
    if (classes[i] <= 2) continue;
    TermSort(tl, runStart, i, MultOrderOfClasses);
    runStart = i + 1;
  }
  TermSort(tl, runStart, n, MultOrderOfClasses);
}

Obj** RecoverMult(TermList* tl) {
  PendingTrees pending{tl};
  std::vector<Obj**>& factors = pending.trees;
  int runStart = 0;
  for (int i = 0; i < tl->nTerms; ++i) {
    Term& t = tl->terms[i];
    // The exponent is tested first because a term merged into its neighbour has exponent 0 and a
    // null tree, which isBarrier could not read. Such slots stay in the run, where runFactors
    // disposes of them.
    if (t.rat.num == 0 || !isBarrier(t.what)) continue;
    flushRun(tl, runStart, i, &factors);
    factors.push_back(barrierFactor(t));
    runStart = i + 1;
  }
  flushRun(tl, runStart, tl->nTerms, &factors);
  Obj** made = nodeOf('*', factors);
  pending.handedOver = true;
  Obj** product = spliceLastProduct(SmoothObj(made));
  const Coefficient c = productNumericPart(tl);
  // Not freed before this point, since the coefficient is read from the list.
  DisposeTermList(tl);
  return withCoefficient(product, c);
}

Obj** MergeToRange(Obj** insum) {
  if (!isType(insum, '+')) return insum;
  int32_t rangeAt = -1;
  for (int32_t i = 0; i < (*insum)->count; ++i) {
    if (!isType(Slot(insum, i), ':')) continue;
    // With a second range the sum is returned as it came; nothing has been taken out of it yet.
    if (rangeAt >= 0) return insum;
    rangeAt = i;
  }
  if (rangeAt < 0) return insum;
  Obj** range = TakeObj(insum, rangeAt);
  const uint8_t c = std::max(GetClass(Slot(range, 0)), GetClass(Slot(range, 1)));
  std::vector<Obj**> outside{range};
  std::vector<Obj**> lower{TakeObj(range, 0)};
  std::vector<Obj**> upper{TakeObj(range, 1)};
  for (int32_t i = 0; i < (*insum)->count; ++i) {
    if (i == rangeAt) continue;
    Obj** term = TakeObj(insum, i);
    if (GetClass(term) > c) {
      outside.push_back(term);
    } else {
      // Both ends need the term, so the lower one gets a copy and the upper one the original:
      // (1:2) + 3 has its ends built as 1+3 and 2+3.
      lower.push_back(DupObj(term));
      upper.push_back(term);
    }
  }
  DispObj(insum);
  SetObj(range, 0, SmoothObj(DoAutoSimplify(nodeOf('+', lower))));
  SetObj(range, 1, SmoothObj(DoAutoSimplify(nodeOf('+', upper))));
  return SmoothObj(nodeOf('+', outside));
}

// Consumes the factors from i on and leaves obj with those before it, possibly none; the caller
// must refill or dispose of it. The null return changes nothing.
Obj** ReShuffle(Obj** obj, int32_t i) {
  const int32_t count = (*obj)->count;
  if (i >= count - 1) return nullptr;
  Obj** op = TakeObj(obj, i);
  std::vector<Obj**> after;
  for (int32_t k = i + 1; k < count; ++k) after.push_back(TakeObj(obj, k));
  DeleteObj(obj, i, count);
  Obj** rest = after.size() == 1 ? after[0] : nodeOf('*', after);
  return nTimes(op, SimpOne(rest));
}

// Takes over terms. A product gets the coefficient as its first factor instead of being nested:
// x·y with 3/4 gives (3/4)·x·y.
Obj** NewRatProd(Obj** terms, int32_t num, int32_t denom) {
  if (num == 1 && denom == 1) return oneFactorUnwrapped(terms);
  Obj** c = denom == 1 ? signedInt(num) : nDiv(signedInt(num), NewInt(denom));
  if (isType(terms, '*')) {
    InsertObj(terms, 0, c);
    return terms;
  }
  return nTimes(c, terms);
}

// An exponent of 1/2 becomes a square root, but -1/2 stays a power with exponent -(1/2).
Obj** NewRatPower(Obj** base, int32_t num, int32_t denom) {
  if (num == 1 && denom == 1) return base;
  if (denom == 1) return nPower(base, signedInt(num));
  if (num == 1 && denom == 2) return nSqrt(base);
  Obj** magnitude = nDiv(magnitudeOf(num), NewInt(denom));
  return nPower(base, num < 0 ? nNegate(magnitude) : magnitude);
}

Obj** FunnyMult(Obj** a, Obj** b) {
  if (!a) return b;
  if (!b) return a;
  if (isType(b, '*')) {
    InsertObj(b, 0, a);
    return b;
  }
  return nTimes(a, b);
}

// Two absent operands give null again, which withCoefficient relies on to recognise a result of 1.
Obj** FunnyDiv(Obj** a, Obj** b) {
  if (!b) return a;
  if (!a) return nRecip(b);
  return nDiv(a, b);
}

// Looks at direct factors only; a summation inside a negation or quotient is not found.
int IsSummation(Obj** obj) {
  if (isType(obj, 's')) return 1;
  if (!isType(obj, '*')) return 0;
  for (int32_t i = 0; i < (*obj)->count; ++i)
    if (isType(Slot(obj, i), 's')) return 1;
  return 0;
}
