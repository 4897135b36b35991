// Draws the palette's button pictures (resources/palette/*.png) at twice
// their size on the screen: a bevelled face with the template, sign or
// word of what the button inserts or does, and the few drawings of graph
// kinds as line art. Build and run from the repository's root:
//   g++ -std=c++20 -O2 tools/palette-pictures.cpp $(pkg-config --cflags --libs cairo) -o /tmp/palette-pictures
//   /tmp/palette-pictures resources/palette
// It prints the resource file's PICT lines for the pictures it wrote.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Every size below derives from this factor, so a cell is 48 by 16 pixels and a three-row button
// 48 by 48. Strokes, bevel and margins grow with it. The text fitting in text() still steps and
// stops in plain pixels, so its lower limit of 6 does not scale.
constexpr int kScale = 2;
constexpr int kCellWidth = 24 * kScale;
constexpr int kCellHeight = 8 * kScale;

// How a picture is drawn: a text in a serif (maths) or sans face, or one
// of the drawings.
enum Kind { kMath, kWord, kCurve, kSurface, kPoints, kArrows, kRings, kBlank, kBackground };

// One table row is one PNG file and one PICT line. The kind decides whether write() calls text(),
// drawing() or neither on top of the bevel.
struct Picture {
  int id;            // the resource id of the PICT
  const char* file;  // under the folder given
  int rows;          // cells tall (3 a plain button, 1 a split digit)
  // kMath gives black serif text and kWord black sans text. kBlank is sans text in grey, used for
  // the "off" half of an on/off pair. kBackground leaves the bare bevel, and the remaining kinds
  // are branches in drawing().
  Kind kind;
  // Read only for kMath, kWord and kBlank; the other kinds ignore it and hold an empty string.
  const char* text;  // UTF-8
};

