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
#include <memory>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "cairoreplay.h"
#include "medianreporter.h"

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
    if (!ReplayRecordedCall(cr, call, kEPSUnits)) ++*unreplayed;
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
  return reporter.exitStatus();
}
