// A person saves a graph's animation as a movie: a notebook whose graph of
// sin(x + t) is animated over t = 0 ... 8 pi / 5 in 5 frames at 10 frames
// a second, selected by its icon, Graph ▸ Save Animation ▸ As a Movie…, the
// name Spin.mov typed into the save chooser. The movie has the 5 frames at
// a time base of 1/10 second, its first frame shows the curve sin(x) as
// the window does, its second another frame; and another program (xclip)
// finds the movie's bytes on the clipboard as video/quicktime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr int kGraphTitleX = 255, kTitleY = 11;
// Graph's Save Animation (sub: As a Movie…), over the rows without
// separators.
constexpr int kSaveAnimationItem = 6, kAsAMovieItem = 1;
constexpr double kPi = 3.141592653589793;

// A 2D graph of frame 480 by 320 points, view 4, over x -4:4 and
// y -1.5:1.5, animated over t = 0:2 pi in steps of 2 pi / 5, 5 frames,
// 6 ticks a frame.
std::string movieNotebook() {
  return PreparedNotebookStart("40 30 980 720") +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~V?v0 (t)~p0\n0 ~V?c64 (xmin)~p0\n0 ~V?c65 (xmax)~p0\n"
         "0 ~V?c66 (ymin)~p0\n0 ~V?c67 (ymax)~p0\n0 ~V?f256 (sin)~p0\n"
         "0 ~G1 1 321 481\n2 1 5 4 6\n"
         "(-4....4):(-1.5...1.5):(t=0...6.283185307179586):(1.2566370614359172):(5)"
         "~A(t=0)~p0\n0 ~d~L1 16711680 ? (x,sin(x+t)):(x=xmin...xmax)~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

class MovieInTheProgram : public PreparedDocumentTest {
 protected:
  MovieInTheProgram() : PreparedDocumentTest("movie", movieNotebook()) {}
  // The top left of the graph's frame, 480 pixels wide: the first row of
  // the window with a black run as long as its top edge less the icon,
  // which stands at its left end; it ends at the frame's right edge.
  static bool frameCorner(const XPixels& s, const ScreenBox& window, int* left, int* top) {
    for (int y = std::max(0, window.top + 30); y < std::min(s.height, window.bottom); ++y) {
      int run = 0;
      for (int x = std::max(0, window.left); x <= std::min(s.width, window.right); ++x) {
        if (x < std::min(s.width, window.right) && s.at(x, y) == 0x000000) {
          ++run;
          continue;
        }
        if (run >= 440 && run <= 481) {
          *left = x - 480;
          *top = y;
          return true;
        }
        run = 0;
      }
    }
    return false;
  }
  // Frame n (from 0) of the movie as a shot.
  XPixels movieFrame(int n) {
    const std::string ppm = home.at("frame" + std::to_string(n) + ".ppm");
    std::string out;
    EXPECT_TRUE(RunTool({"ffmpeg", "-v", "error", "-i", home.at("Spin.mov"), "-vf", "select=eq(n\\," +
                         std::to_string(n) + ")", "-frames:v", "1", "-y", ppm},
                        home.at("ffmpeg.log"), &out))
        << out;
    const RenderedPage page = ReadPixmapFile(ppm);
    XPixels pixels;
    pixels.width = page.width;
    pixels.height = page.height;
    for (size_t k = 0; k + 2 < page.rgb.size(); k += 3)
      pixels.rgb.push_back(uint32_t{page.rgb[k]} << 16 | uint32_t{page.rgb[k + 1]} << 8 | page.rgb[k + 2]);
    SavePng(pixels, testing::TempDir() + "zelkovar-movie-frame" + std::to_string(n + 1) + ".png");
    return pixels;
  }
};

TEST_F(MovieInTheProgram, TheAnimationSavedAsAMovieHoldsItsFramesAndIsOnTheClipboard) {
  const Window window = start();
  ASSERT_NE(window, 0u);
  const ScreenBox w = WindowBox(display, window);
  int left = 0, top = 0;
  ASSERT_TRUE(frameCorner(shot("start"), w, &left, &top));
  // The graph selected by its icon at the frame's top left (a click in its
  // plot would play it).
  ClickAt(left + 3, top + 3);
  shot("selected");
  ASSERT_TRUE(ChooseFromMenu(display, w.left + kGraphTitleX, w.top + kTitleY, {kSaveAnimationItem, kAsAMovieItem}))
      << "Graph ▸ Save Animation ▸ As a Movie…";
  ASSERT_TRUE(SaveInChooser(display, home.at("Spin.mov"), "movie-chooser")) << "Spin.mov typed into the chooser";
  Settle();
  shot("saved");

  std::string probed;
  ASSERT_TRUE(RunTool({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                       "stream=codec_name,nb_read_frames,time_base,width,height", "-of", "default=noprint_wrappers=1",
                       home.at("Spin.mov")},
                      home.at("ffprobe.log"), &probed))
      << probed;
  EXPECT_NE(probed.find("codec_name=qtrle\n"), std::string::npos) << probed;
  EXPECT_NE(probed.find("time_base=1/10\nnb_read_frames=5\n"), std::string::npos) << probed;

  // The frame is the graph's zone; view 4's plotting box lies 40 pixels in
  // from its left, 10 from its top.
  const XPixels first = movieFrame(0), second = movieFrame(1);
  ASSERT_GT(first.width, 460);
  ASSERT_GT(first.height, 295);
  const PlotBox box = {40, 10, 460, 295};
  const CurveFit fit = FitOfCurve(first, box, -4, 4, -1.5, 1.5, [](double x) { return std::sin(x); });
  EXPECT_LE(fit.worst, 1.0) << "every red pixel of frame 1 within a pixel of sin(x)";
  EXPECT_LE(fit.emptyColumns, 2) << "red in the columns of the box";
  const CurveFit next =
      FitOfCurve(second, box, -4, 4, -1.5, 1.5, [](double x) { return std::sin(x + 2 * kPi / 5); });
  EXPECT_LE(next.worst, 1.0) << "frame 2 shows sin(x + 2 pi / 5)";
  EXPECT_NE(first.rgb, second.rgb) << "frame 2 differs from frame 1";

  const std::string pasted = home.at("pasted.mov");
  RunCommand("timeout 10 xclip -selection clipboard -t video/quicktime -o > '" + pasted + "' 2>/dev/null");
  EXPECT_TRUE(ReadFile(pasted) == ReadFile(home.at("Spin.mov"))) << "the movie's bytes on the clipboard";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
}  // namespace
