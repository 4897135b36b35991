// A person opens a notebook, as the new-graph command writes it, with a 2D
// graph showing its details that holds a surface shaded from black to
// white across x, and a 3D graph holding a red and a blue plane: each pane
// of the surface shows the grey of its cell's centre, the 3D box the red
// plane in front of the blue one; picking a colour map in the surface's
// colouring popup recolours the panes; saved, quit and opened again, the
// graphs look the same and the notebook writes back byte for byte. A 3D
// graph holding a curve over two ranges shows its family of curves. A 3D
// graph of the red plane, exported by Graph > Export > As VRML… into a
// file typed in the save chooser, shows the plane red in another program's
// rendering of the scene.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr int kPanes = 4;  // resolution 2: a sheet of 5 by 5 points
constexpr int kColourMapItem = 3;

// Frames of 320 by 320 and 240 by 240 points; the surface x, y over
// -1:1 in 16 panes, unlit, without mesh, shaded by x = -1:1 from black to
// white; the planes [x, -0.5, z] red and [x, 0.5, z] blue, unlit.
// The notebook's records before its first prop, in a window 620 wide and
// 930 high.
std::string notebookStart() { return PreparedNotebookStart("30 40 960 620"); }

// A 3D graph of frame 240 by 240 over -1:1 on each axis, turned as the
// new-graph command turns it, its records up to its first plot.
std::string cubeGraph() {
  return "~Z1 1 241 241 0\n0.90731 0.42048 0.00000\n0.04288 -0.09253 -0.99478\n-0.41829 0.90257 -0.10198\n"
         "1 4 4 2 4 0 0 ? ?\n"
         "(-1...1):(-1...1):(-1...1):(?=0...1):(1):(10)";
}

std::string surfaceNotebook() {
  return notebookStart() +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (z)~p0\n"
         "0 ~G1 1 321 321\n1 1 2 4 4\n"
         "(-1...1):(-1...1):(?=0...1):(1):(10)"
         "~D1 3 2 0 16777215 ? (x,y):(x=-1...1):(y=-1...1):(x=-1...1)~p0\n"
         "0 ~t~p0\n"
         "0 " + cubeGraph() +
         "~D1 3 1 16711680 ? ? (x,-0.5,z):(x=-1...1):(z=-1...1):(1)~p0\n"
         "0 ~D1 3 1 255 ? ? (x,0.5,z):(x=-1...1):(z=-1...1):(1)~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

using Box = PlotBox;

int channelOf(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

bool near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(channelOf(a, shift) - channelOf(b, shift)) > 1) return false;
  return true;
}

class SurfaceInTheProgram : public PreparedDocumentTest {
 protected:
  SurfaceInTheProgram() : SurfaceInTheProgram("surface", surfaceNotebook()) {}
  SurfaceInTheProgram(std::string name, std::string text) : PreparedDocumentTest(std::move(name), std::move(text)) {}

  // The frames of the window from the top, each the first row of a black
  // run that turns down into its right edge.
  static std::vector<Box> frames(const XPixels& s, const ScreenBox& window) {
    return GraphFrames(s, {window.left, window.top, window.right, window.bottom}, {{320, 320}, {240, 240}}, true);
  }
  // The plotting box of a frame: the coloured pixels along its middle row
  // and column.
  static Box plotted(const XPixels& s, const Box& frame) {
    Box b;
    const int midY = (frame.top + frame.bottom) / 2, midX = (frame.left + frame.right) / 2;
    b.left = frame.left + 2;
    while (b.left < frame.right && s.at(b.left, midY) == kWhite) ++b.left;
    b.right = frame.right - 2;
    while (b.right > frame.left && s.at(b.right, midY) == kWhite) --b.right;
    b.top = frame.top + 2;
    while (b.top < frame.bottom && s.at(midX, b.top) == kWhite) ++b.top;
    b.bottom = frame.bottom - 2;
    while (b.bottom > frame.top && s.at(midX, b.bottom) == kWhite) --b.bottom;
    return b;
  }
  // The pixel at the centre of pane (i, j): i along x from the left, j
  // along y from the bottom, 0 to 3.
  static uint32_t paneCentre(const XPixels& s, const Box& b, int i, int j) {
    const double x = b.left + (i + 0.5) / kPanes * (b.right + 1 - b.left);
    const double y = b.bottom + 1 - (j + 0.5) / kPanes * (b.bottom + 1 - b.top);
    return s.at(static_cast<int>(x), static_cast<int>(y));
  }
  // The shade of a cell's centre x on the scale -1:1; the program samples
  // a ten-thousandth of a step past the centre.
  static double shadeAt(int i) { return (-1 + (i + 0.5001) * 2.0 / kPanes + 1) / 2; }
  static uint32_t grey(double v) {
    const uint32_t g = static_cast<uint32_t>(std::min(1.0, std::max(0.0, v)) * 255.99);
    return g << 16 | g << 8 | g;
  }
  // Colour map 3: black, blue, green, yellow, white.
  static uint32_t mapThree(double v) {
    const uint32_t stops[5] = {0x000000, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFFFFFF};
    const int c = static_cast<int>(v * 1023.99), k = c / 256, w = c % 256 + (c % 256 >= 128);
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
      const uint32_t a = (stops[k + 1] >> shift) & 255, b = (stops[k] >> shift) & 255;
      out |= ((a * w + b * (256 - w)) >> 8) << shift;
    }
    return out;
  }

  void expectPanes(const XPixels& s, const Box& b, uint32_t (*colourOf)(double)) {
    for (int i = 0; i < kPanes; ++i)
      for (int j = 0; j < kPanes; ++j) {
        const uint32_t seen = paneCentre(s, b, i, j), expected = colourOf(shadeAt(i));
        EXPECT_TRUE(near(seen, expected)) << "pane " << i << ", " << j << ": " << std::hex << seen << " for "
                                          << expected;
      }
  }
  // Along the row through the box's centre: red at the centre, blue only
  // right of the red plane.
  void expectPlanes(const XPixels& s, const Box& frame) {
    const int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    EXPECT_EQ(s.at(cx, cy), kRed) << "the red plane in front at the box's centre";
    int lastRed = frame.left, blueBefore = 0, blueAfter = 0;
    for (int x = frame.left; x < frame.right; ++x)
      if (s.at(x, cy) == kRed) lastRed = x;
    for (int x = frame.left; x < frame.right; ++x)
      if (s.at(x, cy) == kBlue) (x < lastRed ? blueBefore : blueAfter) += 1;
    EXPECT_EQ(blueBefore, 0);
    EXPECT_GT(blueAfter, 10);
  }


};

