/*
 * Rewrites the range nodes of 2D and 3D graphs with tidy ends. The end expressions flow through
 * checknSetRange, which simplifies, expands and rounds them and then swaps them into the node;
 * ResetLimits2 and ResetLimits3 do this for each axis and then call ChangeNotebook. ZoomOut
 * computes the current limits, animates, builds new ends with expandRange and sends them through
 * the same setters before dropping the graph's picture and plot data. Nodes passed as ends are
 * consumed on the way.
 */
#include "graphs/rangecommands.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/breath.h"
#include "base/error.h"
#include "base/pane.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/range.h"
#include "expr/theory.h"
#include "graphs/autorange.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/redraw.h"
#include "layout/desize.h"
#include "layout/ports.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "numeric/calc.h"
#include "rewrite/expand.h"
#include "rewrite/rules.h"
#include "rewrite/simplify.h"

namespace {
constexpr int kZoomOutlines = 6;
constexpr int kOutlineDelayMs = 30;

bool is3D(Obj** graph) { return (*graph)->type == 'Z'; }
int32_t firstRangeSlot(Obj** graph) { return is3D(graph) ? kG3DFirstSlot : kGraphFirstSlot; }
Obj** rangeSlot(Obj** graph, int32_t k) { return Slot(graph, firstRangeSlot(graph) + k); }

bool allNumbers(std::initializer_list<Obj**> ends) {
  return std::all_of(ends.begin(), ends.end(), isNumber);
}

void helpResetLimits(Obj** graph, Obj** hmin, Obj** hmax, Obj** vmin, Obj** vmax) {
  {
    // Numbers are simplified making no prop: a walk that meets no rule of
    // its class answers for the lookups of that class after it.
    const RuleClassesKnown rules(allNumbers({hmin, hmax, vmin, vmax}));
    checknSetRange(hmin, hmax, rangeSlot(graph, 0));
    checknSetRange(vmin, vmax, rangeSlot(graph, 1));
  }
  DeSizeObj(rangeSlot(graph, 0));
  DeSizeObj(rangeSlot(graph, 1));
}

Obj** rounded(Obj** node, double units) {
  if (!isNumber(node)) return node;
  const double v = CalcToReal(node);
  // Halves round away from zero, alike on both sides: with units 0.5, 1.25 becomes 1.5 and -1.25
  // becomes -1.5.
  const double r = v >= 0 ? units * std::floor(v / units + 0.5) : -units * std::floor(-v / units + 0.5);
  DispObj(node);
  return NewReal(r);
}

// The ranges of the graph taken out of their nodes, each doubled or
// halved, handed to the setter.
void setExpandedRanges(Obj** graph, bool contract) {
  const int32_t n = is3D(graph) ? 3 : 2;
  Obj** ends[6] = {};
  for (int32_t k = 0; k < n; ++k) {
    Obj** range = expandRange(rangeSlot(graph, k), contract);
    ends[2 * k] = TakeObj0(range);
    ends[2 * k + 1] = TakeObj1(range);
    DispObj(range);
  }
  if (n == 2) return ResetLimits2(graph, ends[0], ends[1], ends[2], ends[3]);
  ResetLimits3(graph, ends[0], ends[1], ends[2], ends[3], ends[4], ends[5]);
}

// Stores the widened limits of a graph whose range was empty.
void storeWidenedLimits(Obj** graph) {
  // The limits are read from the globals as SetLimits left them, so this must follow its failure
  // directly, before limits are computed for another graph.
  SetTheory(graph);
  if (is3D(graph)) {
    ResetLimits3(graph, NewReal(xmin), NewReal(xmax), NewReal(ymin), NewReal(ymax), NewReal(zmin), NewReal(zmax));
  } else {
    ResetLimits2(graph, NewReal(hmin), NewReal(hmax), NewReal(vmin), NewReal(vmax));
  }
  ResetTheory();
  DeQualifyGraph(graph, true);
}
}  // namespace

bool isNumber(Obj** node) {
  switch ((*node)->type) {
    case 'i':
    case 'r':
    case 'n': return true;
    case '-': return (*node)->count == 1 && isNumber(Slot(node, 0));
    case '/': return isNumber(Slot(node, 0)) && isNumber(Slot(node, 1));
    default: return false;
  }
}

double FindRoundUnits(double low, double high) {
  // A zero span gives nothing to divide, so one percent of the ends' summed magnitudes is put on
  // each side: 5 to 5 becomes 4.9 to 5.1. Both ends at 0 stay a zero span.
  if (high - low == 0) {
    const double gap = (std::fabs(low) + std::fabs(high)) * 0.01;
    low -= gap;
    high += gap;
  }
  return FindInc((high - low) * 0.03333333333333333);
}

