// Draws the prop icons of the resource file (resources/icons/*.png) at 8,
// 16 and 32 pixels. Build and run from the repository's root:
//   g++ -std=c++20 -O2 scripts/prop-icons.cpp $(pkg-config --cflags --libs cairo) -o /tmp/prop-icons
//   /tmp/prop-icons resources/icons
// Every icon is drawn on a unit square; lines keep at least one pixel.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
// Channels run from 0 to 1, as cairo expects them.
struct Rgb {
  double r, g, b;
};

// Takes 0xRRGGBB: 0x1F4E9C gives 31/255, 78/255 and 156/255, about 0.12, 0.31 and 0.61.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

// Draws on a borrowed context that writeIcon has already scaled, so coordinates run from 0 to 1
// with y growing downwards. The shape methods only add to the current path; fill, stroke and
// fillStroke paint it and leave it empty for the next shape.
struct Pen {
  cairo_t* cr;
  double size;  // pixels of the icon's side

  void colour(unsigned v) {
    const Rgb c = hex(v);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
  }
  // Widths are given in pixels of the 16-pixel icon.
  void width(double pixels) { cairo_set_line_width(cr, std::max(1.0, pixels * size / 16) / size); }
  // The fill must preserve the path, or the stroke would have nothing left to trace. Stroking
  // second keeps the whole line width visible over the fill. A width of 2 at 32 pixels becomes 4
  // pixels, or 4/32 = 0.125 units.
  void fillStroke(unsigned fill, unsigned line, double pixels) {
    colour(fill);
    cairo_fill_preserve(cr);
    colour(line);
    width(pixels);
    cairo_stroke(cr);
  }
  void stroke(unsigned line, double pixels) {
    colour(line);
    width(pixels);
    cairo_stroke(cr);
  }
  void fill(unsigned c) {
    colour(c);
    cairo_fill(cr);
  }
  // Cairo joins each arc to the end of the one before with a straight line, so the sides need no
  // calls of their own. The corners must therefore stay in this order: top right, bottom right,
  // bottom left, top left. The radius should be at most half the shorter side, or the arcs
  // overlap.
  void roundBox(double l, double t, double r, double b, double rad) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, r - rad, t + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, r - rad, b - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, l + rad, b - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, l + rad, t + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
  }
  void line(double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  }
  // Without the new sub-path, cairo would draw a line from the previous point to the circle's
  // start, linking dots that share one path.
  void dot(double x, double y, double rad) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
  }
  // Adds a triangle with its tip at (x, y), pointing along (dx, dy). The direction may have any
  // length except zero, since it is divided by that length. The base lies size behind the tip and
  // reaches 0.6 size to each side: tip (0.94, 0.50), direction (1, 0) and size 0.22 give corners
  // (0.72, 0.368) and (0.72, 0.632). The parameter size is in units of the square and hides the
  // member of that name.
  void arrowHead(double x, double y, double dx, double dy, double size) {
    const double n = std::hypot(dx, dy);
    dx /= n;
    dy /= n;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - size * dx + size * 0.6 * dy, y - size * dy - size * 0.6 * dx);
    cairo_line_to(cr, x - size * dx - size * 0.6 * dy, y - size * dy + size * 0.6 * dx);
    cairo_close_path(cr);
  }
};

// Blue statements, green results, the definition forms filled solid.
constexpr unsigned kBlue = 0x1F4E9C, kLightBlue = 0xD6E4FF, kGreen = 0x2F7D1F, kLightGreen = 0xD6F2CC;

// Leaves the path unpainted, so the light and the solid icon can share the outline and choose
// their own colours.
void assumptionShape(Pen& p) { p.roundBox(0.12, 0.12, 0.88, 0.88, 0.26); }

