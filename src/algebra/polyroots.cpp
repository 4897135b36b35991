#include "algebra/polyroots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "algebra/guess.h"
#include "algebra/polynomial.h"
#include "algebra/polyfactor.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "rewrite/confirm.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

uint8_t UseCubicFormula = 0;
uint8_t UseQuarticFormula = 0;
uint8_t IsAllNumerical = 0;

namespace {
constexpr double kRootEps = 1e-13;
constexpr double kRealRootRatio = 2e-13;
constexpr double kCubicPairTolerance = 1e-5;
constexpr int32_t kLaguerreIterations = 100;
constexpr int32_t kRestarts = 99;
constexpr double kGiveBackTolerance = 1e-8;
// A root of a formula solves its factor when the factor's value there is
// within this of the sum of the magnitudes of its terms: the formulas'
// nested radicals lose a few digits when evaluated, a wrong root all.
constexpr double kFormulaRootTolerance = 1e-9;

Obj** dup(Obj** e) { return DupObj(e); }
Obj** coef(FactorList* list, int32_t slot, int32_t k) { return dup(PolyCoef(list->factors[slot], k)); }
Obj** simp2(Obj** e) { return Simplify(Simplify(e)); }
Obj** crunched(Obj** e, int passes) {
  e = Crunch(e);
  for (int i = 0; i < passes; ++i) e = Simplify(e);
  return e;
}
Obj** expandSimp(Obj** e) { return Simplify(Expand(e)); }
Obj** frac(int32_t n, int32_t d) { return nDiv(NewInt(n), NewInt(d)); }
Obj** imaginaryUnit() { return NewPredef(kPredefI); }

// Roots not yet handed to the factor list, disposed if the work is
// interrupted.
struct OwnedRoots {
  std::vector<Obj**> roots;
  ~OwnedRoots() {
    for (Obj** r : roots) DispObj(r);
  }
};

// Where the root search goes on after Laguerre failed at x: x with re
// scaled by k and im by 1/k; the origin, which scaling cannot move, gives
// way to the point (k, k) off both axes.
cx restartFrom(cx x, int32_t k) {
  if (x.re == 0 && x.im == 0) return {static_cast<double>(k), static_cast<double>(k)};
  return {x.re * k, x.im / k};
}

// Divides the working polynomial of degree j by (variable - x).
void deflate(std::vector<cx>* work, int32_t j, cx x) {
  cx b = (*work)[j];
  for (int32_t i = j - 1; i >= 0; --i) {
    const cx c = (*work)[i];
    (*work)[i] = b;
    b = cAdd(cMult(x, b), c);
    oTakeABreath();
  }
}

// Whether the leading coefficient times the product of (variable - root)
// gives back every coefficient, within kGiveBackTolerance of the largest:
// a root found twice in place of another fails this.
bool rootsGiveBack(const cx* coeffs, int32_t order, const cx* roots) {
  std::vector<cx> product(order + 1, cx{0, 0});
  product[0] = coeffs[order];
  for (int32_t r = 0; r < order; ++r) {
    for (int32_t i = r + 1; i >= 1; --i) product[i] = cSub(product[i - 1], cMult(roots[r], product[i]));
    product[0] = cSub(cx{0, 0}, cMult(roots[r], product[0]));
  }
  double largest = 0;
  for (int32_t i = 0; i <= order; ++i) largest = std::max(largest, cAbs(coeffs[i]));
  for (int32_t i = 0; i <= order; ++i) {
    if (cAbs(cSub(product[i], coeffs[i])) > kGiveBackTolerance * largest) return false;
  }
  return true;
}

// The value of e in *value; false when it has none (a variable without
// one, say), the error dropped. The user's interruption goes on.
bool valueOf(Obj** e, cx* value) {
  const int16_t err = oPROTECT(*value = CalcToComplex(e));
  if (err == kErrInterrupted) oError(err);
  if (err) oDropError();
  return err == 0;
}

// The values of the factor's coefficients, the constant first; false when
// one of them has none. Each is simplified first: a coefficient form made
// again from one leaves the variable to the power 0 in its coefficients.
bool coefficientValues(Obj** f, std::vector<cx>* coeffs) {
  const int32_t m = PolyDegree(f);
  coeffs->assign(m + 1, cx{0, 0});
  for (int32_t k = 0; k <= m; ++k) {
    const OwnedTree simplified{Simplify(DupObj(PolyCoef(f, k)))};
    if (!valueOf(simplified.tree, &(*coeffs)[k])) return false;
  }
  return true;
}

// Whether the value of root is a root of the polynomial with the
// coefficients: its value there is small beside the magnitudes of its
// terms. A root without a value solves nothing.
bool solves(const std::vector<cx>& coeffs, Obj** root) {
  cx x{};
  if (!valueOf(root, &x)) return false;
  cx value = {0, 0};
  double terms = 0;
  for (size_t k = coeffs.size(); k-- > 0;) {
    value = cAdd(cMult(value, x), coeffs[k]);
    terms = terms * cAbs(x) + cAbs(coeffs[k]);
  }
  const double residual = cAbs(value);
  return std::isfinite(residual) && std::isfinite(terms) && residual <= kFormulaRootTolerance * terms;
}

// Replaces the slot by the factors (x - root), each with its exponent.
void replaceByRoots(int32_t slot, OwnedRoots* owned, FactorList* list) {
  const int32_t e = removefactor(slot, list);
  for (Obj**& root : owned->roots) forcefactor(std::exchange(root, nullptr), e, list);
}

void replaceByRoots(int32_t slot, Obj** roots[], int32_t n, FactorList* list) {
  OwnedRoots owned{std::vector<Obj**>(roots, roots + n)};
  replaceByRoots(slot, &owned, list);
}

// Replaces the slot by the roots of a formula when every one solves the
// factor; otherwise the roots are disposed and the factor is solved
// numerically. Whether the slot was split.
bool replaceBySolvingRoots(int32_t slot, const std::vector<cx>& coeffs, Obj** roots[], int32_t n, FactorList* list) {
  OwnedRoots owned{std::vector<Obj**>(roots, roots + n)};
  for (Obj** root : owned.roots)
    if (!solves(coeffs, root)) return NumericalRoots(slot, list);
  replaceByRoots(slot, &owned, list);
  return true;
}

// The answer of the formula confirmation for the factor in the slot.
int askFormula(FactorList* list, int32_t slot, uint8_t* flag) {
  Obj** shown = nullptr;
  if (NeedConfirmation(flag)) shown = Simplify(CleanupPoly(dup(list->factors[slot])));
  const OwnedTree owned{shown};
  return AskConfirmation(shown, flag, 1);
}

cx conj(cx x) { return {x.re, -x.im}; }

bool izcomplex(Obj** e, bool* metReal) {
  switch ((*e)->type) {
    case 'i': return true;
    case 'r': *metReal = true; return true;
    case 'v': return IsI(e);
    case '*':
      if ((*e)->count != 2) return false;
      [[fallthrough]];
    case '+':
    case '-':
    case '/':
      for (int32_t k = 0; k < (*e)->count; ++k)
        if (!izcomplex(Slot(e, k), metReal)) return false;
      return true;
    default: return true;
  }
}

// A numeric expression (no variable but i) with a decimal in it. Kept to
// this file: the evaluator's IsComplexNumber (complexnum.h) answers
// another question under the same name.
bool IsComplexNumber(Obj** e) {
  bool metReal = false;
  return izcomplex(e, &metReal) && metReal;
}

bool anyComplexNumber(FactorList* list, int32_t slot, int32_t upto) {
  for (int32_t k = 0; k <= upto; ++k)
    if (IsComplexNumber(PolyCoef(list->factors[slot], k))) return true;
  return false;
}

// Which of the finders a degree asks for, and with which confirmation.
struct Split {
  bool split;
  int32_t unsolved;
};

Split numerically(int32_t k, int32_t d, FactorList* list) {
  if (NumericalRoots(k, list)) return {true, 1};
  return {false, d};
}

// A copy of the factor list to try a formula on, disposed unless adopted.
struct TrialList {
  explicit TrialList(const FactorList& from) {
    list.topfactor = 0;
    for (int32_t k = 0; k < from.topfactor; ++k) {
      list.factors[k] = dup(from.factors[k]);
      list.exponents[k] = from.exponents[k];
      list.topfactor = k + 1;
    }
  }
  ~TrialList() { disposeFactors(&list); }
  TrialList(const TrialList&) = delete;
  TrialList& operator=(const TrialList&) = delete;
  // Puts the trial's factors in place of the list's.
  void adoptInto(FactorList* into) { std::swap(list, *into); }
  static void disposeFactors(FactorList* l) {
    for (int32_t k = 0; k < l->topfactor; ++k) DispObj(l->factors[k]);
    l->topfactor = 0;
  }
  FactorList list;
};

int32_t nodesOf(Obj** e) {
  int32_t n = 1;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) n += nodesOf(Slot(e, i));
  return n;
}
int32_t nodesOf(const FactorList& list) {
  int32_t n = 0;
  for (int32_t k = 0; k < list.topfactor; ++k) n += nodesOf(list.factors[k]);
  return n;
}

