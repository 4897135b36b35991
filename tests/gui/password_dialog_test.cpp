// Setting a notebook's password on the display, as a person does it: the
// password dialog shows bullets for what is typed, and two different
// typings bring the message and then the dialog back.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "base/backend.h"
#include "base/cursors.h"
#include "base/errordialog.h"
#include "dialogs/dialoghooks.h"
#include "gui/xscreen.h"
#include "notebook/commands.h"
#include "notebook/notebook.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "platform/resources.h"
#include "shell/modalhost.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

namespace {
constexpr unsigned kLongestSeconds = 90;

class PasswordOnScreen : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    alarm(kLongestSeconds);
    mInitCursorRegion();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    InstallRuntimeDialogHost();
    InstallDialogHooks();
    notebook = new Notebook;
    SetActiveNotebook(notebook);
  }
  void TearDown() override {
    delete notebook;
    oSetDialogHost(&dialogs);
    oGetBackend().flushEvents(kEveryEvent);
    if (display) XCloseDisplay(display);
    oInstallHeadlessBackend();
    oCloseResourceFile();
    alarm(0);
    ModelTest::TearDown();
  }

  // The window of that title once it shows, or 0.
  static std::string windowTitled(const char* title) {
    std::string id = RunCommand(std::string("timeout 20 xdotool search --sync --onlyvisible --name '^") + title +
                                "$' | head -1");
    while (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
  }
  static void type(const std::string& window, const std::string& keys) {
    RunCommand("xdotool windowfocus --sync " + window + " " + keys);
  }

  Display* display = nullptr;
  Notebook* notebook = nullptr;
  XPixels typed;  // the password dialog with both fields typed into
  std::string firstWindow, messageWindow, secondWindow;
};

TEST_F(PasswordOnScreen, TheFieldsShowBulletsAndDifferentTypingsAskAgain) {
  std::thread person([this] {
    firstWindow = windowTitled("Password");
    if (firstWindow.empty()) return;
    type(firstWindow, "type --delay 40 sesame");
    type(firstWindow, "key Tab");
    type(firstWindow, "type --delay 40 opened");
    AwaitSettled(display, std::stoul(firstWindow));
    typed = ReadXPixels(display, std::stoul(firstWindow), 0, 0, 420, 210);
    type(firstWindow, "key Return");
    messageWindow = windowTitled("Error");
    if (messageWindow.empty()) return;
    type(messageWindow, "key Return");
    AwaitSettled(display, std::stoul(messageWindow));
    secondWindow = windowTitled("Password");
    if (secondWindow.empty()) return;
    type(secondWindow, "type --delay 40 sesame");
    type(secondWindow, "key Tab");
    type(secondWindow, "type --delay 40 sesame");
    type(secondWindow, "key Return");
    const std::string info = windowTitled("Information");
    if (!info.empty()) type(info, "key Return");
  });
  DoChangePassword();
  person.join();
  ASSERT_FALSE(firstWindow.empty());
  ASSERT_FALSE(messageWindow.empty()) << "the two typings differ: the message comes";
  ASSERT_FALSE(secondWindow.empty()) << "and the dialog comes back";
  EXPECT_NE(notebook->encryptKey, 0) << "the same password typed twice is set";
  ASSERT_EQ(typed.width, 420);
  SavePng(typed, testing::TempDir() + "zelkovar-password.png");
  // The two fields (items 5 and 7) hold six different characters each,
  // shown as the same six bullets: their first five look alike pixel for
  // pixel (the caret stands after the sixth of the second).
  int ink = 0, differing = 0;
  for (int y = 94; y < 114; ++y) {
    for (int x = 132; x < 185; ++x) {
      ink += (typed.at(x, y) & 0xFF) < 0x80;
      differing += typed.at(x, y) != typed.at(x, y + 36);
    }
  }
  EXPECT_GT(ink, 60) << "the first field shows what was typed";
  EXPECT_EQ(differing, 0) << "as bullets, not as the letters typed";
}
}  // namespace
