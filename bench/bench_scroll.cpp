// Scrolling a 1000 by 700 scroll pane one unit: the pixels move in the
// backing store and the uncovered strip of 16 pixels is drawn (goal: at
// most 1 ms a step).
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include "base/memory.h"
#include "base/window.h"
#include "platform/desktop.h"
#include "platform/headless.h"

namespace {
// A panorama of horizontal bands, one colour a unit.
class BandedPane : public oScrollPane {
 public:
  void drawPanorama(const oZone* z) override {
    for (oCoord y = z->top / 16 * 16; y < z->bottom; y += 16) {
      const oColor c = {static_cast<uint8_t>(y / 16), 128, 200, 255};
      const oZone band = {z->left, y, z->right, y + 16, 0, 0};
      paintZone(&band, &c);
    }
  }
};

void ScrollOneUnit(benchmark::State& state) {
  oInstallHeadlessBackend();
  mInitMemory();
  mInitGraphics();
  auto* pane = new BandedPane;
  const oZone loc = {0, 30, 1015, 745, 0, 0};
  pane->initScrollPane("bench", &loc, 7);
  pane->setPanorama(1000, 100000, nullptr, false);
  pane->parent->birth();
  pane->repaint();
  // Down and back up in turns, one unit a step.
  oCoord change = 1;
  for (auto _ : state) {
    pane->scroll(change, true, true);
    change = -change;
  }
  if (pane->size.x != 1000 || pane->size.y != 700) state.SkipWithError("the view is not 1000 by 700");
  mExitGraphics();
}
BENCHMARK(ScrollOneUnit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN()