TEST_F(SurfaceInTheProgram, PanesShowTheirShadesAColourMapIsPickedAndTheGraphsComeBackTheSame) {
  Window window = start();
  ASSERT_NE(window, 0u);
  ScreenBox box = WindowBox(display, window);
  XPixels s = shot("opened");
  std::vector<Box> found = frames(s, box);
  ASSERT_EQ(found.size(), 2u);
  const Box flat = plotted(s, found[0]);
  expectPanes(s, flat, grey);
  expectPlanes(s, found[1]);

  // The details: the x and y rows' popups, then the surface's fill, mesh
  // and colouring popups.
  const std::vector<PlotBox> popups = PopupArrows(s, found[0].left, box.right, found[0].bottom, found[1].top);
  std::string where;
  for (const PlotBox& p : popups) where += " " + std::to_string(p.left) + "," + std::to_string(p.top);
  ASSERT_GE(popups.size(), 5u) << where;
  const PlotBox& colouring = popups[4];
  ASSERT_TRUE(ChooseFromMenu(display, colouring.left + 2, colouring.top + 1, {kColourMapItem})) << where;
  s = shot("colour-map");
  found = frames(s, box);
  ASSERT_EQ(found.size(), 2u);
  expectPanes(s, plotted(s, found[0]), mapThree);
  expectPlanes(s, found[1]);

  RunCommand("xdotool key ctrl+s");
  Settle();
  const std::string saved = ReadFile(path);
  EXPECT_NE(saved.find("~D1 3 3 3 ? ? "), std::string::npos) << "colour map 3 saved";
  EXPECT_NE(saved.find("~gs5 5 "), std::string::npos) << "the sheets saved";
  RunCommand("xdotool key ctrl+q");
  ASSERT_EQ(ExitStatus(pid), 0);

  window = start();
  ASSERT_NE(window, 0u);
  box = WindowBox(display, window);
  s = shot("reopened");
  found = frames(s, box);
  ASSERT_EQ(found.size(), 2u);
  expectPanes(s, plotted(s, found[0]), mapThree);
  expectPlanes(s, found[1]);
  RunCommand("xdotool key ctrl+s");
  Settle();
  const std::string again = ReadFile(path);
  WriteFile(testing::TempDir() + "zelkovar-surface-saved.vsk", saved);
  WriteFile(testing::TempDir() + "zelkovar-surface-saved-again.vsk", again);
  EXPECT_EQ(again, saved) << "read and written back byte for byte";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}

// A red curve [t, 0, u] over the product of t = -1:1 and u = -1:1 in the 3D
// graph: a family of curves, one line across the box for each value of u
// but its last.
std::string familyNotebook() {
  return notebookStart() + "~V?v0 (t)~p0\n0 ~V?v0 (u)~p0\n0 " + cubeGraph() +
         "~L1 16711680 ? (t,0,u):((t=-1...1)*(u=-1...1))~p0\n0 ~t~p0\n0 ~e\n";
}

class FamilyInTheProgram : public PreparedDocumentTest {
 protected:
  FamilyInTheProgram() : PreparedDocumentTest("family", familyNotebook()) {}

