// The user folder's copy rules against a fake default folder, the desktop,
// and listing a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "base/filename.h"
#include "base/specialfolders.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
// Gives each test a default folder under bundle and a user folder path under data. The getters
// decide what to copy from the one to the other by what already exists, so the order of calls
// within a test matters.
class UserFolder : public ModelTest {
 protected:
  // Declared first because the two members below call home.at() in their initializers, and members
  // are initialized in the order of declaration.
  TempHome home;
  ScopedEnv bundle{"ZELKOVAR_RESOURCES", home.at("bundle")};
  const std::string user = home.at("data/Zelkovar");

  // Fills the default folder only. The user folder is left unmade, and each file has its own text,
  // so a test can tell a copy from an edited file.
  void SetUp() override {
    ModelTest::SetUp();
    WriteFile(home.at("bundle/Zelkovar/NewNote.vsk"), "template");
    WriteFile(home.at("bundle/Zelkovar/Starters/First.vsk"), "starter");
    WriteFile(home.at("bundle/Zelkovar/Zelkovar_Prefs/ZuroVeviv.cat"), "catalogue");
  }

  bool has(const std::string& relative) const { return std::filesystem::exists(user + "/" + relative); }

  // Expects the conversion to succeed, so a name that has no path fails the test here.
  std::string pathOf(const oFilename& fn) {
    std::string path;
    EXPECT_EQ(oPROTECT(path = oFilenameToPath(fn)), 0);
    return path;
  }
};

// Only the preferences are asked for, yet the template and the starters must arrive as well,
// because the user folder did not exist before the call.
TEST_F(UserFolder, TheFirstUseCopiesTheWholeDefaultFolder) {
  oFilename fn;
  oGetPrefsFilename(&fn, "Zelkovar_Prefs");
  EXPECT_EQ(pathOf(fn), user + "/Zelkovar_Prefs");
  EXPECT_TRUE(fn.exists());
  EXPECT_TRUE(has("NewNote.vsk"));
  EXPECT_TRUE(has("Starters/First.vsk"));
  EXPECT_TRUE(has("Zelkovar_Prefs/ZuroVeviv.cat"));
}

TEST_F(UserFolder, ANewNotebookFirstMakesTheFolderWithOnlyTheTemplate) {
  oFilename fn;
  oGetNewNotebook(&fn);
  EXPECT_EQ(pathOf(fn), user + "/NewNote.vsk");
  EXPECT_EQ(ReadFile(user + "/NewNote.vsk"), "template");
  EXPECT_FALSE(has("Starters"));

  oGetPrefsFilename(&fn, "");
  EXPECT_EQ(pathOf(fn), user);
  EXPECT_FALSE(has("Zelkovar_Prefs")) << "the folder exists, so nothing more is copied";

  // The starters depend on their own folder being absent, not on the user folder, which exists by
  // now.
  oGetStarterDirectory(&fn);
  EXPECT_EQ(pathOf(fn), user + "/Starters");
  EXPECT_TRUE(has("Starters/First.vsk")) << "the starters come on their own";
  EXPECT_FALSE(has("Zelkovar_Prefs"));
}

// What counts is whether the file exists, not what it holds: the edited text survives a second
// call, and only removing the file brings the template back.
TEST_F(UserFolder, AMissingTemplateIsCopiedAgainButAnEditedOneIsKept) {
  oFilename fn;
  oGetNewNotebook(&fn);
  WriteFile(user + "/NewNote.vsk", "edited");
  oGetNewNotebook(&fn);
  EXPECT_EQ(ReadFile(user + "/NewNote.vsk"), "edited");
  std::filesystem::remove(user + "/NewNote.vsk");
  oGetNewNotebook(&fn);
  EXPECT_EQ(ReadFile(user + "/NewNote.vsk"), "template");
}

TEST_F(UserFolder, TheStartersComeIntoAUserFolderNotMadeYet) {
  oFilename fn;
  oGetStarterDirectory(&fn);
  EXPECT_EQ(pathOf(fn), user + "/Starters");
  EXPECT_EQ(ReadFile(user + "/Starters/First.vsk"), "starter");
  EXPECT_FALSE(has("NewNote.vsk")) << "only the starters";
}

