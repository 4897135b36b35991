#include "algebra/multistep.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "algebra/commands.h"
#include "algebra/factor.h"
#include "algebra/polynomial.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "rewrite/commands.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"
#include "rewrite/substitute.h"
#include "rewrite/wild.h"

namespace {
constexpr int32_t kNewtonIterations = 20;
constexpr int32_t kNewtonFunctionId = 169;
constexpr int32_t kMakeDefinitionCode = 29965;
constexpr int32_t kNewtonSetUpCode = 32775;
constexpr int16_t kOpCalculate = 4;
constexpr int16_t kOpFullExpand = 2;
constexpr int16_t kOpFactorInsideRoot = 19;

uint8_t completeSquareDone = 0;
uint8_t completeSquareOnLeft = 1;
int32_t whichfactornow = 0;
int32_t whichfactorpairnow = 0;
int32_t factorpairnumlast = 1;


// The quadratic side's coefficients a, b, c (copies) in its own variable;
// false when the side is no polynomial; 13299 when it is one of another
// degree.
bool quadraticCoefficients(Obj** side, Obj** coef[3]) {
  if (!ChoosePolynomialVar(side) || !IsPoly(side)) return false;
  Obj** form = FormPoly(Simplify(DupObj(side)));
  const OwnedTree held{form};
  if (PolyDegree(form) != 2) oError(kErrNotQuadratic);
  for (int32_t k = 0; k < 3; ++k) coef[k] = DupObj(PolyCoef(form, k));
  return true;
}

// The square completion (b/(2a))²·a, simplified.
Obj** completion(Obj** coef[3]) {
  return Simplify(nTimes(nSquare(nDiv(DupObj(coef[1]), nTimes(nTwo(), DupObj(coef[2])))), DupObj(coef[2])));
}

void disposeCoefficients(Obj** coef[3]) {
  for (int32_t k = 0; k < 3; ++k) DispObj(coef[k]);
}

// A whole number of an expression's simplified value, or -1.
int32_t wholeNumber(Obj** e) {
  const OwnedTree value{Simplify(DupObj(e))};
  if (IsInt(value.tree)) return GetInt(value.tree);
  return -1;
}

// A definition in the theory whose left side, a function call, matches the
// call as a pattern; null when none.
Obj** definitionMatching(Obj** call) {
  Obj** theory = GetObjTheory(call);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type != 'A' && (*prop)->type != 'C') continue;
    Obj** e = Slot(prop, 0);
    if ((*e)->type == '=' && (*Slot(e, 0))->type == ';' && EqWild(call, Slot(e, 0))) return e;
  }
  return nullptr;
}

struct ModesKept {
  ModesKept() : autoSimplify(AutoSimplifyMode), autoCasing(TheEngineSettings ? TheEngineSettings->autoCasing : 0) {}
  ~ModesKept() {
    AutoSimplifyMode = autoSimplify;
    if (TheEngineSettings) TheEngineSettings->autoCasing = autoCasing;
  }
  uint8_t autoSimplify;
  uint8_t autoCasing;
};

// Whether e holds the unknown nowhere: a parameter such as p is a
// coefficient, whatever it may depend on.
bool freeOf(Obj** e, Obj** unknown) {
  if (Equivalent(e, unknown)) return false;
  if (IsLeaf(e)) return true;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (!freeOf(Slot(e, i), unknown)) return false;
  }
  return true;
}

// The degree in the unknown of e when it is a polynomial in it with
// coefficients free of it (sums, products, negations, quotients by such a
// coefficient and whole powers of polynomials); -1 otherwise.
int32_t degreeIn(Obj** e, Obj** unknown) {
  if (freeOf(e, unknown)) return 0;
  if (Equivalent(e, unknown)) return 1;
  const uint8_t t = (*e)->type;
  if (t == '-' || t == '(') return (*e)->count == 1 ? degreeIn(Slot(e, 0), unknown) : -1;
  if (t == '/') return freeOf(Slot(e, 1), unknown) ? degreeIn(Slot(e, 0), unknown) : -1;
  if (t == '^') {
    Obj** k = Slot(e, 1);
    const int32_t base = degreeIn(Slot(e, 0), unknown);
    if (!IsInt(k) || GetInt(k) < 0 || base < 0) return -1;
    return base * GetInt(k);
  }
  if (t != '+' && t != '*') return -1;
  int32_t degree = 0;
  for (int32_t i = 0; i < (*e)->count; ++i) {
    const int32_t d = degreeIn(Slot(e, i), unknown);
    if (d < 0) return -1;
    degree = t == '+' ? std::max(degree, d) : degree + d;
  }
  return degree;
}