// The finder run as the answer of the formula question says.
Split byAnswer(int answer, int32_t k, int32_t d, FactorList* list, bool (*finder)(int32_t, FactorList*)) {
  if (answer == 1) return finder(k, list) ? Split{true, 1} : Split{false, d};
  if (answer == 2) return numerically(k, d, list);
  return {false, 0};
}

// The roots a formula gives are worked out first; the person is asked
// only when they are large (more than kLargeRootNodes nodes beyond the
// factor they replace), since a few terms such as those of x³ − 2 are no
// reason to stop.
Split byFormula(int32_t k, int32_t d, FactorList* list, uint8_t* flag, bool (*finder)(int32_t, FactorList*)) {
  if (*flag != 0) return byAnswer(askFormula(list, k, flag), k, d, list, finder);
  TrialList trial(*list);
  const bool found = finder(k, &trial.list);
  if (found && !IsLargeRootResult(nodesOf(*list), nodesOf(trial.list))) {
    trial.adoptInto(list);
    return {true, 1};
  }
  const int answer = askFormula(list, k, flag);
  if (answer == 1 && !found) return {false, d};
  if (answer != 1) return byAnswer(answer, k, d, list, finder);
  trial.adoptInto(list);
  return {true, 1};
}

Split splitSlot(int32_t k, FactorList* list, bool tryreallyhard) {
  const int32_t d = PolyDegree(list->factors[k]);
  if (d <= 1) return {false, 0};
  // A factor is split only when the list has room for all its roots: a
  // root factor the list refuses would be lost from the product.
  if (list->topfactor + d > kRootSlots) return {false, d};
  if (d == 2) {
    QuadradicRoots(k, list);
    return {true, 1};
  }
  if (!tryreallyhard) return {false, d};
  if (d == 3) return byFormula(k, d, list, &UseCubicFormula, CubicRoots);
  if (d == 4) return byFormula(k, d, list, &UseQuarticFormula, QuarticRoots);
  return numerically(k, d, list);
}
}  // namespace

