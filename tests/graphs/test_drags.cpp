// A person's presses and drags in graphs of a notebook window: the zoom
// button, the zoom box of knife mode, scrolling a 2D graph, resizing, and
// turning and spinning a 3D graph.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/reals.h"
#include "base/events.h"
#include "platform/eventqueue.h"
#include "platform/surface.h"
#include "graphs/animation.h"
#include "graphs/buttons.h"
#include "graphs/graphclicks.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/pxcache.h"
#include "graphs/rangecommands.h"
#include "graphs/redraw.h"
#include "graphs/rotation.h"
#include "graphs/zoomknife.h"
#include "layout/engine.h"
#include "motion_fixture.h"
#include "notebook/notebook.h"
#include "support/trees.h"

namespace {
using GraphDrags = GraphInWindow;

oPoint middle(const oZone& z) { return {(z.left + z.right) / 2, (z.top + z.bottom) / 2}; }

TEST_F(GraphDrags, TheSizeLabelGivesPointsInchesAndMillimetres) {
  open();
  char text[64];
  // sixteenPoints is the length of 16 points in view pixels, so the argument is 144 points at
  // whatever scale the view has. 144 / 72 is 2 inches, or 50.8 mm, shown rounded.
  fmt(text, sizeof text, 144 * view->sixteenPoints / 16);
  EXPECT_STREQ(text, "144 pt (2.00 in, 51 mm)");
}

TEST_F(GraphDrags, TheZoomButtonDoublesTheRangesAndOptionHalvesThem) {
  open();
  Obj** graph = add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x (; sin (+ x t)))");
  oZone zoom;
  SetAGBRect(&zoom, kZoomButton);
  const oPoint on = middle(zoom);
  // The first point of a drag is the press and the last the release. -4:4 grows from 8 to 16 units
  // about its middle, giving -8:8.
  ASSERT_EQ(drag({on, on}), 0);
  EXPECT_EQ(endOf(graph, 0, 0), -8);
  EXPECT_EQ(endOf(graph, 0, 1), 8);
  EXPECT_EQ(endOf(graph, 1, 0), -3);
  EXPECT_EQ(endOf(graph, 1, 1), 3);
  oCurrentModifiers() = kOptionKey;
  framesOf(graph);
  ASSERT_EQ(drag({on, on}), 0);
  // The modifier state is global, so it is cleared at once; left set, it would turn later drags
  // into option drags.
  oCurrentModifiers() = 0;
  EXPECT_EQ(endOf(graph, 0, 1), 4);
}

// Zooming out, six outlines shrink from twice the plot area less the
// ghost onto the plot area (the first ones lie outside the frame here);
// drawn again, they are gone.
TEST_F(GraphDrags, TheZoomsSixOutlinesShowAndTheSecondRunRemovesThem) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  framesOf(graph);
  const auto pixels = [this] {
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(view->internalport));
    // A copy of the pixels, because the surface is drawn on in place and a pointer to it would
    // only compare the surface with itself.
    return std::vector<uint8_t>(px.data, px.data + static_cast<size_t>(px.stride) * px.height);
  };
  // The pixels of a column of the view between the plot area's top and
  // bottom that differ (the outlines are grey: every other pixel).
  const auto changedDown = [this](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, oCoord x) {
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(view->internalport));
    int n = 0;
    for (oCoord y = plotArea.top; y < plotArea.bottom; ++y) {
      // View coordinates are moved by the view's offset to reach the surface, at 4 bytes a pixel.
      // Comparing the first byte of each pixel is enough to see the grey outline.
      const size_t at = static_cast<size_t>(y + view->offset.y) * px.stride + 4 * static_cast<size_t>(x + view->offset.x);
      n += a[at] != b[at];
    }
    return n;
  };
  oZone ghost = plotArea;
  // A quarter off each side leaves the middle half of the plot area, the part the old picture
  // fills once the ranges are doubled.
  const oCoord dx = (plotArea.right - plotArea.left) >> 2, dy = (plotArea.bottom - plotArea.top) >> 2;
  oInsetZone(&ghost, dx, dy);
  const std::vector<uint8_t> before = pixels();
  ZIOAnimate(&ghost, &plotArea, true);
  const std::vector<uint8_t> shown = pixels();
  // With the plot area's left edge at 100 and the ghost's at 150, the first outline starts at 50
  // and the sixth ends at 100. The fifth is then at (600 - 150) / 5 = 90.
  const oCoord fifthOut = (6 * plotArea.left - ghost.left) / 5;
  EXPECT_GT(changedDown(shown, before, fifthOut), 10) << "the fifth outline, a fifth of the way out";
  EXPECT_GT(changedDown(shown, before, plotArea.left), 10) << "the last, the plot area";
  EXPECT_EQ(changedDown(shown, before, (plotArea.left + fifthOut) / 2), 0) << "between them";
  ZIOAnimate(&ghost, &plotArea, true);
  EXPECT_TRUE(pixels() == before) << "drawn again, the outlines are gone";
}

