/*
 * Shows graphs in a real notebook window on a headless backend and plays mouse drags against a
 * fake clock. A test opens the window, adds a graph, which is compiled, drawn and left to finish
 * its idle work, and then drags over the recorded frames. Mouse, clock and backend are global
 * state, so set-up and tear-down both reset them.
 */
#include "motion_fixture.h"

#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/animation.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/redraw.h"
#include "graphs/rotation.h"
#include "graphs/surfaces.h"
#include "layout/engine.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "numeric/calc.h"
#include "platform/eventqueue.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
const struct {
  const char* name;
  int32_t id;
} kPredefined[] = {{"\xB9", 1},   {"sin", 256}, {"cos", 257}, {"xmin", 64}, {"xmax", 65},
                   {"ymin", 66}, {"ymax", 67},  {"umax", 68}, {"umin", 69}, {"vmin", 70}, {"vmax", 71}};
}  // namespace

void GraphInWindow::SetUp() {
  BlankTemplateTest::SetUp();
  oSetBackend(&backend);
  oSetFakeTicks(1000);
  oMouse() = {};
  oDoubleClick = 0;
  mOptionModifier = 0;
}

void GraphInWindow::TearDown() {
  // Moving graphs are stopped while their notebook still exists. The backend is a member of this
  // fixture, so the standard one replaces it only after the base class has finished its own
  // tear-down.
  StopMovingGraphs();
  backend.onDelay = nullptr;
  oMouse() = {};
  mOptionModifier = 0;
  oDoubleClick = 0;
  BlankTemplateTest::TearDown();
  oInstallHeadlessBackend();
}

void GraphInWindow::open() {
  oZone zone = {40, 40, 900, 760, 0, 0};
  view = NewNotebookWindow(nullptr, &zone, true);
  SetActiveNotebook(view->notebook);
  ActiveNBView = view;
  ActiveView = view;
  AddProps(view->notebook->theory, "(V x) (V y) (V z) (V t)");
  for (const auto& p : kPredefined) DeclarePredef(p.name, p.id, view->notebook->theory);
  windowOf(view)->birth();
}

Obj** GraphInWindow::add2D(const std::string& xrange, const std::string& yrange, const std::string& curve) {
  Obj** graph = NewGraph(Tree(xrange), Tree(yrange));
  AppendProp(graph, view->notebook->theory);
  // The curve runs from xmin to xmax by name, so it follows the graph's own range when a drag
  // changes that.
  Obj** plot = NewCurvePlot(Tree(curve), Tree("(= x (: xmin xmax))"), 5);
  InsertObj(graph, (*graph)->count, plot);
  show(graph);
  return graph;
}

Obj** GraphInWindow::add3D(const std::string& surface) {
  Obj** graph = NewG3D(Tree("(: (- 3) 3)"), Tree("(: (- 3) 3)"), Tree("(: (- 1) 1)"));
  AppendProp(graph, view->notebook->theory);
  Obj** plot = NewSurfacePlot(Tree(surface), Tree("(= x (: (- 3) 3))"), Tree("(= y (: (- 3) 3))"), Tree("1"), 4);
  InsertObj(graph, (*graph)->count, plot);
  show(graph);
  return graph;
}

void GraphInWindow::show(Obj** graph) {
  ReCompile = 1;
  CheckReCompile();
  redraw();
  settle();
  framesOf(graph);
}

void GraphInWindow::redraw() {
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  view->drawZone(&view->portzone);
}

void GraphInWindow::settle() {
  // An animated or rotating graph always has more idle work, so the loop leaves it after one
  // round. The cap of 50 rounds bounds the rest.
  for (int i = 0; i < 50 && GraphsBackground(view->notebook); ++i) {
    if (gAnimatingGraph || gRotatingGraph) break;
  }
}

int16_t GraphInWindow::drag(const std::vector<oPoint>& path, int64_t ticksPerPoint) {
  size_t next = 1;
  oMouse().where = onScreen(path[0]);
  oMouse().down = true;
  // Each poll advances the clock and moves to the next point, and the poll after the last point
  // releases the button. A path of three points takes two moving polls and a third that lets go.
  // The path needs at least one point.
  backend.onDelay = [&] {
    oAdvanceFakeTicks(ticksPerPoint);
    if (next < path.size()) oMoveMouse(onScreen(path[next++]));
    else oMouse().down = false;
  };
  oPoint press = path[0];
  const int16_t error = oPROTECT(view->click(&press));
  // The callback refers to locals of this method, so it must be gone before the method returns,
  // also when the click raised an error.
  backend.onDelay = nullptr;
  oMouse().down = false;
  return error;
}

void GraphInWindow::framesOf(Obj** graph) {
  SetDrawPort(view);
  SettWhere(graph);
  SetBounds(graph);
  frame = vbounds;
  plotArea = fbounds;
  // The plotting box is copied only after SetLimits, while the frame and plot area are ready after
  // SetBounds.
  if (oPROTECT(SetLimits(graph))) oDropError();
  box = gbounds;
}

std::string GraphInWindow::rangeText(Obj** graph, int32_t k) {
  return PrintTree(Slot(graph, ((*graph)->type == 'Z' ? kG3DFirstSlot : kGraphFirstSlot) + k));
}

double GraphInWindow::endOf(Obj** graph, int32_t k, int end) {
  Obj** range = Slot(graph, ((*graph)->type == 'Z' ? kG3DFirstSlot : kGraphFirstSlot) + k);
  double v = 0;
  // A range end that cannot be evaluated reads as 0, the same as a true zero.
  if (oPROTECT(v = CalcToReal(Slot(range, end)))) oDropError();
  return v;
}

oPoint GraphInWindow::onScreen(oPoint p) const {
  oZone f = {};
  std::vector<oZone> inFront;
  oGetBackend().storeFrames(oGetBackend().windowStore(oGetBackend().platformWindowOf(windowOf(view))), &f, &inFront);
  // With the window frame at 100, 50 and a view offset of 10, 20, the view point 5, 5 becomes 115,
  // 75.
  return {p.x + f.left + view->offset.x, p.y + f.top + view->offset.y};
}