// A leaf from bottom left to top right. The second curve mirrors the first across the line x + y =
// 1, which sends (x, y) to (1 - y, 1 - x): control point (0.12, 0.40) becomes (0.60, 0.88). Change
// both curves together to keep the symmetry.
void conclusionShape(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.12, 0.88);
  cairo_curve_to(cr, 0.12, 0.40, 0.40, 0.12, 0.88, 0.12);
  cairo_curve_to(cr, 0.88, 0.60, 0.60, 0.88, 0.12, 0.88);
  cairo_close_path(cr);
}

// Call it after the background is painted; it strokes at once, so a later fill would cover it.
void equalsMark(Pen& p, unsigned c) {
  p.line(0.34, 0.42, 0.66, 0.42);
  p.line(0.34, 0.60, 0.66, 0.60);
  p.stroke(c, 1.6);
}

void assumption(Pen& p) {
  assumptionShape(p);
  p.fillStroke(kLightBlue, kBlue, 2);
}

void conclusion(Pen& p) {
  conclusionShape(p);
  p.fillStroke(kLightGreen, kGreen, 2);
  // Both ends satisfy x + y = 1, so the line runs along the leaf's axis of symmetry.
  p.line(0.30, 0.70, 0.62, 0.38);
  p.stroke(kGreen, 1.2);
}

void definitionAssumption(Pen& p) {
  assumptionShape(p);
  p.fillStroke(kBlue, kBlue, 2);
  equalsMark(p, 0xFFFFFF);
}

void definitionConclusion(Pen& p) {
  conclusionShape(p);
  p.fillStroke(kGreen, kGreen, 2);
  equalsMark(p, 0xFFFFFF);
}

// A declared name: a label with an x on it.
void variableDefinition(Pen& p) {
  p.roundBox(0.10, 0.18, 0.90, 0.82, 0.14);
  p.fillStroke(0xFBE3C0, 0xA35400, 2);
  p.line(0.34, 0.34, 0.66, 0.66);
  p.line(0.66, 0.34, 0.34, 0.66);
  p.stroke(0xA35400, 2);
}

// Two parallel bars.
void independence(Pen& p) {
  p.roundBox(0.10, 0.10, 0.90, 0.90, 0.18);
  p.fillStroke(0xEBDDF7, 0x6A2C91, 2);
  p.line(0.40, 0.26, 0.40, 0.74);
  p.line(0.60, 0.26, 0.60, 0.74);
  p.stroke(0x6A2C91, 2.2);
}

// A brace gathering two cases.
void caseTheory(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.44, 0.12);
  // The two curves meet at the brace's point, (0.16, 0.50), and mirror each other about y = 0.50.
  // The path stays open, so the stroke draws no line between the ends.
  cairo_curve_to(cr, 0.26, 0.12, 0.34, 0.46, 0.16, 0.50);
  cairo_curve_to(cr, 0.34, 0.54, 0.26, 0.88, 0.44, 0.88);
  p.stroke(0x0E6E6E, 2.2);
  p.line(0.54, 0.32, 0.88, 0.32);
  p.line(0.54, 0.68, 0.88, 0.68);
  p.stroke(0x0E6E6E, 2);
}

// A pattern turned into its result.
void rule(Pen& p) {
  p.roundBox(0.08, 0.28, 0.42, 0.72, 0.08);
  p.fillStroke(0xF6D5D5, 0x9B1C1C, 1.6);
  // The shaft stops at 0.78 while the head's base is at 0.94 - 0.22 = 0.72, so the two overlap and
  // no gap shows.
  p.line(0.48, 0.50, 0.78, 0.50);
  p.stroke(0x9B1C1C, 2);
  p.arrowHead(0.94, 0.50, 1, 0, 0.22);
  p.fill(0x9B1C1C);
}

// A speech bubble with lines of text.
void comment(Pen& p) {
  cairo_t* cr = p.cr;
  p.roundBox(0.08, 0.10, 0.92, 0.70, 0.14);
  // The tail is an open sub-path in the same path as the bubble, so one fillStroke paints both.
  // Filling closes it implicitly, while stroking adds no line from its last point back to its
  // first.
  cairo_move_to(cr, 0.26, 0.68);
  cairo_line_to(cr, 0.20, 0.92);
  cairo_line_to(cr, 0.46, 0.68);
  p.fillStroke(0xFFF1A8, 0x8A6A00, 1.8);
  p.line(0.24, 0.32, 0.76, 0.32);
  p.line(0.24, 0.48, 0.62, 0.48);
  p.stroke(0x8A6A00, 1.4);
}