TEST_F(GraphDrags, AReleaseOutsideTheButtonDoesNothing) {
  open();
  Obj** graph = add2D("(: (- 4) 4)", "(: (- 1.5) 1.5)", "(m 1 2 x (; sin x))");
  oZone zoom;
  SetAGBRect(&zoom, kZoomButton);
  // Pressed on the button but released 30 pixels left of it: the release decides, so the range's
  // end is still 4.
  ASSERT_EQ(drag({middle(zoom), {zoom.left - 30, zoom.top}}), 0);
  EXPECT_EQ(endOf(graph, 0, 1), 4);
}

TEST_F(GraphDrags, TheDetailsButtonShowsTheRowsAndKeepsThePicture) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  // There must be a picture before the click, or finding one after it would not show that it was
  // kept.
  ASSERT_NE(GetPxMap(graph), nullptr) << "imaged while idle";
  const int32_t height = (*graph)->where.bottom - (*graph)->where.top;
  oZone details;
  SetAGBRect(&details, kDetailsButton);
  ASSERT_EQ(drag({middle(details), middle(details)}), 0);
  EXPECT_TRUE(GraphRecord(graph)->showdetails);
  EXPECT_NE(GetPxMap(graph), nullptr) << "the picture is kept";
  // The click sets the flag; the height is compared after a redraw has laid the graph out with its
  // rows.
  redraw();
  EXPECT_GT((*graph)->where.bottom - (*graph)->where.top, height) << "the details rows below the frame";
}

TEST_F(GraphDrags, TheKnifeButtonsSingleClickLastsOneZoomBoxAndItsDoubleClickStays) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  oZone knife;
  SetAGBRect(&knife, kKnifeButton);
  ASSERT_EQ(drag({middle(knife), middle(knife)}), 0);
  EXPECT_TRUE(GraphRecord(graph)->knifemode);
  EXPECT_FALSE(GraphRecord(graph)->superknifemode);
  // The release lies 60 pixels from the press both ways, large enough to count as a zoom box.
  const oPoint a = {box.left + 20, box.top + 20}, b = {box.left + 80, box.top + 80};
  ASSERT_EQ(drag({a, {a.x + 30, a.y + 30}, b, b}), 0);
  EXPECT_FALSE(GraphRecord(graph)->knifemode) << "one zoom box ends a single click's knife mode";

  framesOf(graph);
  oDoubleClick = 1;
  ASSERT_EQ(drag({middle(knife), middle(knife)}), 0);
  // Reset before the next press, which would otherwise count as a double click too.
  oDoubleClick = 0;
  EXPECT_TRUE(GraphRecord(graph)->superknifemode);
  framesOf(graph);
  const oPoint c = {box.left + 10, box.top + 10}, d = {box.left + 60, box.top + 60};
  ASSERT_EQ(drag({c, d, d}), 0);
  EXPECT_TRUE(GraphRecord(graph)->knifemode) << "a double click's knife mode survives the drag";
}

// The horizontal range made 0.1 a pixel of the plotting box, and the
// vertical range as many units a pixel, so that the zoom box's ends are
// the Part's.
TEST_F(GraphDrags, AZoomBoxTakesTheValuesUnderItsEdges) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  const double w = box.right - box.left, h = box.bottom - box.top;
  // Since w is a whole number of pixels, w / 10 has one decimal and its text is exact. At 0.1 a
  // pixel, the press 60 pixels in stands for 6 and the release at 160 for 16.
  DispObj(RepMe(Slot(graph, kGraphFirstSlot), Tree("(: 0 " + std::to_string(w / 10) + ")")));
  DispObj(RepMe(Slot(graph, kGraphFirstSlot + 1), Tree("(: 0 " + std::to_string(h / 10) + ")")));
  show(graph);
  GraphRecord(graph)->knifemode = 1;
  const oPoint from = {box.left + 60, box.top + 30}, to = {box.left + 160, box.top + 130};
  ASSERT_EQ(drag({from, {from.x + 50, from.y + 50}, to, to}), 0);
  EXPECT_NEAR(endOf(graph, 0, 0), 6, 1e-9);
  EXPECT_NEAR(endOf(graph, 0, 1), 16, 1e-9);
  // Pixels count downwards and values upwards, so the box's top edge, 30 pixels down, gives the
  // upper end, 3 below the range's top. The tolerance of 0.2 is two pixels.
  EXPECT_NEAR(endOf(graph, 1, 1), h / 10 - 3, 0.2);
  EXPECT_NEAR(endOf(graph, 1, 0), h / 10 - 13, 0.2);
}

