// Copy as PDF of a notebook of 1,000 lines (x = 0 to x = 999, in a window,
// the lines selected) as the command makes it: laid out at 67 units to 16
// points, written as EPS, turned into PDF by gs and stamped (goal: at most
// 1.5 times the peer, a bare `gs -sDEVICE=pdfwrite` of the same EPS, run
// the same way). And the normal-mode page cutting of the 1,000 props laid
// out at the page's resolution (goal: at most 0.2 times the peer, their
// layout at that resolution, SizeTree). Both pairs in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "benchruntime.h"
#include "benchwindow.h"
#include "medianreporter.h"

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/memory.h"
#include "notebook/notebook.h"
#include "output/copy.h"
#include "output/pagecut.h"
#include "output/paginate.h"
#include "platform/runprogram.h"

namespace {
constexpr int kLines = 1000;
constexpr int kCopyAsPDF = 0x6128, kCopyAsEPS = 0x6126;

struct OutputBench {
  Notebook* notebook = nullptr;
  std::string eps, epsPath, pdfPath;

  bool start() {
    notebook = StartBenchLinesWindow({0, 30, 800, 600, 0, 0}, kLines);
    if (!notebook) return false;
    CopySelAsEPSPDF(kCopyAsEPS);
    if (!oGetBackend().readClipboard("application/postscript", &eps)) return false;
    const char* tmp = getenv("TMPDIR");
    epsPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_output.eps";
    pdfPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_output.pdf";
    FILE* file = std::fopen(epsPath.c_str(), "wb");
    if (!file) return false;
    std::fwrite(eps.data(), 1, eps.size(), file);
    std::fclose(file);
    PrecalcPrinting();
    return true;
  }
  void layOutForPage() {
    LayOutNotebookAt(PageSixteenPoints);
  }
};

OutputBench* bench() {
  static OutputBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_CopyAsPDF(benchmark::State& state) {
  OutputBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  for (auto _ : state) CopySelAsEPSPDF(kCopyAsPDF);
}

void BM_BareGhostscript(benchmark::State& state) {
  OutputBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  for (auto _ : state)
    oRunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-dEPSCrop",
                 "-sOutputFile=" + b->pdfPath, b->epsPath},
                120);
}

void BM_NewPaginate(benchmark::State& state) {
  OutputBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  b->layOutForPage();
  for (auto _ : state) NewPaginate();
  state.counters["pages"] = totalPageRows;
}

void BM_SizeTreeAtPage(benchmark::State& state) {
  OutputBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  for (auto _ : state) b->layOutForPage();
}
}  // namespace

BENCHMARK(BM_CopyAsPDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareGhostscript)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NewPaginate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SizeTreeAtPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double pdf = reporter.median("BM_CopyAsPDF"), gs = reporter.median("BM_BareGhostscript");
  const double cut = reporter.median("BM_NewPaginate"), size = reporter.median("BM_SizeTreeAtPage");
  std::printf("Copy as PDF of %d lines: ours %.2f ms, bare gs %.2f ms, ratio %.2f (goal at most 1.5)\n", kLines, pdf,
              gs, pdf / gs);
  std::printf("NewPaginate of %d props: %.3f ms, SizeTree %.3f ms, ratio %.3f (goal at most 0.2)\n", kLines, cut,
              size, cut / size);
  benchmark::Shutdown();
  return reporter.exitStatus();
}