// A sheet with a folded corner, cut by a dashed line.
void pageBreak(Pen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.20, 0.06);
  cairo_line_to(cr, 0.62, 0.06);
  cairo_line_to(cr, 0.82, 0.26);
  cairo_line_to(cr, 0.82, 0.94);
  cairo_line_to(cr, 0.20, 0.94);
  cairo_close_path(cr);
  p.fillStroke(0xFFFFFF, 0x505050, 1.6);
  cairo_move_to(cr, 0.62, 0.06);
  cairo_line_to(cr, 0.62, 0.26);
  cairo_line_to(cr, 0.82, 0.26);
  p.stroke(0x505050, 1.2);
  const double dash[] = {0.12, 0.08};
  cairo_set_dash(cr, dash, 2, 0);
  p.line(0.04, 0.52, 0.96, 0.52);
  p.stroke(0x505050, 1.8);
  // The dash pattern stays in the context until changed, so it is reset here for any later stroke
  // on the same context.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Plots: a pair of axes in grey, the plot in colour.
void axes(Pen& p) {
  // Plots call this first so that their own marks lie over the axes. The stroke also leaves an
  // empty path, which keeps the grey from mixing with the plot's colour.
  p.line(0.12, 0.08, 0.12, 0.88);
  p.line(0.12, 0.88, 0.92, 0.88);
  p.stroke(0x707070, 1.4);
}

void curvePlot(Pen& p) {
  axes(p);
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.16, 0.56);
  // The control points around the join (0.54, 0.50) are offset by (-0.08, -0.40) and (0.08, 0.38),
  // nearly opposite, so the two curves meet without a visible corner.
  cairo_curve_to(cr, 0.32, 0.04, 0.46, 0.10, 0.54, 0.50);
  cairo_curve_to(cr, 0.62, 0.88, 0.78, 0.86, 0.92, 0.30);
  p.stroke(0x1F5FBF, 2.2);
}

void scatterPlot(Pen& p) {
  axes(p);
  p.dot(0.30, 0.66, 0.07);
  p.dot(0.48, 0.44, 0.07);
  p.dot(0.64, 0.56, 0.07);
  p.dot(0.80, 0.22, 0.07);
  p.fill(0xC0392B);
}

void fieldPlot(Pen& p) {
  // Each row holds the start x and y, then the end x and y, of one shaft.
  const double arrows[][4] = {{0.14, 0.78, 0.40, 0.58}, {0.50, 0.86, 0.84, 0.72}, {0.20, 0.36, 0.50, 0.18},
                              {0.58, 0.46, 0.86, 0.22}};
  for (const auto& a : arrows) {
    p.line(a[0], a[1], a[2], a[3]);
    p.stroke(0x7D3C98, 1.6);
    // The tip lies 30% of the shaft's length beyond its end: (0.14, 0.78) to (0.40, 0.58) puts it
    // at (0.478, 0.52). That is about 0.10 further on, less than the head's 0.18, so the head
    // still covers the end of the shaft. A much longer shaft would open a gap.
    p.arrowHead(a[2] + (a[2] - a[0]) * 0.3, a[3] + (a[3] - a[1]) * 0.3, a[2] - a[0], a[3] - a[1], 0.18);
    p.fill(0x7D3C98);
  }
}

void axisPlot(Pen& p) {
  p.line(0.50, 0.06, 0.50, 0.94);
  p.line(0.06, 0.50, 0.94, 0.50);
  p.stroke(0x303030, 1.8);
  // Ticks are 0.12 long and centred on the axes; 0.50 is left out because the axes cross there.
  for (double t : {0.22, 0.36, 0.64, 0.78}) {
    p.line(t, 0.44, t, 0.56);
    p.line(0.44, t, 0.56, t);
  }
  p.stroke(0x303030, 1.2);
}

