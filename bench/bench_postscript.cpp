// EPS of a notebook of 600 lines (x = 0 to x = 599, in a window, every
// line selected) as the copy writes it: the main theory laid out at 67
// units to 16 points and drawn into the PostScript port over a memory
// stream, header to trailer (goal: at most 1.5 times the peer). The peer
// is cairo's PostScript surface in EPS mode replaying the same drawing,
// recorded once by the recording port, into memory, in the same run.
#include <benchmark/benchmark.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "medianreporter.h"

#include "base/fonttable.h"
#include "base/images.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/copy.h"
#include "output/printstate.h"
#include "output/psport.h"
#include "platform/recordport.h"

namespace {
constexpr int kLines = 600;
constexpr int32_t kEPSUnits = 67;

struct PostScriptBench {
  Notebook* notebook = nullptr;
  oZone zone = {};
  oPoint shift = {};
  std::vector<std::string> recorded;
  size_t ourBytes = 0, peerBytes = 0, unreplayed = 0;

  bool start() {
    notebook = StartBenchLinesWindow({0, 30, 800, 600, 0, 0}, kLines);
    if (!notebook) return false;
    const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(kEPSUnits, 1));
    layOut(measure.get());
    zone = FindEnclosingZone(TheSelection);
    shift = {-zone.left, -zone.top};
    oOffsetZone(&zone, shift.x, shift.y);
    VisDrawArea = zone;
    record();
    return true;
  }
  void layOut(oMeasurePort* port) {
    SetUpdatePrefs(&notebook->prefs);
    SetSizePort(port);
    DeSizeNotebook(notebook);
    SizeTree(MainTheory, 0);
  }
  void draw(oGraphPort* port) {
    SetDrawPort(port);
    OutputDrawingFlags flags;
    DrawMainTheory(MainTheory, &shift);
  }
  void record() {
    oRecordingPort port(zone, kEPSUnits);
    port.isPostScript = 1;
    draw(&port);
    recorded = port.calls;
  }
  // Ours: the laid-out notebook drawn into the port, header to trailer.
  void writeOurs() {
    oOMemoryStream* stream = oNewOMemoryStream(4096);
    const oPoint origin = {0, 0};
    oPostScriptPort* port = oNewPostScriptPort(stream, &zone, &origin, nullptr, kEPSUnits, 0, 1, 0, 1);
    draw(port);
    oEndPostScriptPort(port);
    char* text = nullptr;
    int32_t length = 0;
    stream->finish(&text, &length);
    ourBytes = static_cast<size_t>(length);
    oDisposeMem(text);
  }
};

