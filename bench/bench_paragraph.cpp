// A styled paragraph of 1,000 words with a space after each but the last,
// in a 300-point column: one key typed at the end, with the merging of
// words, the breaking into lines again, the refill of the cached image and
// its copy to a 1000 x 700 pane image (goal: under 16 ms); and sizing the
// paragraph from scratch (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "base/color.h"
#include "base/pixmap.h"
#include "boxbench.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"

namespace {
constexpr int kWords = 1000;

eDxString* longParagraph() {
  eDxString* ds = eNewDxString(2 * kWords - 1, nullptr);
  for (int i = 0; i < kWords; ++i) {
    ds->set(2 * i, eNewWord(i % 2 ? "paragraph" : "word", 0, &TheZeroTypeStyle, 0));
    if (i + 1 < kWords) ds->set(2 * i + 1, eNewPseudo('s', nullptr, 0));
  }
  return ds;
}

struct LongParagraph : BoxBench {
  oZone paneZone = {0, 0, 1000, 700, 0, 0};
  oPixMap* pane = oTryPixMap(&paneZone);

  LongParagraph() : BoxBench(longParagraph()) {}
  ~LongParagraph() { delete pane; }
  eString* paragraph() const { return row(); }
  void layOutAndPaint() {
    SizeExpr(root, pane, 0, 0, 0, 0);
    DrawExpr(root, pane, 0, 0, 0, 0, 0, 0);
  }
};

void BM_KeyAtTheEndOfALongParagraph(benchmark::State& state) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongParagraph p;
  if (!p.pane) {
    state.SkipWithError("no pane image");
    return;
  }
  p.layOutAndPaint();
  for (auto _ : state) {
    p.atTheEnd();
    p.command('x', [] { TheSel.expr->keystroke(); });
    p.layOutAndPaint();
    state.PauseTiming();
    if (p.paragraph()->count != 2 * kWords - 1) {
      state.SkipWithError("the key did not join the last word");
      break;
    }
    p.command(0x6602, [] { TheSel.expr->backspace(-1); });
    p.layOutAndPaint();
    state.ResumeTiming();
  }
}

void BM_SizeALongParagraphCold(benchmark::State& state) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongParagraph p;
  for (auto _ : state) {
    state.PauseTiming();
    InvalUnder(p.root);
    state.ResumeTiming();
    SizeExpr(p.root, p.pane, 0, 0, 0, 0);
  }
}
}  // namespace

BENCHMARK(BM_KeyAtTheEndOfALongParagraph)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SizeALongParagraphCold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
