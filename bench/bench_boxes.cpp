// The box editor on a long row: 10,000 words alternating letters and
// digits (so that none merge). One key typed at the end of the row, with
// the merging of words and the sizing that follow every key (goal: under
// 2 ms); and sizing the whole row from scratch (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include "benchruntime.h"


#include "base/memory.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/typestyles.h"
#include "platform/recordport.h"

namespace {
constexpr int kWords = 10000;

struct LongRow {
  ExprContext context = {};
  eHeader* root = nullptr;
  oRecordingPort port{{0, 0, 1000, 100, 0, 0}, 16};

  LongRow() {
    eString* row = eNewString(kWords);
    for (int i = 0; i < kWords; ++i) row->set(i, eNewWord(i % 2 ? "12" : "ab", 0, &TheZeroTypeStyle, 0));
    root = eNewHeader(row, nullptr);
    context.selsallocated = 2;
    context.sels = static_cast<esel*>(oAllocMem(2 * sizeof(esel)));
    ResetContext(&context, root);
    TheExprContext = &context;
    eTheSelection = context.sels;
  }
  ~LongRow() {
    delete root;
    oDisposeMem(context.sels);
    TheExprContext = nullptr;
    eTheSelection = nullptr;
  }
  eString* row() const { return static_cast<eString*>(root->get(0)); }

  // A command applied to every selection, then the words merged.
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
    eExpr* last = row()->get(row()->count - 1);
    esel end = {};
    last->getEndSel(&end);
    eTheSelection[0].expr = nullptr;
    eSelectSel(&end);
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

void BM_KeyAtTheEndOfALongRow(benchmark::State& state) {
  if (!startBoxes()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongRow r;
  SizeExpr(r.root, &r.port, 0, 0, 0, 0);
  for (auto _ : state) {
    r.atTheEnd();
    r.command('x', [] { TheSel.expr->keystroke(); });
    SizeExpr(r.root, &r.port, 0, 0, 0, 0);
    state.PauseTiming();
    if (r.row()->count != kWords + 1) {
      state.SkipWithError("the key did not make a word of its own");
      break;
    }
    r.command(0x6602, [] { TheSel.expr->backspace(-1); });
    SizeExpr(r.root, &r.port, 0, 0, 0, 0);
    state.ResumeTiming();
  }
}

void BM_SizeALongRowCold(benchmark::State& state) {
  if (!startBoxes()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongRow r;
  for (auto _ : state) {
    state.PauseTiming();
    InvalUnder(r.root);
    state.ResumeTiming();
    SizeExpr(r.root, &r.port, 0, 0, 0, 0);
  }
}
}  // namespace

BENCHMARK(BM_KeyAtTheEndOfALongRow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SizeALongRowCold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
