// Printing a notebook of 20 pages (x = 0 to x = 679 in a window) to a PDF
// file as the print command does it: the print dialog answered at once at
// 300 dots to the inch, the notebook paginated, each page drawn by the
// page loop on the job's cairo PDF surface, the screen's layout put back
// (goal: at most 2.5 times the peer). The peer is cairo's PDF surface
// drawing the same pages into a file of the same folder, each page's calls
// recorded once by the recording port as the page loop draws them. And
// the page markers' pagination of the notebook after a change (goal: at
// most 2.5 times its peer, one screen layout of the notebook, SizeTree).
// Both pairs in the same run.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "benchwindow.h"
#include "cairoreplay.h"
#include "medianreporter.h"

#include "base/dialoghost.h"
#include "base/printing.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/pagemarkers.h"
#include "output/paginate.h"
#include "output/printing.h"
#include "output/printsession.h"
#include "platform/recordport.h"

namespace {
constexpr int kLines = 680;

// Answers the print dialog with a PDF file and every other dialog as
// cancelled.
class PrintToFileHost : public oDialogHost {
 public:
  std::string file;
  int showMessage(int16_t, const char* text, const char*, const oDialogItemPainter&) override {
    std::fprintf(stderr, "%s\n", text ? text : "");
    return 1;
  }
  int runDialog(int16_t, oDialogItems&) override { return 2; }
  bool choosePrint(const oPageSetup&, oPrintChoice* choice) override {
    choice->file = file;
    choice->format = oPrintFormat::pdf;
    return true;
  }
  void showStatus(int16_t, oPoint*) override {}
  void hideStatus() override {}
};

struct PrintBench {
  FileView* view = nullptr;
  Notebook* notebook = nullptr;
  PrintToFileHost host;
  std::string peerFile;
  std::vector<std::vector<std::string>> pages;
  oZone paper = {};
  oPoint margins = {};
  int32_t resolution = 0, sixteenPoints = 0;

  bool start() {
    notebook = StartBenchLinesWindow({0, 30, 800, 600, 0, 0}, kLines);
    if (!notebook) return false;
    view = static_cast<FileView*>(ActiveNBView);
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    host.file = folder + "/bench_print.pdf";
    peerFile = folder + "/bench_print_peer.pdf";
    oSetDialogHost(&host);
    PrintNotebook(notebook);
    record();
    return !pages.empty();
  }
  // Each page drawn on a recording port of the paper at the print's
  // resolution, as the page loop draws it.
  void record() {
    if (!oDoPrintingDialog(true, "")) return;
    NewPrecalcDoc();
    resolution = oSessionResolution();
    sixteenPoints = PageSixteenPoints;
    const oPageSetup& setup = oSessionPageSetup();
    const double units = resolution / 72.0;
    paper = {0, 0, static_cast<oCoord>(setup.paperWidth * units), static_cast<oCoord>(setup.paperHeight * units), 0, 0};
    margins = {static_cast<oCoord>(setup.left * units), static_cast<oCoord>(setup.top * units)};
    oGraphPort* const drawPort = DrawPort;
    oMeasurePort* const sizePort = SizePort;
    for (int32_t page = 1; page <= totalpages; ++page) {
      oRecordingPort port(paper, sixteenPoints);
      port.offset = margins;
      DrawOnePage(&port, page);
      pages.push_back(port.calls);
    }
    DrawPort = drawPort;
    SetSizePort(sizePort);
    LayOutNotebookForTheScreen();
  }
};

PrintBench* bench() {
  static PrintBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

void BM_PrintToPDF(benchmark::State& state) {
  PrintBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  for (auto _ : state) PrintNotebook(b->notebook);
  state.counters["pages"] = totalpages;
}

// The peer: the recorded pages drawn on cairo's PDF surface of the paper.
void BM_CairoPDF(benchmark::State& state) {
  PrintBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  size_t unreplayed = 0;
  for (auto _ : state) {
    const double scale = 72.0 / b->resolution;
    cairo_surface_t* surface =
        cairo_pdf_surface_create(b->peerFile.c_str(), b->paper.right * scale, b->paper.bottom * scale);
    cairo_t* cr = cairo_create(surface);
    unreplayed = 0;
    for (const std::vector<std::string>& page : b->pages) {
      cairo_save(cr);
      cairo_scale(cr, scale, scale);
      cairo_translate(cr, b->margins.x, b->margins.y);
      for (const std::string& call : page)
        if (!ReplayRecordedCall(cr, call, b->sixteenPoints)) ++unreplayed;
      cairo_restore(cr);
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
  state.counters["pages"] = static_cast<double>(b->pages.size());
  state.counters["unreplayed"] = static_cast<double>(unreplayed);
}

// The markers' pagination after a change of the notebook: laid out for
// the page, cut, laid out for the screen, the cuts measured.
void BM_MarkerPagination(benchmark::State& state) {
  PrintBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  for (auto _ : state) {
    b->notebook->changedPrintDraw = 1;
    PreparePageMarkers(b->view);
  }
  state.counters["cuts"] = static_cast<double>(b->view->pageMarks.cuts.size());
}

// Its peer: the notebook laid out for the screen once.
void BM_ScreenLayout(benchmark::State& state) {
  PrintBench* b = bench();
  if (!b) return state.SkipWithError("no notebook");
  SetSizePort(b->view);
  for (auto _ : state) {
    DeSizeNotebookKeepCaches(b->notebook);
    SizeTree(MainTheory, 0);
  }
}
}  // namespace

BENCHMARK(BM_PrintToPDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoPDF)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MarkerPagination)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScreenLayout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double print = reporter.median("BM_PrintToPDF"), peer = reporter.median("BM_CairoPDF");
  const double markers = reporter.median("BM_MarkerPagination"), layout = reporter.median("BM_ScreenLayout");
  std::printf("print of %d lines to PDF: ours %.2f ms, cairo %.2f ms, ratio %.2f (goal at most 2.5)\n", kLines, print,
              peer, print / peer);
  std::printf("markers' pagination %.2f ms, screen layout %.2f ms, ratio %.2f (goal at most 2.5)\n", markers, layout,
              markers / layout);
  benchmark::Shutdown();
  return reporter.exitStatus();
}
