// A person manipulates a notebook on the display with the mouse, Ctrl
// held: drags the selected equation y = 1 onto the y of x + y = 3 (the y
// shown inverted under a grey ghost frame while the button is down) and
// gets x + 1 = 3 in a new row below; drags the x of x + y = 3 past the y
// and gets y + x = 3; Ctrl-double-clicks the selected 2·3 of z = 2·3 and
// gets z = 6.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "layout/engine.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "shell/events.h"
#include "support/trees.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
int middle(int a, int b) { return (a + b) / 2; }
// Passes of the main loop a click or a drop may take to arrive.
constexpr int kPatience = 200;

// A screen shot taken by import while this process is busy tracking the
// mouse: raw 8-bit RGB of the whole screen.
XPixels readRawShot(const std::string& path, int width, int height) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  XPixels shot;
  if (bytes.size() < static_cast<size_t>(width) * height * 3) return shot;
  shot.width = width;
  shot.height = height;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    shot.rgb.push_back(uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2]);
  return shot;
}

// How many pixels of the zone are black, and how many are white.
struct Tally {
  int black = 0, white = 0, all = 0;
};
Tally tally(const XPixels& shot, const oZone& z) {
  Tally t;
  for (int y = z.top; y < z.bottom; ++y)
    for (int x = z.left; x < z.right; ++x) {
      const uint32_t p = shot.at(x, y);
      ++t.all;
      if (p == kBlack) ++t.black;
      if (p == kWhite) ++t.white;
    }
  return t;
}

class ManipulatingByMouse : public ScreenNotebookTest {
 protected:
  // x, y, z declared and the three lines.
  void showNotebook() {
    view = shownNotebook("(V x) (V y) (V z) (A (= (+ x y) 3)) (A (= y 1)) (A (= z (* 2 3)))",
                         {100, 100, 700, 500, 0, 0});
    first = FirstProp(view->notebook->theory) + 3;
  }
  Obj** line(int i) { return Slot(view->notebook->theory, first + i); }
  Obj** expr(int i) { return Slot(line(i), 0); }
  int lines() { return (*view->notebook->theory)->count - first; }
  oZone screenZone(Obj** node) { return onScreen(view, node); }
  // Between the two sides of a relation or two operands: where its sign is.
  oPoint signOf(Obj** node, int left) {
    const oZone a = screenZone(Slot(node, left)), b = screenZone(Slot(node, left + 1));
    return {middle(a.right, b.left), middle(a.top, a.bottom)};
  }
  void clickAt(oPoint p, int clicks) {
    RunCommand("xdotool mousemove " + at(p.x, p.y) + " click --repeat " + std::to_string(clicks) + " --delay 80 1");
  }
  XPixels shot(const std::string& name) {
    settle();
    return KeptShot(display, "drag-" + name);
  }

  // Ctrl held, a press at from, the mouse moved in steps to to; a shot of
  // the screen is taken there before the button and Ctrl are let go. The
  // person's moves run beside this process, which tracks the mouse.
  XPixels ctrlDrag(oPoint from, oPoint to, const std::string& name) {
    const std::string raw = testing::TempDir() + "zelkovar-drag-" + name + ".rgb";
    const std::string done = raw + ".done";
    std::remove(raw.c_str());
    std::remove(done.c_str());
    std::string moves;
    for (int step = 1; step <= 8; ++step)
      moves += " mousemove " + at(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8) +
               " sleep 0.08";
    RunCommand("(xdotool mousemove " + at(from.x, from.y) + " keydown ctrl sleep 0.2 mousedown 1 sleep 0.3" + moves +
               " sleep 0.8; import -window root -depth 8 rgb:" + raw + "; xdotool mouseup 1 sleep 0.2 keyup ctrl;" +
               " touch " + done + ") >/dev/null 2>&1 &");
    runUntil([&] { return std::ifstream(done).good(); }, 100000);
    const XPixels before = ScreenShot(display);
    XPixels during = readRawShot(raw, before.width, before.height);
    if (!during.rgb.empty()) SavePng(during, testing::TempDir() + "zelkovar-drag-" + name + "-held.png");
    return during;
  }

