/*
 * Turns the selected equations into tables of numerical solutions. The selection is first parsed
 * into VarList, one entry per equation, and the dialogs then fill odeRange, the algorithm and the
 * start values. Only after that are tables inserted under the equations and filled by StepODE. A
 * cancel therefore leaves the theory unchanged, while a failed run has to decide whether its
 * tables stay. The two recalculating functions serve the open range dialog and share odeRange with
 * the command.
 */
#include "notebook/odecommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "algebra/differential.h"
#include "base/error.h"
#include "base/integers.h"
#include "dialogs/gendialogs.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/dialogwidget.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "notebook/notebook.h"
#include "notebook/tablecommands.h"
#include "notebook/views.h"
#include "numeric/ode.h"
#include "numeric/tablebuild.h"
#include "shell/dialogitems.h"

namespace {
constexpr int16_t kErrNotKnowable = 13212;

// Reads the range of the open dialog 825; a number of points that is no
// count of at least 1 keeps the one before.
void GetNumbers() {
  odeRange.min = oGetDReal(kODEStart);
  odeRange.max = oGetDReal(kODEEnd);
  odeRange.inc = oGetDReal(kODESeparation);
  const double typed = oGetDReal(kODEPoints);
  int32_t points = 0;
  // The start, end and separation are already stored at this point, even when the count is
  // refused.
  if (!RoundCount(typed, &points) || points < 1) return;
  odeRange.topIndex = points;
  // When the typed number is not whole, the field is rewritten to show the count really used.
  if (points != typed) oSetDReal(kODEPoints, points);
}

Obj** statementOf(Obj** prop) { return Slot(prop, 0); }

// The dependent and independent variables of a left side d/dx y or
// dy/dx; 13291 (13212) showing the part that is not one.
void derivativeVariables(Obj** left, Obj*** y, Obj*** x) {
  // The form d/dx y is a product of exactly two factors: the partial, whose first slot is the
  // independent variable, and the dependent variable. Each check relies on ErrorNObj not
  // returning.
  if ((*left)->type == '*' && (*left)->count == 2) {
    Obj** partial = Slot(left, 0);
    if ((*partial)->type != 'p') ErrorNObj(kErrNotADerivative, left);
    if (!IsKnowable(Slot(partial, 0))) ErrorNObj(kErrNotKnowable, partial);
    if (!IsKnowable(Slot(left, 1))) ErrorNObj(kErrNotADerivative, left);
    *x = Slot(partial, 0);
    *y = Slot(left, 1);
    return;
  }
  // In the quotient form both sides must be differentials. Slot 1 of each holds its variable, so
  // dy/dx gives y from the numerator and x from the denominator.
  if ((*left)->type != '/') ErrorNObj(kErrNotADerivative, left);
  for (int side = 0; side < 2; ++side) {
    Obj** differential = Slot(left, side);
    if (!IsDifferential(differential) || !IsKnowable(Slot(differential, 1)))
      ErrorNObj(kErrNotADerivative, differential);
  }
  *y = Slot(Slot(left, 0), 1);
  *x = Slot(Slot(left, 1), 1);
}

void SetupODE(const Sel* saved) {
  CheckReCompile();
  int32_t n = 0;
  // This first pass rejects a wrong selection before VarList is touched, and its count sizes the
  // list.
  for (const Sel* s = saved; s->obj; ++s, ++n)
    if (!IsEquation(GetSelProp(s))) oError(kErrNotAnEquation);
  if (n == 0) oError(kErrNoEquationSelected);
  GrowVarList(n);
  ODECount = 0;
  for (const Sel* s = saved; s->obj; ++s) {
    Obj** prop = GetSelProp(s);
    Obj** equation = statementOf(prop);
    if ((*equation)->type != '=') ErrorNObj(kErrNotAnEquation, equation);
    ODEVar& v = VarList[ODECount];
    derivativeVariables(Slot(equation, 0), &v.var, &XX);
    v.deriv = Slot(equation, 1);
    v.difEqProp = prop;
    v.table = nullptr;
    // Counted only once the entry is filled, so an error in a later equation leaves ODECount
    // covering complete entries.
    ++ODECount;
  }
}

// The number of points as typed: its leading whole number, at least 1.
int32_t pointsTyped(const char* text) {
  // "12.7" gives 12, while "abc" gives 0 and is refused. A number too long for the type saturates
  // at its largest value and is refused by the upper limit.
  const long long n = std::strtoll(text, nullptr, 10);
  if (n < 1 || n > kMostTableValues) oError(kErrBadCount);
  return static_cast<int32_t>(n);
}

bool RunDialogs() {
  DialogWidgetObj = statementOf(VarList[0].difEqProp);
  ODEIndepAnswers range = {};
  range.Algorithm = kRungeKutta;
  FormatAnswerReal(range.StartVal, odeRange.min);
  FormatAnswerReal(range.EndVal, odeRange.max);
  FormatAnswerReal(range.Separation, odeRange.inc);
  std::snprintf(range.NumPoints, kAnswerTextSize, "%ld", static_cast<long>(odeRange.topIndex));
  if (DoODEIndepDialog(&range) == 0) return false;
  odeRange.min = StringToReal(range.StartVal);
  odeRange.max = StringToReal(range.EndVal);
  odeRange.inc = StringToReal(range.Separation);
  odeRange.topIndex = pointsTyped(range.NumPoints);
  algorithm = range.Algorithm;
  // The range answers are already stored here, so cancelling a start value dialog does not undo
  // them.
  for (int32_t i = 0; i < ODECount; ++i) {
    DialogWidgetObj = VarList[i].var;
    ODEDepAnswers start = {};
    FormatAnswerReal(start.StartVal, VarList[i].starty);
    if (DoODEDepDialog(&start) == 0) return false;
    VarList[i].y = VarList[i].starty = StringToReal(start.StartVal);
  }
  return true;
}

// Clears the dialogs' expression on every way out.
struct DialogObjClearer {
  ~DialogObjClearer() { DialogWidgetObj = nullptr; }
};

void SetupTables() {
  for (int32_t i = 0; i < ODECount; ++i) {
    ODEVar& v = VarList[i];
    Obj** table = NewR1Table(odeRange.min, odeRange.inc, odeRange.topIndex, nullptr);
    InsertProp(table, v.difEqProp);
    (*table)->level = static_cast<uint8_t>((*v.difEqProp)->level + 1);
    // The pair gets copies, because an object records a single parent and the originals still
    // belong to the equation.
    SetObj0(table, NewBin(';', DupObj(v.var), DupObj(XX)));
    v.table = table;
  }
}

void InvalidateStuff() {
  ZeroTheSel();
  for (int32_t i = 0; i < ODECount; ++i) {
    Obj** table = VarList[i].table;
    MakeDefinition(table, true, true);
    DeSizeObj(table);
    Select(table, kSelWhole);
  }
  // With several tables the whole notebook is redrawn.
  if (ODECount > 1 && ActiveNotebook) DeDrawNotebook(ActiveNotebook);
  ScrollToSel(VarList[0].table, kSelWhole);
}

void removeTables() {
  for (int32_t i = 0; i < ODECount; ++i) {
    Obj** table = VarList[i].table;
    // Parent and index are read just before each deletion, since removing one table shifts the
    // rows below it: with tables at rows 5 and 9, the second is at 8 once the first is gone.
    DeleteObj((*table)->parent, (*table)->parentindex, (*table)->parentindex + 1);
    VarList[i].table = nullptr;
  }
}
}  // namespace