// The order here is the order of the printed PICT lines. Each file name must be unique, since a
// repeated one would overwrite the earlier picture. An on/off pair shares its text and differs
// only in kind, as "ruler-on" and "ruler-off" do.
constexpr Picture kPictures[] = {
    {803, "parentheses", 3, kMath, "(□)"},
    {805, "absolute-value", 3, kMath, "|□|"},
    {807, "power", 3, kMath, "□ⁿ"},
    {808, "subscript", 3, kMath, "□ₙ"},
    {810, "square-root", 3, kMath, "√□"},
    {811, "root", 3, kMath, "ⁿ√□"},
    {812, "integral-double-definite", 3, kMath, "∬ₐᵇ"},
    {813, "evaluate-at", 3, kMath, "□|ₐ"},
    {815, "matrix-2x1", 3, kMath, "2×1"},
    {816, "matrix-3x1", 3, kMath, "3×1"},
    {817, "matrix-4x1", 3, kMath, "4×1"},
    {818, "matrix-1x2", 3, kMath, "1×2"},
    {819, "matrix-2x2", 3, kMath, "[▫▫]"},
    {820, "matrix-3x2", 3, kMath, "3×2"},
    {821, "matrix-4x2", 3, kMath, "4×2"},
    {822, "matrix-1x3", 3, kMath, "1×3"},
    {823, "matrix-2x3", 3, kMath, "2×3"},
    {824, "matrix-3x3", 3, kMath, "3×3"},
    {825, "matrix-4x3", 3, kMath, "4×3"},
    {826, "matrix-1x4", 3, kMath, "1×4"},
    {827, "matrix-2x4", 3, kMath, "2×4"},
    {828, "matrix-3x4", 3, kMath, "3×4"},
    {829, "matrix-4x4", 3, kMath, "4×4"},
    {834, "undo", 3, kWord, "Undo"},
    {835, "cut", 3, kWord, "Cut"},
    {836, "copy", 3, kWord, "Copy"},
    {837, "paste", 3, kWord, "Paste"},
    {838, "clear", 3, kWord, "Clear"},
    {839, "select-all", 3, kWord, "All"},
    {840, "select-in", 3, kWord, "In"},
    {841, "select-next", 3, kWord, "Next"},
    {842, "select-out", 3, kWord, "Out"},
    {843, "select-first", 3, kWord, "First"},
    {844, "background", 3, kBackground, ""},
    {853, "ruler-on", 3, kWord, "Ruler"},
    {854, "ruler-off", 3, kBlank, "Ruler"},
    {961, "surface", 3, kSurface, ""},
    {962, "cylindrical", 3, kWord, "Cyl"},
    {963, "spherical", 3, kWord, "Sph"},
    {964, "space-curve", 3, kWord, "3D ∿"},
    {965, "scatter-3d", 3, kWord, "3D ∴"},
    {966, "vector-3d", 3, kWord, "3D →"},
    {967, "add-axis", 3, kWord, "Axis"},
    {968, "add-grid", 3, kWord, "Grid"},
    {969, "animate", 3, kWord, "Anim"},
    {970, "transform", 3, kWord, "Rule"},
    {971, "auto-simplify-on", 3, kWord, "Auto"},
    {972, "auto-simplify-off", 3, kBlank, "Auto"},
    {973, "auto-casing-on", 3, kWord, "Case"},
    {974, "auto-casing-off", 3, kBlank, "Case"},
    {975, "hot-dot", 3, kMath, "•"},
    {976, "independent", 3, kWord, "Indep"},
    {977, "case-theory", 3, kWord, "Cases"},
    {978, "new-rule", 3, kWord, "⇒"},
    {979, "tabulate", 3, kWord, "Table"},
    {980, "negate", 3, kMath, "−□"},
    {981, "dot-product", 3, kMath, "□·□"},
    {982, "cross-product", 3, kMath, "□×□"},
    {983, "derivatives", 3, kMath, "d/dx"},
    {984, "partial", 3, kMath, "∂/∂x"},
    {985, "transpose", 3, kMath, "□ᵀ"},
    {986, "range", 3, kMath, "□..□"},
    {987, "constants", 3, kWord, "Const"},
    {988, "variables", 3, kWord, "Vars"},
    {989, "linear-operators", 3, kWord, "L ops"},
    {990, "operators", 3, kWord, "Ops"},
    {991, "functions", 3, kWord, "f(x)"},
    {998, "limit", 3, kMath, "lim"},
    {999, "limit-from-above", 3, kMath, "lim⁺"},
    {1000, "limit-from-below", 3, kMath, "lim⁻"},
    {1001, "pseudo-2", 3, kMath, "—"},
    {1002, "pseudo-3", 3, kMath, "‒"},
    {1003, "pseudo-4", 3, kMath, "–"},
    {1004, "pseudo-6", 3, kMath, "‐"},
    {1005, "pseudo-5", 3, kMath, "⁃"},
    {1006, "pseudo-7", 3, kMath, "⋯"},
    {1007, "h-bar", 3, kMath, "ħ"},
    {1008, "add-curve", 3, kWord, "+∿"},
    {1009, "add-surface", 3, kWord, "+Surf"},
    {1010, "add-contour", 3, kWord, "+Cont"},
    {1011, "add-implicit", 3, kWord, "+Impl"},
    {1012, "add-scatter", 3, kWord, "+∴"},
    {1013, "add-field", 3, kWord, "+→"},
    {1016, "new-math", 3, kWord, "Math"},
    {1017, "new-text", 3, kWord, "Text"},
    {1020, "integral-indefinite", 3, kMath, "∫"},
    {1021, "integral-double", 3, kMath, "∬"},
    {1022, "integral-definite", 3, kMath, "∫ₐᵇ"},
    {1023, "sum", 3, kMath, "Σ"},
    {1024, "product", 3, kMath, "Π"},
    {1025, "operators-popup", 3, kMath, "+ ="},
    {1026, "plus", 3, kMath, "+"},
    {1027, "minus", 3, kMath, "−"},
    {1028, "times", 3, kMath, "×"},
    {1029, "divide", 3, kMath, "÷"},
    {1030, "piecewise", 3, kMath, "{"},
    {1031, "factorial", 3, kMath, "!"},
    {1032, "equal", 3, kMath, "="},
    {1033, "not-equal", 3, kMath, "≠"},
    {1034, "less", 3, kMath, "<"},
    {1035, "greater", 3, kMath, ">"},
    {1036, "less-equal", 3, kMath, "≤"},
    {1037, "greater-equal", 3, kMath, "≥"},
    {1038, "calculate", 3, kWord, "1.23"},
    {1039, "uncalculate", 3, kWord, "½"},
    {1040, "simplify", 3, kWord, "Simp"},
    {1041, "expand-a-little", 3, kWord, "Exp1"},
    {1042, "expand", 3, kWord, "Expd"},
    {1043, "collect", 3, kWord, "Coll"},
    {1044, "factor", 3, kWord, "Fact"},
    {1045, "isolate", 3, kWord, "Isol"},
    {1046, "move-over", 3, kWord, "Move"},
    {1047, "apply", 3, kWord, "Appl"},
    {1048, "substitute", 3, kWord, "Subs"},
    {1049, "commute", 3, kWord, "Comm"},
    {1050, "clarify", 3, kWord, "(?)"},
    {1051, "by-parts", 3, kWord, "Parts"},
    {1052, "taylor", 3, kWord, "Tayl"},
    {1053, "new-variable", 3, kWord, "Var"},
    {1054, "lock", 3, kWord, "Lock"},
    {1055, "get-info", 3, kWord, "Info"},
    {1056, "styles", 3, kWord, "Style"},
    {1057, "digits-0-1", 1, kMath, "0 1"},
    {1058, "digits-2-3", 1, kMath, "2 3"},
    {1059, "digits-4-5", 1, kMath, "4 5"},
    {1060, "digits-6-7", 1, kMath, "6 7"},
    {1061, "digits-8-9", 1, kMath, "8 9"},
    {1062, "infinity-point", 1, kMath, "∞ ."},
    {1063, "exponent", 1, kMath, "e"},
    {1064, "curve", 3, kCurve, ""},
    {1065, "scatter", 3, kPoints, ""},
    {1066, "vector-field", 3, kArrows, ""},
    {1067, "parametric", 3, kWord, "(x,y)"},
    {1068, "implicit", 3, kWord, "f=0"},
    {1069, "polar", 3, kWord, "r(θ)"},
    {1070, "scatter-polar", 3, kWord, "r ∴"},
    {1071, "contour", 3, kRings, ""},
    {1072, "add-title", 3, kWord, "Title"},
};

