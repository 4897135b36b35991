// A person's graphs of what they select, on the display: the a of
// y = sin(x + a) dragged across and Graph ▸ Start Animation animates a, so
// the frames shown and the frames of the GIF saved from it differ; a
// parametric curve and a vector field made from a selected list of
// coordinates draw the unit circle and the rotation field; and after a zoom
// box over the lower half of y = sin x the curve stays inside the plotting
// box, off the axis numbers.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000, kGrid = 0xC0A0C0;
constexpr int kEditTitleX = 61, kGraphTitleX = 255, kTitleY = 11;
constexpr int kSelectItem = 10, kSelectWholeExpressionItem = 5;
// Menu items counted over their rows, separators left out.
constexpr int kNew2DGraphItem = 1, kParametricItem = 11, kVectorFieldItem = 12;
constexpr int kStartAnimationItem = 4, kSaveAnimationItem = 6, kAsAnAnimatedGIFItem = 3;
constexpr double kPi = 3.141592653589793;

const std::string kVariables =
    "~V?c1 ('p)~p0\n0 ~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (a)~p0\n0 ~V?v0 (t)~p0\n0 ~V?v0 (u)~p0\n0 ~V?v0 (v)~p0\n"
    "0 ~V?f256 (sin)~p0\n0 ~V?f257 (cos)~p0\n";
const std::string kDeclarations =
    kVariables + "0 ~V?c64 (xmin)~p0\n0 ~V?c65 (xmax)~p0\n0 ~V?c66 (ymin)~p0\n0 ~V?c67 (ymax)~p0\n";

// A graph of frame 480 by 320 points over x -4:4 and y -1.5:1.5, its
// animation range without a parameter yet (0 to 2 pi in 10 steps), the
// red curve [x, y] and axes along the box's bottom and left sides, whose
// numbers lie in the margins.
std::string sineGraph() {
  return "0 ~G1 1 321 481\n0 1 5 4 10\n"
         "(-4....4):(-1.5...1.5):(?=0...6.283185307179586):(0.6283185307179586):(10)"
         "~L1 16711680 ? (x,y):(x=xmin...xmax)~p0\n"
         "0 ~X1 0 (x,ymin):(x=xmin...xmax):(x)~p0\n"
         "0 ~X2 0 (xmin,y):(y=ymin...ymax):(y)~p0\n"
         "0 ~t~p0\n";
}

std::string animatedNotebook() {
  return PreparedNotebookStart("40 30 980 740") + kDeclarations + "0 ~A(y=sin(x+a))~p0\n0 ~A(a=1)~p0\n" +
         sineGraph() + "0 ~e\n";
}

std::string zoomNotebook() {
  return PreparedNotebookStart("40 30 980 740") + kDeclarations + "0 ~A(y=sin(x))~p0\n" + sineGraph() + "0 ~e\n";
}

std::string coordinatesNotebook() {
  return PreparedNotebookStart("40 30 980 740") + kVariables +
         "0 ~A((x,y)=(cos(t),sin(t)))~p0\n0 ~A((u,v)=(-y,x))~p0\n0 ~e\n";
}

// The plotting box of a 480 by 320 frame: the frame less the margins.
PlotBox boxOf(const PlotBox& frame) { return {frame.left + 40, frame.top + 10, frame.left + 460, frame.top + 295}; }

int redIn(const XPixels& s, const PlotBox& b) {
  int n = 0;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x) n += s.at(x, y) == kRed;
  return n;
}

// The pixels in which two shots differ inside the box.
int differing(const XPixels& a, const XPixels& b, const PlotBox& box) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

// The frame of sin(x + a) the box shows, a = 2 pi k / 10: k, or -1. A
// frame computed while it plays is refined less than the still picture,
// so a pixel may lie a little farther from the curve.
int frameShown(const XPixels& s, const PlotBox& b) {
  for (int k = 0; k < 10; ++k) {
    const CurveFit fit =
        FitOfCurve(s, b, -4, 4, -1.5, 1.5, [k](double x) { return std::sin(x + 2 * kPi * k / 10); });
    if (fit.worst <= 1.5 && fit.emptyColumns <= 2) return k;
  }
  return -1;
}