PostScriptBench* bench() {
  static PostScriptBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

cairo_status_t countBytes(void* closure, const unsigned char*, unsigned int length) {
  *static_cast<size_t*>(closure) += length;
  return CAIRO_STATUS_SUCCESS;
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
};

// The colour after the word "color" in a recorded call.
Rgba colourOf(const std::string& call) {
  Rgba c;
  const size_t at = call.find(" color ");
  if (at != std::string::npos) std::sscanf(call.c_str() + at + 7, "%d,%d,%d,%d", &c.r, &c.g, &c.b, &c.a);
  return c;
}

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// A numbered image as the peer paints it: an image of the image's pixel
// size, made once for each number.
cairo_surface_t* imageOf(int imageno) {
  static std::map<int, cairo_surface_t*> images;
  cairo_surface_t*& image = images[imageno];
  if (image) return image;
  int32_t width = 0, height = 0;
  oGetImageSize(imageno, &width, &height);
  image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

void paintImage(cairo_t* cr, int imageno, int l, int t, int r, int b) {
  cairo_surface_t* image = imageOf(imageno);
  cairo_save(cr);
  cairo_translate(cr, l, t);
  cairo_scale(cr, double(r - l) / cairo_image_surface_get_width(image),
              double(b - t) / cairo_image_surface_get_height(image));
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// One recorded call drawn on cairo; false for a call it does not draw.
bool replay(cairo_t* cr, const std::string& call) {
  int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0, size = 0, fontix = 0, imageno = 0;
  char text[512];
  if (std::sscanf(call.c_str(), "drawDeluxeString \"%511[^\"]\" font %d at %d,%d", text, &fontix, &x, &y) == 4) {
    setColour(cr, colourOf(call));
    cairo_select_font_face(cr, "Times", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, oFontTable[fontix].fontid.size * kEPSUnits / 16.0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
  } else if (std::sscanf(call.c_str(), "drawImage %d %d,%d,%d,%d", &imageno, &l, &t, &r, &b) == 5 ||
             std::sscanf(call.c_str(), "stretchImage %d %d,%d,%d,%d", &imageno, &l, &t, &r, &b) == 5) {
    paintImage(cr, imageno, l, t, r, b);
  } else if (std::sscanf(call.c_str(), "paintZone %d,%d,%d,%d", &l, &t, &r, &b) == 4) {
    setColour(cr, colourOf(call));
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
  } else if (std::sscanf(call.c_str(), "eraseZone %d,%d,%d,%d", &l, &t, &r, &b) == 4) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
  } else if (std::sscanf(call.c_str(), "startDeluxeLine %d", &size) == 1) {
    setColour(cr, colourOf(call));
    cairo_set_line_width(cr, size);
  } else if (std::sscanf(call.c_str(), "moveTo %d,%d", &x, &y) == 2) {
    cairo_move_to(cr, x, y);
  } else if (std::sscanf(call.c_str(), "lineTo %d,%d", &x, &y) == 2) {
    cairo_line_to(cr, x, y);
  } else if (call == "endLine") {
    cairo_stroke(cr);
  } else if (std::sscanf(call.c_str(), "clipToZone %d,%d,%d,%d", &l, &t, &r, &b) == 4) {
    cairo_reset_clip(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_clip(cr);
  } else {
    return call.starts_with("setColors") || call == "clipToZone null";
  }
  return true;
}

// The peer: the recorded drawing replayed on cairo's EPS surface.
size_t writePeer(const PostScriptBench& b, size_t* unreplayed) {
  size_t bytes = 0;
  const double scale = 16.0 / kEPSUnits;
  cairo_surface_t* surface = cairo_ps_surface_create_for_stream(countBytes, &bytes, (b.zone.right - b.zone.left) * scale,
                                                                (b.zone.bottom - b.zone.top) * scale);
  cairo_ps_surface_set_eps(surface, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  *unreplayed = 0;
  for (const std::string& call : b.recorded)
    if (!replay(cr, call)) ++*unreplayed;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

void BM_OurEPS(benchmark::State& state) {
  PostScriptBench* b = bench();
  if (!b) {
    state.SkipWithError("no resource file");
    return;
  }
  for (auto _ : state) b->writeOurs();
  state.counters["bytes"] = static_cast<double>(b->ourBytes);
}

void BM_CairoEPS(benchmark::State& state) {
  PostScriptBench* b = bench();
  if (!b) {
    state.SkipWithError("no resource file");
    return;
  }
  for (auto _ : state) b->peerBytes = writePeer(*b, &b->unreplayed);
  state.counters["bytes"] = static_cast<double>(b->peerBytes);
  state.counters["calls"] = static_cast<double>(b->recorded.size());
  state.counters["unreplayed"] = static_cast<double>(b->unreplayed);
}
}  // namespace

BENCHMARK(BM_OurEPS)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoEPS)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.median("BM_OurEPS"), peer = reporter.median("BM_CairoEPS");
  std::printf("EPS of %d lines: ours %.2f ms, cairo %.2f ms, ratio %.2f (goal at most 1.5)\n", kLines, ours, peer,
              ours / peer);
  benchmark::Shutdown();
  return 0;
}
