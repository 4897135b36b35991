// Opening and saving a notebook document of 1,000 props (about 150 KB):
// opening reads the text into a new notebook, compiles its main theory
// afresh and lays it out (goal under 100 ms); saving writes it as a
// document into memory (goal under 50 ms).
#include <benchmark/benchmark.h>

#include "benchruntime.h"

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
constexpr int kProps = 1000;
constexpr int kCaseEvery = 50;  // every 50th prop is a case theory of 4 props

// An assumption of about 150 bytes over the declared x, y and z.
std::string assumption(int i) {
  const std::string n = std::to_string(i);
  return "~A(y=" + n + "*x^2+x/(y+" + n + ")-sqrt(x+2)*abs(y-1)+(x+y+z)^3/(z^2+1)-2*x*y*z+4.5*x^3-7*y^2+z/(x+" + n +
         ")+(x-y)*(y-z)*(z-x)+(x+1)*(y+2)*(z+3)-x^4/(y^2+z^2+1))~p0\n0 ";
}

std::string documentText() {
  std::string text = "~v300 200\n~w143 5 289 549 0 0 0 0 ~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (z)~p0\n0 ";
  for (int i = 3; i < kProps; ++i) {
    if (i % kCaseEvery) {
      text += assumption(i);
      continue;
    }
    text += "~T";
    for (int j = 0; j < 4; ++j) text += assumption(i + j);
    text += "~t~p0\n0 ";
    i += 4;
  }
  return text + "~e\n";
}

struct DocumentBench {
  std::string text;
  std::unique_ptr<oPixMap> image;

  bool start() {
    if (!StartBenchRuntime()) return false;
    InstallNotebookHooks();
    InitPredefTable();
    oZone zone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    text = documentText();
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
BENCHMARK_MAIN();
