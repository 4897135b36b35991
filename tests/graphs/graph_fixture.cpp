/*
 * Supplies graph tests with a notebook theory, numeric stack and measuring port, and builds graphs
 * from tree notation. A typical test declares its variables, adds a graph and a plot, and enters
 * the graph, which compiles, sets limits and makes its theory current. Only then is the plot's
 * cache prepared and its points read.
 */
#include "graph_fixture.h"

#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/theory.h"
#include "expr/compile.h"
#include "expr/variables.h"
#include "graphs/limits.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "numeric/stack.h"
#include "support/trees.h"

namespace {
const struct {
  const char* name;
  int32_t id;
} kPredefined[] = {{"\xB9", 1},   {"inf", 3},   {"sin", 256}, {"cos", 257}, {"tan", 258},
                   {"xmin", 64}, {"xmax", 65}, {"ymin", 66}, {"ymax", 67}, {"umax", 68},
                   {"umin", 69}, {"vmin", 70}, {"vmax", 71}, {"gunit", 72}};
}  // namespace

// The base class goes first because the names are declared in MainTheory, which must be set up by
// then.
void GraphTest::SetUp() {
  NotebookCompilingTest::SetUp();
  InitNumStack();
  SetSizePort(ScreenMeasurePort());
  for (const auto& p : kPredefined) DeclarePredef(p.name, p.id, MainTheory);
}

void GraphTest::TearDown() {
  FreeNumStack();
  NotebookCompilingTest::TearDown();
}

void GraphTest::given(const std::string& props) {
  // The count before adding marks where the new props begin, so assumptions already in the theory
  // are not marked again.
  const int32_t first = (*theory())->count;
  AddProps(theory(), props);
  for (int32_t i = first; i < (*theory())->count; ++i) {
    if ((*prop(i))->type == 'A') markDefinition(prop(i));
  }
}

Obj** GraphTest::addGraph(const std::string& xrange, const std::string& yrange) {
  Obj** graph = NewGraph(Tree(xrange), Tree(yrange));
  AppendProp(graph, theory());
  return graph;
}

Obj** GraphTest::addG3D(const std::string& xrange, const std::string& yrange, const std::string& zrange) {
  Obj** graph = NewG3D(Tree(xrange), Tree(yrange), Tree(zrange));
  AppendProp(graph, theory());
  return graph;
}

Obj** GraphTest::addCurve(Obj** graph, const std::string& vector, const std::string& range) {
  Obj** plot = NewCurvePlot(Tree(vector), Tree(range), 5);
  InsertObj(graph, (*graph)->count, plot);
  return plot;
}

Obj** GraphTest::curveOfX(const std::string& xrange, const std::string& yrange, const std::string& vector,
                          const std::string& range) {
  given("(V x)");
  Obj** graph = addGraph(xrange, yrange);
  Obj** plot = addCurve(graph, vector, range);
  enterGraph(graph);
  return plot;
}

int16_t GraphTest::limitsOf(Obj** graph) {
  // Setting ReCompile makes CheckReCompile do its work even if nothing has changed since the last
  // call. Both steps share one guard, so a compile error skips SetLimits and its code is returned.
  ReCompile = 1;
  tWhere = {};
  const int16_t code = oPROTECT({
    CheckReCompile();
    SetLimits(graph);
  });
  if (code) oDropError();
  return code;
}

void GraphTest::enterGraph(Obj** graph) {
  // A failed assertion leaves only this method, so the theory is not switched but the caller
  // carries on.
  ASSERT_EQ(limitsOf(graph), 0);
  SetTheory(graph);
}

int16_t GraphTest::prepare(Obj** plot) {
  CurvePlot* c = CurvePlotOf(plot);
  // The cache is passed by address, so read it from the plot again after this call.
  const int16_t code = oPROTECT(PrepCurve(&c->cache, c->vector, c->range, true));
  if (code) oDropError();
  return code;
}

bool GraphTest::hasTempValue(const char* name) {
  Obj** var = Tree(name);
  // The name is encoded before the lookup. A variable without knowledge counts as having no
  // temporary value.
  EncodeObj(var);
  const knowledge* k = FindVarKnowledge(var);
  DispObj(var);
  return k && k->usetempval;
}

std::vector<int32_t> GraphTest::valuesOf(cch** cache) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < (*cache)->count; ++i) values.push_back((*cache)->point[i].value);
  return values;
}

std::string GraphTest::zoneText(const oZone& z) {
  return std::to_string(z.left) + "," + std::to_string(z.top) + "," + std::to_string(z.right) + "," +
         std::to_string(z.bottom);
}
