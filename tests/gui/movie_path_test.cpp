// A person saves a graph's animation as a movie: Graph ▸ Save Animation ▸
// As a Movie… on the animated graph of sin(x + t), the name Spin.mov typed
// into the save chooser. The movie has the 5 frames at a time base of 1/10
// second, its first frame shows the curve sin(x) as the window does, its
// second another frame; and another program (xclip) finds the movie's
// bytes on the clipboard as video/quicktime.
#include <gtest/gtest.h>

#include <string>

#include "gui/animatedgraph.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
class MovieInTheProgram : public AnimatedGraphTest {
 protected:
  MovieInTheProgram() : AnimatedGraphTest("movie") {}
  // Frame n (from 0) of the movie as a shot.
  XPixels movieFrame(int n) {
    const std::string ppm = home.at("frame" + std::to_string(n) + ".ppm");
    std::string out;
    EXPECT_TRUE(RunTool({"ffmpeg", "-v", "error", "-i", home.at("Spin.mov"), "-vf", "select=eq(n\\," +
                         std::to_string(n) + ")", "-frames:v", "1", "-y", ppm},
                        home.at("ffmpeg.log"), &out))
        << out;
    const RenderedPage page = ReadPixmapFile(ppm);
    return keptPixels(page.width, page.height, page.rgb, "movie-frame" + std::to_string(n + 1));
  }
};

TEST_F(MovieInTheProgram, TheAnimationSavedAsAMovieHoldsItsFramesAndIsOnTheClipboard) {
  ASSERT_TRUE(startWithTheGraphSelected());
  ASSERT_TRUE(saveAnimation(kAsAMovieItem, home.at("Spin.mov"), "movie-chooser"))
      << "Graph ▸ Save Animation ▸ As a Movie…, Spin.mov typed into the chooser";
  shot("saved");

  std::string probed;
  ASSERT_TRUE(RunTool({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                       "stream=codec_name,nb_read_frames,time_base,width,height", "-of", "default=noprint_wrappers=1",
                       home.at("Spin.mov")},
                      home.at("ffprobe.log"), &probed))
      << probed;
  EXPECT_NE(probed.find("codec_name=qtrle\n"), std::string::npos) << probed;
  EXPECT_NE(probed.find("time_base=1/10\nnb_read_frames=5\n"), std::string::npos) << probed;

  const XPixels first = movieFrame(0), second = movieFrame(1);
  ASSERT_GT(first.width, 460);
  ASSERT_GT(first.height, 295);
  const CurveFit fit = fitOfFrame(first, 0);
  EXPECT_LE(fit.worst, 1.0) << "every red pixel of frame 1 within a pixel of sin(x)";
  EXPECT_LE(fit.emptyColumns, 2) << "red in the columns of the box";
  EXPECT_LE(fitOfFrame(second, 1).worst, 1.0) << "frame 2 shows sin(x + 2 pi / 5)";
  EXPECT_NE(first.rgb, second.rgb) << "frame 2 differs from frame 1";

  const std::string pasted = home.at("pasted.mov");
  RunCommand("timeout 10 xclip -selection clipboard -t video/quicktime -o > '" + pasted + "' 2>/dev/null");
  EXPECT_TRUE(ReadFile(pasted) == ReadFile(home.at("Spin.mov"))) << "the movie's bytes on the clipboard";
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
}  // namespace
