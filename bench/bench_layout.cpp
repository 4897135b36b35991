// Layout and drawing of a long expression: the 165 terms of (x + y + z + 1)^8
// multiplied out, sized and drawn on a 1024 x 768 image at screen
// resolution, and sized again with every size cached. The anchor is Cairo
// alone measuring and showing the same 165 terms on an image of that size:
// each coefficient, letter and raised exponent (in a smaller size) as text,
// all measured along one line and those within the image's width shown.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "medianreporter.h"

#include "benchmodel.h"

#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/pixmap.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "rewrite/expand.h"

namespace {
constexpr int32_t kTerms = 165;

Obj** expandedPower() {
  Obj** sum = NewNary('+', 4);
  SetObj(sum, 0, NewSym("x"));
  SetObj(sum, 1, NewSym("y"));
  SetObj(sum, 2, NewSym("z"));
  SetObj(sum, 3, nOne());
  ExpandBigThings = 1;
  Obj** result = nullptr;
  if (oPROTECT(result = Expand(nPower(sum, NewInt(8))))) return nullptr;
  return result;
}

// The settings and the image the layout works with.
struct LayoutBench {
  Prefs prefs;
  std::unique_ptr<oPixMap> image;
  Obj** tree = nullptr;

  bool start() {
    if (!StartBenchModel({"x", "y", "z"})) return false;
    DefaultPrefs(&prefs);
    SetUpdatePrefs(&prefs);
    oZone zone = {0, 0, 1024, 768, 0, 0};
    image.reset(oNewPixMap(&zone, 16, occColorScreen));
    SetDrawPort(image.get());
    VisDrawArea = image->portzone;
    tree = expandedPower();
    return tree && (*tree)->count == kTerms;
  }
  ~LayoutBench() { DispObj(tree); }
};

void forgetSizes(Obj** node) {
  (*node)->sized = 0;
  if (IsLeaf(node)) return;
  for (int32_t i = 0; i < (*node)->count; ++i) forgetSizes(Slot(node, i));
}

void BM_SizeAndDraw(benchmark::State& state) {
  LayoutBench bench;
  if (!bench.start()) {
    state.SkipWithError("no model or a wrong expansion");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    forgetSizes(bench.tree);
    state.ResumeTiming();
    SizeTree(bench.tree, 0);
    OffsetObj(bench.tree, 10, 300);
    DrawTree(bench.tree);
  }
}

void BM_CachedSize(benchmark::State& state) {
  LayoutBench bench;
  if (!bench.start()) {
    state.SkipWithError("no model or a wrong expansion");
    return;
  }
  SizeTree(bench.tree, 0);
  for (auto _ : state) SizeTree(bench.tree, 0);
}

// One piece of a term as Cairo shows it: a coefficient, a letter or an
// exponent raised in the smaller size.
struct TermPiece {
  std::string text;
  bool raised;
};

int factorial(int n) { return n <= 1 ? 1 : n * factorial(n - 1); }

// The terms of (x + y + z + 1)^8, each c x^a y^b z^c as its pieces.
std::vector<std::vector<TermPiece>> powerTerms() {
  std::vector<std::vector<TermPiece>> terms;
  constexpr int n = 8;
  for (int a = n; a >= 0; --a)
    for (int b = n - a; b >= 0; --b)
      for (int c = n - a - b; c >= 0; --c) {
        const int d = n - a - b - c;
        const int coefficient = factorial(n) / (factorial(a) * factorial(b) * factorial(c) * factorial(d));
        std::vector<TermPiece> term;
        if (coefficient != 1 || a + b + c == 0) term.push_back({std::to_string(coefficient), false});
        const int powers[] = {a, b, c};
        for (int v = 0; v < 3; ++v) {
          if (!powers[v]) continue;
          term.push_back({std::string(1, "xyz"[v]), false});
          if (powers[v] > 1) term.push_back({std::to_string(powers[v]), true});
        }
        terms.push_back(term);
      }
  return terms;
}

// Measures a piece at x on the line at y and shows it when it starts
// within the image; returns its advance.
double measureAndShow(cairo_t* cr, const std::string& text, double size, double x, double y) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  if (x < 1024) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
  }
  return extents.x_advance;
}

// The terms joined by " + " along one line, as the expression is laid out.
void cairoShowTerms(cairo_t* cr, const std::vector<std::vector<TermPiece>>& terms) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  constexpr double y = 300;
  double x = 10;
  for (const auto& term : terms) {
    for (const TermPiece& piece : term)
      x += measureAndShow(cr, piece.text, piece.raised ? 9 : 12, x, piece.raised ? y - 5 : y);
    x += measureAndShow(cr, " + ", 12, x, y);
  }
}

void BM_CairoShowTheTerms(benchmark::State& state) {
  const std::vector<std::vector<TermPiece>> terms = powerTerms();
  if (terms.size() != kTerms) return state.SkipWithError("the anchor has the wrong terms");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairoShowTerms(cr, terms);
    cairo_destroy(cr);
    cairo_surface_flush(image);
  }
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) state.SkipWithError("cairo could not draw");
  cairo_surface_destroy(image);
}

void printBesideCairo(const MedianReporter& reporter) {
  PrintBeside(reporter, "size and draw", "BM_SizeAndDraw", "Cairo showing the terms", "BM_CairoShowTheTerms", "ms");
}
}  // namespace

BENCHMARK(BM_SizeAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoShowTheTerms)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CachedSize)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN_THEN(printBesideCairo)
