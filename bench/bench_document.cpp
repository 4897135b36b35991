// Opening and saving a notebook document of 1,000 props (about 150 KB):
// opening reads the text into a new notebook, compiles its main theory
// afresh and lays it out (goal under 100 ms); saving writes it as a
// document into memory (goal under 50 ms).
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchruntime.h"
#include "generateddocument.h"

#include <memory>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/pixmap.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/exprhooks.h"
#include "notebook/filewriter.h"
#include "notebook/notebook.h"
#include "notebook/textreader.h"
#include "notebook/textwriter.h"

namespace {
struct DocumentBench {
  std::string text;
  std::unique_ptr<oPixMap> image;

  bool start() {
    if (!StartBenchRuntime()) return false;
    InstallNotebookHooks();
    InitPredefTable();
    oZone zone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    text = GeneratedDocument();
    return true;
  }
};

DocumentBench& bench() {
  static DocumentBench b;
  static const bool started = b.start();
  if (!started) std::abort();
  return b;
}

// Props of a theory and of the case theories in it.
int32_t propsOf(Obj** theory) {
  int32_t n = 0;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i)
    n += (*Slot(theory, i))->type == 'T' ? 1 + propsOf(Slot(theory, i)) : 1;
  return n;
}

// Read, compiled and laid out, as a window opens it.
Notebook* opened(const std::string& text) {
  Notebook* nb = new Notebook;
  oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  DocumentWindow window;
  const int16_t error = oPROTECT({
    ReadDocument(nb, in, &window);
    VirginCompile(nb->theory);
    SetDrawPort(bench().image.get());
    SizeTree(nb->theory, 0);
  });
  in->close();
  if (error) std::abort();
  return nb;
}

void BM_OpenDocument(benchmark::State& state) {
  const std::string& text = bench().text;
  for (auto _ : state) {
    Notebook* nb = opened(text);
    state.PauseTiming();
    delete nb;
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  Notebook* nb = opened(text);
  state.counters["props"] = static_cast<double>(propsOf(nb->theory));
  delete nb;
}

void BM_WriteDocument(benchmark::State& state) {
  Notebook* nb = opened(bench().text);
  for (auto _ : state) {
    OpenMemoryStream();
    WriteOutFile(nullptr, nb);
    int32_t length = 0;
    char* written = CloseMemoryStream(&length);
    benchmark::DoNotOptimize(length);
    oDisposeMem(written);
  }
  delete nb;
}
}  // namespace

BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
