/*
 * Turns a mouse drag over a 3D graph into changes of the view matrix held in the globals mxx to
 * mzz. RotateDrag loads the limits, notes the start position and the graph, and hands the view one
 * of two pairs of tracking routines: one moves an outline of the box, the other images the graph
 * at each step. Both turn the matrix through adjustcube and put it into the graph with
 * StoreMatrix. KeepRotating repeats the imaging step from the last position and speed.
 */
#include "graphs/rotation.h"

#include <cmath>
#include <cstdlib>

#include "base/breath.h"
#include "base/error.h"
#include "base/pane.h"
#include "base/reals.h"
#include "expr/compile.h"
#include "graphs/animation.h"
#include "graphs/graphclicks.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/redraw.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/notebook.h"

Obj** gRotatingGraph = nullptr;
oPoint gRotatingVelocity = {};

namespace {
constexpr int32_t kVelocityCap = 100;
constexpr double kUpright = 0.01;

// Corner i lies at the low end of x, y or z where bit 1, 2 or 4 of i is set, so two corners share
// an edge when their numbers differ in one bit.
oPoint ghost[8] = {};
bool ghostShown[8] = {};
int ghostindex[11] = {};
oCoord ghostwidth = 1;

double plotWidth() { return fbounds.right - fbounds.left; }
double plotHeight() { return fbounds.bottom - fbounds.top; }

// Rows x, y and z of the view, turned in place.
double* row(int r) {
  static double* const rows[3][3] = {{&mxx, &mxy, &mxz}, {&myx, &myy, &myz}, {&mzx, &mzy, &mzz}};
  static double values[3][3];
  // The caller gets a copy, in one buffer per row: a change needs setRow, and a second call for
  // the same row overwrites the first result.
  for (int c = 0; c < 3; ++c) values[r][c] = *rows[r][c];
  return values[r];
}
void setRow(int r, const double v[3]) {
  double* const rows[3][3] = {{&mxx, &mxy, &mxz}, {&myx, &myy, &myz}, {&mzx, &mzy, &mzz}};
  for (int c = 0; c < 3; ++c) *rows[r][c] = v[c];
}

// Row a becomes a·c + b·s and row b becomes b·c − a·s: a turn in the
// plane of the two screen axes they stand for.
void turnRows(int a, int b, double angle) {
  const double s = std::sin(angle), c = std::cos(angle);
  const double* ra = row(a);
  const double* rb = row(b);
  double na[3], nb[3];
  for (int k = 0; k < 3; ++k) {
    na[k] = ra[k] * c + rb[k] * s;
    nb[k] = rb[k] * c - ra[k] * s;
  }
  setRow(a, na);
  setRow(b, nb);
}

bool isAligned(double ratio) {
  // 3.8197 is 12/π, so turns counts steps of 15 degrees and the tolerance is about half a degree.
  // A ratio of 1 gives 3 and passes; an infinite one gives 6 and passes too.
  const double turns = std::atan(ratio) * 3.8197;
  return std::fabs(turns - std::round(turns)) <= 0.033;
}

void hand3Redraw(const oPoint& point) {
  // The speed is taken before lasthere moves on. In a spin the point is lasthere plus the speed,
  // so the same speed comes out again.
  gRotatingVelocity = {std::min(point.x - lasthere.x, kVelocityCap), std::min(point.y - lasthere.y, kVelocityCap)};
  adjustcube(lasthere, point);
  lasthere = point;
  calcghostcube();
  Obj** graph = clickgraph;
  StoreMatrix(graph);
  GraphRecord(graph)->redrawme = 1;
  ImageOneGraph(graph);
}

oPoint plus(const oPoint& a, const oPoint& b) { return {a.x + b.x, a.y + b.y}; }
bool differs(const oPoint& a, const oPoint& b) { return a.x != b.x || a.y != b.y; }

void hand3dragGhost(oPoint* point) {
  CheckForSignificantDrag(*point, lasthere, false);
  if (!significantdrag || !differs(*point, lasthere)) return;
  adjustcube(lasthere, *point);
  // The outline is drawn again from the old corners before they are recalculated, then once from
  // the new ones. With the first drawing in RotateDrag and the last in hand3releaseGhost, each
  // outline is drawn exactly twice.
  drawghostcube();
  calcghostcube();
  drawghostcube();
  lasthere = *point;
}

void endRotation(Obj** graph) {
  if (!significantdrag) CheckReCompile();
  else InvalidateAnimatedGraph(graph);
}

void hand3releaseGhost(oPoint*) {
  Obj** graph = clickgraph;
  drawghostcube();
  endRotation(graph);
  StoreMatrix(graph);
  if (!GraphRecord(graph)->animated || significantdrag) {
    DeDrawGraph(graph, true);
    ChangeNotebook();
  } else {
    StartAnimating(graph);
  }
}

// A mouse held still in a drag leaves no speed to spin at.
void hand3dragRedraw(oPoint* point) {
  CheckForSignificantDrag(*point, lasthere, false);
  if (!significantdrag) return;
  if (differs(*point, lasthere)) hand3Redraw(*point);
  else gRotatingVelocity = {};
}

void hand3releaseRedraw(oPoint* point) {
  Obj** graph = clickgraph;
  if (significantdrag) ChangeNotebook();
  endRotation(graph);
  // One more step at the last speed, not a step to the release point: if that equals lasthere, the
  // redraw would set the speed to zero and there would be no spin.
  if (significantdrag) hand3Redraw(plus(lasthere, gRotatingVelocity));
  else hand3Redraw(*point);
  if (GraphRecord(graph)->animated && !significantdrag) return StartAnimating(graph);
  if (significantdrag && std::abs(gRotatingVelocity.x) + std::abs(gRotatingVelocity.y) >= dOne) gRotatingGraph = graph;
}
}  // namespace

