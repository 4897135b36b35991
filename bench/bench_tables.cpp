// Tables of many values: x² tabulated at 100,000 values as New Table
// tabulates the range its dialog gives, a table of x² at 100,000 values
// laid out with its details shown, and a 1000 x 700 view of it painted at
// its row 50,000. The anchors: plain C++ squaring the same 100,000 values
// beside the tabulation, and Cairo clearing an image of the view's size and
// showing the shown rows' index, x and x² as text at their rows beside the
// paint. The layout has none, as no other program lays out these tables.
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/pixmap.h"
#include "benchmodel.h"
#include "cairoanchor.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/tablelayout.h"
#include "layout/updateprefs.h"
#include "notebook/newtable.h"
#include "notebook/prefs.h"
#include "numeric/tablebuild.h"

namespace {
constexpr int32_t kValues = 100000, kShownRow = 50000;
constexpr double kStep = 0.01;

struct TableBench {
  Prefs prefs;
  std::unique_ptr<oPixMap> image;
  Obj** table = nullptr;
  std::vector<double> squares = std::vector<double>(kValues);

  bool start() {
    if (!StartBenchModel({"x"})) return false;
    DefaultPrefs(&prefs);
    SetUpdatePrefs(&prefs);
    oZone zone = {0, 0, 1000, 700, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    SetDrawPort(image.get());
    for (int32_t i = 0; i < kValues; ++i) squares[i] = (kStep * i) * (kStep * i);
    table = NewR1Table(0, kStep, kValues, squares.data());
    TableOf(table)->showdetails = 1;
    return true;
  }
  ~TableBench() { DispObj(table); }
};

// The range of the dialog: x from 0 by 0.01, 100,000 values. Goal: a
// median under 100 ms.
void BM_TabulateSquares(benchmark::State& state) {
  TableBench bench;
  if (!bench.start()) return state.SkipWithError("no model");
  Obj** x = NewSym("x");
  EncodeObj(x);
  Obj** squared = nSquare(DupObj(x));
  EncodeObj(squared);
  ntRange.min = 0;
  ntRange.inc = kStep;
  ntRange.topIndex = kValues;
  ntRange.max = kStep * (kValues - 1);
  ntRange.var = x;
  SetTheory(MainTheory);
  for (auto _ : state) {
    Obj** tabulated = TabulateOverRange(squared, false);
    if (TableValues(tabulated)[kValues - 1] != bench.squares.back()) state.SkipWithError("other values");
    state.PauseTiming();
    DispObj(tabulated);
    state.ResumeTiming();
  }
  ResetTheory();
  ntRange.var = nullptr;
  DispObj(x);
  DispObj(squared);
}

void BM_LayOutWithDetails(benchmark::State& state) {
  TableBench bench;
  if (!bench.start()) return state.SkipWithError("no model");
  for (auto _ : state) {
    (*bench.table)->sized = 0;
    SizeTree(bench.table, 0);
  }
}

void BM_PaintAtRow50000(benchmark::State& state) {
  TableBench bench;
  if (!bench.start()) return state.SkipWithError("no model");
  SizeTree(bench.table, 0);
  oZone row;
  GetTableCellLocation(bench.table, kShownRow, &row);
  OffsetObj(bench.table, 0, -row.top);
  VisDrawArea = bench.image->portzone;
  for (auto _ : state) DrawTree(bench.table);
}

void BM_PlainSquares(benchmark::State& state) {
  std::vector<double> squares(kValues);
  for (auto _ : state) {
    for (int32_t i = 0; i < kValues; ++i) squares[i] = (kStep * i) * (kStep * i);
    benchmark::DoNotOptimize(squares.data());
  }
}

// The index, x and x² of each row shown in the view, at their places.
std::vector<PlacedText> shownRows() {
  TableBench bench;
  if (!bench.start()) return {};
  SizeTree(bench.table, 0);
  oZone first;
  GetTableCellLocation(bench.table, kShownRow, &first);
  std::vector<PlacedText> texts;
  for (int32_t r = kShownRow; r < kValues; ++r) {
    oZone cell;
    GetTableCellLocation(bench.table, r, &cell);
    if (cell.top - first.top >= 700) break;
    char x[32], square[32];
    std::snprintf(x, sizeof x, "%.10g", kStep * r);
    std::snprintf(square, sizeof square, "%.10g", bench.squares[r]);
    const double baseline = cell.top - first.top + 12.0;
    texts.push_back({std::to_string(r), 10, baseline});
    texts.push_back({x, 160, baseline});
    texts.push_back({square, 310, baseline});
  }
  return texts;
}

void BM_CairoShowTheRows(benchmark::State& state) {
  const std::vector<PlacedText> texts = shownRows();
  if (texts.empty()) return state.SkipWithError("no row is shown");
  state.SetLabel(std::to_string(texts.size() / 3) + " rows");
  CairoShowEach(state, 1000, 700, texts);
}

void printBesideTheAnchors(const MedianReporter& reporter) {
  PrintBeside(reporter, "tabulate", "BM_TabulateSquares", "plain C++", "BM_PlainSquares", "ms");
  PrintBeside(reporter, "paint at row 50,000", "BM_PaintAtRow50000", "Cairo showing the rows", "BM_CairoShowTheRows",
              "ms");
}
}  // namespace

#define TABLE_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
TABLE_BENCHMARK(BM_TabulateSquares);
TABLE_BENCHMARK(BM_PlainSquares);
TABLE_BENCHMARK(BM_LayOutWithDetails);
TABLE_BENCHMARK(BM_PaintAtRow50000);
TABLE_BENCHMARK(BM_CairoShowTheRows);
ZK_BENCHMARK_MAIN_THEN(printBesideTheAnchors)
