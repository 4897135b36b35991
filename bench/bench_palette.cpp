// The palette's repaint: the main palette drawn cold (its image made and
// every face drawn into it; goal under 16 ms), and the repaint from its
// image (goal within 4 times the anchor: cairo_paint of a 504 by 112 image
// surface onto another, measured in the same run).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "medianreporter.h"
#include "benchwindow.h"

#include "dialogs/paldesigns.h"
#include "dialogs/palette.h"
#include "dialogs/palettefaces.h"
#include "notebook/menustate.h"
#include "notebook/notebook.h"

namespace {
// The program started once, its notebook showing the main palette.
bool showPalette() {
  static const bool shown = [] {
    const oZone zone = {60, 200, 900, 700, 0, 0};
    if (!StartBenchNotebookWindow(zone)) return false;
    // The notebook's settings bring its palette up, as when it comes forward.
    ActualizePrefs();
    return ThePalettePane != nullptr;
  }();
  return shown;
}

void PaletteDrawnCold(benchmark::State& state) {
  if (!showPalette()) return state.SkipWithError("no palette");
  for (auto _ : state) {
    InvalidatePalette();
    ThePalettePane->repaint();
  }
}
BENCHMARK(PaletteDrawnCold)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void PaletteRepaintedFromItsImage(benchmark::State& state) {
  if (!showPalette()) return state.SkipWithError("no palette");
  ThePalettePane->repaint();
  for (auto _ : state) ThePalettePane->repaint();
}
BENCHMARK(PaletteRepaintedFromItsImage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void AnchorPaintOfAnImage(benchmark::State& state) {
  cairo_surface_t* from = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 504, 112);
  cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 504, 112);
  cairo_t* cr = cairo_create(to);
  for (auto _ : state) {
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(to);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(to);
  cairo_surface_destroy(from);
}
BENCHMARK(AnchorPaintOfAnImage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN()
