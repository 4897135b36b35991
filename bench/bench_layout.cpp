// Layout and drawing of a long expression: the 165 terms of (x + y + z + 1)^8
// multiplied out, sized and drawn on a 1024 x 768 image at screen
// resolution, and sized again with every size cached.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchmodel.h"

#include <memory>

#include "base/error.h"
#include "base/pixmap.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "rewrite/expand.h"

namespace {
constexpr int32_t kTerms = 165;

Obj** expandedPower() {
  Obj** sum = NewNary('+', 4);
  SetObj(sum, 0, NewSym("x"));
  SetObj(sum, 1, NewSym("y"));
  SetObj(sum, 2, NewSym("z"));
  SetObj(sum, 3, nOne());
  ExpandBigThings = 1;
  Obj** result = nullptr;
  if (oPROTECT(result = Expand(nPower(sum, NewInt(8))))) return nullptr;
  return result;
}

// The settings and the image the layout works with.
struct LayoutBench {
  Prefs prefs;
  std::unique_ptr<oPixMap> image;
  Obj** tree = nullptr;

  bool start() {
    if (!StartBenchModel({"x", "y", "z"})) return false;
    DefaultPrefs(&prefs);
    SetUpdatePrefs(&prefs);
    oZone zone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    SetDrawPort(image.get());
    VisDrawArea = image->portzone;
    tree = expandedPower();
    return tree && (*tree)->count == kTerms;
  }
  ~LayoutBench() { DispObj(tree); }
};

void forgetSizes(Obj** node) {
  (*node)->sized = 0;
  if (IsLeaf(node)) return;
  for (int32_t i = 0; i < (*node)->count; ++i) forgetSizes(Slot(node, i));
}

void BM_SizeAndDraw(benchmark::State& state) {
  LayoutBench bench;
  if (!bench.start()) {
    state.SkipWithError("no model or a wrong expansion");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    forgetSizes(bench.tree);
    state.ResumeTiming();
    SizeTree(bench.tree, 0);
    OffsetObj(bench.tree, 10, 300);
    DrawTree(bench.tree);
  }
}

void BM_CachedSize(benchmark::State& state) {
  LayoutBench bench;
  if (!bench.start()) {
    state.SkipWithError("no model or a wrong expansion");
    return;
  }
  SizeTree(bench.tree, 0);
  for (auto _ : state) SizeTree(bench.tree, 0);
}
}  // namespace

BENCHMARK(BM_SizeAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CachedSize)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
