// The program's "--trace" option: the trace log goes to a time-stamped
// file on the desktop.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tempfolder.h"

extern char** environ;

namespace {
// Runs the program with the arguments and returns its exit status; it
// runs without a display (its headless back end stops it when it has
// nothing more to do).
int runProgram(std::vector<std::string> arguments) {
  setenv("ZELKOVAR_BACKEND", "headless", 1);
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/zelkovar";
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TraceOption, WritesTheTraceToAStampedFileOnTheDesktop) {
  TempHome home;
  std::filesystem::create_directories(home.at("Desk"));
  WriteFile(home.at("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
  ASSERT_EQ(runProgram({"--TRACE", "-x"}), 0);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(home.at("Desk"))) names.push_back(e.path().filename());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("Zelkovar_Report__", 0), 0u) << names[0];
  EXPECT_EQ(names[0].size(), std::string("Zelkovar_Report__2006-03-04-05-06-07.txt").size()) << names[0];
  const std::string log = ReadFile(home.at("Desk/" + names[0]));
  EXPECT_NE(log.find("unknown option: -x\n"), std::string::npos) << log;
  EXPECT_NE(log.find("HW info reported is: "), std::string::npos) << log;
  EXPECT_NE(log.find("Zelkovar for Linux, 3.0.0 started\n"), std::string::npos) << log;
  EXPECT_NE(log.find("mInitGraphics:at start\nmInitGraphics:at InitPixels\nmInitGraphics:at oInitWindows\n"
                     "mInitGraphics:at mInitFonts\nmInitGraphics:at mInitPatTables\n"),
            std::string::npos)
      << log;
}
}  // namespace
