// Scrolling a 1000 by 700 scroll pane one unit: the pixels move in the
// backing store and the uncovered strip of 16 pixels is drawn (goal: at
// most 1 ms a step). The anchor does the least the step needs: the same
// rows moved by memmove in a Cairo image of the view's size and the strip
// filled by Cairo.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>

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

// The image's rows moved up (change 1) or down (-1) by one unit of 16
// pixels, and the uncovered strip filled with one band's colour.
void moveRowsAndFillStrip(cairo_surface_t* image, int change) {
  constexpr int kUnit = 16;
  const int height = cairo_image_surface_get_height(image), stride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(image);
  uint8_t* data = cairo_image_surface_get_data(image);
  const size_t kept = static_cast<size_t>(height - kUnit) * stride;
  if (change > 0)
    std::memmove(data, data + kUnit * stride, kept);
  else
    std::memmove(data + kUnit * stride, data, kept);
  cairo_surface_mark_dirty(image);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.8);
  cairo_rectangle(cr, 0, change > 0 ? height - kUnit : 0, cairo_image_surface_get_width(image), kUnit);
  cairo_fill(cr);
  cairo_destroy(cr);
}

void MoveRowsAnchor(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 700);
  int change = 1;
  for (auto _ : state) {
    moveRowsAndFillStrip(image, change);
    change = -change;
  }
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo could not draw");
  cairo_surface_destroy(image);
}

void printBesideTheAnchor(const MedianReporter& reporter) {
  PrintBeside(reporter, "scroll one unit", "ScrollOneUnit", "memmove and Cairo fill", "MoveRowsAnchor", "us");
}

BENCHMARK(ScrollOneUnit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MoveRowsAnchor)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN_THEN(printBesideTheAnchor)
