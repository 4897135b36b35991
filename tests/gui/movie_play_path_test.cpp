// A person pastes a movie into a notebook and plays it: the animation of
// sin(x + t) saved as a movie of 40 frames at 10 frames a second (Graph ▸
// Save Animation ▸ As a Movie…) leaves the movie on the clipboard; Edit ▸
// Paste (Ctrl+V) in a new notebook puts it in as the picture of its first
// frame; a click takes its comment in, and a double click on the picture
// plays the movie in place, its frames following one another; a key stops
// it, and the picture shows again.
#include <gtest/gtest.h>

#include <string>

#include "gui/animatedgraph.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The test's notebook: the animated graph with 40 frames of t.
std::string FortyFramesNotebook() {
  std::string text = AnimatedGraphNotebook();
  const std::string five = "(1.2566370614359172):(5)";
  text.replace(text.find(five), five.size(), "(0.15707963267948966):(40)");
  return text;
}

// The box of the pixels that differ between two shots of the screen; an
// empty box when none does.
ScreenBox ChangedBox(const XPixels& before, const XPixels& after) {
  ScreenBox box = {after.width, after.height, 0, 0};
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (before.at(x, y) == after.at(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  return box;
}

// Where the curve runs in a box of a shot: whether each pixel is red, as
// the curve is drawn, on a white background or a selection's.
std::vector<bool> CurveIn(const XPixels& shot, const ScreenBox& box) {
  std::vector<bool> red;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t p = shot.at(x, y);
      red.push_back((p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 100 && (p & 0xFF) < 100);
    }
  return red;
}

class MoviePlayed : public AnimatedGraphTest {
 protected:
  MoviePlayed() : AnimatedGraphTest("played", FortyFramesNotebook()) {}
};

TEST_F(MoviePlayed, APastedMoviePlaysInPlaceOnADoubleClickUntilAKey) {
  ASSERT_TRUE(startWithTheGraphSelected());
  ASSERT_TRUE(saveAnimation(kAsAMovieItem, home.at("Spin.mov"), "played-chooser"));
  // Into a new notebook, away from the graph.
  RunCommand("xdotool key ctrl+n");
  const Window fresh = WindowNamed("Untitled 1");
  ASSERT_NE(fresh, 0u);
  const XPixels before = shot("before-paste");
  KeysTo(fresh, "ctrl+v");
  const XPixels pasted = shot("pasted");
  const ScreenBox picture = ChangedBox(before, pasted);
  ASSERT_GT(picture.bottom - picture.top, 200) << "the picture of the first frame came in";
  ASSERT_GT(picture.right - picture.left, 400);
  // A click takes the picture's comment in for editing; the double click
  // then reaches the picture. Frames are told apart by where their curve
  // runs, whatever the selection's colour around it.
  const std::string middle =
      std::to_string((picture.left + picture.right) / 2) + " " + std::to_string((picture.top + picture.bottom) / 2);
  RunCommand("xdotool mousemove " + middle + " click 1");
  const XPixels editing = shot("editing");
  // The inner part of the picture, away from its frame and the caret.
  const ScreenBox inner = {picture.left + 20, picture.top + 20, picture.right - 20, picture.bottom - 20};
  const std::vector<bool> poster = CurveIn(editing, inner);

  RunCommand("xdotool mousemove " + middle + " click --repeat 2 --delay 80 1");
  XPixels playing;
  EXPECT_TRUE(WaitUntil([&] {
    playing = ScreenShot(display);
    return CurveIn(playing, inner) != poster;
  })) << "a later frame shows in place";
  SavePng(playing, testing::TempDir() + "zelkovar-played-playing.png");
  XPixels later;
  EXPECT_TRUE(WaitUntil([&] {
    later = ScreenShot(display);
    const std::vector<bool> now = CurveIn(later, inner);
    return now != poster && now != CurveIn(playing, inner);
  })) << "and another after it";
  SavePng(later, testing::TempDir() + "zelkovar-played-later.png");

  RunCommand("xdotool key Escape");
  const XPixels stopped = shot("stopped");
  EXPECT_TRUE(CurveIn(stopped, inner) == poster) << "the picture shows again once a key stopped the movie";
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
}
}  // namespace
