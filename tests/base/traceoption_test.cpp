// The program's "--trace" option: the trace log goes to a time-stamped
// file on the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
TEST(TraceOption, WritesTheTraceToAStampedFileOnTheDesktop) {
  TempHome home;
  std::filesystem::create_directories(home.at("Desk"));
  // The desktop folder gets an unusual name here, so the report can only land in it if this
  // setting is read.
  WriteFile(home.at("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
  // The capitals show that the option's case does not matter. The unknown -x is there to leave a
  // line in the log that can be looked for.
  const pid_t pid = SpawnProgram({"--TRACE", "-x"}, {"ZELKOVAR_BACKEND=headless"});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(WaitForExit(pid, 60), 0) << "without a display the program ends when it has nothing more to do";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(home.at("Desk"))) names.push_back(e.path().filename());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("Zelkovar_Report__", 0), 0u) << names[0];
  // The time differs from run to run, so only the length is compared with a sample. That holds
  // because the fields of the stamp have a fixed width.
  EXPECT_EQ(names[0].size(), std::string("Zelkovar_Report__2006-03-04-05-06-07.txt").size()) << names[0];
  const std::string log = ReadFile(home.at("Desk/" + names[0]));
  EXPECT_NE(log.find("unknown option: -x\n"), std::string::npos) << log;
  EXPECT_NE(log.find("HW info reported is: "), std::string::npos) << log;
  EXPECT_NE(log.find("Zelkovar for Linux, 3.0.0 started\n"), std::string::npos) << log;
  // Searched for as one string, so the five steps must appear in this order with no other line
  // between them.
  EXPECT_NE(log.find("mInitGraphics:at start\nmInitGraphics:at InitPixels\nmInitGraphics:at oInitWindows\n"
                     "mInitGraphics:at mInitFonts\nmInitGraphics:at mInitPatTables\n"),
            std::string::npos)
      << log;
}
}  // namespace
