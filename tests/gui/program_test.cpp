// The program end to end on the display: the splash comes up centred over
// the menu-bar window and stays for its time or until a click, the new
// notebook then comes forward, and closing the menu-bar window ends the
// program normally; started without documents it shows a
// new untitled notebook laid out as the program lays one out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "layout/engine.h"
#include "layout/image_fixture.h"
#include "layout/ports.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/desktop.h"
#include "support/fixture_resources.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The splash's window, 360 by 180 (DLOG 1046), centred across the 1280 by
// 1024 screen with a third of the free height above it; the screen has no
// window manager to take any of it.
constexpr int kSplashLeft = 460, kSplashTop = 281, kSplashWidth = 360, kSplashHeight = 180;
constexpr uint32_t kWhite = 0xFFFFFF;

// Counts the dark and the white pixels of a rectangle of the screen.
struct Ink {
  int dark = 0;
  int white = 0;
};
Ink inkIn(const XPixels& shot, int left, int top, int width, int height) {
  Ink ink;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const uint32_t p = shot.at(x, y);
      if (p == kWhite) ++ink.white;
      else if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) ++ink.dark;
    }
  }
  return ink;
}

// Starts the program and takes its splash down with a click, as a person
// does; the program's process id.
void startPastTheSplash(pid_t* pid) {
  *pid = StartProgram();
  ASSERT_GT(*pid, 0);
  ASSERT_NE(WindowNamed("Zelkovar"), 0u);
  ASSERT_NE(WindowNamed("Welcome to Zelkovar"), 0u);
  RunCommand("xdotool mousemove " + std::to_string(kSplashLeft + 30) + " " + std::to_string(kSplashTop + 30) +
             " click 1");
  ASSERT_TRUE(WindowGone("Welcome to Zelkovar"));
}

// The splash's items (DLOG 1046): the name, the version and the line
// under it, as bands of the splash from their top, with their heights.
struct Band {
  int top;
  int height;
};
constexpr Band kSplashTexts[] = {{40, 40}, {90, 24}, {124, 40}};

// The splash on the screen: its white face with the ink of each of its
// texts and nothing dark above or below them, and around it only the
// screen's black background (no window of the program is shown yet, so
// none is white there).
void expectTheSplashShown(const XPixels& shot, const std::string& when) {
  const Ink face = inkIn(shot, kSplashLeft, kSplashTop, kSplashWidth, kSplashHeight);
  EXPECT_GT(face.white, kSplashWidth * kSplashHeight * 3 / 4) << when;
  for (const Band& text : kSplashTexts)
    EXPECT_GT(inkIn(shot, kSplashLeft, kSplashTop + text.top, kSplashWidth, text.height).dark, 100)
        << when << ": the text at " << text.top;
  EXPECT_EQ(inkIn(shot, kSplashLeft, kSplashTop, kSplashWidth, 40).dark, 0) << when << ": above the texts";
  EXPECT_EQ(inkIn(shot, kSplashLeft, kSplashTop + 164, kSplashWidth, 16).dark, 0) << when << ": below them";
  EXPECT_EQ(inkIn(shot, kSplashLeft - 20, kSplashTop, 20, kSplashHeight).white, 0) << when << ": left of it";
  EXPECT_EQ(inkIn(shot, kSplashLeft, kSplashTop + kSplashHeight, kSplashWidth, 20).white, 0)
      << when << ": below it";
  EXPECT_EQ(inkIn(shot, 0, 30, 300, 300).white, 0) << when << ": where the notebook's rows come";
}

// The rows of ink of a screen column band: the top of each run of rows
// holding a dark pixel.
std::vector<int> inkRowTops(const XPixels& shot, int left, int width, int top, int bottom) {
  std::vector<int> tops;
  bool inRow = false;
  for (int y = top; y < bottom; ++y) {
    const bool ink = inkIn(shot, left, y, width, 1).dark > 0;
    if (ink && !inRow) tops.push_back(y);
    inRow = ink;
  }
  return tops;
}