// A press at one point, the mouse moved to another and let go there; each
// step waits until the program has taken it in, as a person's hand waits
// for the highlight to follow.
void dragFromTo(int x0, int y0, int x1, int y1) {
  const auto to = [](int x, int y) { return "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y); };
  for (const std::string& step : {to(x0, y0), std::string("xdotool mousedown 1"), to((x0 + x1) / 2, (y0 + y1) / 2),
                                  to(x1, y1), std::string("xdotool mouseup 1")}) {
    RunCommand(step);
    Settle();
  }
}

class SelectionGraphs : public PreparedDocumentTest {
 protected:
  SelectionGraphs(const std::string& name, const std::string& text) : PreparedDocumentTest(name, text) {}
  void TearDown() override {
    if (pid > 0) {
      EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
    }
    PreparedDocumentTest::TearDown();
  }
  // The 480 by 320 frame of the window's topmost graph.
  bool frameOf(const XPixels& s, PlotBox* frame) {
    const std::vector<PlotBox> frames =
        GraphFrames(s, {window.left, window.top, window.right, window.bottom}, {{480, 320}});
    if (frames.empty()) return false;
    *frame = frames.front();
    return true;
  }
  Window started() {
    const Window shown = start();
    if (shown) window = WindowBox(display, shown);
    return shown;
  }
  // The program started on its notebook, the shot of it opened, and its
  // graph's frame and plotting box with the sine's curve in the box.
  void openGraph(XPixels* s, PlotBox* frame, PlotBox* box) {
    ASSERT_NE(started(), 0u);
    *s = shot("opened");
    ASSERT_TRUE(frameOf(*s, frame));
    *box = boxOf(*frame);
    ASSERT_GT(redIn(*s, *box), 300) << "the sine's curve";
  }
  ScreenBox window;
};

class AnimatedSelection : public SelectionGraphs {
 protected:
  AnimatedSelection() : SelectionGraphs("animated-a", animatedNotebook()) {}
};

TEST_F(AnimatedSelection, TheVariableDraggedAcrossIsAnimatedOnTheScreenAndInTheGIF) {
  XPixels s;
  PlotBox frame, box;
  ASSERT_NO_FATAL_FAILURE(openGraph(&s, &frame, &box));
  // The row of y = sin(x + a) lies two rows above the frame, the row of
  // a = 1 between: its a is the glyph before the closing bracket.
  const std::vector<ScreenBox> rows = InkRows(s, {window.left, window.top + 30, window.left + 400, frame.top - 2});
  ASSERT_GE(rows.size(), 2u);
  const ScreenBox& row = rows[rows.size() - 2];
  const int rowY = (row.top + row.bottom) / 2;
  const std::vector<std::pair<int, int>> glyphs = GlyphColumns(s, row.left + 20, row.right + 2, rowY);
  ASSERT_GE(glyphs.size(), 4u) << "y = sin(x + a) in the row";
  const auto& [aLeft, aRight] = glyphs[glyphs.size() - 2];
  // The press on the gap before a, the release on it: a alone is selected.
  dragFromTo(aLeft - 2, rowY, aRight - 1, rowY);
  shot("a-selected");
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kGraphTitleX, window.top + kTitleY, {kStartAnimationItem}));
  // Shots, without waiting for a settled program (a playing graph keeps
  // it busy), until two show different frames of sin(x + a).
  XPixels first = KeptShot(display, "animated-a-playing-1");
  int k1 = frameShown(first, box);
  XPixels next = first;
  int k2 = k1;
  for (int i = 0; i < 40 && (k1 < 0 || k2 < 0 || k2 == k1); ++i) {
    RunCommand("sleep 0.2");
    next = KeptShot(display, "animated-a-playing-2");
    k2 = frameShown(next, box);
    if (k1 < 0) {
      first = next;
      k1 = k2;
    }
  }
  EXPECT_GE(k1, 0) << "a frame of sin(x + a)";
  EXPECT_GE(k2, 0) << "another frame of sin(x + a)";
  EXPECT_NE(k1, k2) << "the curve moves";
  EXPECT_GT(differing(first, next, box), 300) << "the two frames differ";

  // A click in the plot stops the animation, then its frames are saved.
  ClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  const std::string gif = home.at("Wave.gif");
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kGraphTitleX, window.top + kTitleY,
                             {kSaveAnimationItem, kAsAnAnimatedGIFItem}));
  ASSERT_TRUE(SaveInChooser(display, gif, "animated-a-gif-chooser"));
  Settle();
  int error = 0;
  GifFileType* file = DGifOpenFileName(gif.c_str(), &error);
  ASSERT_NE(file, nullptr) << "giflib error " << error;
  ASSERT_EQ(DGifSlurp(file), GIF_OK);
  ASSERT_EQ(file->ImageCount, 10);
  // Frames 1 and 2 as colours: their pixels differ where the curve moved.
  auto colourAt = [&](int image, int i) {
    const SavedImage& saved = file->SavedImages[image];
    const ColorMapObject* map = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : file->SColorMap;
    const GifColorType& c = map->Colors[saved.RasterBits[i]];
    return uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
  };
  const int pixels = file->SWidth * file->SHeight;
  int changed = 0;
  for (int i = 0; i < pixels; ++i) changed += colourAt(0, i) != colourAt(1, i);
  DGifCloseFile(file, &error);
  EXPECT_GT(changed, 300) << "the GIF's first two frames show different curves";
}

