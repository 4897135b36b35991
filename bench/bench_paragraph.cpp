// A styled paragraph of 1,000 words with a space after each but the last,
// in a 300-point column: one key typed at the end, with the merging of
// words, the breaking into lines again, the refill of the cached image and
// its copy to a 1000 x 700 pane image (goal: under 16 ms); and sizing the
// paragraph from scratch (goal: under 5 ms). The anchor is Pango breaking
// the same 1,000 words into lines 300 points wide in a fresh layout: alone
// beside the sizing, and shown by Cairo on a 1000 x 700 image beside the key.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>

#include "medianreporter.h"

#include "base/color.h"
#include "base/pixmap.h"
#include "boxbench.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"

namespace {
constexpr int kWords = 1000;

eDxString* longParagraph() {
  eDxString* ds = eNewDxString(2 * kWords - 1, nullptr);
  for (int i = 0; i < kWords; ++i) {
    ds->set(2 * i, eNewWord(i % 2 ? "paragraph" : "word", 0, &TheZeroTypeStyle, 0));
    if (i + 1 < kWords) ds->set(2 * i + 1, eNewPseudo('s', nullptr, 0));
  }
  return ds;
}

struct LongParagraph : BoxBench {
  oZone paneZone = {0, 0, 1000, 700, 0, 0};
  oPixMap* pane = oTryPixMap(&paneZone);

  LongParagraph() : BoxBench(longParagraph()) {}
  ~LongParagraph() { delete pane; }
  eString* paragraph() const { return row(); }
  void layOutAndPaint() {
    SizeExpr(root, pane, 0, 0, 0, 0);
    DrawExpr(root, pane, 0, 0, 0, 0, 0, 0);
  }
};

void BM_KeyAtTheEndOfALongParagraph(benchmark::State& state) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongParagraph p;
  if (!p.pane) {
    state.SkipWithError("no pane image");
    return;
  }
  p.layOutAndPaint();
  for (auto _ : state) {
    p.atTheEnd();
    p.command('x', [] { TheSel.expr->keystroke(); });
    p.layOutAndPaint();
    state.PauseTiming();
    if (p.paragraph()->count != 2 * kWords - 1) {
      state.SkipWithError("the key did not join the last word");
      break;
    }
    p.command(0x6602, [] { TheSel.expr->backspace(-1); });
    p.layOutAndPaint();
    state.ResumeTiming();
  }
}

void BM_SizeALongParagraphCold(benchmark::State& state) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  LongParagraph p;
  for (auto _ : state) {
    state.PauseTiming();
    InvalUnder(p.root);
    state.ResumeTiming();
    SizeExpr(p.root, p.pane, 0, 0, 0, 0);
  }
}

// The paragraph's words as one text.
std::string paragraphText() {
  std::string text;
  for (int i = 0; i < kWords; ++i) text += std::string(i % 2 ? "paragraph" : "word") + (i + 1 < kWords ? " " : "");
  return text;
}

// Pango breaks the text into lines of 300 points in a fresh layout, and
// shows it when shown is set; false when it made no lines.
bool pangoParagraph(cairo_t* cr, const std::string& text, bool shown) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Sans 12");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, 300 * PANGO_SCALE);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  const bool broken = pango_layout_get_line_count(layout) > 1;
  if (shown) pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  return broken;
}

void pangoBench(benchmark::State& state, bool shown) {
  const std::string text = paragraphText() + "x";
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 700);
  cairo_t* cr = cairo_create(image);
  for (auto _ : state) {
    if (!pangoParagraph(cr, text, shown)) {
      state.SkipWithError("pango made one line");
      break;
    }
    cairo_surface_flush(image);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}

void BM_PangoLayOutAndShow(benchmark::State& state) { pangoBench(state, true); }
void BM_PangoLayOut(benchmark::State& state) { pangoBench(state, false); }

void printBesidePango(const MedianReporter& reporter) {
  PrintBeside(reporter, "key at the end", "BM_KeyAtTheEndOfALongParagraph", "Pango laying out and showing",
              "BM_PangoLayOutAndShow", "ms");
  PrintBeside(reporter, "size from scratch", "BM_SizeALongParagraphCold", "Pango laying out", "BM_PangoLayOut", "ms");
}
}  // namespace

#define PARAGRAPH_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
PARAGRAPH_BENCHMARK(BM_KeyAtTheEndOfALongParagraph);
PARAGRAPH_BENCHMARK(BM_PangoLayOutAndShow);
PARAGRAPH_BENCHMARK(BM_SizeALongParagraphCold);
PARAGRAPH_BENCHMARK(BM_PangoLayOut);
ZK_BENCHMARK_MAIN_THEN(printBesidePango)