// The notebook in front, painted: the rows of its first comment (two
// lines and the collapse dots) and its empty assumption down its left
// side, its blank part where the splash was.
void expectTheNotebookShown(const XPixels& shot) {
  EXPECT_GE(inkRowTops(shot, 8, 300, 30, 330).size(), 4u) << "the notebook's rows";
  EXPECT_EQ(inkIn(shot, kSplashLeft, kSplashTop, kSplashWidth, kSplashHeight).dark, 0) << "where the splash was";
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// The program started by each test in a temporary home, on the display.
class Program : public OnTheDisplayTest {};

// The splash is found by its window: centred, of its dialog's size. It
// stays in front, painted, for its 240 ticks (four seconds) while the new
// notebook's window waits off the screen; then it goes by itself and the
// notebook comes forward with its rows painted. Closing the menu-bar
// window ends the program normally.
TEST_F(Program, ShowsTheSplashForItsTimeThenTheNotebookAndQuitsWhenTheMenuBarCloses) {
  const pid_t pid = StartProgram();
  ASSERT_GT(pid, 0);

  const Window menuBar = WindowNamed("Zelkovar");
  const Window splash = WindowNamed("Welcome to Zelkovar");
  const auto found = std::chrono::steady_clock::now();
  ASSERT_NE(splash, 0u);
  ASSERT_NE(menuBar, 0u);
  const ScreenBox box = WindowBox(display, splash);
  EXPECT_EQ(box.left, kSplashLeft);
  EXPECT_EQ(box.top, kSplashTop);
  EXPECT_EQ(box.right - box.left, kSplashWidth);
  EXPECT_EQ(box.bottom - box.top, kSplashHeight);
  XWindowAttributes where;
  XGetWindowAttributes(display, splash, &where);
  EXPECT_EQ(where.map_state, IsViewable);

  // A shot shows the splash when the splash was still up after it; a
  // loaded machine may make the test too late to tell, never the program
  // early.
  const auto shootTheSplash = [&](const std::string& file, const std::string& when) {
    const XPixels shot = ScreenShot(display);
    SavePng(shot, testing::TempDir() + file);
    if (!RunCommand("xdotool search --onlyvisible --name '^Welcome to Zelkovar$'").empty()) {
      expectTheSplashShown(shot, when);
    } else {
      EXPECT_GE(since(found).count(), 3500) << when << ": the splash went before its time";
    }
  };
  // Once the program has drawn it and waits.
  Settle();
  shootTheSplash("zelkovar-splash.png", "at once");
  std::this_thread::sleep_for(std::chrono::milliseconds(2000) - since(found));
  shootTheSplash("zelkovar-splash-later.png", "two seconds on");

  // Shot as soon as the splash has gone: the notebook is painted already.
  EXPECT_TRUE(WindowGone("Welcome to Zelkovar"));
  const XPixels after = ScreenShot(display);
  SavePng(after, testing::TempDir() + "zelkovar-no-splash.png");
  expectTheNotebookShown(after);

  SendDeleteWindow(display, menuBar);
  EXPECT_EQ(ExitStatus(pid), 0);
}

// A click on the splash, sent while it is up, takes it down, and the
// notebook comes forward with its rows painted.
TEST_F(Program, AClickTakesTheSplashDown) {
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  Settle();
  const XPixels after = ScreenShot(display);
  SavePng(after, testing::TempDir() + "zelkovar-clicked-splash.png");
  expectTheNotebookShown(after);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(ExitStatus(pid), 0);
}

// With its new notebook shown and nothing to do, the program sleeps: over
// five seconds it uses under 2 % of a processor (10 of the 500 clock
// ticks of /proc/<pid>/stat), caret blinking and idle work included.
TEST_F(Program, WithNothingToDoItSleeps) {
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  Settle();
  const int64_t before = ProcessorTicks(pid);
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const int64_t used = ProcessorTicks(pid) - before;
  EXPECT_LT(used, 10) << "clock ticks used while idle";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(ExitStatus(pid), 0);
}

// The menu bar stands at the top of the screen in the menu-bar window; a
// click on its first title opens the File menu below it, and Ctrl+Q, the
// key equivalent of its Quit item, ends the program normally. The new
// notebook's window is closed first, so that the screen is black around
// the menu.
TEST_F(Program, ShowsTheMenuBarOpensFileAndQuitsWithCtrlQ) {
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  // The new notebook's window is closed first, as a person may.
  const Window notebook = WindowNamed("Untitled 1");
  ASSERT_NE(notebook, 0u);
  SendDeleteWindow(display, notebook);
  ASSERT_TRUE(WindowGone("Untitled 1"));

  // The bar: light across the top of the screen, with dark titles in it.
  Settle();
  const XPixels closed = ScreenShot(display);
  SavePng(closed, testing::TempDir() + "zelkovar-menubar.png");
  const Ink bar = inkIn(closed, 0, 2, 400, 16);
  EXPECT_GT(bar.dark, 100) << "the titles";
  EXPECT_EQ(inkIn(closed, 0, 200, 300, 200).white, 0) << "no menu open yet";

  RunCommand("xdotool mousemove 18 12 click 1");
  Settle();
  const XPixels open = ScreenShot(display);
  SavePng(open, testing::TempDir() + "zelkovar-file-menu.png");
  // The File menu hangs below the bar: eighteen items, some with their
  // shortcut beside them, over the screen's black background.
  const Ink menu = inkIn(open, 0, 40, 200, 300);
  EXPECT_GT(menu.white + menu.dark, 200 * 300 * 3 / 4);
  EXPECT_GT(menu.dark, 500) << "the item texts";
  EXPECT_EQ(inkIn(open, 600, 200, 300, 200).white, 0) << "nothing else opened";

  RunCommand("xdotool key Escape");
  Settle();
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}

// Help's last item opens the about box, dialog 1047 (380 by 190), centred
// across the screen; Return closes it, its acknowledgements button opens
// the acknowledgements, and Ctrl+Q in it closes it and ends the program
// normally.
TEST_F(Program, HelpOpensTheAboutBoxThatReturnAndCtrlQClose) {
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  // File's title, then Left to the last title (Help), Up to its last item.
  const auto openAbout = [this]() {
    Settle();
    if (!OpenMenu(display, 18, 12)) return Window{0};
    RunCommand("xdotool key --delay 150 Left Up Return");
    return WindowNamed("About Zelkovar");
  };
  const Window about = openAbout();
  ASSERT_NE(about, 0u);
  Settle();
  const ScreenBox where = WindowBox(display, about);
  EXPECT_EQ(where.right - where.left, 380);
  EXPECT_EQ(where.bottom - where.top, 190);
  EXPECT_EQ(where.left, (1280 - 380) / 2) << "centred across the screen";
  EXPECT_GE(where.top, (1024 - 190) / 3) << "with at least a third of the free height above";
  EXPECT_LE(where.top, (1024 - 190) / 2);
  const XPixels shot = ScreenShot(display);
  SavePng(shot, testing::TempDir() + "zelkovar-about.png");
  const Ink box = inkIn(shot, where.left, where.top, 380, 190);
  EXPECT_GT(box.white, 380 * 190 / 2);
  EXPECT_GT(box.dark, 300) << "its texts, its OK button and the ring around it";

  RunCommand("xdotool windowfocus --sync " + std::to_string(about) + " key Return");
  EXPECT_TRUE(WindowGone("About Zelkovar")) << "Return closes it";

  // Its acknowledgements button (at 20, 146, 150 by 24) closes it and
  // opens the acknowledgements, which Return closes.
  const Window asked = openAbout();
  ASSERT_NE(asked, 0u);
  RunCommand("xdotool mousemove --window " + std::to_string(asked) + " 90 158 click 1");
  const Window thanks = WindowNamed("Acknowledgements");
  ASSERT_NE(thanks, 0u) << "the button opens the acknowledgements";
  EXPECT_TRUE(WindowGone("About Zelkovar"));
  Settle();
  const XPixels thanked = ScreenShot(display);
  SavePng(thanked, testing::TempDir() + "zelkovar-acknowledgements.png");
  RunCommand("xdotool windowfocus --sync " + std::to_string(thanks) + " key Return");
  EXPECT_TRUE(WindowGone("Acknowledgements")) << "Return closes them";

  const Window again = openAbout();
  ASSERT_NE(again, 0u);
  RunCommand("xdotool windowfocus --sync " + std::to_string(again) + " key ctrl+q");
  EXPECT_TRUE(WindowGone("About Zelkovar")) << "Ctrl+Q closes it";
  EXPECT_EQ(ExitStatus(pid), 0) << "and the program ends";
}
// A termination signal asks the program to quit as its Quit command does:
// it ends normally, with status 0.
TEST_F(Program, EndsNormallyOnATerminationSignal) {
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(ExitStatus(pid), 0);
}

// The program's blank notebook laid out headless, as the program starts:
// the application's resources, menus and predefined names.
class BlankNotebookLayout : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InitPredefTable();
    InstallDialogHooks();
    InstallNotebookHooks();
    genInitRes();
  }
  void TearDown() override {
    ActiveNBView = nullptr;
    oFreeWindows();
    mDisposeMenuBar();
    oInitWindows();
    FreePredefTable();
    DesktopTest::TearDown();
  }

  // The tops of the ink rows of the new notebook painted here as the
  // program lays it out, 300 units wide from its left, without the
  // selection's highlight; the rows of the props shown, in their order.
  static std::vector<int> paintedRowTops(int* rowsShown) {
    DoNewNotebook();
    Obj** theory = NBViewList->notebook->theory;
    *rowsShown = 0;
    for (int32_t i = FirstProp(theory); i < (*theory)->count; i = NextPropRow(theory, i)) ++*rowsShown;
    const oZone& zone = (*theory)->where;
    auto image = NewImage(zone, 16);
    oGraphPort* const before = DrawPort;
    const oZone visible = VisDrawArea;
    SetDrawPort(image.get());
    VisDrawArea = zone;
    const oPoint origin = {zone.left, zone.top};
    DrawMainTheory(theory, &origin);
    SetDrawPort(before);
    VisDrawArea = visible;
    std::vector<int> tops;
    bool inRow = false;
    for (oCoord y = zone.top; y < zone.bottom; ++y) {
      bool ink = false;
      for (oCoord x = zone.left; x < zone.left + 300 && !ink; ++x) ink = IsDark(PixelOf(image.get(), x, y));
      if (ink && !inRow) tops.push_back(y);
      inRow = ink;
    }
    return tops;
  }
};