// A factor gives an equation to solve when it holds the unknown: a
// constant factor such as the 2 of 2·(x − 1) has no root.
bool holdsUnknown(Obj** e, Obj** unknown) {
  const OwnedTree simplified{Simplify(DupObj(e))};
  return !IsConstant(simplified.tree, unknown);
}
bool isFactorToSolve(Obj** factor, Obj** unknown) {
  return ((*factor)->type == '^' || degreeIn(factor, unknown) > 0) && holdsUnknown(factor, unknown);
}

bool isZero(Obj** e) {
  const OwnedTree zero{nZero()};
  return Equivalent(e, zero.tree);
}

// The unknown of an equation: the polynomial variable of its left side, of
// its right side, or of a factor or base of the left side (a side already
// factored, as (x − 1)²·(x + 3)).
bool chooseUnknownIn(Obj** e) {
  if (ChoosePolynomialVar(e)) return true;
  const uint8_t t = (*e)->type;
  if (t == '*' || t == '-' || t == '(') {
    for (int32_t i = 0; i < (*e)->count; ++i) {
      if (chooseUnknownIn(Slot(e, i))) return true;
    }
  }
  return t == '^' && chooseUnknownIn(Slot(e, 0));
}
bool chooseUnknown(Obj** equation) { return chooseUnknownIn(Slot(equation, 0)) || chooseUnknownIn(Slot(equation, 1)); }

// The equation a = b moved over to a − b = 0 by Move Over of its right
// side; the new equation, selected whole.
Obj** movedOverToTheLeft(Obj** equation) {
  ZeroTheSel();
  Select(Slot(equation, 1), kSelWhole);
  DoMoveOver();
  Obj** moved = FirstSelected();
  if (!moved || (*moved)->type != '=') oError(kErrNotPolynomialEquation);
  return moved;
}

// The occurrences of the unknown in e.
void collectUnknown(Obj** e, Obj** unknown, std::vector<Obj**>* found) {
  if (Equivalent(e, unknown)) return found->push_back(e);
  if (IsLeaf(e)) return;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) collectUnknown(Slot(e, i), unknown, found);
}

// The relation above a selected node.
Obj** relationAbove(Obj** e) {
  while (e && (*e)->type != '=') e = (*e)->parent;
  return e;
}

// Isolates the unknown in the equation factor = 0 that holds the selected
// node: the single x of a factor of degree 1, or of degree 2 its x² (with
// its x when there is one, by the quadratic formula). False when the
// factor is of another degree, or holds the unknown more often.
bool isolateUnknown(Obj** selected, Obj** unknown) {
  Obj** relation = relationAbove(selected);
  if (!relation) return false;
  Obj** factor = Slot(relation, 0);
  // The unknown itself has its solution x = 0 in the line already.
  if (Equivalent(factor, unknown)) return true;
  const int32_t degree = degreeIn(factor, unknown);
  std::vector<Obj**> found;
  collectUnknown(factor, unknown, &found);
  if (degree < 1 || degree > 2 || found.empty() || found.size() > 2) return false;
  if (found.size() == 2 && degree == 1) return false;
  ZeroTheSel();
  for (Obj** x : found) Select(x, kSelWhole);
  DoIsolate();
  SimplifySelection();
  return true;
}

// The equation selected, or the equation of a line selected whole (by its
// icon), which is then selected itself.
Obj** selectedEquation() {
  Obj** e = FirstSelected();
  if (!e || !IsProp(e) || (*e)->count < 1 || (*Slot(e, 0))->type != '=') return e;
  ZeroTheSel();
  Select(Slot(e, 0), kSelWhole);
  return Slot(e, 0);
}

// Whether i, walking down from n, still lies at or above √n (compared in
// single precision, as the pairs are listed).
bool atLeastRootOf(int32_t i, int32_t n) { return i >= 1 && static_cast<float>(i) >= std::sqrt(static_cast<float>(n)); }

// The next divisor of n below a, down to √n; 0 when there is none. The
// walk down from a large prime is long: it breathes, so that it can be
// interrupted.
int32_t nextDivisorBelow(int32_t a, int32_t n) {
  for (int32_t i = a - 1; atLeastRootOf(i, n); --i) {
    oTakeABreath();
    if (n % i == 0) return i;
  }
  return 0;
}
}  // namespace

