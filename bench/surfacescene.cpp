/*
 * Builds a 3D graph of a surface, turns its view, and reduces the surface to flat coloured quads
 * that Cairo can paint. SurfaceGraph inserts the surface before the grids and axes, and PaneQuads
 * relies on that when it takes the graph's first prop as the surface. PaneQuads reads the mesh
 * from the plot's cache after SetLimits, with the graph set as the conclusion meanwhile. DrawQuads
 * paints in the order given, so the sorting has to be done before it.
 */
#include "surfacescene.h"

#include <algorithm>
#include <cmath>

#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/surfaces.h"
#include "notebook/dependencies.h"

namespace {
Obj** sym(const char* name) { return NewSym(name); }
Obj** range(const char* var, double lo, double hi) { return nEqual(sym(var), nRange(NewReal(lo), NewReal(hi))); }
Obj** list3(Obj** a, Obj** b, Obj** c) { return nList(a, b, c); }
}  // namespace

Obj** SurfaceGraph(int resolution) {
  Obj** graph = NewG3D(nRange(NewReal(-3), NewReal(3)), nRange(NewReal(-3), NewReal(3)), nRange(NewReal(-1), NewReal(1)));
  G3D* g = G3DOf(graph);
  g->vbounds = {1, 1, 601, 401, 0, 0};
  g->resolution = static_cast<uint8_t>(resolution);
  // Appends at the end, so the props keep the order of the calls below.
  const auto add = [&](Obj** plot) { InsertObj(graph, (*graph)->count, plot); };
  Obj** height = nTimes(nFFcall(sym("sin"), sym("x")), nFFcall(sym("cos"), sym("y")));
  Obj** surface = NewSurfacePlot(list3(sym("x"), sym("y"), height), range("x", -3, 3), range("y", -3, 3), nOne(), resolution);
  oInitPopupValue(&SurfacePlotOf(surface)->transpopup, 187, 5);
  add(surface);
  add(NewGrid(list3(sym("x"), sym("y"), NewReal(-1)), range("y", -3, 3), range("x", -3, 3), nOne()));
  add(NewGrid(list3(sym("x"), sym("y"), NewReal(-1)), range("x", -3, 3), range("y", -3, 3), nOne()));
  add(NewAxis(list3(sym("x"), NewReal(-3), NewReal(-1)), range("x", -3, 3), sym("x"), resolution));
  add(NewAxis(list3(NewReal(-3), sym("y"), NewReal(-1)), range("y", -3, 3), sym("y"), resolution));
  add(NewAxis(list3(NewReal(-3), NewReal(-3), sym("z")), range("z", -1, 1), sym("z"), resolution));
  return graph;
}

// Mixes rows 0 and 2 of the matrix and leaves row 1 alone. Both old values are read before either
// is written. A quarter turn puts the negated row 2 in row 0 and the old row 0 in row 2. The turn
// applies to the current matrix, so successive calls add up.
void TurnAboutVertical(Obj** graph, double angle) {
  float(&m)[3][3] = G3DOf(graph)->matrix;
  const double c = std::cos(angle), s = std::sin(angle);
  for (int col = 0; col < 3; ++col) {
    const double right = m[0][col], depth = m[2][col];
    m[0][col] = static_cast<float>(c * right - s * depth);
    m[2][col] = static_cast<float>(s * right + c * depth);
  }
}

std::vector<Quad> PaneQuads(Obj** graph) {
  SetTheConclusion(graph);
  SetLimits(graph);
  std::vector<Quad> out;
  Obj** surface = Slot(graph, FirstProp(graph));
  sch** c = SurfacePlotOf(surface)->cache;
  // Panes lie between neighbouring points: a sheet of 3 by 3 points gives at most 4.
  for (int32_t r = 0; r + 1 < (*c)->nrows; ++r)
    for (int32_t k = 0; k + 1 < (*c)->ncols; ++k) {
      // The corners go round the pane, so the outline does not cross itself.
      Point3D* p[4] = {SheetPoint(c, r, k), SheetPoint(c, r, k + 1), SheetPoint(c, r + 1, k + 1), SheetPoint(c, r + 1, k)};
      Quad q{};
      bool ok = true;
      for (int i = 0; i < 4 && ok; ++i) {
        oPoint px;
        ok = P3DToPix(p[i], &px, i);
        q.x[i] = px.x - vbounds.left;
        q.y[i] = px.y - vbounds.top;
      }
      // One corner that fails to project drops the whole pane.
      if (!ok) continue;
      q.r = p[0]->data.pdata.red / 255.0;
      q.g = p[0]->data.pdata.green / 255.0;
      q.b = p[0]->data.pdata.blue / 255.0;
      // Depth is the mean of two opposite corners: 10 and 20 give 15.
      q.z = (GetPDZ(p[0]) + GetPDZ(p[2])) / 2;
      out.push_back(q);
    }
  // Larger depths come first, so later panes cover them; equal depths keep the mesh order.
  std::stable_sort(out.begin(), out.end(), [](const Quad& a, const Quad& b) { return a.z > b.z; });
  SetTheConclusion(nullptr);
  return out;
}

void DrawQuads(cairo_surface_t* image, const std::vector<Quad>& quads) {
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_width(cr, 0.25);
  for (const Quad& q : quads) {
    cairo_move_to(cr, q.x[0], q.y[0]);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, q.x[i], q.y[i]);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, q.r, q.g, q.b);
    // Preserving the path lets the stroke below frame the same pane.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image);
}
