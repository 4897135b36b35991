/*
 * Builds whole graphs out of expression trees for inequalities and for the two sides of an
 * equation. Each graphing hook first gets a graph into TheNewGraph, which the helpers share, and
 * then appends axes, declarations and plots to it; the inequality hooks finish by moving their
 * source lines under the graph and collapsing it. Sampled plots work through the function xParse,
 * which turns a sample number into a place across the window, so addParse has to run before they
 * are added. The tree builders take over the nodes they are given, which is why anything used
 * again is passed as a copy. InstallMacroGraphs registers the hooks.
 */
#include "graphs/macrographs.h"

#include "algebra/graphinghooks.h"
#include "base/color.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/popup.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/axes.h"
#include "graphs/commands.h"
#include "graphs/curves.h"
#include "graphs/findroots.h"
#include "graphs/graphplots.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/newgraph.h"
#include "graphs/scatterplots.h"
#include "graphs/tags.h"
#include "layout/exprboxes.h"
#include "boxes/dxstring.h"
#include "notebook/comment.h"
#include "notebook/nbinfo.h"
#include "notebook/outline.h"
#include "rewrite/equiv.h"

namespace {
constexpr int32_t kLeft = 64, kRight = 65, kBottom = 66, kTop = 67;
constexpr int32_t kMarkerMenu = 206, kColorMenu = 212, kStemMenu = 196;
constexpr int32_t kDot = 21, kMarkerOne = 1;
constexpr int32_t kRed = 0xFF0000, kBlue = 0x0000FF;
// The sample steps across the window of the two commands that sample
// xParse(xN).
constexpr int32_t kDotsSteps = 200, kCrossingSteps = 500, kLastSample = 500, kDropSteps = 6;

Obj** limit(int32_t id) { return NewPredef(id); }
Obj** sym(const char* name) { return NewSym(name); }
// Only a copy of v goes into the new node, so v stays with the caller. The subscript gives the
// plots a running variable apart from v itself.
Obj** sub0(Obj** v) { return nIndex(DupObj(v), NewInt(0)); }
Obj** window(Obj** v, int32_t lo, int32_t hi) { return nEqual(v, nRange(limit(lo), limit(hi))); }
// Calls can be nested to set two variables, as regionGrid does for h and v.
Obj** evaluatedAt(Obj** e, Obj** v, Obj** value) { return NewBin(')', e, nEqual(v, value)); }
// A condition that holds for all values, used as the last case of a conditional so that it catches
// whatever the earlier cases leave.
Obj** always() { return NewBin('>', NewInt(1), NewInt(0)); }
Obj** nowhere() { return nList(NewUnk(), NewUnk()); }
Obj** width() { return nMinus(limit(kRight), limit(kLeft)); }
// left + (right − left)·k/n, the place k n-ths across the window.
Obj** across(int32_t k, int32_t n) {
  Obj** step = nDiv(width(), NewInt(n));
  // For k = 1 the factor is left out. In a window -7:7, across(1, 8) is -7 + 14/8 = -5.25.
  return nPlus(limit(kLeft), k == 1 ? step : nTimes(NewInt(k), step));
}
Obj** xParse(Obj** t) { return nFFcall(sym("xParse"), t); }
Obj** sampleIndex() { return sym("xN"); }
Obj** sampleRange(Obj** index, int32_t last) { return nEqual(index, nRange(NewInt(0), NewInt(last))); }

int32_t resolution() { return GraphRecord(TheNewGraph)->resolution; }
void append(Obj** prop) { AppendProp(prop, TheNewGraph); }
// Plots are made with the graph's theory current, where its limits are
// declared; compiling and the full refresh leave it.
void enterTheGraph() { SetTheory(TheNewGraph); }
void refresh() {
  DoClarify();
  enterTheGraph();
}
void compileTheGraph() {
  Compile(TheNewGraph);
  enterTheGraph();
}

void declareWhenNeeded(const char* name) {
  // A name that the lookup from the graph already finds is not declared again.
  if (!NameLookup(TheNewGraph, name)) InsertDeclaration(NewVarDef(sym(name), 2), TheNewGraph);
}

// A graph −7:7 by −7:7 or −1:1 after the line of where, one level deeper
// or at its level, with its declarations comment and the bounds.
void startGraph(int32_t top, Obj** where, bool deeper) {
  Obj** graph = NewGraph(nRange(NewInt(-7), NewInt(7)), nRange(NewInt(-top), NewInt(top)));
  if (deeper) {
    InsertGraphProp(graph, where);
  } else {
    InsertProp(graph, where);
  }
  // From here on append, refresh and compileTheGraph act on this graph, so it must be set before
  // any of them is called.
  TheNewGraph = graph;
  DoClarify();
  DeclarationProps(graph, 129);
  compileTheGraph();
}

// xParse(t) = left + (right − left)/steps·t, a function of the graph, which
// is compiled.
void addParse(int32_t steps) {
  InsertDeclaration(NewVarDef(sym("xParse"), 5), TheNewGraph);
  // With 200 steps on a window -7:7, one step is 0.07, so xParse(0) is -7 and xParse(100) is 0.
  Obj** stepOf = nTimes(nDiv(width(), NewInt(steps)), NewWild('t'));
  append(NewAssum(nEqual(xParse(NewWild('t')), nPlus(limit(kLeft), stepOf))));
  compileTheGraph();
  declareWhenNeeded("xN");
}

void appendScatter(Obj** values, Obj** range, int32_t size, int32_t marker) {
  Obj** plot = NewScatPlot(values, range, NewInt(size), resolution());
  oInitPopupValue(&ScatPlotOf(plot)->markpopup, kMarkerMenu, marker);
  append(plot);
}

void colour(popm* popup, oColor* color, int32_t rgb) {
  // The popup and the unpacked colour are set from the same value, so that the menu shows the
  // colour the plot is drawn in.
  oInitPopupValue(popup, kColorMenu, rgb);
  oUnpackColor(color, rgb, occBGR);
}

// The line of the equation becomes the graph's last child line.
void moveUnderGraph(Obj** equation) {
  Obj** line = GetObjProp(equation);
  Obj** theory = (*TheNewGraph)->parent;
  const int32_t head = (*TheNewGraph)->parentindex;
  const int32_t end = PropAndKids(theory, head);
  int32_t lastKid = -1;
  for (int32_t i = head + 1; i < end; ++i) {
    // Only lines exactly one level below the graph count, so deeper ones are passed over. The
    // equation's own line is left out because it may already be a child, and it cannot be placed
    // after itself.
    if (Slot(theory, i) != line && (*Slot(theory, i))->level == (*TheNewGraph)->level + 1) lastKid = i;
  }
  // With no other child the line is placed against the graph's own line, otherwise after the last
  // child found.
  if (lastKid < 0) {
    MovePropWithKids(theory, (*line)->parentindex, head, false, true, false);
  } else {
    MovePropWithKids(theory, (*line)->parentindex, lastKid, true, false, false);
  }
  refresh();
}

void collapseTheGraph() {
  (*TheNewGraph)->collapsed = 1;
  refresh();
}

// The axes of a region: h_0 along the bottom-to-top crossing, v_0 along
// the left-to-right one.
void regionAxes(Obj** h, Obj** v) {
  // The node h0 itself ends up as the axis variable; the point and the range get copies, since
  // each tree needs nodes of its own.
  Obj** h0 = sub0(h);
  append(NewAxis(nList(DupObj(h0), AxisCrossing(kBottom, kTop)), window(DupObj(h0), kLeft, kRight), h0, resolution()));
  Obj** v0 = sub0(v);
  append(NewAxis(nList(AxisCrossing(kLeft, kRight), DupObj(v0)), window(DupObj(v0), kBottom, kTop), v0, resolution()));
  refresh();
}

// A grid over the points of the region: (h_0, v_0) where the grabbed
// inequality holds at h = h_0, v = v_0, nothing elsewhere.
void regionGrid(const GraphedRegion& region, bool acrossFirst, Obj** increment, int32_t rgb) {
  // The inner evaluation puts h_0 for h and the outer one v_0 for v, on a copy, so the grabbed
  // inequality stays unchanged.
  Obj** holds = evaluatedAt(evaluatedAt(DupObj(Slot(region.grabbed, 0)), DupObj(region.h), sub0(region.h)),
                            DupObj(region.v), sub0(region.v));
  Obj** vector = nConditional(nList(sub0(region.h), sub0(region.v)), holds, nowhere(), always());
  Obj** along = window(sub0(region.h), kLeft, kRight);
  Obj** up = window(sub0(region.v), kBottom, kTop);
  // The first range runs along a line and the second from line to line, so acrossFirst gives
  // horizontal lines stacked upwards, and otherwise vertical lines stand side by side.
  Obj** plot = acrossFirst ? NewGrid(vector, along, up, increment) : NewGrid(vector, up, along, increment);
  colour(&GridPlotOf(plot)->colorpopup, &GridPlotOf(plot)->color, rgb);
  append(plot);
  refresh();
}

// A comment showing the expression, one level deeper than the tag before it.
void appendExpressionComment(Obj** e) {
  eDxString* paragraph = eNewDxString(1, nullptr);
  paragraph->set(0, VoskToExpr(e));
  Obj** comment = NewCommentFromExpr(paragraph, 'c');
  append(comment);
  (*comment)->level = 1;
}

void appendTag(Obj** location, Obj** side, Obj** p, Obj** at) {
  // The tail is the point on the side's curve at p = at. Both uses of at are copies, so the
  // original is disposed here; side and p are only copied and stay with the caller.
  Obj** tail = nList(DupObj(at), evaluatedAt(DupObj(side), DupObj(p), DupObj(at)));
  DispObj(at);
  Obj** plot = NewTagPlot(location, tail, resolution());
  oInitPopup(&TagPlotOf(plot)->stempopup, kStemMenu, MenuItemCode(kStemMenu, 1));
  append(plot);
  appendExpressionComment(side);
}

// The crossings of two sampled sides a and b, c and d one sample on.
struct Crossings {
  Obj** a;
  Obj** b;
  Obj** c;
  Obj** d;
  // (a − b ≥ 0)·(c − d ≤ 0), or with the relations swapped.
  Obj** test(bool falling) const {
    // A falling crossing has a above b at this sample and below it at the next: differences 0.3
    // and then -0.1 pass the falling test, and -0.3 and then 0.1 the rising one. The product
    // serves as "and".
    const uint8_t first = falling ? ']' : '[', second = falling ? '[' : ']';
    return nTimes(NewBin(first, nMinus(DupObj(a), DupObj(b)), NewInt(0)),
                  NewBin(second, nMinus(DupObj(c), DupObj(d)), NewInt(0)));
  }
  // {point if falling; point if rising; (?, ?) if 1 > 0}, point made twice.
  Obj** where(Obj** (*point)(const Crossings&)) const {
    // Falling and rising cases give the same point; other samples fall through to the last case
    // and give none.
    return nTriConditional(point(*this), test(true), point(*this), test(false), nowhere(), always());
  }
  // The members above work on copies, so one set of sides serves several plots and is released
  // once here. The struct must not be copied, or the sides would be disposed twice.
  ~Crossings() {
    for (Obj** e : {a, b, c, d}) DispObj(e);
  }
};

Obj** sideAt(Obj** side, Obj** p, int32_t ahead) {
  Obj** t = ahead ? nPlus(sampleIndex(), NewInt(ahead)) : sampleIndex();
  return evaluatedAt(DupObj(side), DupObj(p), xParse(t));
}

Obj** crossing(const Crossings& s) { return nList(xParse(sampleIndex()), DupObj(s.a)); }
Obj** foot(const Crossings&) { return nList(xParse(sampleIndex()), AxisCrossing(kBottom, kTop)); }
Obj** dropLine(const Crossings& s) {
  // xK runs from 0 to 6, so the points climb from the axis to the curve in sixths: with the axis
  // at 0 and a at 3 they lie at 0, 0.5, 1 and so on up to 3.
  Obj** rise = nTimes(nDiv(nMinus(DupObj(s.a), AxisCrossing(kBottom, kTop)), NewInt(kDropSteps)), sym("xK"));
  return nList(xParse(sampleIndex()), nPlus(AxisCrossing(kBottom, kTop), rise));
}

// The curve of the right side is copied for the left side, in red.
void copyCurveFor(Obj** nameA, Obj** nameB) {
  // Takes the graph's last operand to be the curve of the right side, so it has to run before
  // anything else is appended.
  Obj** curve = Slot(TheNewGraph, (*TheNewGraph)->count - 1);
  Obj** vector = SubstAll(DupObj(CurvePlotOf(curve)->vector), nameB, nameA);
  Obj** copy = NewCurvePlot(vector, DupObj(CurvePlotOf(curve)->range), resolution());
  colour(&CurvePlotOf(copy)->colorpopup, &CurvePlotOf(copy)->color, kRed);
  append(copy);
}

class MacroGraphs final : public GraphingHooks {
 public:
  void graphInequality1D(Obj** inequality, Obj** grabbed, Obj** v) override {
    const TheoryLeaver leaver;
    // The solutions are drawn as dots at height 0, so a window of -1:1 is high enough.
    startGraph(1, inequality, true);
    Obj** v0 = sub0(v);
    append(NewAxis(nList(DupObj(v0), NewInt(0)), window(DupObj(v0), kLeft, kRight), v0, resolution()));
    addParse(kDotsSteps);
    Obj** holds = evaluatedAt(DupObj(Slot(grabbed, 0)), DupObj(v), xParse(sampleIndex()));
    Obj** values = nConditional(nList(xParse(sampleIndex()), NewInt(0)), holds, nowhere(), always());
    appendScatter(values, sampleRange(sampleIndex(), kLastSample), 4, kDot);
    refresh();
    moveUnderGraph(grabbed);
    collapseTheGraph();
  }

