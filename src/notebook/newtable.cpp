/*
 * Fills a shared range, ntRange, and a shared expression pointer, evalexpr, from what is selected,
 * then tabulates one over the other. DoNewTable picks each source, TableFromExpr or
 * TableFromCurvePlot sets the two up, and FormTable runs the dialog, calls TabulateOverRange and
 * inserts the result. Both must be set before FormTable is entered. While the dialog is open its
 * hooks write into the same ntRange, so the evaluation uses the numbers they left. The loop
 * variable is dropped after each table, but the numbers stay for the next.
 */
#include "notebook/newtable.h"

#include <cstdio>

#include "base/breath.h"
#include "base/error.h"
#include "dialogs/gendialogs.h"
#include "dialogs/varlistbox.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/dialogwidget.h"
#include "expr/document.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/curvecache.h"
#include "graphs/curves.h"
#include "graphs/graphcursor.h"
#include "graphs/limits.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/manipulate.h"
#include "notebook/tablecommands.h"
#include "notebook/undo.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "numeric/tablebuild.h"
#include "rewrite/equiv.h"
#include "shell/dialogitems.h"

RangeLoop ntRange(0.0, 6.3, 64);

namespace {
// The weights add up to 1, so the trial point lies between the ends, nearer the start: over 0 to
// 6.3 it is 0.149 * 6.3 = 0.9387.
constexpr double kTrialFromStart = 0.851, kTrialFromEnd = 0.149;
// The values of a table of a curve without a cache of points.
constexpr int32_t kCountWithoutCache = 100;
// The range's rule: the step given is a number of steps.
constexpr uint8_t kStepCount = 2;

// Borrowed, not owned: whoever sets it disposes of the expression, and FormTable tabulates a copy
// of its own.
Obj** evalexpr = nullptr;
bool iscomplex = false;

// The empty slot tabulated when nothing else is, kept for the run.
Obj** myunk() {
  static Obj** unk = NewUnk();
  return unk;
}

void GetNumbers() {
  ntRange.min = oGetDReal(kNTStart);
  ntRange.max = oGetDReal(kNTEnd);
  ntRange.inc = oGetDReal(kNTIncrement);
  const double typed = oGetDReal(kNTCount);
  if (!RoundCount(typed, &ntRange.topIndex)) return;
  if (ntRange.topIndex != typed) oSetDReal(kNTCount, ntRange.topIndex);
}

// Takes ownership of var and disposes of the variable held before, so callers hand in a copy and
// never ntRange.var itself.
void setLoopVar(Obj** var) {
  DispObj(ntRange.var);
  ntRange.var = var;
}

// Whether the expression comes out complex at a point inside the range;
// when it cannot be evaluated the choice stays.
void JudgeComplexity() {
  const int16_t code = oPROTECT({
    StartCalc(1);
    if (ntRange.var) SetTempValue(ntRange.var, kTrialFromStart * ntRange.min + kTrialFromEnd * ntRange.max);
    CalcObj(evalexpr);
    iscomplex = TopType() == '3';
    PopBytes();
    EndCalc();
  });
  if (code) oDropError();
  if (ntRange.var) ResetTempValue(ntRange.var);
}

// False when the dialog is cancelled. The numbers in answers only fill the dialog at the start;
// apart from the check of the count, just the variable and the real or complex choice are read
// back here.
bool RunDialog() {
  if (ntRange.var) PreflightVarListBox(ntRange.var);
  PrepVarListBox(1, 1, 0, 0);
  DialogWidgetObj = evalexpr;
  NewTableAnswers answers = {};
  FormatAnswerReal(answers.StartVal, ntRange.min);
  FormatAnswerReal(answers.EndVal, ntRange.max);
  std::snprintf(answers.NumPoints, kAnswerTextSize, "%ld", static_cast<long>(ntRange.topIndex));
  FormatAnswerReal(answers.Separation, ntRange.inc);
  answers.Real = iscomplex ? 1 : 0;
  const int32_t status = DoNewTableDialog(&answers);
  // Cleared before the status is looked at, so that neither way out leaves the dialog's expression
  // set.
  DialogWidgetObj = nullptr;
  if (status == 0) return false;
  int32_t count = 0;
  if (!RoundCount(StringToReal(answers.NumPoints), &count)) oError(kErrBadCount);
  setLoopVar(GetVarListBox(answers.FVariable));
  iscomplex = answers.Real == 1;
  return true;
}

// The value on the stack into value i: a 2-vector gives its second
// component.
void storeValue(Obj** table, int32_t i) {
  // Complex values lie in pairs, value i at 2i and 2i + 1, so value 3 takes places 6 and 7. The
  // table's own flag decides the layout here, not the file's iscomplex.
  double* values = TableValues(table);
  const bool iscomplex = TableOf(table)->iscomplex;
  if (!TopScalar()) {
    double first = 0, second = 0;
    Pop2Vector(&first, &second);
    if (iscomplex) {
      values[2 * i] = second;
      values[2 * i + 1] = 0;
    } else {
      values[i] = second;
    }
  } else if (iscomplex) {
    const cx c = PopComplex();
    values[2 * i] = c.re;
    values[2 * i + 1] = c.im;
  } else {
    values[i] = PopReal();
  }
}

void tabulate(Obj** table, Obj** kept) {
  const RangeLoopEnder ender{&ntRange};
  StartCalc(1);
  for (int32_t i = 0; i < ntRange.topIndex; ++i) {
    // Each point is computed from the start instead of adding up increments, so rounding errors do
    // not accumulate. With start 0 and increment 0.1, value 63 is at 6.3.
    if (ntRange.var) PutRange(&ntRange, ntRange.min + ntRange.inc * i);
    Obj** copy = DupObj(kept);
    const int16_t code = oPROTECT(CalcObj(copy));
    // The copy goes before the error is raised again, so a failed evaluation does not leak it.
    DispObj(copy);
    oCheck(code);
    storeValue(table, i);
    oTakeABreath();
  }
  EndCalc();
}

Obj** newTableOfRange(bool complex) {
  return complex ? NewC1Table(ntRange.min, ntRange.inc, ntRange.topIndex, nullptr)
                 : NewR1Table(ntRange.min, ntRange.inc, ntRange.topIndex, nullptr);
}

void nameTable(Obj** table, Obj** expr) {
  if (!IsKnowable(expr) || !ntRange.var || IsSameThing(expr, ntRange.var)) return;
  SetObj0(table, NewBin(';', DupObj(expr), DupObj(ntRange.var)));
}

// The loop variable and the current theory go on every way out.
struct FormTableEnd {
  ~FormTableEnd() {
    setLoopVar(nullptr);
    ResetTheory();
  }
};

void FormTable(Obj** nearby, Obj** theory) {
  const FormTableEnd end;
  Obj** kept = DupObj(evalexpr);
  struct Keep {
    Obj** kept;
    ~Keep() { DispObj(kept); }
  } keep{kept};
  SetTheory(theory);
  JudgeComplexity();
  if (!RunDialog()) return;
  // Set again so that the tabulation runs in this theory whatever the dialog left current.
  SetTheory(theory);
  Obj** table = TabulateOverRange(kept, iscomplex);
  InsertProp(table, nearby);
  // The table sits one level deeper than the line it was made from: below a line of level 2 it
  // gets level 3.
  if (nearby) (*table)->level = static_cast<uint8_t>((*GetObjProp(nearby))->level + 1);
  UndoSavePropIns(table);
  DeSizeObj(table);
  Select(TableOf(table)->funcname, kSelWhole);
  ScrollToCurrentSel();
}

// The expression of a selected item: the right side of an equation, a
// selected part, or the object whole.
Obj** selectedExpression(const Sel* sel) {
  // The result is a new tree the caller must dispose of. A selected y = x + 1 gives x + 1: the
  // right side is detached first, so disposing of the equation leaves it whole.
  Obj** expr = nullptr;
  if (sel->whole == kSelWhole && IsProp(sel->obj) && IsEquation(sel->obj)) expr = DupObj(Slot(sel->obj, 0));
  else expr = ExtrSel(sel->obj, sel->whole, false);
  if (!expr) expr = DupObj(sel->obj);
  if ((*expr)->type == '=') {
    Obj** right = TakeObj(expr, 1);
    DispObj(expr);
    expr = right;
  }
  return expr;
}

// The plot's expression: its vector, or the last component of a vector
// node (the vertical coordinate of a parametric curve).
Obj** curveExpression(Obj** plot) {
  Obj** vector = CurvePlotOf(plot)->vector;
  if ((*vector)->type == 'm' && (*vector)->count > 0) return DupObj(Slot(vector, (*vector)->count - 1));
  return DupObj(vector);
}

// ntRange over the curve's own range equation (of a family, the first) in
// count values, its variable a copy.
void rangeOfCurve(Obj** plot, int32_t count) {
  Obj** range = CurvePlotOf(plot)->range;
  if (IsRangeProduct(range)) range = Slot(range, 0);
  setLoopVar(nullptr);
  // One step fewer than values, since both ends are tabulated: 200 values need 199 steps.
  InitRange(range, &ntRange, count - 1, kStepCount);
  // Copied before EndRange and put back after it, so that ntRange ends up owning a variable
  // setLoopVar can dispose of.
  Obj** var = ntRange.var ? DupObj(ntRange.var) : nullptr;
  EndRange(&ntRange);
  ntRange.var = var;
  ntRange.topIndex = count;
}

void TableFromCurvePlot(Obj** plot) {
  cch** cache = CurvePlotOf(plot)->cache;
  const int32_t count = cache && *cache ? 2 * (*cache)->count : kCountWithoutCache;
  Obj** expr = curveExpression(plot);
  struct Dispose {
    Obj** expr;
    ~Dispose() { DispObj(expr); }
  } dispose{expr};
  Obj** graph = (*plot)->parent;
  Obj** theory = GetObjTheory(plot);
  SetLimits(graph);
  SetTheory(theory);
  // Run protected so that the theory is reset before a failure is passed on by oCheck.
  const int16_t code = oPROTECT(rangeOfCurve(plot, count));
  ResetTheory();
  oCheck(code);
  evalexpr = expr;
  FormTable(graph, theory);
}

void TableFromExpr(const Sel* sel) {
  Obj** expr = selectedExpression(sel);
  struct Dispose {
    Obj** expr;
    ~Dispose() { DispObj(expr); }
  } dispose{expr};
  // The second search, with a different argument, is made only when the first finds no variable.
  // Just the variable is set here; start, end and count stay as the last use left them.
  Obj** var = GetAVariable(expr, nullptr, nullptr, 0, false);
  if (!var) var = GetAVariable(expr, nullptr, nullptr, 1, false);
  setLoopVar(var ? DupObj(var) : nullptr);
  evalexpr = expr;
  FormTable(sel->obj, GetObjTheory(sel->obj));
}
}  // namespace

