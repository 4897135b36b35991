// The program's start without a display: it says why it cannot run and
// exits with status 1.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/tempfolder.h"

extern char** environ;

namespace {
TEST(StartUp, WithoutADisplayTheProgramSaysSoAndFails) {
  TempHome home;
  // The program is built into the same folder as the tests, so the link to the running executable
  // finds it whatever the working directory is.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/zelkovar";
  const std::string errors = testing::TempDir() + "zelkovar-no-display.txt";
  // env takes the variables away from the child alone, leaving this process as it was; the quotes
  // let both paths hold spaces.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u ZELKOVAR_BACKEND '" + program + "' 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, whose exit code means something only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("zelkovar: Zelkovar needs a graphical display, but none could be opened."),
            std::string::npos)
      << text.str();
}
}  // namespace
