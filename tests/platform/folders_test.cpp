// The user's folders by the XDG conventions.
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempfolder.h"

namespace {
TEST(Folders, TheDataFolderComesFromAnAbsoluteXdgDataHome) {
  TempHome home;
  EXPECT_EQ(oUserDataFolderPath(), home.at("data"));
  // With the relative value ignored, the path falls back to .local/share under the home folder.
  ScopedEnv relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(oUserDataFolderPath(), home.at(".local/share")) << "a relative value is ignored";
}

TEST(Folders, TheDesktopComesFromUserDirsWhenItExists) {
  TempHome home;
  // Both folders must exist before the lookups, since a configured folder that is missing gives
  // the home folder instead.
  std::filesystem::create_directories(home.at("My \"Desk\""));
  std::filesystem::create_directories(home.at("abs"));
  // The first two cases cover escaped quotes, leading blanks and an absolute path. The rest fall
  // back to home: $HOMEX is not $HOME followed by X.
  const struct {
    std::string file;
    std::string desktop;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", home.at("My \"Desk\"")},
      {"  XDG_DESKTOP_DIR=\"" + home.at("abs") + "\"\n", home.at("abs")},
      {"XDG_DESKTOP_DIR=\"$HOMEX/abs\"\n", home.path()},
      {"XDG_DESKTOP_DIR=relative\n", home.path()},
      {"XDG_DESKTOP_DIR=\"$HOME/Missing\"\n", home.path()},
      {"", home.path()},
  };
  for (const auto& c : cases) {
    // Each pass rewrites the same file, so the lookup has to read it anew every time.
    WriteFile(home.at("config/user-dirs.dirs"), c.file);
    EXPECT_EQ(oDesktopFolderPath(), c.desktop) << c.file;
  }
}
}  // namespace