// The range must be filled in beforehand. The table returned is not yet in any theory and belongs
// to the caller; on an error it is disposed of and the error raised again.
Obj** TabulateOverRange(Obj** expr, bool complex) {
  Obj** table = newTableOfRange(complex);
  const int16_t code = oPROTECT({
    nameTable(table, expr);
    tabulate(table, expr);
  });
  if (code) {
    DispObj(table);
    oError(code);
  }
  return table;
}

Obj** GetGraphCurvePlot(Obj** graph) {
  for (int32_t i = FirstProp(graph); i < (*graph)->count; ++i) {
    if ((*Slot(graph, i))->type == 'L') return Slot(graph, i);
  }
  return nullptr;
}

oListBox* InitNTBox() { return NewVarListBox(kNTVariables, ntRange.var, nullptr); }

void NTRecalcIncr() {
  GetNumbers();
  // The count includes both ends, so there is one gap fewer than values: 0 to 6.3 in 64 values
  // gives 6.3 / 63 = 0.1.
  ntRange.inc = (ntRange.max - ntRange.min) / (ntRange.topIndex - 1);
  if (ntRange.topIndex > 1) oSetDReal(kNTIncrement, ntRange.inc);
}

void NTChangeSeparation() {
  GetNumbers();
  // The count is kept and the end moves: from 0 with increment 0.2, 64 values end at 12.6.
  ntRange.max = ntRange.min + ntRange.inc * (ntRange.topIndex - 1);
  oSetDReal(kNTEnd, ntRange.max);
}

