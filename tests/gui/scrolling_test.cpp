// A person scrolls a long notebook in the program on the display: the
// mouse wheel, Page Down and Page Up, Ctrl+End and Ctrl+Home, End and
// Home move its view, and the view shows the notebook's pixels moved by
// exactly as much, its page markers with them.
#include <gtest/gtest.h>

#include <string>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
// A template of 200 assumptions x=1 to x=200, over three screens tall. The
// last line is no empty assumption, so no caret blinks in the shots.
std::string longNotebook() {
  std::string text = "~v300 200\n~w60 40 600 500 0 1 0 1 ~V?v0 (x)~p0\n0 ";
  for (int i = 1; i <= 200; ++i) text += "~A(x=" + std::to_string(i) + ")~p0\n0 ";
  return text + "~e\n";
}
// A notch of the wheel scrolls three units of 16 pixels.
constexpr int kUnit = 16;
constexpr int kNotch = 3 * kUnit;

// The page markers' ticks stand at the view's top and bottom edges (4
// points long, inverted), where the view is, not the notebook.
constexpr int kTickRows = 5;
bool byTheTicks(const ScreenBox& view, int y) { return y < view.top + kTickRows || y >= view.bottom - kTickRows; }

// The view's rows from..to of one shot show what the rows from + shift on
// show in the other, pixel for pixel; when they moved, rows beside the
// ticks in either shot are left out.
bool shownMoved(const XPixels& now, const XPixels& before, const ScreenBox& view, int from, int to, int shift) {
  for (int y = from; y < to; ++y) {
    if (shift != 0 && (byTheTicks(view, y) || byTheTicks(view, y + shift))) continue;
    for (int x = view.left; x < view.right; ++x)
      if (now.at(x, y) != before.at(x, y + shift)) return false;
  }
  return true;
}
bool sameView(const XPixels& a, const XPixels& b, const ScreenBox& view) {
  return shownMoved(a, b, view, view.top, view.bottom, 0);
}

class Scrolling : public testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    WriteFile(home.at("data/Zelkovar/NewNote.vsk"), longNotebook());
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
  }

  // A shot once what was sent is drawn, kept for a person to look at.
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, "scrolling-" + name);
  }
  void send(const std::string& args) { RunCommand("xdotool " + args); }

  TempHome home;
  Display* display = nullptr;
};

TEST_F(Scrolling, TheWheelAndTheViewKeysMoveTheNotebooksView) {
  pid_t pid = -1;
  const Window notebook = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(notebook, 0u);
  const ScreenBox box = WindowBox(display, notebook);
  send("mousemove " + std::to_string(box.left + 200) + " " + std::to_string(box.top + 300));
  const XPixels top = shot("top");
  const ScreenBox view = NotebookViewBox(top, box);
  ASSERT_GT(view.top, box.top);
  // A page is the units the view shows less one.
  const int page = ((view.bottom - view.top) / kUnit - 1) * kUnit;
  ASSERT_GT(page, kNotch);

  send("click 5");
  const XPixels notchDown = shot("notch-down");
  EXPECT_FALSE(sameView(notchDown, top, view));
  EXPECT_TRUE(shownMoved(notchDown, top, view, view.top, view.bottom - kNotch, kNotch))
      << "a notch moves the notebook up three units";
  send("click 4");
  EXPECT_TRUE(sameView(shot("notch-up"), top, view)) << "and a notch up back";

  send("key Next");
  const XPixels pageDown = shot("page-down");
  EXPECT_TRUE(shownMoved(pageDown, top, view, view.top, view.bottom - page, page))
      << "a page is the view less a unit: the old view's last rows are the new one's first";
  send("key Prior");
  EXPECT_TRUE(sameView(shot("page-up"), top, view));

  send("key ctrl+End");
  const XPixels end = shot("end");
  EXPECT_FALSE(sameView(end, top, view));
  send("click 5 key Next key End");
  EXPECT_TRUE(sameView(shot("past-the-end"), end, view)) << "nothing lies beyond the end";
  send("key ctrl+Home");
  EXPECT_TRUE(sameView(shot("home"), top, view));
  send("key End");
  EXPECT_TRUE(sameView(shot("plain-end"), end, view));
  send("key Home");
  EXPECT_TRUE(sameView(shot("plain-home"), top, view));
  send("key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0) << "scrolling changed nothing to ask about";
}
}  // namespace