  void graphInequality2D(Obj** inequality, const GraphedRegion& region) override {
    const TheoryLeaver leaver;
    startGraph(7, inequality, true);
    regionAxes(region.h, region.v);
    regionGrid(region, true, nDiv(width(), NewInt(resolution() * 10)), kRed);
    moveUnderGraph(region.grabbed);
    collapseTheGraph();
  }

  void graphDoubleInequality2D(const GraphedRegion& first, const GraphedRegion& second) override {
    const TheoryLeaver leaver;
    startGraph(7, second.grabbed, false);
    // The axes are made from the first region's variables alone, so the second region has to use
    // the same two.
    regionAxes(first.h, first.v);
    regionGrid(first, true, nDiv(width(), NewInt(40)), kRed);
    // The second grid runs the other way, so where the regions overlap the red rows and blue
    // columns cross into a mesh. On a window 14 wide both are spaced 14/40 = 0.35 apart.
    regionGrid(second, false, nDiv(width(), NewInt(40)), kBlue);
    // Each move puts its line last, so the two inequalities end up under the graph in the order
    // first, second.
    moveUnderGraph(first.grabbed);
    moveUnderGraph(second.grabbed);
    collapseTheGraph();
  }

  void graphIntersection2D(Obj** sideA, Obj** sideB, Obj** p) override {
    const TheoryLeaver leaver;
    DoNewGraphStuff(2, 129);
    enterTheGraph();
    ZeroTheSel();
    Select(GetObjProp(sideA), kSelWhole);
    Obj** nameA = Slot(sideA, 0);
    Obj** nameB = Slot(sideB, 0);
    copyCurveFor(nameA, nameB);
    addParse(kCrossingSteps);
    // c and d are the same two sides one sample further on, so a change of order between
    // neighbouring samples marks a crossing.
    const Crossings s{sideAt(nameA, p, 0), sideAt(nameB, p, 0), sideAt(nameA, p, 1), sideAt(nameB, p, 1)};
    appendScatter(s.where(crossing), sampleRange(sampleIndex(), kLastSample), 8, kMarkerOne);
    compileTheGraph();
    appendScatter(s.where(foot), sampleRange(sampleIndex(), kLastSample), 6, kMarkerOne);
    compileTheGraph();
    declareWhenNeeded("xK");
    // The product of the ranges pairs each sample with each of the 7 drop steps: 501 times 7 makes
    // 3507 candidate points, of which only those at a crossing give a mark.
    Obj** pairs = nTimes(sampleRange(sampleIndex(), kLastSample), sampleRange(sym("xK"), kDropSteps));
    appendScatter(s.where(dropLine), pairs, 3, kDot);
    compileTheGraph();
    // The two tags are kept apart: on a window -7:7 the first stands at the top at -5.25 and
    // points to its curve at -3.5, the second at the bottom at 5.25, pointing to 3.5.
    appendTag(nList(across(1, 8), limit(kTop)), nameA, p, across(1, 4));
    appendTag(nList(across(7, 8), limit(kBottom)), nameB, p, across(3, 4));
    refresh();
  }

  void findRoot() override { FindRootOnNearestGraph(); }
};

MacroGraphs macroGraphs;
}  // namespace

// The hooks object has static lifetime, so the pointer handed over stays valid while the program
// runs.
void InstallMacroGraphs() { InstallGraphingHooks(&macroGraphs); }