  FileView* view = nullptr;
  int32_t first = 0;
};

TEST_F(ManipulatingByMouse, DraggingAndDoubleClickingWithCtrl) {
  showNotebook();
  const XPixels plain = shot("plain");

  // A click on the = of y = 1 selects the equation.
  clickAt(signOf(expr(1), 0), 1);
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == expr(1); }, kPatience)) << "the equation y = 1 is selected";
  settle();
  const oZone selected = screenZone(expr(1));
  Obj** y = Slot(Slot(expr(0), 0), 1);
  const oZone target = screenZone(y);
  const oPoint press = signOf(expr(1), 0);
  const oPoint onY = {middle(target.left, target.right), middle(target.top, target.bottom)};
  const XPixels held = ctrlDrag(press, onY, "substitute");
  ASSERT_FALSE(held.rgb.empty()) << "the shot while the button is down";
  const Tally overY = tally(held, target);
  EXPECT_GT(overY.black * 2, overY.all) << "the y's zone is inverted";
  EXPECT_LT(tally(plain, target).black * 4, tally(plain, target).all) << "and was not before";
  oZone ghostTop = selected;
  oOffsetZone(&ghostTop, onY.x - press.x, onY.y - press.y);
  ghostTop.bottom = ghostTop.top + 1;
  ghostTop.left += 2;
  ghostTop.right -= 2;
  // The frame is grey as a pattern: black and white dots along its edge.
  const Tally frame = tally(held, ghostTop), frameBefore = tally(plain, ghostTop);
  EXPECT_EQ(frameBefore.white, frameBefore.all) << "nothing drawn there before";
  EXPECT_GT(frame.black * 4, frame.all) << "a grey ghost frame where the selection moved";
  EXPECT_GT(frame.white * 4, frame.all) << "dotted, not solid";

  ASSERT_TRUE(runUntil([&] { return lines() == 4; }, kPatience)) << "a new line";
  const XPixels dropped = shot("substituted");
  EXPECT_EQ(PrintTree(expr(1)), "(= (+ $x 1) 3)");
  EXPECT_EQ((*line(1))->level, (*line(0))->level + 1) << "one icon right, below the first line";
  const oZone made = screenZone(line(1));
  EXPECT_GE(made.top, screenZone(line(0)).bottom - 1);
  EXPECT_EQ(tally(dropped, screenZone(Slot(Slot(expr(0), 0), 1))).black, 0) << "no inverted pixels left on the old y";
  EXPECT_EQ(tally(dropped, ghostTop).black, 0) << "no ghost left";

  // A double click on the x of x + y = 3, then Ctrl-drag past the y.
  Obj** x = Slot(Slot(expr(0), 0), 0);
  const oZone xz = screenZone(x);
  clickAt({middle(xz.left, xz.right), middle(xz.top, xz.bottom)}, 2);
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == x; }, kPatience)) << "the x is selected";
  settle();
  const oZone yz = screenZone(Slot(Slot(expr(0), 0), 1));
  ctrlDrag({middle(xz.left, xz.right), middle(xz.top, xz.bottom)}, {yz.right + 2, middle(yz.top, yz.bottom)},
           "commute");
  ASSERT_TRUE(runUntil([&] { return lines() == 5; }, kPatience)) << "a new line";
  shot("commuted");
  EXPECT_EQ(PrintTree(expr(2)), "(= (+ $y $x) 3)") << "below x + y = 3 and the line made from it before";
  EXPECT_EQ((*line(2))->level, (*line(0))->level + 1);

  // A double click on the · of z = 2·3, then a Ctrl double click on it.
  Obj** product = Slot(expr(4), 1);
  const oPoint dot = signOf(product, 0);
  clickAt(dot, 2);
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == product; }, kPatience)) << "the product is selected";
  settle();
  RunCommand("xdotool mousemove " + at(dot.x, dot.y) + " keydown ctrl click --repeat 2 --delay 80 1 keyup ctrl");
  ASSERT_TRUE(runUntil([&] { return lines() == 6; }, kPatience)) << "a new line";
  shot("simplified");
  EXPECT_EQ(PrintTree(expr(5)), "(= $z 6)");
}
}  // namespace
