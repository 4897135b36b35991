// The text of a comment-like tree of 10,000 boxes generated through the
// plain-text catalogue (goal: at most 1.5 times the time of the next),
// and the same tree written as its equation encoding as the generator's
// top-level template writes it, the peer measured in the same run.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "base/error.h"
#include "base/ostream.h"
#include "boxbench.h"
#include "eqedit/catalogue.h"
#include "eqedit/encoding.h"
#include "eqedit/textgen.h"

namespace {
constexpr int kBoxes = 10000;

bool startWithCatalogue() {
  static const bool started = [] {
    if (!StartBoxBench()) return false;
    InitCatalogues();
    return oPROTECT(LoadVoskTextCatalogue()) == 0;
  }();
  return started;
}

void BM_FormatAsText(benchmark::State& state) {
  if (!startWithCatalogue()) return state.SkipWithError("no resource file or catalogue");
  eString* tree = CommentLikeRow(kBoxes);
  for (auto _ : state) {
    char* text = nullptr;
    int32_t length = 0;
    FormatAsText(tree, &oWhite, 1, &text, &length);
    benchmark::DoNotOptimize(text);
    oDisposeMem(text);
  }
  delete tree;
}

void BM_WriteEncodingPeer(benchmark::State& state) {
  if (!startWithCatalogue()) return state.SkipWithError("no resource file or catalogue");
  eString* tree = CommentLikeRow(kBoxes);
  for (auto _ : state) {
    oOMemoryStream* out = oNewOMemoryStream(256);
    WriteEncoding(out, tree, "", &oWhite, 1, 1, 0, 0);
    char* text = nullptr;
    int32_t length = 0;
    out->finish(&text, &length);
    benchmark::DoNotOptimize(text);
    oDisposeMem(text);
  }
  delete tree;
}
}  // namespace

BENCHMARK(BM_FormatAsText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteEncodingPeer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
