// A 3D graph of z = sin x cos y over x, y = -3:3 at resolution 5, with mesh
// and lighting 5, two grids on the floor and three axes, in a 600 x 400
// frame: imaged cold (its data dropped first: every point computed, the
// scene filled, sorted and drawn offscreen; goal under 30 ms) and warm (the
// positions kept, the view turned 0.1 rad about the vertical; goal under
// 16 ms and at most 3 times the anchor); the anchor is Cairo filling and
// framing the same quadrilaterals in the same order on an image of the same
// size. At resolution 7 the warm image is at most 3 times its anchor too.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "medianreporter.h"

#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/axes.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "graphs/surfaces.h"
#include "notebook/dependencies.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "numeric/stack.h"

namespace {
Obj** sym(const char* name) { return NewSym(name); }
Obj** range(const char* var, double lo, double hi) { return nEqual(sym(var), nRange(NewReal(lo), NewReal(hi))); }
Obj** list3(Obj** a, Obj** b, Obj** c) { return nList(a, b, c); }

Obj** surfaceGraph(int resolution) {
  Obj** graph = NewG3D(nRange(NewReal(-3), NewReal(3)), nRange(NewReal(-3), NewReal(3)), nRange(NewReal(-1), NewReal(1)));
  G3D* g = G3DOf(graph);
  g->vbounds = {1, 1, 601, 401, 0, 0};
  g->resolution = static_cast<uint8_t>(resolution);
  const auto add = [&](Obj** plot) { InsertObj(graph, (*graph)->count, plot); };
  Obj** height = nTimes(nFFcall(sym("sin"), sym("x")), nFFcall(sym("cos"), sym("y")));
  Obj** surface = NewSurfacePlot(list3(sym("x"), sym("y"), height), range("x", -3, 3), range("y", -3, 3), nOne(), resolution);
  oInitPopupValue(&SurfacePlotOf(surface)->transpopup, 187, 5);
  add(surface);
  add(NewGrid(list3(sym("x"), sym("y"), NewReal(-1)), range("y", -3, 3), range("x", -3, 3), nOne()));
  add(NewGrid(list3(sym("x"), sym("y"), NewReal(-1)), range("x", -3, 3), range("y", -3, 3), nOne()));
  add(NewAxis(list3(sym("x"), NewReal(-3), NewReal(-1)), range("x", -3, 3), sym("x"), resolution));
  add(NewAxis(list3(NewReal(-3), sym("y"), NewReal(-1)), range("y", -3, 3), sym("y"), resolution));
  add(NewAxis(list3(NewReal(-3), NewReal(-3), sym("z")), range("z", -1, 1), sym("z"), resolution));
  return graph;
}

// Turns the view about the screen's vertical.
void turn(Obj** graph, double angle) {
  float(&m)[3][3] = G3DOf(graph)->matrix;
  const double c = std::cos(angle), s = std::sin(angle);
  for (int col = 0; col < 3; ++col) {
    const double right = m[0][col], depth = m[2][col];
    m[0][col] = static_cast<float>(c * right - s * depth);
    m[2][col] = static_cast<float>(s * right + c * depth);
  }
}

struct Quad {
  double x[4], y[4];
  double r, g, b;
  int32_t z;
};

struct SceneBench {
  FileView* view = nullptr;
  Obj** graphs[2] = {};  // resolutions 5 and 7
  std::vector<Quad> quads[2];

  bool start() {
    view = StartBenchNotebookWindow({0, 30, 800, 700, 0, 0});
    if (!view) return false;
    InitNumStack();
    Obj** theory = view->notebook->theory;
    for (const char* v : {"x", "y", "z"}) Declare(v, 2, theory);
    DeclarePredef("sin", 256, theory);
    DeclarePredef("cos", 257, theory);
    graphs[0] = surfaceGraph(5);
    graphs[1] = surfaceGraph(7);
    for (Obj** g : graphs) AppendProp(g, theory);
    Compile(theory);
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    SetPixCacheBudget(int64_t{1} << 30);
    for (int i = 0; i < 2; ++i) {
      ImageOneGraph(graphs[i]);
      quads[i] = paneQuads(graphs[i]);
    }
    return true;
  }

