// A person types "x+x=4" into the program's new notebook on the display:
// the keys reach the empty assumption the blank notebook selects, and the
// ink they add lies inside that assumption's laid-out zone, both with the
// program's start in this process and in the program itself. Typed with
// Right after its exponent, (x^2+1) keeps the sum inside its bracket.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "gui/programrun.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "layout/engine.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "platform/surface.h"
#include "shell/events.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/desktop.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"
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

// The program's new blank notebook in its window, in this process; the
// shell's main loop passes carry the keys to it.
class TypingIntoTheNewNotebook : public ScreenNotebookTest {
 protected:
  // Passes of the main loop until the condition holds (at most a generous
  // minute: loaded, or under the sanitizers, the program is slower), then a
  // few more for the repaints; false when it never held.
  template <class Condition>
  bool runUntil(Condition condition) {
    bool held = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!held && std::chrono::steady_clock::now() < until) {
      EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
      held = condition();
    }
    for (int pass = 0; pass < 10; ++pass) EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
    XSync(display, False);
    return held;
  }

  // A fresh home, so that the new notebook is made from the program's own
  // template, not from one a user folder holds.
  TempHome home;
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
  ASSERT_TRUE(runUntil([&] { return (*Slot(lastProp(view->notebook), 0))->type == '='; })) << "the equation is typed";
  const XPixels after = ScreenShot(display);
  SavePng(after, testing::TempDir() + "zelkovar-typing-after.png");

  EXPECT_EQ(lastProp(view->notebook), assumption) << "no new prop";
  EXPECT_EQ(PrintTree(assumption), "(A (= (+ $x $x) #4))") << "two references to the declared x and the number as typed";
  expectInside(changedBetween(before, after), onScreen(view, Slot(assumption, 0)));
}

// A person types "(x^2", Right and "+1": Right leaves the exponent but not
// the bracket, so the sum is typed inside it, and the bracket is drawn
// after the 1.
TEST_F(TypingIntoTheNewNotebook, RightFromTheExponentKeepsTheSumInsideTheBracket) {
  mWeAreInFront = 1;
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  const std::string window = "xdotool search --onlyvisible --name '^" + titleOf(view) + "$'";
  ASSERT_TRUE(runUntil([&] { return ActiveNBView == view && !RunCommand(window).empty(); }));
  RunCommand(window + " windowfocus --sync");
  RunCommand("xdotool type --delay 60 '(x^2'");
  Obj** line = lastProp(view->notebook);
  ASSERT_TRUE(runUntil([&] { return PrintTree(line) == "(A (( (^ x #2)))"; })) << PrintTree(line);
  RunCommand("xdotool key Right");
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj && (*TheSelection[0].obj)->type == '^'; }))
      << "the caret after the power";
  RunCommand("xdotool type --delay 60 '+1'");
  ASSERT_TRUE(runUntil([&] { return PrintTree(line) == "(A (( (+ (^ x #2) #1)))"; })) << PrintTree(line);
  const XPixels shown = ScreenShot(display);
  SavePng(shown, testing::TempDir() + "zelkovar-typing-bracket.png");
  Obj** bracket = Slot(line, 0);
  const oZone outside = onScreen(view, bracket), one = onScreen(view, Slot(Slot(bracket, 0), 1));
  int closing = 0;
  for (int y = outside.top; y < outside.bottom; ++y)
    for (int x = one.right; x < one.right + 8; ++x) closing += shown.at(x, y) != 0xFFFFFF;
  EXPECT_GT(closing, 5) << "the closing bracket drawn after the 1";
}

// The program's blank notebook laid out and painted headless, as the
// program starts, in a window's store.
class TypingIntoTheProgram : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InstallDialogHooks();
    InstallNotebookHooks();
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
    mDisposeMenuBar();
    oInitWindows();
    oEnd();
    if (display) XCloseDisplay(display);
    DesktopTest::TearDown();
  }

  static void runMainLoop() {
    for (int pass = 0; pass < 20; ++pass) EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
  }
  // The new notebook's view, active and painted by the main loop.
  static FileView* paintedNewNotebook() {
    DoNewNotebook();
    mWeAreInFront = 1;
    runMainLoop();
    return static_cast<FileView*>(NBViewList);
  }
  static oSurfacePixels storeOf(FileView* view) {
    return oGetSurfacePixels(oGetBackend().windowStore(oGetBackend().platformWindowOf(static_cast<oWindow*>(view->parent))));
  }
  static uint32_t pixelOf(const oSurfacePixels& px, int x, int y) {
    return reinterpret_cast<const uint32_t*>(px.data + static_cast<size_t>(y) * px.stride)[x] & 0xFFFFFF;
  }

  // Where the store's top left corner shows on the screen: the offset at
  // which the shot holds the store's first rows (the first comment's icon
  // and words, no highlight) pixel for pixel.
  static bool storeOnScreen(const oSurfacePixels& store, const oZone& rows, const XPixels& shot, oPoint* at) {
    for (int dy = -rows.top; dy < 200; ++dy)
      for (int dx = -rows.left; dx < 200; ++dx) {
        bool same = true;
        for (int y = rows.top; y < rows.bottom && same; ++y)
          for (int x = rows.left; x < rows.right && same; ++x) same = pixelOf(store, x, y) == shot.at(x + dx, y + dy);
        if (same) {
          *at = {dx, dy};
          return true;
        }
      }
    return false;
  }

  Display* display = nullptr;
};

// The zone comes from the same notebook laid out headless with the same
// keys; the program's window shows that layout where its first rows show.
TEST_F(TypingIntoTheProgram, TheKeysInkOnlyTheAssumptionsLaidOutZone) {
  // A fresh home, so that the notebook laid out here is made from the
  // program's own template, as the program's is.
  TempHome home;
  FileView* laidOut = paintedNewNotebook();
  const oSurfacePixels store = storeOf(laidOut);
  // The store's coordinates of the view's content.
  const oPoint content = {laidOut->subzone.left - laidOut->portzone.left, laidOut->subzone.top - laidOut->portzone.top};
  Obj** theory = laidOut->notebook->theory;
  SettWhere(Slot(theory, FirstProp(theory)));
  oZone firstRows = tWhere;
  oOffsetZone(&firstRows, content.x, content.y);
  for (const char key : std::string("x+x=4")) laidOut->notebook->keystroke(key);
  runMainLoop();
  Obj** assumption = lastProp(laidOut->notebook);
  ASSERT_EQ(PrintTree(assumption), "(A (= (+ $x $x) #4))");
  SettWhere(Slot(assumption, 0));
  oZone zone = tWhere;
  oOffsetZone(&zone, content.x, content.y);

  pid_t pid = -1;
  const Window notebook = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(notebook, 0u);
  const XPixels before = ScreenShot(display);
  SavePng(before, testing::TempDir() + "zelkovar-program-typing-before.png");
  oPoint at;
  ASSERT_TRUE(storeOnScreen(store, firstRows, before, &at)) << "the blank notebook as laid out";
  oOffsetZone(&zone, at.x, at.y);

  RunCommand("xdotool windowfocus --sync " + std::to_string(notebook) + " type --delay 60 'x+x=4'");
  Settle();
  const XPixels after = ScreenShot(display);
  SavePng(after, testing::TempDir() + "zelkovar-program-typing-after.png");
  expectInside(changedBetween(before, after), zone);
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
}
}  // namespace

