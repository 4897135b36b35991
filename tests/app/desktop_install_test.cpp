// The installed program as the desktop meets it, in a temporary prefix:
// its launcher entry is valid and handles the notebook types, the types
// name the files the program writes by their endings (and a notebook
// without one by its start), and the icon lies in the hicolor theme.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
class DesktopInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix = home.at("prefix");
    int status = -1;
    RunCommand("cmake --install '" ZK_BUILD_DIR "' --prefix '" + prefix + "' >/dev/null 2>&1", &status);
    ASSERT_EQ(status, 0) << "cmake --install";
  }
  // A command run with only the prefix's share folder for the desktop's
  // data, the desktop taken for GNOME (whose file types xdg-mime reads
  // through GIO); its output without the last line feed, "" on failure.
  std::string onThatDesktop(const std::string& command) {
    int status = -1;
    std::string out = RunCommand("env XDG_DATA_DIRS='" + prefix + "/share' XDG_DATA_HOME='" + home.at("data") +
                                     "' XDG_CONFIG_HOME='" + home.at("config") + "' XDG_CURRENT_DESKTOP=GNOME " +
                                     command + " 2>/dev/null",
                                 &status);
    if (status != 0) return "";
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::string share(const std::string& relative) const { return prefix + "/share/" + relative; }

  TempHome home;
  std::string prefix;
};

TEST_F(DesktopInstall, TheLauncherTheNotebookTypesAndTheIconAreInstalled) {
  EXPECT_TRUE(std::filesystem::exists(share("icons/hicolor/scalable/apps/zelkovar.svg")));
  int status = -1;
  RunCommand("desktop-file-validate '" + share("applications/zelkovar.desktop") + "'", &status);
  EXPECT_EQ(status, 0) << "desktop-file-validate";
  RunCommand("update-mime-database '" + share("mime") + "' && update-desktop-database '" + share("applications") +
                 "'",
             &status);
  ASSERT_EQ(status, 0);
  const struct {
    const char* file;
    const char* type;
  } cases[] = {
      {"Notes.vsk", "application/x-zelkovar-notebook"},
      {"Notes.vkp", "application/x-zelkovar-web-notebook"},
      {"Notes.vsa", "application/x-zelkovar-stationery"},
      {"Notes", "application/x-zelkovar-notebook"},
  };
  for (const auto& c : cases) {
    const std::string path = home.at(c.file);
    WriteFile(path, "~v300 200\n~w143 5 289 549 0 0 0 0\n");
    EXPECT_EQ(onThatDesktop("xdg-mime query filetype '" + path + "'"), c.type) << c.file;
  }
  for (const char* type :
       {"application/x-zelkovar-notebook", "application/x-zelkovar-web-notebook", "application/x-zelkovar-stationery"})
    EXPECT_EQ(onThatDesktop(std::string("xdg-mime query default ") + type), "zelkovar.desktop") << type;
}
}  // namespace
