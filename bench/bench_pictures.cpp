// Playing pictures onto a window's backing store: a 1000 by 1000 colour
// picture (one packed pixel copy; goal: median under 30 ms) and a picture
// of 5,000 vector operations, lines, rectangles, ovals and polygons
// (goal: median under 10 ms).
#include <benchmark/benchmark.h>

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
      const oColor c = {static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 4), static_cast<uint8_t>((x ^ y) & 255),
                        255};
      set24Pixel(pixels, rowBytes, x, y, &c);
    }
  map->set24Data(pixels, true);
  return oMakePixmapUFO(map.get(), occXRGB);
}

mUFO* vectorPicture() {
  oPictPort* port = oNewPictPort({0, 0, 1000, 1000, 0, 0}, occXRGB, 0, 0, 0);
  for (int i = 0; i < 1250; ++i) {
    const int x = (i * 37) % 950, y = (i * 91) % 950;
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
  mUFO* ufo = make();
  for (auto _ : state) oDrawUFO(ufo, pane, 0, 0);
  oDisposeUFO(ufo);
  mExitGraphics();
}

void PlayColourPicture(benchmark::State& state) { play(state, colourPicture); }
void PlayVectorPicture(benchmark::State& state) { play(state, vectorPicture); }
BENCHMARK(PlayColourPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PlayVectorPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

ZK_BENCHMARK_MAIN()