void RotateDrag(oPoint* point, Obj** graph) {
  SetLimits(graph);
  lasthere = *point;
  clickgraph = graph;
  significantdrag = false;
  if (GraphRecord(graph)->smoothDrag) return ActiveView->track(hand3dragRedraw, hand3releaseRedraw, nullptr, 0);
  calcghostcube();
  drawghostcube();
  ActiveView->track(hand3dragGhost, hand3releaseGhost, nullptr, 0);
}

void adjustcube(oPoint p1, oPoint p2) {
  if (!mOptionModifier && std::fabs(mxz) < kUpright) globerotate(p1, p2);
  else siderotate(p2.x - p1.x, p1.y - p2.y);
}

void siderotate(int dh, int dv) {
  // A drag across the whole plot turns by one radian: 50 pixels in a width of 200 give 0.25.
  turnRows(0, 2, -dh / plotWidth());
  turnRows(1, 2, dv / plotHeight());
}

void globerotate(oPoint p1, oPoint p2) {
  const double hdelta = (p2.x - p1.x) / plotWidth(), vdelta = (p1.y - p2.y) / plotHeight();
  const double cx = (fbounds.left + fbounds.right) / 2, cy = (fbounds.top + fbounds.bottom) / 2;
  // The added full turn makes the sum positive, so the loop need only subtract: from 170 to -170
  // degrees gives -340 + 360 = 20.
  double angle = std::atan2(p2.y - cy, p2.x - cx) - std::atan2(p1.y - cy, p1.x - cx) + 2 * oPi;
  while (angle > oPi) angle -= 2 * oPi;
  angle = std::fmax(-1.0, std::fmin(1.0, angle));
  // The twist mixes the first two columns and leaves the third, so mxz, and with it the upright z
  // axis, is kept. The power makes the circling angle count only when the view is nearly along
  // that axis: 0.8 to the 15th is 0.035.
  const double twist = myz * hdelta - angle * std::pow(mzz, 15);
  const double s = std::sin(twist), c = std::cos(twist);
  for (int r = 0; r < 3; ++r) {
    double v[3];
    const double* old = row(r);
    v[0] = old[0] * c - old[1] * s;
    v[1] = old[1] * c + old[0] * s;
    v[2] = old[2];
    setRow(r, v);
  }
  turnRows(1, 2, vdelta);
}