// Started without documents, the program shows "Untitled 1": the rows of
// its first comment, collapsed over the declarations, are spaced on the
// screen as the layout spaces them; a termination signal then ends the
// program normally.
TEST_F(BlankNotebookLayout, TheProgramShowsANewNotebookLaidOutAndEndsOnATerminationSignal) {
  // A fresh home, so that the notebook painted here is made from the
  // program's own template, as the program's is.
  TempHome home;
  int rowsShown = 0;
  const std::vector<int> painted = paintedRowTops(&rowsShown);
  ASSERT_EQ(rowsShown, 2) << "the first comment and the empty assumption";
  // The comment's two lines and its collapse dots, the assumption's row.
  ASSERT_GE(painted.size(), 4u);
  // The last row is the assumption's, whose empty slot is highlighted on
  // the screen.
  const size_t spacings = painted.size() - 2;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  const Window notebook = WindowNamed("Untitled 1");
  ASSERT_NE(notebook, 0u);
  Settle();
  const ScreenBox where = WindowBox(display, notebook);
  const XPixels shot = ScreenShot(display);
  SavePng(shot, testing::TempDir() + "zelkovar-untitled.png");
  // The window's own menu bar comes first; then the rows, whose spacing
  // must be the layout's, each within a pixel.
  // Only the part of the window on the screen is looked at.
  const std::vector<int> shown =
      inkRowTops(shot, std::max(0, where.left), 300, std::max(0, where.top), std::min(shot.height, where.bottom));
  bool found = false;
  for (size_t start = 0; start + spacings < shown.size() && !found; ++start) {
    bool spaced = true;
    for (size_t k = 0; k < spacings && spaced; ++k) {
      const int want = painted[k + 1] - painted[k];
      spaced = std::abs(shown[start + k + 1] - shown[start + k] - want) <= 1;
    }
    found = spaced;
  }
  EXPECT_TRUE(found) << "no run of " << spacings + 1 << " ink rows spaced as the painted comment's";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(ExitStatus(pid), 0);
  XCloseDisplay(display);
}
}  // namespace