void ODERecalcIncr() {
  GetNumbers();
  // n points leave n - 1 gaps: from 0 to 10 with 11 points the separation is 1. A single point has
  // no gap, so the field is then left as it is.
  odeRange.inc = (odeRange.max - odeRange.min) / (odeRange.topIndex - 1);
  if (odeRange.topIndex > 1) oSetDReal(kODESeparation, odeRange.inc);
}

void ODERecalcNPoints() {
  GetNumbers();
  int32_t points = 0;
  // The reverse calculation adds the closing point: 0 to 10 by 2.5 makes 4 gaps and 5 points. Less
  // than one gap leaves the field alone.
  if (RoundCount((odeRange.max - odeRange.min) / odeRange.inc, &points) && points + 1 > 1)
    oSetDReal(kODEPoints, points + 1);
}

void DoODE() {
  if (!TheSelection || !TheSelection[0].obj) return;
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  SetupODE(saved);
  {
    // The block ends before the tables go in, so the dialogs' pointer into the theory is cleared
    // by then.
    const DialogObjClearer clearer;
    if (!RunDialogs()) return;
  }
  SetupTables();
  SetTheory(GetObjTheory(VarList[0].difEqProp));
  // The error code is caught instead of passed on at once, so that the tables can be dealt with
  // first. They are kept if the stepping got past index 1 and removed otherwise, then the error is
  // raised again.
  const int16_t code = oPROTECT(StepODE());
  if (code) {
    if (odeRange.index > 1) InvalidateStuff();
    else removeTables();
    CleanUpODE();
    oError(code);
  }
  CleanUpODE();
  InvalidateStuff();
}