void SelectionMoves(std::initializer_list<int32_t> codes) {
  for (int32_t code : codes) {
    // A move typed into a variable reference turns it back into the text
    // of its name, as a key that edits the name would; the move only
    // moves the selection, so the reference gets its binding back.
    std::vector<Obj**> references;
    for (const Sel* s = TheSelection; s && s->obj; ++s) {
      if ((*s->obj)->type == 'v') references.push_back(s->obj);
    }
    ManipHooks().typeCommand(code);
    for (Obj** reference : references) {
      if ((*reference)->type == '\'') EncodeVar(reference);
    }
  }
}

Obj** FirstSelected() { return TheSelection && TheSelection[0].obj ? TheSelection[0].obj : nullptr; }

Obj** CompleteSquare(Obj** eqn) {
  if ((*eqn)->type != '=') return eqn;
  completeSquareDone = 0;
  completeSquareOnLeft = 1;
  Obj** left = TakeObj0(eqn);
  Obj** right = TakeObj1(eqn);
  DispObj(eqn);
  const PolynomialVarGuard guard;
  Obj** coef[3] = {nullptr, nullptr, nullptr};
  if (quadraticCoefficients(right, coef)) {
    Obj** k = completion(coef);
    Obj** c = coef[0];
    Obj** result = nEqual(nPlus(nMinus(left, DupObj(c)), DupObj(k)), nPlus(Simplify(nMinus(right, DupObj(c))), k));
    disposeCoefficients(coef);
    completeSquareDone = 1;
    return result;
  }
  if (quadraticCoefficients(left, coef)) {
    Obj** k = completion(coef);
    Obj** c = coef[0];
    Obj** result = nEqual(nPlus(Simplify(nMinus(left, DupObj(c))), DupObj(k)), nPlus(nMinus(right, DupObj(c)), k));
    disposeCoefficients(coef);
    completeSquareDone = 1;
    completeSquareOnLeft = 0;
    return result;
  }
  return nEqual(left, right);
}

void DoCompleteSquare() {
  completeSquareDone = 0;
  ManipHooks().singleManipulate(CompleteSquare, kOpCompleteSquare);
  if (completeSquareDone != 1) oError(kErrNotQuadratic);
  SelectionMoves({kMoveWholeRelation, kMoveAllOperands});
  SimplifySelection();
  SimplifySelection();
  SelectionMoves({kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand});
  if (completeSquareOnLeft) SelectionMoves({kMoveNextOperand});
  DoFactor();
  if (!completeSquareOnLeft) return;
  SelectionMoves({kMoveWholeProp, kMoveAllOperands, kMoveFirstOperand, kMoveFirstOperand, kMoveNextOperand});
  DoMoveOver();
}

void DoReduceRoot() {
  ManipHooks().singleManipulate(FactorInsideRoot, kOpFactorInsideRoot);
  ManipHooks().singleManipulate(Expand, kOpFullExpand);
  ManipHooks().singleManipulate(Expand, kOpFullExpand);
  SelectionMoves({kMoveWholeRelation, kMoveFirstOperand, kMoveNextOperand, kMoveAllOperands});
  SimplifySelection();
  SelectionMoves({kMoveWholeProp, kMoveFirstOperand, kMoveFirstOperand, kMoveNextOperand});
  SimplifySelection();
  SimplifySelection();
}

Obj** SolveForEachFactor(Obj** obj) {
  Obj** factors = (*obj)->type == '-' ? Slot(obj, 0) : obj;
  Obj** factor = (*factors)->type == '*' && whichfactornow < (*factors)->count ? Slot(factors, whichfactornow) : factors;
  Obj** copy = DupObj(factor);
  DispObj(obj);
  return copy;
}

void DoSolveByFactoring() {
  Obj** e = selectedEquation();
  const ModesKept modes;
  AutoSimplifyMode = 1;
  if (TheEngineSettings) TheEngineSettings->autoCasing = 0;
  const PolynomialVarGuard guard;
  if (!e || (*e)->type != '=' || !chooseUnknown(e)) oError(kErrNotPolynomialEquation);
  const OwnedTree unknown{DupObj(PolynomialVar)};
  if (degreeIn(Slot(e, 0), unknown.tree) < 0 || degreeIn(Slot(e, 1), unknown.tree) < 0) oError(kErrNotPolynomialEquation);
  if (!isZero(Slot(e, 1))) e = movedOverToTheLeft(e);
  if (!holdsUnknown(Slot(e, 0), unknown.tree)) oError(kErrNoUnknownToSolveFor);
  SelectionMoves({kMoveEnclosing, kMoveAllOperands, kMoveFirstOperand});
  DoFactor();
  SimplifySelection();
  Obj** side = FirstSelected();
  if (!side) return;
  const OwnedTree factors{DupObj((*side)->type == '-' ? Slot(side, 0) : side)};
  const int32_t n = (*factors.tree)->type == '*' ? (*factors.tree)->count : 1;
  struct Reset {
    ~Reset() { whichfactornow = 0; }
  } reset;
  bool leftUnsolved = false;
  for (int32_t i = 0; i < n; ++i) {
    Obj** factor = (*factors.tree)->type == '*' ? Slot(factors.tree, i) : factors.tree;
    if (!isFactorToSolve(factor, unknown.tree)) continue;
    whichfactornow = i;
    ManipHooks().singleManipulate(SolveForEachFactor, kOpSolveForFactor);
    if ((*factor)->type == '^') {
      SelectionMoves({kMoveFirstOperand});
      DoIsolate();
    }
    if (!isolateUnknown(FirstSelected(), unknown.tree)) leftUnsolved = true;
    SelectionMoves({kMoveWholeRelation});
    ZeroTheSel();
    oTakeABreath();
    Select(side, kSelWhole);
  }
  if (leftUnsolved) oErrorDialog(kErrFactorLeftUnsolved);
}

