// The file and colour choosers of the GTK back end on the display, driven
// by xdotool as a person would: the save chooser, titled "Save As…",
// proposes the name, the open chooser, titled "Open…", offers the files of
// the kinds asked for, and the colour chooser answers with the colour
// chosen. Each test leaves a screen shot
// of its chooser beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/backend.h"
#include "gui/xscreen.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "platform/resources.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
std::string shotPath(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/" + name + ".png";
}

class Choosers : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
  }
  void TearDown() override {
    oGetBackend().flushEvents(kEveryEvent);
    oInstallHeadlessBackend();
    ModelTest::TearDown();
  }

  // What the person does while the chooser runs: waits for its window of
  // the title, lets it settle, saves a screen shot, then runs the xdotool
  // commands on it in turn, with %R and %B standing for its right and
  // bottom edges on the screen.
  std::thread person(const std::string& title, const std::string& shot, const std::vector<std::string>& commands) {
    return std::thread([=] {
      const Window found = WindowNamed(title);
      if (!found) {
        ADD_FAILURE() << "no chooser titled " << title;
        RunCommand("xdotool key --delay 300 Escape Escape");
        return;
      }
      if (Display* display = XOpenDisplay(nullptr)) {
        AwaitSettled(display, found);
        SavePng(ScreenShot(display), shotPath(shot));
        XCloseDisplay(display);
      }
      const std::string window = std::to_string(found);
      const std::string shape = RunCommand("xdotool getwindowgeometry --shell " + window);
      const auto value = [&](const std::string& name) {
        const size_t at = shape.find(name + "=");
        return at == std::string::npos ? 0 : std::stoi(shape.substr(at + name.size() + 1));
      };
      const std::string right = std::to_string(value("X") + value("WIDTH"));
      const std::string bottom = std::to_string(value("Y") + value("HEIGHT"));
      for (std::string command : commands) {
        for (size_t k; (k = command.find("%R")) != std::string::npos;) command.replace(k, 2, right);
        for (size_t k; (k = command.find("%B")) != std::string::npos;) command.replace(k, 2, bottom);
        RunCommand("xdotool windowfocus --sync " + window + " " + command);
      }
      // A chooser the keys did not close would hang the test.
      if (WindowGone(title)) return;
      if (Display* display = XOpenDisplay(nullptr)) {
        SavePng(ScreenShot(display), shotPath(shot + "_stuck"));
        XCloseDisplay(display);
      }
      RunCommand("xdotool windowfocus --sync " + window + " key --delay 300 Escape Escape");
    });
  }
  TempHome home;
  // The choosers keep their settings in memory, not in the user's.
  ScopedEnv inMemorySettings{"GSETTINGS_BACKEND", "memory"};
};

TEST_F(Choosers, TheSaveChooserProposesTheName) {
  std::filesystem::create_directories(home.at("docs"));
  std::string path = home.at("docs/Results.vsk");
  std::thread user = person("Save As…", "chooser_save", {"key Return"});
  EXPECT_TRUE(oGetBackend().chooseFile(true, "Export", {}, &path));
  user.join();
  EXPECT_EQ(path, home.at("docs/Results.vsk"));
}

TEST_F(Choosers, TheOpenChooserTakesAFileOfTheKinds) {
  WriteFile(home.at("docs/a.vsk"), "");
  WriteFile(home.at("docs/b.txt"), "");
  WriteFile(home.at("docs/C.VSK"), "");
  std::string path = home.at("docs/x.vsk");
  std::thread user =
      person("Open…", "chooser_open", {"type --delay 40 '" + home.at("docs/a.vsk") + "'", "key Return"});
  EXPECT_TRUE(oGetBackend().chooseFile(false, "", {".vsk"}, &path));
  user.join();
  EXPECT_EQ(path, home.at("docs/a.vsk"));
}

TEST_F(Choosers, CancellingAChooserLeavesThePath) {
  std::string path = home.at("Results.vsk");
  std::thread user = person("Save As…", "chooser_cancel", {"key Escape"});
  EXPECT_FALSE(oGetBackend().chooseFile(true, "", {}, &path));
  user.join();
  EXPECT_EQ(path, home.at("Results.vsk"));
}

TEST_F(Choosers, TheColourChooserAnswersTheChosenColour) {
  oColor color = {0, 128, 255, 77};
  // The button at the bottom right, "Select".
  std::thread user =
      person("Line colour", "chooser_colour", {"mousemove %R %B mousemove_relative -- -45 -25 click 1"});
  EXPECT_TRUE(oGetBackend().chooseColor("Line colour", &color));
  user.join();
  EXPECT_EQ(color.red, 0);
  EXPECT_EQ(color.green, 128);
  EXPECT_EQ(color.blue, 255);
  EXPECT_EQ(color.alpha, 77);

  std::thread cancel = person("Line colour", "chooser_colour_cancel", {"key Escape"});
  EXPECT_FALSE(oGetBackend().chooseColor("Line colour", &color));
  cancel.join();
}
}  // namespace
