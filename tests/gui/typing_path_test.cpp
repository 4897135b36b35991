// A person types "x+x=4" into the program's new notebook on the display:
// the keys reach the empty assumption the blank notebook selects, and the
// ink they add lies inside that assumption's laid-out zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "gui/xscreen.h"
#include "layout/engine.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "shell/events.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/desktop.h"
#include "support/fixture_resources.h"
#include "support/trees.h"

namespace {
// The box of the pixels that differ between two shots of one screen.
struct Changed {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
Changed changedBetween(const XPixels& before, const XPixels& after) {
  Changed box;
  for (int y = 0; y < std::min(before.height, after.height); ++y)
    for (int x = 0; x < std::min(before.width, after.width); ++x)
      if (before.at(x, y) != after.at(x, y))
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

// The added ink lies in the zone, give or take a pixel of antialiasing.
void expectInside(const Changed& ink, const oZone& zone) {
  ASSERT_FALSE(ink.empty()) << "the keys drew nothing";
  EXPECT_GE(ink.left, zone.left - 1);
  EXPECT_GE(ink.top, zone.top - 1);
  EXPECT_LE(ink.right, zone.right + 1);
  EXPECT_LE(ink.bottom, zone.bottom + 1);
}

// The last prop of a notebook.
Obj** lastProp(Notebook* notebook) {
  Obj** theory = notebook->theory;
  return Slot(theory, (*theory)->count - 1);
}

// The program's start on the display, in this process: the application's
// resources, the GTK back end, the menus and the notebook layer's start;
// the notebook window is the program's new blank one and the shell's main
// loop passes carry the keys to it.
class TypingIntoTheNewNotebook : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InstallDialogHooks();
    InstallNotebookHooks();
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
    genInitRes();
    oStart();
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    mWeAreInFront = 0;
    ActiveNBView = nullptr;
    ActiveView = nullptr;
    oFreeWindows();
    oInitWindows();
    mDisposeMenuBar();
    oGetBackend().flushEvents(kEveryEvent);
    if (display) XCloseDisplay(display);
    oInstallHeadlessBackend();
    mNextActiveWindow = nullptr;
    mFrontmostWindow = nullptr;
    oEnd();
    DesktopTest::TearDown();
  }

  // Passes of the main loop until the condition holds (at most about five
  // seconds), then a few more for the repaints; false when it never held.
  template <class Condition>
  bool runUntil(Condition condition) {
    bool held = false;
    for (int pass = 0; pass < 300 && !held; ++pass) {
      EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
      held = condition();
    }
    for (int pass = 0; pass < 10; ++pass) EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
    XSync(display, False);
    return held;
  }

  static std::string titleOf(oPane* view) {
    std::string title;
    view->getTitle(&title);
    return title;
  }

  // A node's laid-out zone on the screen, as the view shows it now.
  static oZone onScreen(FileView* view, Obj** node) {
    SettWhere(node);
    oZone z = tWhere;
    const oWindow* window = static_cast<const oWindow*>(view->parent);
    oOffsetZone(&z, window->subzone.left + view->subzone.left - view->portzone.left,
                window->subzone.top + view->subzone.top - view->portzone.top);
    return z;
  }

  Display* display = nullptr;
};

TEST_F(TypingIntoTheNewNotebook, TheKeysFillTheEmptyAssumptionAndInkOnlyItsZone) {
  mWeAreInFront = 1;
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  const std::string window = "xdotool search --onlyvisible --name '^" + titleOf(view) + "$'";
  ASSERT_TRUE(runUntil([&] { return ActiveNBView == view && !RunCommand(window).empty(); }));
  const XPixels before = ScreenShot(display);
  SavePng(before, testing::TempDir() + "zelkovar-typing-before.png");

  RunCommand(window + " windowfocus --sync");
  RunCommand("xdotool type --delay 60 'x+x=4'");
  Obj** assumption = lastProp(view->notebook);
  ASSERT_TRUE(runUntil([&] { return PrintTree(assumption) != "(A ?)" && (*Slot(assumption, 0))->type == '='; }));
  const XPixels after = ScreenShot(display);
  SavePng(after, testing::TempDir() + "zelkovar-typing-after.png");

  EXPECT_EQ(lastProp(view->notebook), assumption) << "no new prop";
  EXPECT_EQ(PrintTree(assumption), "(A (= (+ $x $x) #4))") << "two references to the declared x and the number as typed";
  expectInside(changedBetween(before, after), onScreen(view, Slot(assumption, 0)));
}
}  // namespace
