// Playing pictures onto a window's backing store: a 1000 by 1000 colour
// picture (one packed pixel copy; goal: median under 30 ms) and a picture
// of 5,000 vector operations, lines, rectangles, ovals and polygons
// (goal: median under 10 ms). The anchors are Cairo alone: painting an
// image of the same size, and drawing the same 5,000 operations on an
// image of the same size, without antialiasing, as the backing store is.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "cairoanchor.h"
#include "medianreporter.h"

#include <memory>

#include "base/memory.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/mufo.h"
#include "platform/pictport.h"

namespace {
// Plays prepared pictures onto a shown pane and times just the playing, beside the same drawing
// done by Cairo alone. The pane's own content is an erased zone, so what lands on it comes from
// the picture. Each run of a picture benchmark opens the pane, builds its picture, replays it in
// the timed loop, then disposes of it and closes graphics; the medians are printed in pairs at the
// end.
class PicturePane : public oScrollPane {
 public:
  void drawPanorama(const oZone* z) override { eraseZone(z); }
};

// A pane of 1000 by 1000 in its window, shown.
PicturePane* openPane() {
  oInstallHeadlessBackend();
  mInitMemory();
  mInitGraphics();
  auto* pane = new PicturePane;
  // The window zone is 1015 units each way (1045 - 30 = 1015), 15 more than the panorama set
  // below.
  const oZone loc = {0, 30, 1015, 1045, 0, 0};
  pane->initScrollPane("bench", &loc, 7);
  pane->setPanorama(1000, 1000, nullptr, false);
  pane->parent->birth();
  pane->repaint();
  return pane;
}

mUFO* colourPicture() {
  oZone zone = {0, 0, 1000, 1000, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  uint8_t* pixels;
  int32_t rowBytes;
  map->get24Data(&pixels, &rowBytes);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) {
      // Red and green climb to 999 / 4 = 249 and so fit a byte; the exclusive or can exceed one
      // and is masked, as x = 999, y = 0 gives 999 & 255 = 231.
      const oColor c = {static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 4), static_cast<uint8_t>((x ^ y) & 255),
                        255};
      set24Pixel(pixels, rowBytes, x, y, &c);
    }
  map->set24Data(pixels, true);
  // The map is freed on return, while the picture lives on until play disposes of it.
  return oMakePixmapUFO(map.get(), occXRGB);
}

mUFO* vectorPicture() {
  oPictPort* port = oNewPictPort({0, 0, 1000, 1000, 0, 0}, occXRGB, 0, 0, 0);
  // Each round adds a line, a rectangle, an oval and a triangle, so 1,250 rounds make the 5,000
  // operations. cairoVectors repeats this arithmetic and must change with it.
  for (int i = 0; i < 1250; ++i) {
    const int x = (i * 37) % 950, y = (i * 91) % 950;
    // The casts keep the low byte: i = 300 gives 44, 132 and 52.
    const oColor c = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 7), 255};
    port->startDeluxeLine(1 + i % 3, &c, oSolid, 0);
    port->moveTo(x, y);
    port->lineTo(x + 40, y + 25);
    port->endLine();
    const oZone box = {x, y, x + 30, y + 20, 0, 0};
    port->paintZone(&box, &c);
    port->paintCircle(&box);
    const oPoint triangle[] = {{x, y + 40}, {x + 30, y + 45}, {x + 10, y + 60}};
    port->paintPolygon(3, triangle, &c, 0, 0, 0);
  }
  return port->finishUFO();
}

void play(benchmark::State& state, mUFO* (*make)()) {
  PicturePane* pane = openPane();
  // Built before the loop, so making the picture is not timed.
  mUFO* ufo = make();
  for (auto _ : state) oDrawUFO(ufo, pane, 0, 0);
  oDisposeUFO(ufo);
  mExitGraphics();
}

void PlayColourPicture(benchmark::State& state) { play(state, colourPicture); }
void PlayVectorPicture(benchmark::State& state) { play(state, vectorPicture); }

void CairoPaintImage(benchmark::State& state) { CairoCopyEach(state, 1000, 1000, 1000, 1000, 0, 0); }

// The operations of vectorPicture drawn by Cairo.
void cairoVectors(cairo_t* cr) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (int i = 0; i < 1250; ++i) {
    const int x = (i * 37) % 950, y = (i * 91) % 950;
    // The masks match the byte casts in vectorPicture, so both sides use the same colours.
    cairo_set_source_rgb(cr, (i & 255) / 255.0, (i * 3 & 255) / 255.0, (i * 7 & 255) / 255.0);
    cairo_set_line_width(cr, 1 + i % 3);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 40, y + 25);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y, 30, 20);
    cairo_fill(cr);
    // The unit circle is scaled to radii 15 and 10 about the box's centre. Path points are
    // transformed as they are added, so the fill can follow the restore.
    cairo_save(cr);
    cairo_translate(cr, x + 15, y + 10);
    cairo_scale(cr, 15, 10);
    cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, x, y + 40);
    cairo_line_to(cr, x + 30, y + 45);
    cairo_line_to(cr, x + 10, y + 60);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void CairoDrawVectors(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 1000);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(image);
    cairoVectors(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
  }
  // Cairo returns an error surface instead of null when creation fails, so the status shows it
  // here.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo could not draw");
  cairo_surface_destroy(image);
}

void printBesideCairo(const MedianReporter& reporter) {
  // The quoted names must match the functions registered below.
  PrintBeside(reporter, "colour picture", "PlayColourPicture", "Cairo", "CairoPaintImage", "ms");
  PrintBeside(reporter, "vector picture", "PlayVectorPicture", "Cairo", "CairoDrawVectors", "ms");
}

#define PICTURE_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
PICTURE_BENCHMARK(PlayColourPicture);
PICTURE_BENCHMARK(CairoPaintImage);
PICTURE_BENCHMARK(PlayVectorPicture);
PICTURE_BENCHMARK(CairoDrawVectors);
}  // namespace

ZK_BENCHMARK_MAIN_THEN(printBesideCairo)