bool IsLargeRootResult(int32_t before, int32_t after) { return after - before > kLargeRootNodes; }

bool SureFireSolutions(FactorList* list, bool tryreallyhard) {
  maxorder = 0;
  bool any = false;
  for (int32_t k = 0; k < list->topfactor;) {
    const Split s = splitSlot(k, list, tryreallyhard);
    maxorder = std::max(maxorder, s.unsolved);
    any = any || s.split;
    // A split slot is removed at the clean-up: the slot behind it moves up.
    if (!s.split) ++k;
  }
  return any;
}

void QuadradicRoots(int32_t replaceno, FactorList* list) {
  Obj** a = coef(list, replaceno, 2);
  Obj** b = coef(list, replaceno, 1);
  Obj** c = coef(list, replaceno, 0);
  const OwnedTree oa{a}, ob{b}, oc{c};
  Obj** radicand = simp2(nMinus(nSquare(dup(b)), nTimes(NewInt(4), dup(a), dup(c))));
  Obj** root = simp2(Expand(nSqrt(radicand)));
  const OwnedTree oroot{root};
  Obj** roots[2] = {
      expandSimp(nDiv(nPlus(nNegate(dup(b)), dup(root)), nTimes(nTwo(), dup(a)))),
      expandSimp(nDiv(nMinus(nNegate(dup(b)), dup(root)), nTimes(nTwo(), dup(a)))),
  };
  replaceByRoots(replaceno, roots, 2, list);
}

