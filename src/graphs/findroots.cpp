#include "graphs/findroots.h"

#include "algebra/findroot.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/range.h"
#include "expr/theory.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/graphcursor.h"
#include "graphs/limits.h"
#include "layout/desize.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "rewrite/equiv.h"

namespace {
// A curve whose end values lie further than this many vertical spans
// beyond the graph's vertical range is not searched.
constexpr double kFarSpans = 10;

struct Span {
  Obj** var = nullptr;
  double low = 0, high = 0;
};

// The plots chosen: the curve (or the second contour plot) and the first
// contour plot, their functions, the theory they are evaluated in and the
// search box.
struct RootPlots {
  Obj** plot1 = nullptr;
  Obj** plot2 = nullptr;
  Obj** f1 = nullptr;
  Obj** f2 = nullptr;
  Obj** theory = nullptr;
  Span x, y;
};

template <class Work>
void inTheory(Obj** theory, Work work) {
  const TheoryLeaver leaver;
  SetTheory(theory);
  work();
}

bool isType(Obj** prop, char type) { return (*prop)->type == static_cast<uint8_t>(type); }

Span spanOf(Obj** range) {
  RangeLoop loop;
  const RangeLoopEnder ender{&loop};
  InitRange(range, &loop, 0, 0);
  return {loop.var, loop.min, loop.max};
}

bool inRange(double value) { return ymin - kFarSpans * (ymax - ymin) < value && value < ymax + kFarSpans * yspan; }

// The function a curve plots: its vector, or the vector's last entry.
Obj** curveFunction(Obj** plot) {
  Obj** vector = CurvePlotOf(plot)->vector;
  return (*vector)->type == 'm' ? Slot(vector, (*vector)->count - 1) : vector;
}

// The contoured function: the elevation, without the span of its levels.
Obj** elevationOf(Obj** plot) {
  Obj** e = ContourPlotOf(plot)->elevation;
  return (*e)->type == '=' ? Slot(e, 0) : e;
}

// Takes the curve when its end values are in range; true when they have
// opposite signs, which ends the choice.
bool considerCurve(Obj** plot, RootPlots* r) {
  Obj** theory = (*plot)->parent;
  Obj** f = curveFunction(plot);
  Span x, y;
  inTheory(theory, [&] {
    x = spanOf(CurvePlotOf(plot)->range);
    y = {nullptr, RootFunctionAt(f, x.var, x.low), RootFunctionAt(f, x.var, x.high)};
  });
  if (!inRange(y.low) || !inRange(y.high)) return false;
  r->plot1 = plot;
  r->f1 = f;
  r->theory = theory;
  r->x = x;
  r->y = y;
  return y.low * y.high < 0;
}

void takeFirstContour(Obj** plot, RootPlots* r) {
  r->plot2 = plot;
  r->f2 = elevationOf(plot);
  r->theory = (*plot)->parent;
  inTheory(r->theory, [&] {
    r->x = spanOf(ContourPlotOf(plot)->range1);
    r->y = spanOf(ContourPlotOf(plot)->range2);
  });
}

RootPlots findThePlots(Obj** graph) {
  RootPlots r;
  for (int32_t i = FirstProp(graph); i < (*graph)->count; ++i) {
    Obj** plot = Slot(graph, i);
    if (isType(plot, 'L')) {
      if (r.plot2 || considerCurve(plot, &r)) break;
    } else if (isType(plot, 'O')) {
      if (!r.plot2) {
        takeFirstContour(plot, &r);
        continue;
      }
      r.plot1 = plot;
      r.f1 = elevationOf(plot);
      break;
    }
  }
  return r;
}

bool sameContourRanges(Obj** a, Obj** b) {
  return Equivalent(ContourPlotOf(a)->range1, ContourPlotOf(b)->range1) &&
         Equivalent(ContourPlotOf(a)->range2, ContourPlotOf(b)->range2);
}

// The function as the answer states it: an equation as its left side
// minus its right side.
Obj** statedFunction(Obj** f) {
  if ((*f)->type == '=') return nMinus(DupObj(Slot(f, 0)), DupObj(Slot(f, 1)));
  return DupObj(f);
}

void insertAnswer(Obj** graph, Obj** first, double x, Obj** second, double y) {
  Obj** answer = NewTheory();
  AppendProp(NewAssum(nEqual(first, NewReal(x))), answer);
  AppendProp(NewAssum(nEqual(second, NewReal(y))), answer);
  InsertProp(answer, graph);
  ResetUndo();
  UndoSavePropIns(answer);
  DeSizeNDraw(answer);
  Compile(answer);
  ChangeNotebook();
  ScrollToCurrentSel();
}
}  // namespace

void FindRootOnNearestGraph() {
  CheckReCompile();
  Obj** graph = GetNearestGraph();
  if (!graph || !isType(graph, 'G')) oError(kErrNoGraphToSearch);
  SetLimits(graph);
  const RootPlots r = findThePlots(graph);
  if (!r.plot1) oError(kErrNoGraphToSearch);
  double x = 0, y = 0;
  if (!r.plot2) {
    inTheory(r.theory, [&] { FindCurveRoot(r.x.var, r.f1, r.x.low, r.x.high, &x, &y); });
    insertAnswer(graph, DupObj(r.x.var), x, statedFunction(r.f1), y);
    return;
  }
  if (!isType(r.plot1, 'O') || !sameContourRanges(r.plot1, r.plot2)) oError(kErrContoursDiffer);
  const double box[4] = {r.x.low, r.x.high, r.y.low, r.y.high};
  inTheory(r.theory, [&] { FindContoursRoot(r.x.var, r.y.var, r.f1, r.f2, box, &x, &y); });
  insertAnswer(graph, DupObj(r.x.var), x, DupObj(r.y.var), y);
}