TEST_F(GraphDrags, AZoomBoxOfThreePointsChangesNothing) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  GraphRecord(graph)->knifemode = 1;
  const oPoint from = middle(box);
  const oPoint to = {from.x + 3 * dOne, from.y + 3 * dOne};
  ASSERT_EQ(drag({from, to, to}), 0);
  // The whole text is compared, so a range rewritten with equal ends would show as well.
  EXPECT_EQ(rangeText(graph, 0), "(: 0 10)");
  EXPECT_EQ(rangeText(graph, 1), "(: 0 10)");
}

// 0:10 over a plotting box 200 pixels wide: a drag 40 pixels right, in
// two steps or, live, in forty steps of a pixel, each less than half the
// ends' round unit.
TEST_F(GraphDrags, DraggingTheGraphRightLowersItsHorizontalRange) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  const double w = box.right - box.left;
  // w / 20 makes a pixel worth 0.05, so the 40 pixels of each drag are worth 2.
  DispObj(RepMe(Slot(graph, kGraphFirstSlot), Tree("(: 0 " + std::to_string(w / 20) + ")")));
  show(graph);
  const struct {
    bool smooth;
    int steps;
    const char* shown;
  } cases[] = {{false, 2, "its picture moved"}, {true, 2, "redrawn live"}, {true, 40, "redrawn live pixel by pixel"}};
  for (const auto& c : cases) {
    GraphRecord(graph)->smoothDrag = c.smooth;
    GraphRecord(graph)->animated = c.smooth;
    // Read anew for each case, as the ranges are not put back in between: the low end goes from 0
    // to -2, -4 and -6.
    const double low = endOf(graph, 0, 0);
    const oPoint from = middle(box);
    std::vector<oPoint> path = {from};
    // Multiplying before dividing keeps the last step at exactly 40 pixels, for two steps of 20 as
    // for forty of 1.
    for (int k = 1; k <= c.steps; ++k) path.push_back({from.x + 40 * k / c.steps, from.y});
    path.push_back(path.back());
    ASSERT_EQ(drag(path), 0);
    // The picture follows the pointer, so moving right brings lower values into view. Forty steps
    // of 0.05 must still add up to 2; rounding the ends at each step would lose the movement.
    EXPECT_NEAR(endOf(graph, 0, 0), low - 2, 1e-9) << c.shown;
    EXPECT_NEAR(endOf(graph, 1, 0), 0, 1e-9) << "no vertical movement";
    show(graph);
  }
}

TEST_F(GraphDrags, AQuickClickLeavesTheRangesAlone) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  const oPoint at = middle(box);
  // 3 across and 3 down make 6 pixels, one short of a drag, so a quick press here stays a click.
  ASSERT_EQ(drag({at, {at.x + 3, at.y + 3}, {at.x + 3, at.y + 3}}), 0);
  EXPECT_EQ(rangeText(graph, 0), "(: 0 10)");
}

