/*
 * Turns the selected relations into named lines and asks the graphing hooks for a graph that
 * refers to them. A command checks the selection, sets the subscript, runs a grab function through
 * singleManipulate and reads the selection again to find the line made. The grab functions receive
 * nothing but the expression, so prefcount carries the subscript to them and has to be set before
 * the manipulation.
 */
#include "algebra/graphmacros.h"

#include <cstring>

#include "algebra/commands.h"
#include "algebra/graphinghooks.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

namespace {
int32_t prefcount = 1;

bool isInequality(Obj** obj) {
  if (!obj) return false;
  const uint8_t type = (*obj)->type;
  return type == '<' || type == '>' || type == '[' || type == ']';
}

Obj** selected(int32_t i) {
  if (!TheSelection) return nullptr;
  // A null object ends the selection, so the entries are walked from the first and none beyond the
  // end is read.
  for (int32_t k = 0; k <= i; ++k) {
    if (!TheSelection[k].obj) return nullptr;
  }
  return TheSelection[i].obj;
}

int32_t& arbIndex() {
  // Stands in when there are no settings, so that callers can still read and advance an index.
  static int32_t none = 0;
  return TheEngineSettings ? TheEngineSettings->arbIndex : none;
}

// The name, declared a class-2 variable of the current theory when it
// names none yet, subscripted by k.
Obj** subscripted(const char* name, int32_t k) {
  Obj** theory = TheTheory ? TheTheory : MainTheory;
  if (theory && !NameLookup(theory, name)) {
    Declare(name, 2, theory);
    DocumentHooks().variablesChanged();
    ReCompile = 1;
  }
  return nIndex(NewSym(name), NewInt(k));
}

Obj** grab(Obj** obj, const char* name, int32_t k, Obj** value) {
  // The value can be a part of obj, or obj itself, so it is copied before obj is disposed.
  Obj** line = nEqual(subscripted(name, k), DupObj(value));
  DispObj(obj);
  return line;
}

// The first variable of e, or null; e is kept.
Obj** variableOf(Obj** e) {
  const OwnedTree copy{DupObj(e)};
  Obj** v = GetAVariable(copy.tree, nullptr, nullptr, 0, false);
  // The variable is duplicated because the copy it was found in is disposed on return.
  return v ? DupObj(v) : nullptr;
}

// The difference of the two sides, simplified.
Obj** difference(Obj** relation) { return Simplify(nMinus(DupObj(Slot(relation, 0)), DupObj(Slot(relation, 1)))); }

// The variable of the difference once its first variable is 1 (the
// difference then simplified when asked), or null.
Obj** secondVariable(Obj** dif, Obj** first, bool simplified) {
  const OwnedTree one{NewInt(1)};
  // Putting 1 for the first variable makes another one show: x^2 - y becomes 1 - y, which leaves
  // y.
  Obj** without = SubstAll(DupObj(dif), first, one.tree);
  const OwnedTree rest{simplified ? Simplify(without) : without};
  return variableOf(rest.tree);
}

bool named(Obj** v, const char* name) {
  // Tested first, since only a variable has a definition to look the name up in.
  if ((*v)->type != 'v') return false;
  Obj** sym = Slot(GetVarDef(v), 0);
  return (*sym)->type == '\'' && std::strcmp((*sym)->data.strval, name) == 0;
}

// The horizontal and vertical variables of a region in a and, maybe, b:
// a lone y or x goes with the other, any other lone variable on the
// vertical axis over x.
struct Axes {
  OwnedTree h;
  OwnedTree v;
};

Axes axesOf(Obj** a, Obj** b) {
  if (b) return {{DupObj(a)}, {DupObj(b)}};
  if (named(a, "x") || named(a, "y")) return {{NewSym("x")}, {NewSym("y")}};
  return {{NewSym("x")}, {DupObj(a)}};
}

void takeNextSubscripts(int32_t count) {
  // With the index at 5 and a count of 1, the grabs use 5 and the index moves on to 6.
  prefcount = arbIndex();
  arbIndex() += count;
}

bool same(Obj** a, Obj** b) { return a && b && Equivalent(a, b); }
}  // namespace

Obj** GrabLHS(Obj** obj) { return IsBin(obj) ? grab(obj, "y", prefcount, Slot(obj, 0)) : obj; }
Obj** GrabRHS(Obj** obj) { return IsBin(obj) ? grab(obj, "y", prefcount + 1, Slot(obj, 1)) : obj; }
Obj** GrabExpression(Obj** obj) { return grab(obj, "GrabExp", prefcount, obj); }
Obj** GrabExpression2(Obj** obj) { return grab(obj, "GrabExp", prefcount + 1, obj); }

