// A notebook in a real window on the display: what the layout says of each
// expression's place is where its ink shows on the screen, also after the
// view scrolled to a row far down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/backend.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "base/breath.h"
#include "base/nativeport.h"
#include "shell/startup.h"
#include "support/trees.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
// The error of a step that could not be done, shown under its conclusion.
constexpr int16_t kFailedStep = 13279;

// The box of the pixels that are not white inside a rectangle of a shot.
struct InkBox {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
InkBox inkBox(const XPixels& shot, const oZone& z) {
  InkBox box;
  for (int y = std::max(z.top, 0); y < std::min(z.bottom, shot.height); ++y)
    for (int x = std::max(z.left, 0); x < std::min(z.right, shot.width); ++x)
      if (shot.at(x, y) != kWhite)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

class NotebookOnScreen : public ScreenNotebookTest {
 protected:
  // Lets the window system's events through; a window waiting for it is
  // repainted, as the shell does.
  void pass() {
    for (int round = 0; round < 10; ++round) {
      oEventRecord ev;
      for (int i = 0; i < 20 && oGetBackend().waitNextEvent(kEveryEvent, 2, nullptr, &ev); ++i) {
        oWindow* ow = oGetBackend().windowOwner(ev.window);
        if (ow && ev.what == kUpdateEvent) ow->repaint();
      }
    }
    XSync(display, False);
  }

  // The notebook of the props in a window over the zone, laid out, shown
  // and painted.
  FileView* shownNotebook(const std::string& props, const oZone& zone) {
    FileView* view = NewNotebookWindow(nullptr, &zone, true);
    SetActiveNotebook(view->notebook);
    AddProps(view->notebook->theory, props);
    Compile(view->notebook->theory);
    ActiveNBView = view;
    ActiveView = view;
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    static_cast<oWindow*>(view->parent)->birth();
    for (int i = 0; i < 50 && RunCommand("xdotool search --onlyvisible --name '^" + titleOf(view) + "$'").empty(); ++i)
      pass();
    pass();
    return view;
  }

  static Obj** propOf(FileView* view, int n) {
    Obj** theory = view->notebook->theory;
    return Slot(theory, FirstProp(theory) + n);
  }
};

std::string assumptions(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "(A (= x " + std::to_string(i) + ")) ";
  return text;
}

// The ink of an expression lies in its zone: looking 3 pixels around it
// (below a collapsed prop only 1, where its row of dots begins), none
// strays more than a pixel outside.
void expectInkInside(const XPixels& shot, const oZone& zone, const char* what, int below = 3) {
  oZone around = zone;
  oInsetZone(&around, -3, -3);
  around.bottom = zone.bottom + below;
  const InkBox ink = inkBox(shot, around);
  ASSERT_FALSE(ink.empty()) << what;
  EXPECT_GE(ink.left, zone.left - 1) << what;
  EXPECT_GE(ink.top, zone.top - 1) << what;
  EXPECT_LE(ink.right, zone.right + 1) << what;
  EXPECT_LE(ink.bottom, zone.bottom + 1) << what;
}

TEST_F(NotebookOnScreen, EachExpressionsInkLiesInItsLaidOutZone) {
  // x + x = 4, then a conclusion whose step failed, then a collapsed
  // assumption hiding the one below it, then sixty assumptions.
  FileView* view = shownNotebook("(V x) (A (= (+ x x) 4)) (A (= x 2)) (A (= x 3)) (A (= x 9)) " + assumptions(1, 60),
                                 {100, 100, 700, 700, 0, 0});
  Obj** failed = propOf(view, 2);
  (*failed)->type = 'C';
  ConclusionOf(failed)->errorcode = kFailedStep;
  Obj** collapsed = propOf(view, 3);
  (*collapsed)->collapsed = 1;
  (*propOf(view, 4))->level = 1;
  DeSizeNotebook(view->notebook);
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  view->invalidate(nullptr);
  pass();
  EXPECT_TRUE((*propOf(view, 4))->hidden) << "under the collapsed prop";

  const XPixels shot = ScreenShot(display);
  SavePng(shot, testing::TempDir() + "zelkovar-notebook-window.png");
  for (int n : {1, 2, 3, 5, 6}) {
    Obj** prop = propOf(view, n);
    Obj** equation = Slot(prop, 0);
    expectInkInside(shot, onScreen(view, equation), ("prop " + std::to_string(n)).c_str(), prop == collapsed ? 1 : 3);
  }
}

// Scrolled to the 50th assumption, its ink shows where the layout puts it
// in the scrolled view.
TEST_F(NotebookOnScreen, ScrolledToTheFiftiethAssumptionItIsWhereTheLayoutSays) {
  FileView* view = shownNotebook("(V x) " + assumptions(1, 60), {100, 100, 600, 500, 0, 0});
  Obj** fiftieth = propOf(view, 50);
  Obj** equation = Slot(fiftieth, 0);
  ScrollToSel(equation, kSelWhole);
  pass();
  ASSERT_GT(view->portzone.top, 0);
  const oZone zone = onScreen(view, equation);
  const oZone& shown = static_cast<oWindow*>(view->parent)->subzone;
  ASSERT_GE(zone.top, shown.top);
  ASSERT_LE(zone.bottom, shown.bottom);
  const XPixels shot = ScreenShot(display);
  SavePng(shot, testing::TempDir() + "zelkovar-notebook-scrolled.png");
  expectInkInside(shot, zone, "the 50th");
  // Its neighbours above and below show in their own rows.
  for (int n : {49, 51}) {
    const oZone other = onScreen(view, Slot(propOf(view, n), 0));
    EXPECT_FALSE(inkBox(shot, other).empty()) << n;
  }
}
}  // namespace
