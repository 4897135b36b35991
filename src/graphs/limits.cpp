/*
 * Works out where a graph lies on the port and how its axis values map to it, leaving the results
 * in globals that hold one graph at a time. SetLimits shows the order needed: SetBounds places the
 * frame, SetFBounds takes off the margins and sets threeD, and SetGraphLimits then reads both to
 * set up either the 2D scales or the 3D view. Range ends go through setrange, which widens an
 * empty range and remembers it, so that the error comes only after the globals are filled.
 */
#include "graphs/limits.h"

#include <cmath>

#include "base/reals.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/range.h"
#include "expr/theory.h"
#include "graphs/graphrecords.h"
#include "graphs/projection.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "numeric/calc.h"

oZone vbounds = {};
oZone fbounds = {};
double hmax = 1, vmax = 1;
double xmin = 0, xmax = 1, ymin = 0, ymax = 1, zmin = 0, zmax = 1, xspan = 1, yspan = 1, zspan = 1;
uint8_t orientation = 0;

namespace {
// Rows by popup value 1 to 7; a value outside them (a damaged file) takes
// the default row 4.
constexpr int kRows = 7;
constexpr int kDefaultRow = 4;

struct Margins {
  int32_t top, left, bottom, right;
};
// SetFBounds scales these by dSixteen / 16: with dSixteen at 32, the default row's left margin of
// 40 becomes 80.
constexpr Margins mPad2D[kRows] = {{0, 0, 0, 0},     {3, 13, 9, 7},    {7, 27, 16, 13}, {10, 40, 25, 20},
                                   {24, 54, 37, 40}, {36, 66, 50, 60}, {50, 80, 65, 80}};
constexpr int32_t kPerspectiveDistance[kRows] = {2, 4, 8, 16, 32, 64, 0};
constexpr int32_t kMagnification[kRows] = {25, 20, 16, 13, 10, 8, 6};

constexpr double kEmptyRange = 1e-13;
constexpr int32_t kEqualScales = 2;

int rowOf(const popm& popup) {
  const int32_t value = popup.value;
  return (value >= 1 && value <= kRows ? value : kDefaultRow) - 1;
}

// The empty range met by the last SetGraphLimits, null when none.
Obj** degenerateRange = nullptr;

int32_t scaledToPort(int32_t points) {
  // The product is formed in 64 bits so that it cannot overflow before the division; with
  // sixteenPoints at 20, 100 becomes 125.
  return static_cast<int32_t>(static_cast<int64_t>(points) * SizePort->sixteenPoints / 16);
}

Obj** axisRange(Obj** graph, int32_t axis) { return Slot(graph, FirstSubObj(graph) + axis); }

void setLimits2D(Obj** graph) {
  setrange(axisRange(graph, 0), &hmin, &hmax);
  setrange(axisRange(graph, 1), &vmin, &vmax);
  hspan = hmax - hmin;
  vspan = vmax - vmin;
  hperpixel = hspan / (fbounds.right - fbounds.left);
  vperpixel = vspan / (fbounds.bottom - fbounds.top);
  if (GraphRecord(graph)->aspectpopup.value != kEqualScales) return;
  // The same units per pixel on both axes, by magnitude, so that a
  // reversed range keeps a box of the right size the right way round.
  const double p = std::fmax(std::fabs(hperpixel), std::fabs(vperpixel));
  hperpixel = std::copysign(p, hperpixel);
  vperpixel = std::copysign(p, vperpixel);
  // The coarser scale wins, so both spans fit: in an area 400 by 200 with both spans 10, the
  // scales 0.025 and 0.05 both become 0.05, and a box 200 by 200 is centred in the area.
  const int32_t w = static_cast<int32_t>(std::fabs(hspan) / p);
  const int32_t h = static_cast<int32_t>(std::fabs(vspan) / p);
  gbounds.left = (fbounds.left + fbounds.right - w) / 2;
  gbounds.right = gbounds.left + w;
  gbounds.top = (fbounds.top + fbounds.bottom - h) / 2;
  gbounds.bottom = gbounds.top + h;
}

void centreAndRatio(double lo, double hi, double* centre, double* span, double* ratio) {
  *centre = (lo + hi) * 0.5;
  *span = hi - lo;
  *ratio = 2 / *span;
}

void setLimits3D(Obj** graph) {
  setrange(axisRange(graph, 0), &xmin, &xmax);
  setrange(axisRange(graph, 1), &ymin, &ymax);
  setrange(axisRange(graph, 2), &zmin, &zmax);
  centreAndRatio(xmin, xmax, &xcenter, &xspan, &xratio);
  centreAndRatio(ymin, ymax, &ycenter, &yspan, &yratio);
  centreAndRatio(zmin, zmax, &zcenter, &zspan, &zratio);
  const G3D* g = G3DOf(graph);
  if (g->aspectpopup.value == kEqualScales) {
    // One ratio for all three axes, 2 over the mean span: spans 2, 4 and 6 have ratios 1, 1/2 and
    // 1/3, and share 3 / (1 + 2 + 3) = 0.5.
    xratio = yratio = zratio = 3 / (1 / xratio + 1 / yratio + 1 / zratio);
  }
  double* const entries[3][3] = {{&mxx, &mxy, &mxz}, {&myx, &myy, &myz}, {&mzx, &mzy, &mzz}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) *entries[row][col] = g->matrix[row][col];
  }
  SetupSFMatrix();
  iDistance = kPerspectiveDistance[rowOf(g->persppopup)];
  rDistance = iDistance;
  iMagnification = kMagnification[rowOf(g->viewpopup)];
  // Must come before iDistance is turned into fixed point below. Distance 16 leaves a
  // magnification of 13 as it is, distance 2 cuts it to 78 / 20 = 3, and distance 0 skips the
  // scaling.
  if (iDistance) iMagnification = (iDistance + 4) * iMagnification / 20;
  rMagnification = iMagnification;
  iDistance *= kSFixedOne;
  iFactor = ((gbounds.right - gbounds.left) + (gbounds.bottom - gbounds.top)) / 4;
}
}  // namespace