void tagPlot(Pen& p) {
  // The pole is stroked before the flag's path is begun, as the two have different line colours.
  p.line(0.22, 0.94, 0.22, 0.10);
  p.stroke(0x404040, 1.8);
  cairo_t* cr = p.cr;
  cairo_move_to(cr, 0.24, 0.10);
  cairo_line_to(cr, 0.88, 0.10);
  cairo_line_to(cr, 0.74, 0.30);
  cairo_line_to(cr, 0.88, 0.50);
  cairo_line_to(cr, 0.24, 0.50);
  cairo_close_path(cr);
  p.fillStroke(0xF5B041, 0x9A5B00, 1.4);
}

void gridPlot(Pen& p) {
  for (double t : {0.10, 0.37, 0.63, 0.90}) {
    p.line(t, 0.10, t, 0.90);
    p.line(0.10, t, 0.90, t);
  }
  p.stroke(0x4A7A9A, 1.3);
}

void surfacePlot(Pen& p) {
  cairo_t* cr = p.cr;
  // The surface is a parallelogram with one corner at (x0, y0) and edge vectors (ux, uy) and (vx,
  // vy); at maps u and v, each from 0 to 1, onto it.
  const double x0 = 0.06, y0 = 0.70, ux = 0.50, uy = 0.22, vx = 0.40, vy = -0.52;
  auto at = [&](double u, double v, double* x, double* y) {
    // The bump is zero along the four edges and 0.12 in the middle. It is subtracted from y
    // because y grows downwards: u = v = 0.5 gives (0.51, 0.43) instead of (0.51, 0.55).
    const double bump = 0.12 * std::sin(M_PI * u) * std::sin(M_PI * v);
    *x = x0 + u * ux + v * vx;
    *y = y0 + u * uy + v * vy - bump;
  };
  double x, y;
  cairo_new_path(cr);
  for (double u : {0.0, 0.5, 1.0}) {
    at(u, 0, &x, &y);
    cairo_move_to(cr, x, y);
    // Eight short segments approximate each curved grid line. The first group holds u fixed and
    // the second holds v fixed; all six lines are collected in one path and stroked once.
    for (int i = 1; i <= 8; ++i) {
      at(u, i / 8.0, &x, &y);
      cairo_line_to(cr, x, y);
    }
  }
  for (double v : {0.0, 0.5, 1.0}) {
    at(0, v, &x, &y);
    cairo_move_to(cr, x, y);
    for (int i = 1; i <= 8; ++i) {
      at(i / 8.0, v, &x, &y);
      cairo_line_to(cr, x, y);
    }
  }
  p.stroke(0x1E8449, 1.4);
}

void contourPlot(Pen& p) {
  cairo_t* cr = p.cr;
  const unsigned colours[] = {0x2E86C1, 0x17A589, 0xD4AC0D};
  const double radii[] = {0.42, 0.28, 0.13};
  for (int i = 0; i < 3; ++i) {
    // The circle is built under a squashed scale, so radius 0.42 gives an ellipse 0.42 by about
    // 0.33. Restoring before the stroke keeps the line evenly thick; the path survives because
    // cairo does not save it with the graphics state.
    cairo_save(cr);
    cairo_translate(cr, 0.50, 0.52);
    cairo_scale(cr, 1.0, 0.78);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radii[i], 0, 2 * M_PI);
    cairo_restore(cr);
    p.stroke(colours[i], 1.6);
  }
}

void graph2D(Pen& p) {
  p.roundBox(0.08, 0.08, 0.92, 0.92, 0.06);
  p.fillStroke(0xFFFFFF, 0x404040, 1.2);
  p.line(0.18, 0.82, 0.86, 0.82);
  p.line(0.18, 0.82, 0.18, 0.16);
  p.stroke(0x404040, 1.2);
  cairo_move_to(p.cr, 0.22, 0.70);
  cairo_curve_to(p.cr, 0.40, 0.10, 0.55, 0.95, 0.82, 0.28);
  p.stroke(0xC0392B, 1.6);
}