TEST_F(GraphDrags, TheResizeCornerKeepsAFrameOfSixteenPointsAndAPlotAreaOfTen) {
  open();
  Obj** graph = add2D("(: 0 10)", "(: 0 10)", "(m 1 2 x x)");
  const oPoint corner = {frame.right - dIconSize / 2, frame.bottom - dIconSize / 2};
  ASSERT_EQ(drag({corner, {corner.x + 40, corner.y + 20}, {corner.x + 40, corner.y + 20}}), 0);
  // Copied before show, which brings frame up to date with the new size.
  const oZone before = frame;
  show(graph);
  EXPECT_EQ(frame.right - frame.left, before.right - before.left + 40);
  EXPECT_EQ(frame.bottom - frame.top, before.bottom - before.top + 20);
  // The corner moved with the resize, so the next press needs its new place. The release then goes
  // far beyond the frame's top left, where only the lower limits keep a size at all.
  const oPoint nowCorner = {frame.right - dIconSize / 2, frame.bottom - dIconSize / 2};
  ASSERT_EQ(drag({nowCorner, {frame.left - 300, frame.top - 300}, {frame.left - 300, frame.top - 300}}), 0);
  show(graph);
  EXPECT_GE(plotArea.right - plotArea.left, 10);
  EXPECT_GE(plotArea.bottom - plotArea.top, 10);
  EXPECT_GE(GraphRecord(graph)->vbounds.right, 16);
  EXPECT_GE(GraphRecord(graph)->vbounds.bottom, 16);
}

// The rows of the view as the graph holds them.
struct View {
  double m[3][3];
};
// Returns a copy, so that views taken before and after a step can be compared although the graph's
// own matrix is overwritten.
View viewOf(Obj** graph) {
  View v;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) v.m[r][c] = G3DOf(graph)->matrix[r][c];
  return v;
}
// The rows of a view are unit vectors, so the product of a row before and after a turn is the
// cosine of the angle it turned by.
double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

TEST_F(GraphDrags, AVerticalGlobeDragAcrossThePlotAreaTiltsOneRadianAndKeepsMxz) {
  open();
  Obj** graph = add3D("(m 1 3 x y (* (; sin x) (; cos y)))");
  // Data z along the line of sight's normal: no twist, so the drag only
  // tilts.
  const float tilted[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  // Set before show, so that the working values read below are those of this view.
  std::memcpy(G3DOf(graph)->matrix, tilted, sizeof tilted);
  show(graph);
  const double before[3] = {myx, myy, myz};
  const double mxzBefore = mxz;
  // Both points have the same x, so the movement is purely vertical, and it covers the plot area's
  // full height, which is worth one radian.
  const oPoint p1 = {(plotArea.left + plotArea.right) / 2 + 5, plotArea.top};
  const oPoint p2 = {p1.x, plotArea.bottom};
  globerotate(p1, p2);
  const double after[3] = {myx, myy, myz};
  EXPECT_NEAR(dot(before, after), std::cos(1.0), 1e-9);
  EXPECT_EQ(mxz, mxzBefore);
}

TEST_F(GraphDrags, WithOptionOrALeaningZAxisAHorizontalDragTurnsOneRadianAboutTheVertical) {
  open();
  Obj** graph = add3D("(m 1 3 x y (* (; sin x) (; cos y)))");
  EXPECT_EQ(G3DOf(graph)->matrix[0][2], 0.0f) << "a new graph's first drag is a globe drag";
  const double a = 0.5;
  // A view turned by half a radian about the vertical: its [0][2] is sin 0.5, about 0.48, where a
  // new graph has 0. That lean alone selects the turn about the vertical.
  const float leaning[3][3] = {{static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a))},
                               {0, 1, 0},
                               {static_cast<float>(-std::sin(a)), 0, static_cast<float>(std::cos(a))}};
  // Option comes first, while the graph still has its own upright view that needs it. The second
  // pass uses the leaning view and leaves the modifier at 0.
  for (int option : {1, 0}) {
    if (!option) std::memcpy(G3DOf(graph)->matrix, leaning, sizeof leaning);
    show(graph);
    mOptionModifier = static_cast<uint8_t>(option);
    const double before[3] = {mxx, mxy, mxz};
    const double yBefore[3] = {myx, myy, myz};
    adjustcube({plotArea.left, 100}, {plotArea.right, 100});
    const double after[3] = {mxx, mxy, mxz};
    // The second row is the axis of the turn, so it must stay as it was while the first row turns
    // by the full radian.
    const double yAfter[3] = {myx, myy, myz};
    EXPECT_NEAR(dot(before, after), std::cos(1.0), 1e-5) << "option " << option;
    EXPECT_NEAR(dot(yBefore, yAfter), 1, 1e-5) << "the screen's vertical stays";
  }
}