void SetBounds(Obj** graph) {
  const oZone& frame = GraphRecord(graph)->vbounds;
  vbounds = {scaledToPort(frame.left), scaledToPort(frame.top), scaledToPort(frame.right),
             scaledToPort(frame.bottom), 0, 0};
  // The scaled frame is still relative to the graph, so tWhere must already hold the graph's
  // position; GetFBounds sets it first.
  oOffsetZone(&vbounds, tWhere.left, tWhere.top);
  SetFBounds(graph);
}

void SetFBounds(Obj** graph) {
  threeD = (*graph)->type == 'Z';
  fbounds = vbounds;
  if (threeD) {
    oInsetZone(&fbounds, dSixteen + dFour, dSixteen + dFour);
    return;
  }
  const Margins& m = mPad2D[rowOf(GraphRecord(graph)->viewpopup)];
  fbounds.top += m.top * dSixteen / 16;
  fbounds.left += m.left * dSixteen / 16;
  fbounds.bottom -= m.bottom * dSixteen / 16;
  fbounds.right -= m.right * dSixteen / 16;
}

void GetFBounds(Obj** graph, oZone* frame) {
  SettWhere(graph);
  SetBounds(graph);
  *frame = vbounds;
}

void setrange(Obj** range, double* lo, double* hi) {
  if (!range || (*range)->type != ':') ErrorNObj(kErrNotAnAxisRange, range);
  *lo = CalcToReal(Slot(range, 0));
  *hi = CalcToReal(Slot(range, 1));
  if (oIsWicked(*lo) || oIsWicked(*hi)) ErrorNObj(kErrRangeNotFinite, range);
  const double sum = std::fabs(*lo) + std::fabs(*hi);
  // Comparing the ends first keeps 0:0 from dividing by a zero sum.
  if (*lo != *hi && std::fabs(*lo - *hi) / sum >= kEmptyRange) return;
  double e = sum ? sum * kEmptyRange : kEmptyRange;
  // Equal ends need a visible width: 3:3 becomes about 2:4, while ends that differ slightly move
  // only by the tiny relative amount.
  if (*lo == *hi) e += 1;
  *hi += e;
  *lo -= e;
  degenerateRange = range;
}

void SetupSFMatrix() {
  const double entries[9] = {mxx, mxy, mxz, myx, myy, myz, mzx, mzy, mzz};
  SFixed* const fixed[9] = {&sfmxx, &sfmxy, &sfmxz, &sfmyx, &sfmyy, &sfmyz, &sfmzx, &sfmzy, &sfmzz};
  for (int i = 0; i < 9; ++i) *fixed[i] = RealToSFixed(entries[i]);
  const double a = std::fabs(mzx), b = std::fabs(mzy), c = std::fabs(mzz);
  uint8_t axis;
  double component;
  // The largest entry of the third row by magnitude picks the axis: 0.2, -0.9, 0.3 picks y, and
  // the negative sign makes orientation 2 + 1 = 3.
  if (a > b) {
    axis = a > c ? 0 : 4;
    component = a > c ? mzx : mzz;
  } else {
    axis = c > b ? 4 : 2;
    component = c > b ? mzz : mzy;
  }
  orientation = axis + (component < 0);
}

void SetGraphLimits(Obj** graph) {
  // Set before the branch because the 3D setup reads gbounds for iFactor, and the 2D setup
  // replaces it only for equal scales.
  gbounds = fbounds;
  degenerateRange = nullptr;
  if (threeD) {
    setLimits3D(graph);
  } else {
    setLimits2D(graph);
  }
  if (degenerateRange) ErrorNObj(kErrEmptyAxisRange, degenerateRange);
}

void SetLimits(Obj** graph) {
  SetTheory(graph);
  SetBounds(graph);
  SetGraphLimits(graph);
  ResetTheory();
}