// Strokes at once with the current colour and line width, which the caller must set first. The
// stroke also clears the path, so successive calls never join up.
void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// A face like the program's own buttons: bright top and left, dark bottom
// and right, a light border inside.
void bevel(cairo_t* cr, int w, int h) {
  // The paint covers the whole surface, so bevel() has to run before any text or drawing.
  cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
  cairo_paint(cr);
  cairo_set_line_width(cr, kScale);
  // A stroke straddles its path, so shifting the path by half the line width puts both edges on
  // whole pixels and keeps them sharp. With a width of 2, a line centred on 1 fills pixels 0 and
  // 1.
  const double e = kScale / 2.0;
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  // The border sits directly inside the outer edge: on a 48 by 48 face the path runs from 3 to 45,
  // so its strokes cover 2 to 4 and 44 to 46, while the outer lines cover 0 to 2 and 46 to 48.
  cairo_rectangle(cr, kScale + e, kScale + e, w - 3 * kScale, h - 3 * kScale);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The light and dark edges both stop one line width short where they would meet, at the bottom
  // left and top right, so neither colour overwrites the other there.
  line(cr, e, h - kScale, e, e);
  line(cr, e, e, w - kScale, e);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  line(cr, kScale, h - e, w - e, h - e);
  line(cr, w - e, h - e, w - e, kScale);
}

// Shrinks the text until it fits the width, then centres it by its inked box. Grey runs from 0 for
// black to 1 for white.
void text(cairo_t* cr, const char* s, int w, int h, bool serif, double grey) {
  cairo_select_font_face(cr, serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  // The starting size follows the height: 26.4 for serif and 17.28 for sans on a 48-pixel face,
  // but 8.8 for serif on a 16-pixel one.
  double size = serif ? h * 0.55 : h * 0.36;
  cairo_text_extents_t ext;
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, s, &ext);
    // The text may take 36 of the 48 pixels. A size below 6 is accepted even if the text is still
    // too wide, which guarantees the loop ends. Only width is tested, and on exit ext matches the
    // font size in force.
    if (ext.width <= w - 6 * kScale || size < 6) break;
    size -= 1;
  }
  cairo_set_source_rgb(cr, grey, grey, grey);
  // The bearings run from the text origin to the inked box, so subtracting them centres the ink
  // rather than the advance or the baseline. For ink 20 wide with a bearing of 2, the origin is at
  // (48 - 20) / 2 - 2 = 12 and the ink starts at 14.
  cairo_move_to(cr, (w - ext.width) / 2 - ext.x_bearing, (h - ext.height) / 2 - ext.y_bearing);
  cairo_show_text(cr, s);
}