Obj** FactorPairs(Obj** thearg) {
  OwnedTree held{thearg};
  const int32_t n = wholeNumber(thearg);
  if (n < 1) return std::exchange(held.tree, nullptr);
  if (whichfactorpairnow == 1 && factorpairnumlast != n) whichfactorpairnow = n;
  const int32_t a = whichfactorpairnow < 1 ? n : whichfactorpairnow;
  const int32_t next = nextDivisorBelow(a, n);
  if (next > 0) {
    whichfactorpairnow = next;
  } else {
    whichfactorpairnow = 1;
    factorpairnumlast = n;
  }
  return NewBin('*', NewInt(a), Simplify(nDiv(DupObj(thearg), NewInt(a))));
}

void DoFactorPairs() {
  Obj** e = FirstSelected();
  if (!e) return;
  const int32_t n = IsInt(e) ? GetInt(e) : -1;
  // Every integer divides 0: it has no list of pairs to give.
  if (n < 1) oError(kErrNotNonNegativeInteger);
  struct SequenceEnds {
    ~SequenceEnds() { whichfactorpairnow = 1; }
  } ends;
  // Each pair's step leaves the next divisor in whichfactorpairnow (1 when
  // the pairs are done): the walk goes from divisor to divisor.
  whichfactorpairnow = n;
  for (int32_t i = n; atLeastRootOf(i, n);) {
    const bool first = i == n;
    ManipHooks().singleManipulate(FactorPairs, kOpFactorPairs);
    Obj** made = FirstSelected() ? GetObjProp(FirstSelected()) : nullptr;
    if (!first && made && (*made)->level > 0) --(*made)->level;
    if (whichfactorpairnow <= 1 || whichfactorpairnow >= i) break;
    i = whichfactorpairnow;
  }
  DocumentHooks().reLayOutDocument();
}

Obj** SolveByNewton(Obj** eqn) {
  Obj** x = nullptr;
  {
    const OwnedTree copy{DupObj(eqn)};
    if (Obj** v = GetAVariable(copy.tree, nullptr, nullptr, 0, false)) x = DupObj(v);
  }
  if (!x || (*eqn)->type != '=') {
    DispObj(x);
    return eqn;
  }
  Obj** f = TakeObj0(eqn);
  DispObj(eqn);
  Obj** call = nFcall(kNewtonFunctionId, nList(f, NewSym("NewtonSeed"), NewInt(kNewtonIterations)));
  return nEqual(nIndex(x, nZero()), call);
}

void DoSolveByNewton() {
  Obj** e = FirstSelected();
  const OwnedTree zero{nZero()};
  if (!e || (*e)->type != '=' || !Equivalent(Slot(e, 1), zero.tree)) return oErrorDialog(kErrNoNewtonEquation);
  ManipHooks().typeCommand(kNewtonSetUpCode);
  ZeroTheSel();
  Select(e, kSelWhole);
  if ((*Slot(e, 0))->type == ';') {
    SelectionMoves({kMoveFirstOperand});
    Obj** definition = definitionMatching(Slot(e, 0));
    if (!definition) return oErrorDialog(kErrNoNewtonEquation);
    Select(definition, kSelWhole);
    DoSubstitute();
  }
  ManipHooks().singleManipulate(SolveByNewton, kOpSolveByNewton);
  SelectionMoves({kMoveFirstOperand, kMoveNextOperand});
  ManipHooks().singleManipulate(CalculateIt, kOpCalculate);
  ManipHooks().typeCommand(kMakeDefinitionCode);
}