void DoNewTable() {
  if (!TheSelection) return;
  HiliteSel(0);
  CheckReCompile();
  Sel saved[kMaxSelItems + 1];
  // The loop walks this copy because FormTable selects the name of each new table, replacing the
  // selection.
  SaveSel(saved);
  ZeroTheSel();
  evalexpr = myunk();
  setLoopVar(nullptr);
  ResetUndo();
  bool made = false;
  for (const Sel* s = saved; s->obj; ++s) {
    Obj** prop = GetObjProp(s->obj);
    if (prop && (*prop)->type == 'L') {
      TableFromCurvePlot(prop);
      // Set even if the dialog was cancelled, so cancelling does not bring up another dialog for
      // the nearest graph or the empty slot.
      made = true;
      continue;
    }
    const bool wholeProp = s->whole == kSelWhole && IsProp(s->obj);
    // A line selected whole that is no equation has no expression to tabulate; if nothing else is
    // selected, the nearest graph is tried below.
    if (wholeProp && !IsEquation(s->obj)) continue;
    TableFromExpr(s);
    made = true;
  }
  if (!made) {
    // The graph nearest what was selected.
    RestoreSel(saved);
    Obj** graph = GetNearestGraph();
    ZeroTheSel();
    if (Obj** plot = graph ? GetGraphCurvePlot(graph) : nullptr) {
      TableFromCurvePlot(plot);
      made = true;
    }
  }
  if (!made) {
    evalexpr = myunk();
    FormTable(nullptr, MainTheory);
  }
  HiliteSel(1);
}