// Paints three visible sides of a box and lights the one that face selects: 0 and 1 the front, 2
// and 3 the right side, 4 and 5 the top. Unlit sides get white or a grey of their own, which keeps
// them distinct.
void cube(Pen& p, int face) {
  const double front[4][2] = {{0.12, 0.38}, {0.62, 0.38}, {0.62, 0.88}, {0.12, 0.88}};
  const auto quad = [&](const double (*pts)[2], double dx, double dy) {
    cairo_move_to(p.cr, pts[0][0] + dx, pts[0][1] + dy);
    for (int i = 1; i < 4; ++i) cairo_line_to(p.cr, pts[i][0] + dx, pts[i][1] + dy);
    cairo_close_path(p.cr);
  };
  // The top and the side reuse the front's corners, moved by 0.26 right and up for depth. A change
  // to the front needs the same change here, or the edges no longer meet.
  const double top[4][2] = {{0.12, 0.38}, {0.38, 0.12}, {0.88, 0.12}, {0.62, 0.38}};
  const double side[4][2] = {{0.62, 0.38}, {0.88, 0.12}, {0.88, 0.62}, {0.62, 0.88}};
  const unsigned lit = 0xF5B041, plain = 0xFFFFFF;
  quad(front, 0, 0);
  p.fillStroke(face == 0 || face == 1 ? lit : plain, 0x404040, 1.0);
  quad(top, 0, 0);
  p.fillStroke(face == 4 || face == 5 ? lit : 0xE5E8E8, 0x404040, 1.0);
  quad(side, 0, 0);
  p.fillStroke(face == 2 || face == 3 ? lit : 0xD0D3D4, 0x404040, 1.0);
  if (face % 2) {
    p.dot(0.37, 0.63, 0.07);
    p.fill(0x404040);
  }
}

// No side is selected by -1, so none is lit.
void graph3D(Pen& p) { cube(p, -1); }

// Three parallel diagonals, with x + y equal to 1.20, 1.45 and 1.70, shrink towards the bottom
// right corner.
void resizeBox(Pen& p) {
  p.line(0.30, 0.90, 0.90, 0.30);
  p.line(0.55, 0.90, 0.90, 0.55);
  p.line(0.80, 0.90, 0.90, 0.80);
  p.stroke(0x404040, 1.4);
}

// An 8-pixel icon drawn pixel by pixel: '.' clear, 'o' the line colour,
// 'f' the fill, 'g' grey, 'w' white, 'y' a second colour.
struct Pixels {
  // Each row needs at least eight characters, since drawPixels reads eight without looking for the
  // end of the string.
  const char* rows[8];
  unsigned line, fill, second;
};

// The table in main fills this by position, so the order of the fields matters. The drawing
// function serves the 32- and 16-pixel pictures, and small serves the 8-pixel one.
struct Icon {
  const char* name;
  int resource;  // of the 32-pixel picture; the 16- and 8-pixel ones follow
  std::function<void(Pen&)> draw;
  Pixels small;
  // Zero means "not given": main then uses resource + 1 and resource + 2.
  int resource16 = 0, resource8 = 0;  // when they do not follow
};

// Expects an unscaled context, where one unit is one pixel, so each rectangle covers exactly one
// pixel and no edge is blurred.
void drawPixels(cairo_t* cr, const Pixels& px) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      unsigned c = 0;
      switch (px.rows[y][x]) {
        case 'o': c = px.line; break;
        case 'f': c = px.fill; break;
        case 'g': c = 0x808080; break;
        case 'w': c = 0xFFFFFF; break;
        case 'y': c = px.second; break;
        // This continues the loop over x and skips the painting below, so the pixel stays
        // transparent, as the new surface was.
        default: continue;
      }
      const Rgb rgb = hex(c);
      cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
      cairo_rectangle(cr, x, y, 1, 1);
      cairo_fill(cr);
    }
  }
}