class CoordinatesSelected : public SelectionGraphs {
 protected:
  CoordinatesSelected() : SelectionGraphs("coordinates", coordinatesNotebook()) {}
  // Clicks into the row and selects its whole expression with the Edit
  // menu, then makes the new graph of the item and takes the variables
  // the dialog proposes.
  void graphOfRow(const ScreenBox& row, int item) {
    ClickAt(row.left + 16 + 8, (row.top + row.bottom) / 2);
    ASSERT_TRUE(ChooseFromMenu(display, window.left + kEditTitleX, window.top + kTitleY,
                               {kSelectItem, kSelectWholeExpressionItem}));
    ASSERT_TRUE(ChooseFromMenu(display, window.left + kGraphTitleX, window.top + kTitleY, {kNew2DGraphItem, item}));
    ASSERT_NE(WindowNamed("Graph Variables"), 0u);
    Settle();
    KeptShot(display, "coordinates-variables-" + std::to_string(item));
    RunCommand("xdotool key Return");
    ASSERT_TRUE(WindowGone("Graph Variables"));
    Settle();
    EXPECT_TRUE(WindowGone("Error")) << "no error is shown";
  }
};

// The frames a new graph may have, and a frame's plotting box: the frame
// less the margins.
const std::vector<FrameSize> kNewFrames = {{208, 208}, {352, 160}};
PlotBox marginsOff(const PlotBox& f) { return {f.left + 40, f.top + 10, f.right - 20, f.bottom - 25}; }