Obj** DoRoundify(Obj** node, double units) {
  if (!std::isfinite(units) || units <= 0) return node;
  if ((*node)->type != '+') return rounded(node, units);
  // A sum is rounded term by term on copies, so symbolic terms keep their place: with units 0.1, a
  // + 1.234 becomes a + 1.2.
  for (int32_t i = (*node)->count - 1; i >= FirstSubObj(node); --i) {
    Obj** term = DoRoundify(DupObj(Slot(node, i)), units);
    DispObj(RepMe(Slot(node, i), term));
  }
  return node;
}

void checknSetRange(Obj** low, Obj** high, Obj** range) {
  {
    const RuleClassesKnown rules(isNumber(low) && isNumber(high));
    low = Expand(Simplify(low));
    high = Expand(Simplify(high));
  }
  const int16_t code = oPROTECT({
    const double units = FindRoundUnits(CalcToReal(low), CalcToReal(high));
    low = DoRoundify(low, units);
    high = DoRoundify(high, units);
  });
  // When evaluating or rounding fails, the error is dropped and the ends are still stored,
  // simplified but perhaps not rounded.
  if (code) oDropError();
  DispObj(RepMe(Slot(range, 0), low));
  DispObj(RepMe(Slot(range, 1), high));
}

void ResetLimits2(Obj** graph, Obj** hmin, Obj** hmax, Obj** vmin, Obj** vmax) {
  helpResetLimits(graph, hmin, hmax, vmin, vmax);
  ChangeNotebook();
}

void ResetLimits3(Obj** graph, Obj** xlo, Obj** xhi, Obj** ylo, Obj** yhi, Obj** zlo, Obj** zhi) {
  helpResetLimits(graph, xlo, xhi, ylo, yhi);
  checknSetRange(zlo, zhi, rangeSlot(graph, 2));
  DeSizeObj(rangeSlot(graph, 2));
  ChangeNotebook();
}

Obj** expandRange(Obj** range, bool contract) {
  Obj** lo = DupObj(Slot(range, 0));
  Obj** hi = DupObj(Slot(range, 1));
  // The arithmetic is done on expression trees, so symbolic ends survive. For 0 to 8 the bump is 4
  // and the result -4 to 12; contracting makes the bump -2, and taking it off the low end and
  // adding it to the high one gives 2 to 6.
  Obj** bump = contract ? nDiv(nMinus(DupObj(lo), DupObj(hi)), NewReal(4.0))
                        : nDiv(nMinus(DupObj(hi), DupObj(lo)), NewReal(2.0));
  Obj** low = Expand(nMinus(lo, DupObj(bump)));
  Obj** high = Expand(nPlus(hi, bump));
  return nRange(low, high);
}

void ZIOAnimate(const oZone* zone1, const oZone* zone2, bool outward) {
  if (!ActiveView) return;
  for (int j = 0; j < kZoomOutlines; ++j) {
    // i ends at 0, where side gives zone2. It starts at 5, which is zone1, or outward at -5, which
    // lies as far beyond zone2: from 100 toward 50 an outward edge runs 0, 10, 20 and on to 50.
    const int32_t i = outward ? j - 5 : 5 - j;
    auto side = [i](int32_t a, int32_t b) { return (a * i + b * (5 - i)) / 5; };
    const oZone z = {side(zone1->left, zone2->left), side(zone1->top, zone2->top),
                     side(zone1->right, zone2->right), side(zone1->bottom, zone2->bottom), 0, 0};
    ActiveView->outlineZone(&z, dOne);
    oDelay(kOutlineDelayMs);
  }
}

void ZoomOut(Obj** graph) {
  const int16_t code = oPROTECT(SetLimits(graph));
  if (code == kErrEmptyAxisRange) {
    oDropError();
    storeWidenedLimits(graph);
  } else {
    oCheck(code);
  }
  const bool zoomin = mOptionModifier != 0;
  const int32_t w = (fbounds.right - fbounds.left) >> 2, h = (fbounds.bottom - fbounds.top) >> 2;
  const oZone ghost = {fbounds.left + w, fbounds.top + h, fbounds.right - w, fbounds.bottom - h, 0, 0};
  const oZone plotArea = fbounds;
  ZIOAnimate(&ghost, &plotArea, !zoomin);
  // The outlines invert what is under them, so this second identical pass takes away those of the
  // first.
  ZIOAnimate(&ghost, &plotArea, !zoomin);
  SetTheory(graph);
  // Protected so that ResetTheory runs even when building or storing the ends fails; the error
  // goes on to the caller only afterwards.
  const int16_t failed = oPROTECT(setExpandedRanges(graph, zoomin));
  ResetTheory();
  oCheck(failed);
  DeQualifyGraph(graph, true);
}

void HomeRange(Obj** graph) {
  SetAutoGraphRange(graph);
  if (is3D(graph)) {
    DeSizeObj(graph);
    ResetG3DMatrix(graph);
  }
  DeQualifyGraph(graph, true);
  ChangeNotebook();
}

void orienthandle(Obj** graph, oPane*) {
  SingleUndoSave(graph);
  HomeRange(graph);
}