// Draws line art inside a margin of 10 pixels, giving a box from 10 to 38 on a 48 by 48 face. The
// height must exceed 20 pixels or the box turns inside out, so these kinds need three-row
// pictures.
void drawing(cairo_t* cr, Kind kind, int w, int h) {
  cairo_set_source_rgb(cr, 0.0, 0.2, 0.4);
  cairo_set_line_width(cr, kScale);
  const double l = 5 * kScale, r = w - 5 * kScale, t = 5 * kScale, b = h - 5 * kScale;
  if (kind == kCurve) {
    cairo_move_to(cr, l, (t + b) / 2);
    // One full sine period, sampled at each pixel. Device y grows downwards, so the minus sign
    // makes the wave rise first; its amplitude is 28 / 2.5 = 11.2 around the middle at 24.
    for (double x = l; x <= r; x += 1) cairo_line_to(cr, x, (t + b) / 2 - (b - t) / 2.5 * std::sin((x - l) / (r - l) * 6.283));
    cairo_stroke(cr);
  } else if (kind == kSurface) {
    // Two families of four parallel lines cross to suggest a tilted mesh.
    for (int i = 0; i <= 3; ++i) {
      // Each step moves the whole line right by a sixth of the box and up by a quarter. It runs
      // from (10, 38) to (24, 33.3) for i = 0, and from (24, 17) to (38, 12.3) for i = 3.
      line(cr, l + i * (r - l) / 6, b - i * (b - t) / 4, r - (3 - i) * (r - l) / 6, b - i * (b - t) / 4 - (b - t) / 6);
      line(cr, l + i * (r - l) / 4, b, l + i * (r - l) / 4 + (r - l) / 4, t);
    }
  } else if (kind == kPoints) {
    // Positions are fractions of the box measured from its top left, so a small second value is
    // high up and the dots climb to the right.
    const double pts[][2] = {{0.1, 0.8}, {0.3, 0.5}, {0.45, 0.65}, {0.6, 0.3}, {0.8, 0.4}, {0.9, 0.1}};
    for (const auto& p : pts) {
      cairo_arc(cr, l + p[0] * (r - l), t + p[1] * (b - t), 1.5 * kScale, 0, 6.283);
      cairo_fill(cr);
    }
  } else if (kind == kArrows) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // The offsets 0.2 and 0.7 place the start near the lower left of each of nine cells, so
        // the stroke, 5.6 across and 3.5 up, stays within its 9.3-pixel cell.
        const double x = l + (i + 0.2) * (r - l) / 3, y = t + (j + 0.7) * (b - t) / 3;
        line(cr, x, y, x + (r - l) / 5, y - (b - t) / 8);
      }
    }
  } else if (kind == kRings) {
    for (int i = 1; i <= 3; ++i) {
      // The radii are 4, 8 and 12, so the outermost ring still fits the half box of 14. Stroking
      // inside the loop clears the path, otherwise a line would link each ring to the next.
      cairo_arc(cr, (l + r) / 2, (t + b) / 2, i * (r - l) / 7, 0, 6.283);
      cairo_stroke(cr);
    }
  }
}

// Renders one picture and returns whether its PNG was written. The folder must already exist, as
// nothing here creates it.
bool write(const std::string& folder, const Picture& p) {
  const int w = kCellWidth, h = kCellHeight * p.rows;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  bevel(cr, w, h);
  if (p.kind == kMath || p.kind == kWord) text(cr, p.text, w, h, p.kind == kMath, 0.0);
  else if (p.kind == kBlank) text(cr, p.text, w, h, false, 0.6);
  else if (p.kind != kBackground) drawing(cr, p.kind, w, h);
  cairo_destroy(cr);
  const std::string path = folder + "/" + p.file + ".png";
  // This status also covers a surface that could not be created, because cairo then hands back an
  // error surface whose write fails.
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // Printed only after a successful write, so the output lists no missing file. The path always
  // begins with "palette/", whatever folder was given.
  if (ok) std::printf("PICT %d \"palette/%s.png\"\n", p.id, p.file);
  return ok;
}
}  // namespace

// Exits with 2 for a wrong argument count, 1 for a failed write and 0 otherwise. The first failure
// ends the run, leaving the earlier pictures and their printed lines in place. Errors go to
// stderr, so stdout can be redirected as clean PICT lines.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: palette-pictures <folder>\n");
    return 2;
  }
  for (const Picture& p : kPictures) {
    if (!write(argv[1], p)) {
      std::fprintf(stderr, "%s: cannot write\n", p.file);
      return 1;
    }
  }
  return 0;
}