  // The panes as the scene draws them: projected, lit colours, far first.
  static std::vector<Quad> paneQuads(Obj** graph) {
    SetTheConclusion(graph);
    SetLimits(graph);
    std::vector<Quad> out;
    Obj** surface = Slot(graph, FirstProp(graph));
    sch** c = SurfacePlotOf(surface)->cache;
    for (int32_t r = 0; r + 1 < (*c)->nrows; ++r)
      for (int32_t k = 0; k + 1 < (*c)->ncols; ++k) {
        Point3D* p[4] = {SheetPoint(c, r, k), SheetPoint(c, r, k + 1), SheetPoint(c, r + 1, k + 1), SheetPoint(c, r + 1, k)};
        Quad q{};
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
          oPoint px;
          ok = P3DToPix(p[i], &px, i);
          q.x[i] = px.x - vbounds.left;
          q.y[i] = px.y - vbounds.top;
        }
        if (!ok) continue;
        q.r = p[0]->data.pdata.red / 255.0;
        q.g = p[0]->data.pdata.green / 255.0;
        q.b = p[0]->data.pdata.blue / 255.0;
        q.z = (GetPDZ(p[0]) + GetPDZ(p[2])) / 2;
        out.push_back(q);
      }
    std::stable_sort(out.begin(), out.end(), [](const Quad& a, const Quad& b) { return a.z > b.z; });
    SetTheConclusion(nullptr);
    return out;
  }
};

SceneBench* bench() {
  static SceneBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_Cold(benchmark::State& state) {
  SceneBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) {
    state.PauseTiming();
    DeQualifyGraph(b->graphs[0], false);
    state.ResumeTiming();
    ImageOneGraph(b->graphs[0]);
  }
}

void warm(benchmark::State& state, int which) {
  SceneBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  for (auto _ : state) {
    state.PauseTiming();
    turn(b->graphs[which], 0.1);
    DeDrawGraph(b->graphs[which], false);
    state.ResumeTiming();
    ImageOneGraph(b->graphs[which]);
  }
}
void BM_Warm5(benchmark::State& state) { warm(state, 0); }
void BM_Warm7(benchmark::State& state) { warm(state, 1); }

void anchor(benchmark::State& state, int which) {
  SceneBench* b = bench();
  if (!b) return state.SkipWithError("no resource file");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 0.25);
    for (const Quad& q : b->quads[which]) {
      cairo_move_to(cr, q.x[0], q.y[0]);
      for (int i = 1; i < 4; ++i) cairo_line_to(cr, q.x[i], q.y[i]);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, q.r, q.g, q.b);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
  }
  cairo_surface_destroy(image);
}
void BM_Anchor5(benchmark::State& state) { anchor(state, 0); }
void BM_Anchor7(benchmark::State& state) { anchor(state, 1); }
}  // namespace

BENCHMARK(BM_Cold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Warm5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Anchor5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Warm7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Anchor7)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SceneBench* b = bench();
  if (!b) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double w5 = reporter.median("BM_Warm5"), a5 = reporter.median("BM_Anchor5");
  const double w7 = reporter.median("BM_Warm7"), a7 = reporter.median("BM_Anchor7");
  std::printf("median cold %.2f ms; warm %.2f ms against the anchor's %.2f ms (%zu panes, ratio %.2f); "
              "resolution 7 warm %.2f ms against %.2f ms (%zu panes, ratio %.2f)\n",
              reporter.median("BM_Cold"), w5, a5, b->quads[0].size(), w5 / a5, w7, a7, b->quads[1].size(), w7 / a7);
  return 0;
}
