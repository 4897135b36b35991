// The program end to end on the display: the splash comes up centred over
// the menu-bar window, a click takes it down, and closing the menu-bar
// window ends the program normally; started without documents it shows a
// new untitled notebook laid out as the program lays one out.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "gui/xscreen.h"
#include "layout/engine.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/desktop.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"

extern char** environ;

namespace {
// The splash's window, 360 by 180 (DLOG 1046), centred across the 1280 by
// 1024 screen with a third of the free height above it; the screen has no
// window manager to take any of it.
constexpr int kSplashLeft = 460, kSplashTop = 281, kSplashWidth = 360, kSplashHeight = 180;
constexpr uint32_t kWhite = 0xFFFFFF;

std::string programPath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/zelkovar";
}

// The first window whose name is exactly the name, waiting until it
// appears; 0 when none does.
Window windowNamed(const std::string& name) {
  const std::string id = RunCommand("timeout 20 xdotool search --sync --onlyvisible --name '^" + name + "$' | head -1");
  return id.empty() ? 0 : std::stoul(id);
}

bool windowGone(const std::string& name) {
  for (int i = 0; i < 100; ++i) {
    if (RunCommand("xdotool search --onlyvisible --name '^" + name + "$'").empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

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

// Waits for the process to end; its exit status, or -1 when it does not
// end in time (it is then killed).
int exitStatus(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Starts the program and takes its splash down with a click, as a person
// does; the program's process id.
void startPastTheSplash(pid_t* pid) {
  const std::string program = programPath();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  ASSERT_EQ(posix_spawn(pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  ASSERT_NE(windowNamed("Zelkovar"), 0u);
  ASSERT_NE(windowNamed("Welcome to Zelkovar"), 0u);
  RunCommand("xdotool mousemove " + std::to_string(kSplashLeft + 30) + " " + std::to_string(kSplashTop + 30) +
             " click 1");
  ASSERT_TRUE(windowGone("Welcome to Zelkovar"));
}

// The new notebook's window opens behind the splash, so the splash is
// found by its window: centred, of its dialog's size. A click takes it
// down and the notebook comes forward.
TEST(Program, ShowsTheSplashUntilAClickAndQuitsWhenTheMenuBarCloses) {
  TempHome home;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const std::string program = programPath();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);

  const Window menuBar = windowNamed("Zelkovar");
  const Window splash = windowNamed("Welcome to Zelkovar");
  ASSERT_NE(splash, 0u);
  ASSERT_NE(menuBar, 0u);
  XWindowAttributes where;
  XGetWindowAttributes(display, splash, &where);
  Window child;
  int left = 0, top = 0;
  XTranslateCoordinates(display, splash, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  EXPECT_EQ(left, kSplashLeft);
  EXPECT_EQ(top, kSplashTop);
  EXPECT_EQ(where.width, kSplashWidth);
  EXPECT_EQ(where.height, kSplashHeight);
  EXPECT_EQ(where.map_state, IsViewable);

  RunCommand("xdotool mousemove " + std::to_string(kSplashLeft + 30) + " " + std::to_string(kSplashTop + 30) +
      " click 1");
  EXPECT_TRUE(windowGone("Welcome to Zelkovar"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const XPixels withoutSplash = ScreenShot(display);
  SavePng(withoutSplash, testing::TempDir() + "zelkovar-no-splash.png");
  // The notebook in front: its blank part where the splash was, its first
  // row of ink near its top left corner.
  EXPECT_EQ(inkIn(withoutSplash, kSplashLeft, kSplashTop, kSplashWidth, kSplashHeight).dark, 0);
  EXPECT_GT(inkIn(withoutSplash, 0, 30, 300, 40).dark, 50);

  SendDeleteWindow(display, menuBar);
  EXPECT_EQ(exitStatus(pid), 0);
  XCloseDisplay(display);
}

// The menu bar stands at the top of the screen in the menu-bar window; a
// click on its first title opens the File menu below it, and Ctrl+Q, the
// key equivalent of its Quit item, ends the program normally. The new
// notebook's window is closed first, so that the screen is black around
// the menu.
TEST(Program, ShowsTheMenuBarOpensFileAndQuitsWithCtrlQ) {
  TempHome home;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  // The new notebook's window is closed first, as a person may.
  const Window notebook = windowNamed("Untitled 1");
  ASSERT_NE(notebook, 0u);
  SendDeleteWindow(display, notebook);
  ASSERT_TRUE(windowGone("Untitled 1"));

  // The bar: light across the top of the screen, with dark titles in it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const XPixels closed = ScreenShot(display);
  SavePng(closed, testing::TempDir() + "zelkovar-menubar.png");
  const Ink bar = inkIn(closed, 0, 2, 400, 16);
  EXPECT_GT(bar.dark, 100) << "the titles";
  EXPECT_EQ(inkIn(closed, 0, 200, 300, 200).white, 0) << "no menu open yet";

  RunCommand("xdotool mousemove 18 12 click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const XPixels open = ScreenShot(display);
  SavePng(open, testing::TempDir() + "zelkovar-file-menu.png");
  // The File menu hangs below the bar: eighteen items, some with their
  // shortcut beside them, over the screen's black background.
  const Ink menu = inkIn(open, 0, 40, 200, 300);
  EXPECT_GT(menu.white + menu.dark, 200 * 300 * 3 / 4);
  EXPECT_GT(menu.dark, 500) << "the item texts";
  EXPECT_EQ(inkIn(open, 600, 200, 300, 200).white, 0) << "nothing else opened";

  RunCommand("xdotool key Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(exitStatus(pid), 0);
  XCloseDisplay(display);
}

// Help's last item opens the about box, dialog 1047 (380 by 190), centred
// across the screen; Return closes it, its acknowledgements button opens
// the acknowledgements, and Ctrl+Q in it closes it and ends the program
// normally.
TEST(Program, HelpOpensTheAboutBoxThatReturnAndCtrlQClose) {
  TempHome home;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  // File's title, then Left to the last title (Help), Up to its last item.
  const auto openAbout = []() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RunCommand("xdotool mousemove 18 12 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RunCommand("xdotool key --delay 150 Left Up Return");
    return windowNamed("About Zelkovar");
  };
  const Window about = openAbout();
  ASSERT_NE(about, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XWindowAttributes where;
  XGetWindowAttributes(display, about, &where);
  Window child;
  int left = 0, top = 0;
  XTranslateCoordinates(display, about, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  EXPECT_EQ(where.width, 380);
  EXPECT_EQ(where.height, 190);
  EXPECT_EQ(left, (1280 - 380) / 2) << "centred across the screen";
  EXPECT_GE(top, (1024 - 190) / 3) << "with at least a third of the free height above";
  EXPECT_LE(top, (1024 - 190) / 2);
  const XPixels shot = ScreenShot(display);
  SavePng(shot, testing::TempDir() + "zelkovar-about.png");
  const Ink box = inkIn(shot, left, top, 380, 190);
  EXPECT_GT(box.white, 380 * 190 / 2);
  EXPECT_GT(box.dark, 300) << "its texts, its OK button and the ring around it";

  RunCommand("xdotool windowfocus --sync " + std::to_string(about) + " key Return");
  EXPECT_TRUE(windowGone("About Zelkovar")) << "Return closes it";

  // Its acknowledgements button (at 20, 146, 150 by 24) closes it and
  // opens the acknowledgements, which Return closes.
  const Window asked = openAbout();
  ASSERT_NE(asked, 0u);
  RunCommand("xdotool mousemove --window " + std::to_string(asked) + " 90 158 click 1");
  const Window thanks = windowNamed("Acknowledgements");
  ASSERT_NE(thanks, 0u) << "the button opens the acknowledgements";
  EXPECT_TRUE(windowGone("About Zelkovar"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const XPixels thanked = ScreenShot(display);
  SavePng(thanked, testing::TempDir() + "zelkovar-acknowledgements.png");
  RunCommand("xdotool windowfocus --sync " + std::to_string(thanks) + " key Return");
  EXPECT_TRUE(windowGone("Acknowledgements")) << "Return closes them";

  const Window again = openAbout();
  ASSERT_NE(again, 0u);
  RunCommand("xdotool windowfocus --sync " + std::to_string(again) + " key ctrl+q");
  EXPECT_TRUE(windowGone("About Zelkovar")) << "Ctrl+Q closes it";
  EXPECT_EQ(exitStatus(pid), 0) << "and the program ends";
  XCloseDisplay(display);
}
// A termination signal asks the program to quit as its Quit command does:
// it ends normally, with status 0.
TEST(Program, EndsNormallyOnATerminationSignal) {
  TempHome home;
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(exitStatus(pid), 0);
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

  // The tops of the notebook's rows, in the order shown.
  static std::vector<int> rowTops() {
    DoNewNotebook();
    Obj** theory = NBViewList->notebook->theory;
    std::vector<int> tops;
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      SettWhere(Slot(theory, i));
      tops.push_back(tWhere.top);
    }
    return tops;
  }
};

// Started without documents, the program shows "Untitled 1": the rows of
// its declarations are spaced on the screen as the layout spaces them; a
// termination signal then ends the program normally.
TEST_F(BlankNotebookLayout, TheProgramShowsANewNotebookLaidOutAndEndsOnATerminationSignal) {
  const std::vector<int> laidOut = rowTops();
  ASSERT_EQ(laidOut.size(), 13u) << "twelve declarations and an empty assumption";
  TempHome home;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  pid_t pid;
  ASSERT_NO_FATAL_FAILURE(startPastTheSplash(&pid));
  const Window notebook = windowNamed("Untitled 1");
  ASSERT_NE(notebook, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  XWindowAttributes where;
  XGetWindowAttributes(display, notebook, &where);
  Window child;
  int left = 0, top = 0;
  XTranslateCoordinates(display, notebook, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  const XPixels shot = ScreenShot(display);
  SavePng(shot, testing::TempDir() + "zelkovar-untitled.png");
  // The window's own menu bar comes first; then the rows, whose spacing
  // must be the layout's, each within a pixel.
  const std::vector<int> shown = inkRowTops(shot, left, 300, top, top + where.height);
  bool found = false;
  for (size_t start = 0; start + 12 <= shown.size() && !found; ++start) {
    bool spaced = true;
    for (size_t k = 0; k + 1 < 12 && spaced; ++k) {
      const int want = laidOut[k + 1] - laidOut[k];
      spaced = std::abs(shown[start + k + 1] - shown[start + k] - want) <= 1;
    }
    found = spaced;
  }
  EXPECT_TRUE(found) << "no run of twelve ink rows spaced as the layout's " << laidOut[1] - laidOut[0];
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(exitStatus(pid), 0);
  XCloseDisplay(display);
}
}  // namespace