void DoGraph1DInequality() {
  Obj** inequality = RelationOf(selected(0));
  if (!isInequality(inequality)) return oErrorDialog(kErrNoInequalityToGraph);
  const OwnedTree left{variableOf(Slot(inequality, 0))};
  const OwnedTree right{variableOf(Slot(inequality, 1))};
  takeNextSubscripts(1);
  // The line is made before the variables are checked, so it stays in place when a dialog below
  // turns the graph down.
  ManipHooks().singleManipulate(GrabExpression, kOpGrabExpression);
  if (!left.tree && !right.tree) return oErrorDialog(kErrNoInequalityToGraph);
  // One side may lack a variable, but two have to agree: 1 < x and x < 2·x pass, x < y does not.
  if (left.tree && right.tree && !Equivalent(left.tree, right.tree)) return oErrorDialog(kErrNoInequalityToGraph);
  GraphHooks().graphInequality1D(inequality, selected(0), left.tree ? left.tree : right.tree);
}

void DoGraph2DInequality() {
  Obj** inequality = RelationOf(selected(0));
  if (!isInequality(inequality)) return oErrorDialog(kErrNoInequalityToGraph);
  // Working on the difference drops variables that cancel: x + y < x + 2 comes down to y - 2, and
  // axesOf then puts the lone y over x.
  const OwnedTree dif{difference(inequality)};
  takeNextSubscripts(1);
  ManipHooks().singleManipulate(GrabExpression, kOpGrabExpression);
  const OwnedTree h{variableOf(dif.tree)};
  if (!h.tree) return oErrorDialog(kErrNoInequalityToGraph);
  const OwnedTree v{secondVariable(dif.tree, h.tree, true)};
  const Axes axes = axesOf(h.tree, v.tree);
  GraphHooks().graphInequality2D(inequality, {selected(0), axes.h.tree, axes.v.tree});
}

void DoGraphDouble2DInequality() {
  Obj** first = RelationOf(selected(0));
  Obj** second = selected(1);
  Obj** secondRelation = RelationOf(second);
  if (!isInequality(first) || !isInequality(secondRelation)) return oErrorDialog(kErrNoTwoInequalities);
  const OwnedTree dif1{difference(first)};
  const OwnedTree dif2{difference(secondRelation)};
  arbIndex() += 1;
  takeNextSubscripts(1);
  // Each grab has to see a single selected expression, so the second is set aside here and
  // selected again once the first line is made.
  Unselect(second);
  ManipHooks().singleManipulate(GrabExpression, kOpGrabExpression);
  // Kept now, because ZeroTheSel clears the selection it is read from.
  Obj** grabbed1 = selected(0);
  ZeroTheSel();
  Select(second, kSelWhole);
  ManipHooks().singleManipulate(GrabExpression2, kOpGrabExpression2);
  const OwnedTree a1{variableOf(dif1.tree)};
  const OwnedTree b1{variableOf(dif2.tree)};
  if (!a1.tree || !b1.tree) return oErrorDialog(kErrNoInequalityToGraph);
  const OwnedTree a2{secondVariable(dif1.tree, a1.tree, false)};
  const OwnedTree b2{secondVariable(dif2.tree, b1.tree, false)};
  // The regions have to share their first or their second variable to fit one pair of axes. A
  // missing second variable matches nothing.
  if (!same(a1.tree, b1.tree) && !same(a2.tree, b2.tree)) return oErrorDialog(kErrNoTwoInequalities);
  const Axes axesA = axesOf(a1.tree, a2.tree);
  const Axes axesB = axesOf(b1.tree, b2.tree);
  GraphHooks().graphDoubleInequality2D({grabbed1, axesA.h.tree, axesA.v.tree},
                                       {selected(0), axesB.h.tree, axesB.v.tree});
}

void DoGraph2DIntersection() {
  Obj** chosen = selected(0);
  Obj** equation = RelationOf(chosen);
  if (!equation || (*equation)->type != '=') return oErrorDialog(kErrNoEquationToGraph);
  // Taken from the left side alone, so an equation with its variable only on the right ends in the
  // dialog below, after both lines are made.
  const OwnedTree p{variableOf(Slot(equation, 0))};
  arbIndex() += 1;
  takeNextSubscripts(0);
  ManipHooks().singleManipulate(GrabLHS, kOpGrabLHS);
  Obj** sideA = selected(0);
  ZeroTheSel();
  Select(chosen, kSelWhole);
  ManipHooks().singleManipulate(GrabRHS, kOpGrabRHS);
  Obj** sideB = selected(0);
  // Leaves the right side's line as the selected one, which graphIntersection2D relies on.
  if (sideA) Unselect(GetObjProp(sideA));
  arbIndex() += 1;
  if (!p.tree) return oErrorDialog(kErrNoInequalityToGraph);
  GraphHooks().graphIntersection2D(sideA, sideB, p.tree);
}