namespace {
// Whether Q = (3b - a²)/9 of the cubic formula is 0. Coefficients without
// a value leave the cube roots unpaired (s = S, t = T), which gives the
// roots only when Q is 0, as for y³ + z: then S·T is 0 for every value.
// Otherwise the factor stays whole.
bool withoutQ(Obj** a, Obj** b) {
  const OwnedTree q{simp2(nDiv(nMinus(nTimes(nThree(), dup(b)), nSquare(dup(a))), NewInt(9)))};
  return IsZero(q.tree);
}
}  // namespace

bool CubicRoots(int32_t replaceno, FactorList* list) {
  std::vector<cx> coeffs;
  const bool valued = coefficientValues(list->factors[replaceno], &coeffs);
  Obj** a = coef(list, replaceno, 2);
  Obj** b = coef(list, replaceno, 1);
  Obj** c = coef(list, replaceno, 0);
  const OwnedTree oa{a}, ob{b}, oc{c};
  if (!valued && !withoutQ(a, b)) return false;
  IsAllNumerical = anyComplexNumber(list, replaceno, 2);
  Obj** roots[3];
  MakeCubicRoots(a, b, c, roots);
  IsAllNumerical = 0;
  if (valued) return replaceBySolvingRoots(replaceno, coeffs, roots, 3, list);
  replaceByRoots(replaceno, roots, 3, list);
  return true;
}

void MakeCubicRoots(Obj** a, Obj** b, Obj** c, Obj** roots[3]) {
  Obj** Q = crunched(nDiv(nMinus(nTimes(nThree(), dup(b)), nSquare(dup(a))), NewInt(9)), 2);
  Obj** R = crunched(nMinus(nDiv(nMinus(nTimes(dup(a), dup(b)), nTimes(nThree(), dup(c))), NewInt(6)),
                            nDiv(nPower(dup(a), nThree()), NewInt(27))),
                     2);
  Obj** D = crunched(nPlus(nPower(dup(Q), nThree()), nSquare(dup(R))), 1);
  Obj** w = crunched(nPlus(frac(-1, 2), nTimes(nDiv(nSqrt(nThree()), nTwo()), imaginaryUnit())), 2);
  const OwnedTree oQ{Q}, oR{R}, oD{D}, ow{w};
  Obj** S = nCubeRoot(nPlus(dup(R), nSqrt(dup(D))));
  Obj** T = nCubeRoot(nMinus(dup(R), nSqrt(dup(D))));
  const OwnedTree oS{crunched(S, 2)}, oT{crunched(T, 2)};
  auto rotated = [&](Obj** x, int n) {
    Obj** r = dup(x);
    if (n > 0) r = nTimes(nPower(dup(w), NewInt(n)), r);
    return crunched(r, 2);
  };
  // The pair is chosen on the forms of s and t that the roots are made of,
  // simplified, whose cube roots may have other branches than written.
  cx qv{};
  const bool valued = valueOf(Q, &qv);
  Obj** s = nullptr;
  Obj** t = nullptr;
  for (int i = 0; i < 3 && valued && !s; ++i)
    for (int j = 0; j < 3 && !s; ++j) {
      OwnedTree si{rotated(oS.tree, i)}, tj{rotated(oT.tree, j)};
      cx sv{}, tv{};
      if (!valueOf(si.tree, &sv) || !valueOf(tj.tree, &tv)) break;
      if (cAbs(cAdd(cMult(sv, tv), qv)) < kCubicPairTolerance) {
        s = std::exchange(si.tree, nullptr);
        t = std::exchange(tj.tree, nullptr);
      }
    }
  // Without values, or without a pair, s = S and t = T.
  if (!s) {
    s = dup(oS.tree);
    t = dup(oT.tree);
  }
  const OwnedTree os{s}, ot{t};
  auto h = [&] { return nNegate(nDiv(dup(a), nThree())); };
  auto w2 = [&] { return nSquare(dup(w)); };
  roots[0] = crunched(nPlus(dup(s), dup(t), h()), 2);
  roots[1] = crunched(nPlus(nTimes(dup(s), dup(w)), nTimes(dup(t), w2()), h()), 2);
  roots[2] = crunched(nPlus(nTimes(dup(s), w2()), nTimes(dup(t), dup(w)), h()), 2);
}

