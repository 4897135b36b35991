// Pasting a piece of a notebook document of 1,000 props (about 150 KB)
// into a notebook: the clipboard's text read at the end of the main
// theory, which is then compiled afresh and laid out (goal: median under
// 150 ms; no other program reads this document text into a notebook, and
// a plain copy of its 150 KB says nothing of the compile and layout that
// take the time, so no anchor runs beside it). And importing a 1 MB
// box-language cell of each of three shapes: plain strings in one row (the
// anchor), integrals side by side, each taking the rest of the row as its
// integrand, and fractions side by side (goal: each under a second, within
// a few times the anchor).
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
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "eqedit/boxlanguage.h"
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
// A cell of one row of the item repeated to about 1 MB.
std::string megabyteCell(const std::string& item) {
  std::string cell = "Cell[BoxData[RowBox[{" + item;
  while (cell.size() < (1u << 20)) cell += "," + item;
  return cell + "}]], \"Input\"]";
}

void BM_ImportBoxLanguageCell(benchmark::State& state) {
  bench();
  static const char* const kItems[] = {R"x("x")x", R"x(SubsuperscriptBox["\[Integral]","a","b"])x",
                                       R"x(FractionBox["a","b"])x"};
  const std::string cell = megabyteCell(kItems[state.range(0)]);
  int32_t boxes = 0;
  for (auto _ : state) {
    eDxMatrix* tree = MmaCellToTree(cell.data(), static_cast<int32_t>(cell.size()));
    if (!tree || tree->nrows < 1) std::abort();
    boxes = tree->getMat(0, 0)->count;
    delete tree;
  }
  state.counters["bytes"] = static_cast<double>(cell.size());
  state.counters["boxes in the first row"] = boxes;
}
}  // namespace

BENCHMARK(BM_ImportBoxLanguageCell)->ArgName("shape")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteDocumentPiece)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