  // The box of the red pixels of the window.
  static ScreenBox redBox(const XPixels& s, const ScreenBox& window) {
    ScreenBox red = {window.right, window.bottom, window.left, window.top};
    for (int y = std::max(0, window.top); y < std::min(s.height, window.bottom); ++y)
      for (int x = std::max(0, window.left); x < std::min(s.width, window.right); ++x) {
        if (s.at(x, y) != kRed) continue;
        red = {std::min(red.left, x), std::min(red.top, y), std::max(red.right, x + 1), std::max(red.bottom, y + 1)};
      }
    return red;
  }
  // The red runs down a column between two rows.
  static int redRuns(const XPixels& s, int x, int top, int bottom) {
    int runs = 0;
    for (int y = top; y < bottom; ++y) runs += s.at(x, y) == kRed && (y == top || s.at(x, y - 1) != kRed);
    return runs;
  }
};

TEST_F(FamilyInTheProgram, A3DCurveOverTwoRangesShowsOneLineForEachMember) {
  const Window window = start();
  ASSERT_NE(window, 0u);
  const XPixels s = shot("opened");
  const ScreenBox red = redBox(s, WindowBox(display, window));
  ASSERT_LT(red.left, red.right) << "the family is drawn";
  const int middle = (red.left + red.right) / 2;
  EXPECT_EQ(redRuns(s, middle, red.top, red.bottom), 12) << "6 members a resolution step at resolution 2";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}

// The red plane alone in the 3D graph, lit by its four white lights.
std::string planeNotebook() {
  return notebookStart() + "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (z)~p0\n0 " + cubeGraph() +
         "~D1 3 1 16711680 ? ? (x,-0.5,z):(x=-1...1):(z=-1...1):(1)~p0\n0 ~t~p0\n0 ~e\n";
}

class SceneInTheProgram : public SurfaceInTheProgram {
 protected:
  SceneInTheProgram() : SurfaceInTheProgram("scene", planeNotebook()) {}

  // The pixels of a PNG file, 0xRRGGBB; none when it cannot be read.
  static XPixels pngPixels(const std::string& path) {
    XPixels s;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
      s.width = cairo_image_surface_get_width(image);
      s.height = cairo_image_surface_get_height(image);
      const int stride = cairo_image_surface_get_stride(image);
      const unsigned char* data = cairo_image_surface_get_data(image);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          s.rgb.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF);
    }
    cairo_surface_destroy(image);
    return s;
  }
  // A lit red: red well above green and blue.
  static bool reddish(uint32_t c) {
    const int r = channelOf(c, 16), g = channelOf(c, 8), b = channelOf(c, 0);
    return r > 60 && r > 3 * g && r > 3 * b;
  }
};

TEST_F(SceneInTheProgram, ExportedAsVRMLTheSurfaceShowsItsColourInAnotherProgram) {
  constexpr int kGraphTitleX = 255, kTitleY = 11, kExportItem = 7, kAsVRMLItem = 3, kSide = 200;
  const Window window = start();
  ASSERT_NE(window, 0u);
  const ScreenBox box = WindowBox(display, window);
  const std::vector<Box> found = frames(shot("opened"), box);
  ASSERT_EQ(found.size(), 1u);
  // The graph selected by its icon.
  ClickAt(found[0].left + 3, found[0].top + 3);
  ASSERT_TRUE(ChooseFromMenu(display, box.left + kGraphTitleX, box.top + kTitleY, {kExportItem, kAsVRMLItem}));
  const std::string scene = home.at("plane.wrl");
  ASSERT_TRUE(SaveInChooser(display, scene, "scene-chooser"));
  Settle();
  const std::string text = ReadFile(scene);
  ASSERT_TRUE(text.starts_with("#VRML V1.0 ascii\n")) << text.substr(0, 100);
  EXPECT_NE(text.find("\n1.00 0.00 0.00,\n"), std::string::npos) << "the plane's colour";

  const std::string png = home.at("plane.png");
  std::string log;
  ASSERT_TRUE(RunTool({"view3dscene", scene, "--geometry", std::to_string(kSide) + "x" + std::to_string(kSide),
                       "--screenshot", "0", png},
                      home.at("view3dscene.log"), &log))
      << log;
  const XPixels rendered = pngPixels(png);
  ASSERT_EQ(rendered.width, kSide) << log;
  SavePng(rendered, testing::TempDir() + "zelkovar-scene-rendered.png");
  EXPECT_TRUE(reddish(rendered.at(kSide / 2, kSide / 2))) << std::hex << rendered.at(kSide / 2, kSide / 2);
  int red = 0;
  for (uint32_t c : rendered.rgb) red += reddish(c);
  EXPECT_GT(red, kSide * kSide / 4) << "the plane fills much of the view";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
}  // namespace