TEST_F(UserFolder, WithoutDefaultStartersTheNameIsTheMissingFolders) {
  std::filesystem::remove_all(home.at("bundle/Zelkovar/Starters"));
  // Starts with a volume, a parent and a name already set, to show that the getter replaces them
  // even when it finds no folder.
  oFilename fn(kFileSystemVolume, 1, "stale");
  oGetStarterDirectory(&fn);
  EXPECT_FALSE(fn.exists());
  EXPECT_EQ(fn.parID, 0);
  EXPECT_EQ(fn.get_name(), user + "/Starters") << "the missing folder's path, not a stale folder";
  EXPECT_FALSE(std::filesystem::exists(user)) << "no folder made for nothing";
}

TEST_F(UserFolder, WithoutADefaultFolderNothingIsCopied) {
  std::filesystem::remove_all(home.at("bundle"));
  oFilename fn;
  oGetPrefsFilename(&fn, "NewNote.vsk");
  EXPECT_FALSE(fn.exists());
  EXPECT_FALSE(std::filesystem::exists(user));
}

TEST_F(UserFolder, TheDesktopComesFromTheUserDirsFile) {
  // The folder has to exist before the lookup, since an entry naming a missing one is passed over
  // for the home folder.
  std::filesystem::create_directories(home.at("Schreibtisch"));
  WriteFile(home.at("config/user-dirs.dirs"),
            "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  oFilename fn;
  oGetDesktopFilename(&fn);
  EXPECT_EQ(pathOf(fn), home.at("Schreibtisch"));

  // Rewriting the file between two calls shows that the second call reads it again instead of
  // keeping the first answer.
  WriteFile(home.at("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Missing\"\n");
  oGetDesktopFilename(&fn);
  EXPECT_EQ(pathOf(fn), home.path()) << "a desktop that does not exist gives the home folder";
}

TEST_F(UserFolder, ListingSkipsDotNamesAndStopsAtAHundred) {
  WriteFile(home.at("list/.hidden"), "");
  WriteFile(home.at("list/plain.txt"), "");
  std::filesystem::create_directories(home.at("list/sub"));
  oFilename folder;
  mConvertNSPathToFilename(home.at("list"), &folder, "");
  std::vector<std::string> names;
  for (const oFilename& fn : oGetAllFiles(folder, '*')) names.push_back(fn.get_name());
  // Sorted because a folder's entries come in no guaranteed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"plain.txt", "sub"}));

  // With 150 files the folder exceeds the limit, so the list has to be cut at kMaxListedFiles.
  for (int i = 0; i < 150; ++i) WriteFile(home.at("many/f" + std::to_string(i)), "");
  mConvertNSPathToFilename(home.at("many"), &folder, "");
  EXPECT_EQ(oGetAllFiles(folder, '*').size(), kMaxListedFiles);

  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(oGetAllFiles(oFilename(0, 0, home.at("none")), '*').empty());
}

TEST_F(UserFolder, ListingByKindMatchesTypesAndDefaultEndings) {
  WriteFile(home.at("list/a.vsk"), "");
  WriteFile(home.at("list/b.VSK"), "");
  WriteFile(home.at("list/c.txt"), "");
  std::filesystem::create_directories(home.at("list/d"));
  oFilename folder;
  mConvertNSPathToFilename(home.at("list"), &folder, "");
  const auto listed = [&](char kind) {
    std::vector<std::string> names;
    for (const oFilename& fn : oGetAllFiles(folder, kind)) names.push_back(fn.get_name());
    std::sort(names.begin(), names.end());
    return names;
  };
  // b.VSK differs from a.vsk in case alone and must stay out.
  EXPECT_EQ(listed('n'), std::vector<std::string>{"a.vsk"}) << "the ending in exact case";
  EXPECT_EQ(listed('t'), std::vector<std::string>{"c.txt"});
  EXPECT_EQ(listed('d'), (std::vector<std::string>{"a.vsk", "b.VSK", "c.txt", "d"}))
      << "a kind without an ending of its own matches every name";
}
}  // namespace