void calcghostcube() {
  for (int i = 0; i < 8; ++i) {
    double h, v;
    ThreeDToPix(i & 1 ? xmin : xmax, i & 2 ? ymin : ymax, i & 4 ? zmin : zmax, &h, &v);
    ghostShown[i] = std::isfinite(h) && std::isfinite(v);
    ghost[i] = ghostShown[i] ? oPoint{static_cast<oCoord>(h), static_cast<oCoord>(v)} : oPoint{};
  }
  // The corner deepest along the view's z row. Corner 0 is missing from kPath, so the exclusive or
  // leaves out just this corner and keeps neighbours neighbours: with only mzx negative it is
  // corner 1, and the path starts at 6.
  const int behind = (mzx < 0 ? 1 : 0) + (mzy < 0 ? 2 : 0) + (mzz < 0 ? 4 : 0);
  static constexpr int kPath[11] = {7, 6, 4, 5, 7, 3, 1, 5, 3, 2, 6};
  for (int k = 0; k < 11; ++k) ghostindex[k] = behind ^ kPath[k];
  ghostwidth = 1;
  if (std::fabs(mxz) < kUpright) {
    if (isAligned(mxx / mxy)) ghostwidth = 2;
    if (isAligned(myz / mzz)) ghostwidth *= 2;
  }
}

void drawghostcube() {
  ActiveView->startGhostLine(ghostwidth);
  // A corner without a pixel draws none of its edges.
  auto path = [](int from, int to) {
    for (int k = from; k < to; ++k) {
      const int c = ghostindex[k];
      if (!ghostShown[c]) continue;
      if (k > from && ghostShown[ghostindex[k - 1]]) ActiveView->lineTo(ghost[c].x, ghost[c].y);
      else ActiveView->moveTo(ghost[c].x, ghost[c].y);
    }
  };
  path(0, 8);
  path(8, 11);
  ActiveView->endLine();
}

void StoreMatrix(Obj** graph) {
  double x[3], y[3], z[3];
  for (int c = 0; c < 3; ++c) {
    x[c] = row(0)[c];
    y[c] = row(1)[c];
    z[c] = row(2)[c];
  }
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  auto normalise = [&](double* a) {
    const double n = std::sqrt(dot(a, a));
    if (n > 0)
      for (int c = 0; c < 3; ++c) a[c] /= n;
  };
  // x keeps its direction, y loses its part along x, and z becomes their cross product on the side
  // of the old z, so a mirrored view stays mirrored. Without this the rounding of many small turns
  // would add up.
  normalise(x);
  const double xy = dot(x, y);
  for (int c = 0; c < 3; ++c) y[c] -= xy * x[c];
  normalise(y);
  const double cross[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  const double sign = dot(cross, z) < 0 ? -1 : 1;
  for (int c = 0; c < 3; ++c) z[c] = sign * cross[c];
  setRow(0, x);
  setRow(1, y);
  setRow(2, z);
  const double* rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) G3DOf(graph)->matrix[r][c] = static_cast<float>(rows[r][c]);
}

void KeepRotating() {
  Obj** graph = gRotatingGraph;
  clickgraph = graph;
  SettWhere(graph);
  // Another graph imaged since the last step may hold the limits.
  const int16_t code = oPROTECT(SetLimits(graph));
  if (code) {
    oDropError();
    gRotatingGraph = nullptr;
    return;
  }
  hand3Redraw(plus(lasthere, gRotatingVelocity));
  if (gRotatingGraph && !GraphRecord(gRotatingGraph)->smoothDrag) gRotatingGraph = nullptr;
}
