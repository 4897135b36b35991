// Pasting a piece of a notebook document of 1,000 props (about 150 KB)
// into a notebook: the clipboard's text read at the end of the main
// theory, which is then compiled afresh and laid out (goal: median under
// 150 ms). No other program reads this document text into a notebook, and
// a plain copy of its 150 KB says nothing of the compile and layout that
// take the time, so no anchor runs beside it.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchnotebook.h"
#include "generateddocument.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/clipboard.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/pixmap.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/ports.h"
#include "notebook/notebook.h"
#include "notebook/paste.h"

namespace {
struct PasteBench {
  Notebook* notebook = nullptr;
  std::unique_ptr<oPixMap> image;
  int32_t bytes = 0;

  bool start() {
    notebook = StartBenchNotebook();
    if (!notebook) return false;
    oZone zone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    SetDrawPort(image.get());
    const std::string piece = GeneratedProps();
    bytes = static_cast<int32_t>(piece.size());
    char* data = static_cast<char*>(oAllocMem(bytes));
    std::memcpy(data, piece.data(), piece.size());
    if (!oStartToCopy()) return false;
    oSetClipboardText(data, bytes, kClipText, 0);
    return oFlushCopy();
  }
};

PasteBench& bench() {
  static PasteBench b;
  static const bool started = b.start();
  if (!started) std::abort();
  return b;
}

void BM_PasteDocumentPiece(benchmark::State& state) {
  PasteBench& b = bench();
  int32_t pasted = 0;
  for (auto _ : state) {
    ZeroTheSel();
    if (oPROTECT(PasteSel())) std::abort();
    state.PauseTiming();
    pasted = (*MainTheory)->count - FirstProp(MainTheory);
    ZeroTheSel();
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    state.ResumeTiming();
  }
  state.counters["bytes"] = b.bytes;
  state.counters["top-level props"] = pasted;
}
}  // namespace

BENCHMARK(BM_PasteDocumentPiece)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
