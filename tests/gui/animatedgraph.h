// The display tests' animated graph and the person's way of saving its
// animation: a notebook whose graph of sin(x + t) is animated over
// t = 0 ... 8 pi / 5 in 5 frames at 10 frames a second; the graph selected
// by its icon, Graph ▸ Save Animation ▸ one of its items, the file's path
// typed into the save chooser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// gtest (through programrun.h) before the X11 headers, whose macros clash
// with its names.
#include "gui/programrun.h"

#include "gui/curvepixels.h"

// The items of Graph ▸ Save Animation.
enum SaveAnimationItem { kAsAMovieItem = 1, kAsAnAnimatedPNGItem = 2, kAsAnAnimatedGIFItem = 3 };

// The notebook of the graph, of frame 480 by 320 points, at the top left
// of its window.
std::string AnimatedGraphNotebook();

class AnimatedGraphTest : public PreparedDocumentTest {
 protected:
  explicit AnimatedGraphTest(const std::string& documentName)
      : PreparedDocumentTest(documentName, AnimatedGraphNotebook()) {}
  // The same with a notebook of the test's own.
  AnimatedGraphTest(const std::string& documentName, const std::string& notebook)
      : PreparedDocumentTest(documentName, notebook) {}
  // Starts the program on the notebook and selects the graph by its icon
  // (a click in its plot would play it); false when the window or the
  // graph's frame does not show.
  bool startWithTheGraphSelected();
  // Saves the animation through the item, the path typed into the
  // chooser (kept as the shot zelkovar-<chooserShot>); false when the
  // menu or the chooser does not show.
  bool saveAnimation(SaveAnimationItem item, const std::string& path, const std::string& chooserShot);
  // How closely a frame of the file shows the curve of frame n (from 0),
  // sin(x + 2 pi n / 5): the frame is the graph's zone, whose plotting box
  // lies 40 pixels in from its left and 10 from its top.
  static CurveFit fitOfFrame(const XPixels& frame, int n);
  // Pixels of three bytes each, rows from the top, kept as the image
  // zelkovar-<name>.png of the test's folder.
  static XPixels keptPixels(int width, int height, const std::vector<uint8_t>& rgb, const std::string& name);

  ScreenBox window;
};
