// Opening and saving notebook documents of 100, 1,000 and 10,000 props
// (about 150 bytes each): opening reads the text into a new notebook,
// compiles its main theory afresh and lays it out; saving writes it as a
// document into memory. Goals: 1,000 props open under 100 ms and save
// under 50 ms, 10,000 open under 400 ms, and each tenfold size at most 11
// times the time (the growth is printed). No other program reads this
// document into a notebook, so the yardstick is the documents' own growth:
// each size measured beside the one ten times smaller.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "benchruntime.h"
#include "generateddocument.h"

#include <cmath>
#include <cstdio>
#include <map>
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
constexpr int kSizes[] = {100, 1000, 10000};

struct DocumentBench {
  std::map<int, std::string> texts;
  std::unique_ptr<oPixMap> image;

  bool start() {
    if (!StartBenchRuntime()) return false;
    InstallNotebookHooks();
    InitPredefTable();
    oZone zone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    for (const int props : kSizes) texts[props] = GeneratedDocument(props);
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
  const std::string& text = bench().texts.at(static_cast<int>(state.range(0)));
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
  Notebook* nb = opened(bench().texts.at(static_cast<int>(state.range(0))));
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

#define DOCUMENT_BENCHMARK(name)                                                                          \
  BENCHMARK(name)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMillisecond)->Repetitions(5) \
      ->ReportAggregatesOnly(true)
DOCUMENT_BENCHMARK(BM_OpenDocument);
DOCUMENT_BENCHMARK(BM_WriteDocument);

// Each size's median and its growth over the size before.
void printGrowth(const MedianReporter& reporter, const char* what, const char* name) {
  double before = NAN;
  for (const int props : kSizes) {
    const double time = reporter.median(std::string(name) + "/" + std::to_string(props));
    std::printf("%s %d props: median %.2f ms", what, props, time);
    if (std::isfinite(before)) std::printf(", growth %.1f (goal at most 11)", time / before);
    std::printf("\n");
    before = time;
  }
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printGrowth(reporter, "open", "BM_OpenDocument");
  printGrowth(reporter, "save", "BM_WriteDocument");
  benchmark::Shutdown();
  return reporter.exitStatus();
}
