// The box editor on a long row: 10,000 words alternating letters and
// digits (so that none merge). One key typed at the end of the row, with
// the merging of words and the sizing that follow every key (goal: under
// 2 ms); and sizing the whole row from scratch (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include "boxbench.h"
#include "boxes/driver.h"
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
BENCHMARK(BM_SizeALongRowCold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
