// The box editor on a long row: 10,000 words alternating letters and
// digits (so that none merge). One key typed at the end of the row, with
// the merging of words and the sizing that follow every key (goal: under
// 2 ms); and sizing the whole row from scratch (goal: under 20 ms). Keys
// through the editor's command entry in a headless pane, the changed word
// repainted at once: the next key of a run of typing (goal: under 2 ms),
// a key that takes its own undo snapshot, copying the tree (goal: under
// 10 ms), and one key at four carets (goal: under 4 ms). No other program
// edits these box trees, so no anchor runs beside it: the goals are the
// budget of a key press.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "base/backend.h"
#include "base/pane.h"
#include "base/window.h"
#include "boxbench.h"
#include "boxes/driver.h"
#include "eqedit/eundo.h"
#include "platform/recordport.h"

namespace {
constexpr int kWords = 10000;

eString* longRow() {
  eString* row = eNewString(kWords);
  for (int i = 0; i < kWords; ++i) row->set(i, eNewWord(i % 2 ? "12" : "ab", 0, &TheZeroTypeStyle, 0));
  return row;
}

struct LongRow : BoxBench {
  oRecordingPort port{{0, 0, 1000, 100, 0, 0}, 16};

  LongRow() : BoxBench(longRow()) {}
};

void BM_KeyAtTheEndOfALongRow(benchmark::State& state) {
  if (!StartBoxBench()) {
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

// The long row in a shown pane of the headless screen, laid out and drawn.
struct LongRowInAPane : LongRow {
  oPane* pane = new oPane;

  LongRowInAPane() {
    static const bool windows = [] {
      oInitWindows();
      return true;
    }();
    (void)windows;
    const oZone area = {0, 0, 1000, 200, 0, 0};
    pane->initNormalPane("equation", &area, 0);
    oGetBackend().showPlatformWindow(oGetBackend().platformWindowOf(static_cast<oWindow*>(pane->parent)));
    TheExprWidget = pane;
    eOrigin = {10, 20};
    SizeExpr(root, pane, 0, 0, 0, 0);
    DrawExpr(root, pane, 0, 0, 0, 0, eOrigin.x, eOrigin.y);
  }
  ~LongRowInAPane() {
    eForgetUndoOfContext(&context);
    TheExprWidget = nullptr;
    delete static_cast<oWindow*>(pane->parent);
  }
  // Carets at the ends of the last n words.
  void caretsAtTheEnd(int n) {
    eTheSelection[0].expr = nullptr;
    for (int i = row()->count - n; i < row()->count; ++i) {
      esel end = {};
      row()->get(i)->getEndSel(&end);
      eSelectSel(&end);
    }
  }
  // Takes the typed characters out again, as a person's backspaces would,
  // outside the command entry so that the run of typing goes on.
  void backspaceAtEach() {
    command(0x6602, [] { TheSel.expr->backspace(-1); });
    SizeExpr(root, pane, 0, 0, 0, 0);
  }
};

// kind 1 continues a run of typing (one snapshot for the run), kind 0 takes
// a snapshot every key; carets the number of places typed at.
void keysThroughTheCommandEntry(benchmark::State& state, int kind, int carets) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongRowInAPane r;
  if (carets > 1) {
    oDisposeMem(r.context.sels);
    r.context.selsallocated = carets + 1;
    r.context.sels = static_cast<esel*>(oAllocMem((carets + 1) * sizeof(esel)));
    r.context.sels[0].expr = nullptr;
    eTheSelection = r.context.sels;
  }
  r.caretsAtTheEnd(carets);
  eUserCommand(0x0F78, kind);
  r.backspaceAtEach();
  for (auto _ : state) {
    eUserCommand(0x0F78, kind);
    state.PauseTiming();
    r.backspaceAtEach();
    state.ResumeTiming();
  }
}

void BM_KeyOfARunThroughTheCommandEntry(benchmark::State& state) { keysThroughTheCommandEntry(state, 1, 1); }
void BM_KeyWithItsOwnSnapshot(benchmark::State& state) { keysThroughTheCommandEntry(state, 0, 1); }
void BM_KeyAtFourCarets(benchmark::State& state) { keysThroughTheCommandEntry(state, 1, 4); }

void BM_SizeALongRowCold(benchmark::State& state) {
  if (!StartBoxBench()) {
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
BENCHMARK(BM_KeyOfARunThroughTheCommandEntry)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyWithItsOwnSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyAtFourCarets)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SizeALongRowCold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