TEST_F(CoordinatesSelected, AParametricCircleAndARotationFieldDrawFromTheSelection) {
  ASSERT_NE(started(), 0u);
  std::vector<ScreenBox> rows = InkRows(shot("opened"), {window.left, window.top + 30, window.left + 400, window.bottom - 30});
  ASSERT_GE(rows.size(), 2u);
  graphOfRow(rows[rows.size() - 2], kParametricItem);
  XPixels s = shot("circle");
  std::vector<PlotBox> frames = GraphFrames(s, {window.left, window.top, window.right, window.bottom}, kNewFrames);
  ASSERT_FALSE(frames.empty()) << "the parametric curve's graph";
  PlotBox f = frames.front();
  // The graph's ranges as saved: x and y each from -1 to 1, so the grid
  // lines of the plotting box stand at -0.5 and 0.5 on each axis, and
  // their places give the scale the circle is drawn to.
  RunCommand("xdotool key ctrl+s");
  Settle();
  const std::string saved = ReadFile(path);
  const size_t at = saved.find("~G");
  ASSERT_NE(at, std::string::npos) << saved;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  const size_t ranges = saved.find('(', saved.find('\n', saved.find('\n', at) + 1));
  // "-1...1" would be read as "-1." and "..1": the dots become spaces.
  std::string line = saved.substr(ranges, saved.find('\n', ranges) - ranges);
  for (size_t d; (d = line.find("...")) != std::string::npos;) line.replace(d, 3, " ");
  ASSERT_EQ(std::sscanf(line.c_str(), "(%lf %lf):(%lf %lf)", &x0, &x1, &y0, &y1), 4) << line;
  ASSERT_EQ(x0, -1);
  ASSERT_EQ(x1, 1);
  ASSERT_EQ(y0, -1);
  ASSERT_EQ(y1, 1);
  const PlotBox box = marginsOff(f);
  std::vector<int> gridColumns, gridRows;
  for (int x = box.left; x <= box.right; ++x) {
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y) n += s.at(x, y) == kGrid;
    if (2 * n > box.bottom - box.top) gridColumns.push_back(x);
  }
  for (int y = box.top; y <= box.bottom; ++y) {
    int n = 0;
    for (int x = box.left; x <= box.right; ++x) n += s.at(x, y) == kGrid;
    if (2 * n > box.right - box.left) gridRows.push_back(y);
  }
  ASSERT_EQ(gridColumns.size(), 2u) << "grid lines at x = -0.5 and 0.5";
  ASSERT_EQ(gridRows.size(), 2u) << "grid lines at y = 0.5 and -0.5";
  const double cx = (gridColumns[0] + gridColumns[1]) / 2.0, sx = gridColumns[1] - gridColumns[0];
  const double cy = (gridRows[0] + gridRows[1]) / 2.0, sy = gridRows[1] - gridRows[0];
  const auto px = [&](double x) { return cx + x * sx; };
  const auto py = [&](double y) { return cy - y * sy; };
  double worst = 0;
  int curve = 0;
  for (int y = static_cast<int>(py(1)) + 1; y < py(-1); ++y)
    for (int x = static_cast<int>(px(-1)) + 1; x < px(1); ++x) {
      if (s.at(x, y) != kBlack) continue;
      if (std::fabs(x - px(0)) < 8 || std::fabs(y - py(0)) < 8) continue;  // the axes and their ticks
      ++curve;
      double nearest = HUGE_VAL;
      for (double t = 0; t < 2 * kPi; t += 0.0005)
        nearest = std::min(nearest, std::hypot(px(std::cos(t)) - x, py(std::sin(t)) - y));
      worst = std::max(worst, nearest);
    }
  EXPECT_GT(curve, 100) << "the circle is drawn";
  // Within a pixel, give or take the half pixel the grid lines are
  // rounded by.
  EXPECT_LE(worst, 1.5) << "every curve pixel within a pixel of the unit circle";

  // The field's line is the first row below the circle's graph.
  s = shot("with-circle");
  const std::vector<ScreenBox> all = InkRows(s, {window.left, f.bottom + 2, window.left + 400, window.bottom - 30});
  ASSERT_FALSE(all.empty());
  const ScreenBox* below = &all.front();
  graphOfRow(*below, kVectorFieldItem);
  s = shot("field");
  frames = GraphFrames(s, {window.left, f.bottom, window.right, window.bottom}, kNewFrames);
  ASSERT_FALSE(frames.empty()) << "the field's graph";
  f = frames.front();
  const PlotBox fieldBox = marginsOff(f);
  // Arrows turn about the centre: ink in each quadrant of the box, none of
  // the error frame's colour.
  const int mx = (fieldBox.left + fieldBox.right) / 2, my = (fieldBox.top + fieldBox.bottom) / 2;
  for (const PlotBox& q : {PlotBox{fieldBox.left, fieldBox.top, mx - 8, my - 8}, PlotBox{mx + 8, fieldBox.top, fieldBox.right, my - 8},
                           PlotBox{fieldBox.left, my + 8, mx - 8, fieldBox.bottom}, PlotBox{mx + 8, my + 8, fieldBox.right, fieldBox.bottom}}) {
    int ink = 0;
    for (int y = q.top; y < q.bottom; ++y)
      for (int x = q.left; x < q.right; ++x) ink += s.at(x, y) != kWhite;
    EXPECT_GT(ink, 40) << "arrows in the quadrant at " << q.left << "," << q.top;
  }
}

class ZoomedCurve : public SelectionGraphs {
 protected:
  ZoomedCurve() : SelectionGraphs("zoomed", zoomNotebook()) {}
};

// The knife button at the top of the frame's button column, then a box
// dragged over the lower half of the curve: the ranges become the box's,
// and the curve above the new range stays inside the plotting box, off
// the margins with the axis numbers and names.
TEST_F(ZoomedCurve, AfterAZoomBoxTheCurveStaysInsideThePlottingBox) {
  XPixels s;
  PlotBox frame, box;
  ASSERT_NO_FATAL_FAILURE(openGraph(&s, &frame, &box));
  ClickAt(frame.right - 9, frame.top + 10);
  shot("knife");
  dragFromTo(box.left + 4, (box.top + box.bottom) / 2, box.right - 4, box.bottom - 4);
  const XPixels before = s;
  s = shot("zoomed");
  ASSERT_TRUE(frameOf(s, &frame));
  EXPECT_GT(differing(before, s, box), 1000) << "the graph shows the zoomed ranges";
  int inside = 0, outside = 0;
  for (int y = frame.top + 1; y < frame.bottom - 1; ++y)
    for (int x = frame.left + 1; x < frame.right - 1; ++x) {
      if (s.at(x, y) != kRed) continue;
      const bool in = x >= box.left && x <= box.right + 1 && y >= box.top && y <= box.bottom + 1;
      in ? ++inside : ++outside;
    }
  EXPECT_GT(inside, 300) << "the zoomed curve";
  EXPECT_EQ(outside, 0) << "no curve pixel outside the plotting box";
}
}  // namespace