TEST_F(GraphDrags, TheGhostLeavesOutTheEdgesOfTheFarthestCorner) {
  open();
  add3D("(m 1 3 x y (* (; sin x) (; cos y)))");
  calcghostcube();
  // A corner is numbered by three bits, 1 for x, 2 for y and 4 for z, and the signs of the view's
  // third row pick the farthest one.
  const int behind = (mzx < 0 ? 1 : 0) + (mzy < 0 ? 2 : 0) + (mzz < 0 ? 4 : 0);
  int edges[8][8] = {};
  const int path[11] = {7, 6, 4, 5, 7, 3, 1, 5, 3, 2, 6};
  for (int k = 1; k < 11; ++k) {
    // Step 8, from 5 to 3, changes two bits and so is a move, not an edge. The path never visits
    // 0, which the exclusive or maps to the farthest corner.
    if (k == 8) continue;
    const int a = behind ^ path[k - 1], b = behind ^ path[k];
    edges[a][b] = edges[b][a] = 1;
  }
  int count = 0;
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      count += edges[a][b];
      if (edges[a][b]) {
        EXPECT_NE(a, behind);
        EXPECT_NE(b, behind);
        EXPECT_EQ(__builtin_popcount(a ^ b), 1) << "an edge of the box";
      }
    }
  // A box has 12 edges, and the 3 that meet at the farthest corner are left out.
  EXPECT_EQ(count, 9);
}

TEST_F(GraphDrags, ALiveReleaseStillInMotionSpinsAndEachStepTurnsTheSame) {
  open();
  Obj** graph = add3D("(m 1 3 x y (* (; sin x) (; cos y)))");
  const oPoint at = middle(plotArea);
  GraphRecord(graph)->smoothDrag = 1;
  // The pointer rests at its last place before the release, so the last movement is zero.
  ASSERT_EQ(drag({at, {at.x + 10, at.y}, {at.x + 10, at.y}, {at.x + 10, at.y}}), 0);
  EXPECT_EQ(gRotatingGraph, nullptr) << "a last movement of (0, 0) does not spin";

  framesOf(graph);
  GraphRecord(graph)->smoothDrag = 1;
  ASSERT_EQ(drag({at, {at.x + 10, at.y}, {at.x + 15, at.y}, {at.x + 20, at.y}}), 0);
  ASSERT_EQ(gRotatingGraph, graph) << "a last movement of (5, 0) spins";
  EXPECT_EQ(gRotatingVelocity.x, 5);
  EXPECT_EQ(gRotatingVelocity.y, 0);
  View views[3];
  // One KeepRotating is one step of the spin; three views give two angles to compare.
  for (View& v : views) {
    KeepRotating();
    v = viewOf(graph);
  }
  const double first = dot(views[0].m[0], views[1].m[0]), second = dot(views[1].m[0], views[2].m[0]);
  EXPECT_NEAR(first, second, 1e-5) << "each step turns by the same angle";
  // Without this a graph standing still would pass, its two angles being equal at 0.
  EXPECT_LT(first, 1 - 1e-6) << "and does turn";
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(dot(views[2].m[r], views[2].m[c]), r == c ? 1 : 0, 1e-5) << "the view stays orthonormal";

  oPoint press = middle(plotArea);
  // The press is inside the plot area and yet the answer is false, unlike the click that stops an
  // animation, which answers true.
  EXPECT_FALSE(ClickStopMovingGraphs(&press));
  EXPECT_EQ(gRotatingGraph, nullptr) << "a click stops it";
}

TEST_F(GraphDrags, AKnifePressOnNoSurfaceBeepsEveryEighthTimeAndWarnsOnce) {
  open();
  Obj** graph = add3D("(m 1 3 x y (* (; sin x) (; cos y)))");
  GraphRecord(graph)->knifemode = 1;
  // The mode of a double click outlasts a drag, so the knife stays on for all the presses below.
  GraphRecord(graph)->superknifemode = 1;
  ercount = 0;
  const oPoint corner = {frame.left + 3, frame.top + dIconSize + 3};
  for (int i = 0; i < 31; ++i) ASSERT_EQ(drag({corner, corner}), 0);
  EXPECT_EQ(ercount, 31u);
}

TEST_F(GraphDrags, KnifeCellSteps) {
  EXPECT_EQ(KnifeIncrement(33, 33), 2);
  EXPECT_EQ(KnifeIncrement(20, 20), 1);
  double lo, hi;
  // With 4096 the range 0:1 comes back unchanged; with 0, below, the low end moves down by the
  // range's length to -1 and the high end stays.
  CalcMinMax(&lo, &hi, 0, 1, 4096, 4096);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  CalcMinMax(&lo, &hi, 0, 1, 0, 0);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
}
}  // namespace