// Gives each picture a fresh surface and context, so no colour, dash or path carries over from one
// icon to the next.
void writeIcon(const std::string& folder, const Icon& icon, int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  if (size == 8) {
    drawPixels(cr, icon.small);
  } else {
    // Maps the unit square onto the whole picture. Line widths are scaled as well, which is why
    // Pen divides them by size.
    cairo_scale(cr, size, size);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Pen p{cr, static_cast<double>(size)};
    icon.draw(p);
  }
  cairo_destroy(cr);
  // Folder "resources/icons", name "rule" and size 16 give "resources/icons/rule-16.png". The
  // folder must already exist, as nothing here creates it.
  const std::string path = folder + "/" + icon.name + "-" + std::to_string(size) + ".png";
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}
}  // namespace

// Writes three PNG files for each icon and prints the matching resource lines to standard output.
// A wrong number of arguments gives the usage text and exit code 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // Each number here is followed by two more for the smaller pictures, so entries without explicit
  // numbers must lie at least three apart: 856 also takes 857 and 858.
  std::vector<Icon> icons = {
      {"assumption", 856, assumption,
       {{".oooooo.", "offffffo", "offffffo", "offffffo", "offffffo", "offffffo", "offffffo", ".oooooo."},
        kBlue, kLightBlue, 0}},
      {"conclusion", 859, conclusion,
       {{"...ooooo", "..offfoo", ".offfofo", "offfofo.", "offoffo.", "ofoffo..", "oofoo...", "o......."},
        kGreen, kLightGreen, 0}},
      {"definition-assumption", 862, definitionAssumption,
       {{".oooooo.", "oooooooo", "oowwwwoo", "oooooooo", "oooooooo", "oowwwwoo", "oooooooo", ".oooooo."},
        kBlue, kBlue, 0}},
      {"definition-conclusion", 865, definitionConclusion,
       {{"...ooooo", "..oooooo", ".oowwwoo", "oooooooo", "owwwoo..", "oooooo..", "oooo....", "oo......"},
        kGreen, kGreen, 0}},
      {"variable", 874, variableDefinition,
       {{"oooooooo", "offffffo", "ofoffofo", "offooffo", "offooffo", "ofoffofo", "offffffo", "oooooooo"},
        0xA35400, 0xFBE3C0, 0}},
      {"independence", 877, independence,
       {{"oooooooo", "offffffo", "ofoffofo", "ofoffofo", "ofoffofo", "ofoffofo", "offffffo", "oooooooo"},
        0x6A2C91, 0xEBDDF7, 0}},
      {"case", 880, caseTheory,
       {{"..oo....", ".o......", ".o..oooo", "o.......", ".o......", ".o..oooo", ".o......", "..oo...."},
        0x0E6E6E, 0, 0}},
      {"rule", 883, rule,
       {{"........", "........", "ooo...o.", "ofoooooo", "ooo...o.", "........", "........", "........"},
        0x9B1C1C, 0xF6D5D5, 0}},
      {"comment", 886, comment,
       {{"oooooooo", "offffffo", "ofyyyyfo", "offffffo", "ofyyyffo", "oooooooo", ".oo.....", ".o......"},
        0x8A6A00, 0xFFF1A8, 0x8A6A00}},
      {"page-break", 889, pageBreak,
       {{".ooooo..", ".owwwoo.", ".owwwwo.", "o.oo.oo.", ".owwwwo.", ".owwwwo.", ".oooooo.", "........"},
        0x505050, 0, 0}},
      {"curve-plot", 898, curvePlot,
       {{"g.......", "g.oo....", "go..o...", "g....o.o", "g.....o.", "g.......", "gggggggg", "........"},
        0x1F5FBF, 0, 0}},
      {"scatter-plot", 901, scatterPlot,
       {{"g.......", "g.....o.", "g.......", "g..o....", "g....o..", "g.o.....", "gggggggg", "........"},
        0xC0392B, 0, 0}},
      {"field-plot", 904, fieldPlot,
       {{".....ooo", "......oo", ".....o.o", "....o...", ".ooo....", "..oo....", ".o.o....", "o......."},
        0x7D3C98, 0, 0}},
      {"axis-plot", 907, axisPlot,
       {{"...o....", "..ooo...", "...o....", ".o.o..o.", "oooooooo", ".o.o..o.", "..ooo...", "...o...."},
        0x303030, 0, 0}},
      {"tag-plot", 910, tagPlot,
       {{"ooooooo.", "offffo..", "offfo...", "offffo..", "ooooooo.", "o.......", "o.......", "o......."},
        0x9A5B00, 0xF5B041, 0}},
      {"grid-plot", 913, gridPlot,
       {{"ooooooo.", "o..o..o.", "o..o..o.", "ooooooo.", "o..o..o.", "o..o..o.", "ooooooo.", "........"},
        0x4A7A9A, 0, 0}},
      {"surface-plot", 916, surfacePlot,
       {{"........", "....oooo", "...o.o.o", "..oooooo", ".o.o.o..", "oooooo..", "........", "........"},
        0x1E8449, 0, 0}},
      {"contour-plot", 919, contourPlot,
       {{"..oooo..", ".o....o.", "o..ff..o", "o.fyyf.o", "o..ff..o", ".o....o.", "..oooo..", "........"},
        0x2E86C1, 0x17A589, 0xD4AC0D}},
      {"graph-2d", 892, graph2D,
       {{"oooooooo", "o......o", "oo..o..o", "o.o.o.oo", "o..o...o", "oo.....o", "oooooooo", "........"},
        0x404040, 0, 0}},
      {"graph-3d", 895, graph3D,
       {{"..ooooo.", ".o...oo.", "ooooo.o.", "o...o.o.", "o...o.o.", "o...ooo.", "ooooo...", "........"},
        0x404040, 0, 0}},
  };
  // The graph frame's icons: the orientation boxes by the axis the view
  // looks along (32-pixel pictures 922 to 927, 16-pixel 928 to 933, 8-pixel
  // 934 to 939) and the resize box, its 8-pixel picture first.
  const char* const orientationNames[6] = {"orientation-0", "orientation-1", "orientation-2",
                                           "orientation-3", "orientation-4", "orientation-5"};
  // All six orientations share this 8-pixel picture, with the front filled; only their larger
  // pictures differ.
  const Pixels cubePixels = {{"..ooooo.", ".o...oo.", "ooooo.o.", "offfo.o.", "offfo.o.", "offfooo.", "ooooo...", "........"},
                             0x404040, 0xF5B041, 0};
  for (int k = 0; k < 6; ++k) {
    // k is captured by value because the function runs later, when the loop variable is gone. For
    // k = 2 the numbers are 924, 930 and 936, grouped by size rather than by icon.
    icons.push_back({orientationNames[k], 922 + k, [k](Pen& p) { cube(p, k); }, cubePixels, 928 + k, 934 + k});
  }
  icons.push_back({"resize-box", 942, resizeBox,
                   {{"........", "........", "......o.", ".....o..", "....o.o.", "...o.o..", "..o.o.o.", "........"},
                    0x404040, 0, 0},
                   941, 940});
  for (const Icon& icon : icons) {
    for (int size : {32, 16, 8}) writeIcon(argv[1], icon, size);
    // Rule, at 883, falls back to 884 and 885, while orientation-0, at 922, uses its own 928 and
    // 934.
    const int r16 = icon.resource16 ? icon.resource16 : icon.resource + 1;
    const int r8 = icon.resource8 ? icon.resource8 : icon.resource + 2;
    // The printed paths always begin with "icons/", whatever folder was given on the command line.
    std::printf("PICT %d \"icons/%s-32.png\"\nPICT %d \"icons/%s-16.png\"\nPICT %d \"icons/%s-8.png\"\n", icon.resource,
                icon.name, r16, icon.name, r8, icon.name);
  }
  return 0;
}
