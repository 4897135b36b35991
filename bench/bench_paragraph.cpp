// A styled paragraph of 1,000 words with a space after each but the last,
// in a 300-point column: one key typed at the end, with the merging of
// words, the breaking into lines again, the refill of the cached image and
// its copy to a 1000 x 700 pane image (goal: under 16 ms); and sizing the
// paragraph from scratch (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include "base/color.h"
#include "base/memory.h"
#include "base/pixmap.h"
#include "benchruntime.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"
#include "boxes/selection.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/typestyles.h"

namespace {
constexpr int kWords = 1000;

struct LongParagraph {
  ExprContext context = {};
  eHeader* root = nullptr;
  oZone paneZone = {0, 0, 1000, 700, 0, 0};
  oPixMap* pane = oTryPixMap(&paneZone);

  LongParagraph() {
    eDxString* ds = eNewDxString(2 * kWords - 1, nullptr);
    for (int i = 0; i < kWords; ++i) {
      ds->set(2 * i, eNewWord(i % 2 ? "paragraph" : "word", 0, &TheZeroTypeStyle, 0));
      if (i + 1 < kWords) ds->set(2 * i + 1, eNewPseudo('s', nullptr, 0));
    }
    root = eNewHeader(ds, nullptr);
    context.selsallocated = 2;
    context.sels = static_cast<esel*>(oAllocMem(2 * sizeof(esel)));
    ResetContext(&context, root);
    TheExprContext = &context;
    eTheSelection = context.sels;
  }
  ~LongParagraph() {
    delete root;
    delete pane;
    oDisposeMem(context.sels);
    TheExprContext = nullptr;
    eTheSelection = nullptr;
  }
  eString* paragraph() const { return static_cast<eString*>(root->get(0)); }

  template <class Apply>
  void command(int code, Apply apply) {
    TheCommand = code;
    esel* saved = eSaveSel();
    for (esel* s = saved; s != EndSavedSel; ++s) {
      if (!s->expr) continue;
      TheSel = *s;
      apply();
    }
    eDisposeSel(saved);
    UnifyWords();
  }
  void atTheEnd() {
    esel end = {};
    paragraph()->get(paragraph()->count - 1)->getEndSel(&end);
    eTheSelection[0].expr = nullptr;
    eSelectSel(&end);
  }
  void layOutAndPaint() {
    SizeExpr(root, pane, 0, 0, 0, 0);
    DrawExpr(root, pane, 0, 0, 0, 0, 0, 0);
  }
};

bool startBoxes() {
  static const bool started = [] {
    if (!StartBenchRuntime()) return false;
    RecalcFontSizes();
    return true;
  }();
  return started;
}

void BM_KeyAtTheEndOfALongParagraph(benchmark::State& state) {
  if (!startBoxes()) {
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
  if (!startBoxes()) {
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
BENCHMARK_MAIN();