bool QuarticRoots(int32_t replaceno, FactorList* list) {
  std::vector<cx> coeffs;
  if (!coefficientValues(list->factors[replaceno], &coeffs)) return false;
  Obj** a = coef(list, replaceno, 3);
  Obj** b = coef(list, replaceno, 2);
  Obj** c = coef(list, replaceno, 1);
  Obj** d = coef(list, replaceno, 0);
  const OwnedTree oa{a}, ob{b}, oc{c}, od{d};
  IsAllNumerical = anyComplexNumber(list, replaceno, 3);
  Obj** p = nMinus(dup(b), nTimes(frac(3, 8), nSquare(dup(a))));
  Obj** q = nPlus(nMinus(nDiv(nPower(dup(a), nThree()), NewInt(8)), nDiv(nTimes(dup(a), dup(b)), nTwo())), dup(c));
  Obj** r = nPlus(nDiv(nTimes(nMinus(nTimes(NewInt(16), dup(b)), nTimes(nThree(), nSquare(dup(a)))), nSquare(dup(a))),
                       NewInt(256)),
                  nMinus(dup(d), nDiv(nTimes(dup(a), dup(c)), NewInt(4))));
  const OwnedTree op{p}, oq{q}, orr{r};
  Obj** ca = crunched(nTimes(nTwo(), dup(p)), 1);
  Obj** cb = crunched(nMinus(nSquare(dup(p)), nTimes(NewInt(4), dup(r))), 1);
  Obj** cc = crunched(nNegate(nSquare(dup(q))), 1);
  const OwnedTree oca{ca}, ocb{cb}, occ{cc};
  Obj** z[3];
  MakeCubicRoots(ca, cb, cc, z);
  Obj** s[3];
  for (int i = 0; i < 3; ++i) s[i] = Simplify(nSqrt(Expand(Crunch(z[i]))));
  if (!IsZero(s[0]) && !IsZero(s[1]) && !IsZero(s[2])) {
    Obj** m = Expand(Crunch(nDiv(nPlus(dup(s[0]), dup(s[1]), dup(s[2])), nTwo())));
    Obj** k = nPlus(nTimes(nPlus(nSquare(dup(m)), dup(p)), nSquare(dup(m))), dup(r));
    const OwnedTree om{m}, ok{k};
    Obj** plus = nAbs(nPlus(dup(k), nTimes(dup(m), dup(q))));
    Obj** minus = nAbs(nMinus(dup(k), nTimes(dup(m), dup(q))));
    const OwnedTree oplus{plus}, ominus{minus};
    if (CalcToReal(plus) > CalcToReal(minus)) s[0] = nNegate(s[0]);
  }
  const int signs[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  Obj** roots[4];
  for (int n = 0; n < 4; ++n) {
    Obj** sum = NewNary('+', 3);
    for (int i = 0; i < 3; ++i) SetObj(sum, i, signs[n][i] > 0 ? dup(s[i]) : nNegate(dup(s[i])));
    Obj** root = nMinus(nDiv(sum, nTwo()), nDiv(dup(a), NewInt(4)));
    roots[n] = expandSimp(expandSimp(Crunch(root)));
  }
  for (Obj** si : s) DispObj(si);
  IsAllNumerical = 0;
  return replaceBySolvingRoots(replaceno, coeffs, roots, 4, list);
}

bool NumericalRoots(int32_t replaceno, FactorList* list) {
  const int32_t m = PolyDegree(list->factors[replaceno]);
  std::vector<cx> coeffs, roots(m);
  if (!coefficientValues(list->factors[replaceno], &coeffs)) return false;
  const bool all = FindZRoots(coeffs.data(), m, roots.data());
  OwnedRoots exact;
  for (const cx& root : roots) {
    if (std::isnan(root.re)) continue;
    Obj** guess = GuessRoundComplex(root);
    exact.roots.push_back(guess ? guess : NewComplex(root));
    oTakeABreath();
  }
  if (all) {
    replaceByRoots(replaceno, &exact, list);
    return true;
  }
  for (Obj**& root : exact.roots) {
    const OwnedTree candidate{FormPoly(nMinus(DupObj(PolynomialVar), std::exchange(root, nullptr)))};
    tryfactor(candidate.tree, list);
  }
  return false;
}

bool FindZRoots(const cx* coeffs, int32_t order, cx* roots) {
  std::vector<cx> work(coeffs, coeffs + order + 1);
  std::vector<bool> found(order, false);
  cx guess = coeffs[0];
  for (int32_t j = order; j >= 1; --j) {
    cx x = guess;
    for (int32_t k = 1; k <= kRestarts && !found[j - 1]; ++k) {
      found[j - 1] = Laguerre(work.data(), j, &x, kRootEps, false);
      if (!found[j - 1]) x = restartFrom(x, k);
    }
    guess = conj(x);
    if (std::fabs(x.im) <= kRealRootRatio * std::fabs(x.re)) x.im = 0;
    roots[j - 1] = x;
    deflate(&work, j, x);
  }
  bool all = true;
  for (int32_t i = 0; i < order; ++i) {
    if (found[i] && Laguerre(coeffs, order, &roots[i], kRootEps, true)) continue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    roots[i] = {nan, nan};
    all = false;
  }
  return all && rootsGiveBack(coeffs, order, roots);
}

bool Laguerre(const cx* coeffs, int32_t order, cx* px, double eps, bool polish) {
  cx x = *px;
  double dxold = cAbs(x) + cAbs(coeffs[0]) + 1;
  const cx m = RealToComplex(order);
  const cx mMinus1 = RealToComplex(order - 1);
  for (int32_t iter = 0; iter < kLaguerreIterations; ++iter) {
    cx b = coeffs[order], d = {0, 0}, f = {0, 0};
    double err = cAbs(b);
    for (int32_t j = order - 1; j >= 0; --j) {
      f = cAdd(cMult(x, f), d);
      d = cAdd(cMult(x, d), b);
      b = cAdd(cMult(x, b), coeffs[j]);
      err = cAbs(b) + cAbs(x) * err;
    }
    err *= kRootEps;
    *px = x;
    if (cAbs(b) <= err) return true;
    const cx g = cDiv(d, b);
    const cx g2 = cMult(g, g);
    const cx h = cSub(g2, cDiv(cMult(RealToComplex(2), f), b));
    const cx sq = cSqrt(cMult(mMinus1, cSub(cMult(m, h), g2)));
    cx gp = cAdd(g, sq);
    const cx gm = cSub(g, sq);
    if (cAbs(gp) < cAbs(gm)) gp = gm;
    if (gp.re == 0 && gp.im == 0) return false;
    const cx dx = cDiv(m, gp);
    const cx x1 = cSub(x, dx);
    if (x1.re == x.re && x1.im == x.im) return true;
    x = x1;
    *px = x;
    const double cdx = cAbs(dx);
    if (cdx >= dxold && iter > 0) return iter > 6;
    dxold = cdx;
    if (!polish && cdx <= eps * cAbs(x)) return true;
    oTakeABreath();
  }
  return false;
}

Obj** Crunch(Obj** e) { return IsAllNumerical ? Calculate(e) : e; }
