// The file-system layer: copying, moving, listing, type codes and the
// file beside a safe-save target.
#include "platform/fsys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "base/filename.h"
#include "support/tempfolder.h"

namespace {
namespace fs = std::filesystem;

TEST(FileSystem, CopiesAFolderWithEverythingInIt) {
  TempHome home;
  WriteFile(home.at("from/a.txt"), "a");
  WriteFile(home.at("from/sub/b.txt"), "b");
  fs::create_symlink("a.txt", home.at("from/link"));
  EXPECT_EQ(oCopyPath(home.at("from"), home.at("to")), 0);
  EXPECT_EQ(ReadFile(home.at("to/a.txt")), "a");
  EXPECT_EQ(ReadFile(home.at("to/sub/b.txt")), "b");
  EXPECT_EQ(fs::read_symlink(home.at("to/link")), "a.txt") << "links are copied as links";
  EXPECT_EQ(oCopyPath(home.at("from"), home.at("to")), EEXIST) << "the target must not exist";
  EXPECT_EQ(oCopyPath(home.at("none"), home.at("x")), ENOENT);
}

TEST(FileSystem, MovesOverAnExistingFileAndReportsFailures) {
  TempHome home;
  WriteFile(home.at("new"), "new");
  WriteFile(home.at("old"), "old");
  EXPECT_EQ(oMovePath(home.at("new"), home.at("old")), 0);
  EXPECT_EQ(ReadFile(home.at("old")), "new");
  EXPECT_FALSE(fs::exists(home.at("new")));
  EXPECT_EQ(oMovePath(home.at("new"), home.at("old")), ENOENT);
  EXPECT_EQ(ReadFile(home.at("old")), "new");
  EXPECT_EQ(oRemoveFile(home.at("old")), 0);
  EXPECT_EQ(oRemoveFile(home.at("old")), ENOENT);
}

TEST(FileSystem, MakesFoldersWithTheirParents) {
  TempHome home;
  EXPECT_EQ(oMakeFolders(home.at("a/b/c")), 0);
  EXPECT_TRUE(oPathIsFolder(home.at("a/b/c")));
  EXPECT_EQ(oMakeFolders(home.at("a/b/c")), 0);
  WriteFile(home.at("file"), "");
  EXPECT_NE(oMakeFolders(home.at("file/sub")), 0);
}

TEST(FileSystem, VisitingStopsWhenAsked) {
  TempHome home;
  for (const char* name : {"a", "b", "c"}) WriteFile(home.at(std::string("v/") + name), "");
  int visits = 0;
  oVisitFolder(home.at("v"), [&](const oFolderEntry& entry) {
    EXPECT_FALSE(entry.isFolder);
    return ++visits < 2;
  });
  EXPECT_EQ(visits, 2);
  oVisitFolder(home.at("none"), [](const oFolderEntry&) { return true; });
}

TEST(FileSystem, TheFileBesideATargetLiesInItsFolderWithItsPermissions) {
  TempHome home;
  WriteFile(home.at("docs/target"), "old");
  fs::permissions(home.at("docs/target"), fs::perms(0604));
  std::string temp;
  int error = 0;
  FILE* file = oCreateFileBeside(home.at("docs/target"), &temp, &error);
  ASSERT_NE(file, nullptr) << error;
  std::fclose(file);
  EXPECT_EQ(oPathFolder(temp), home.at("docs"));
  EXPECT_EQ(oPathLeaf(temp)[0], '.') << "hidden from listings";
  EXPECT_EQ(fs::status(temp).permissions(), fs::perms(0604));
  EXPECT_EQ(oCreateFileBeside(home.at("none/target"), &temp, &error), nullptr);
  EXPECT_EQ(error, ENOENT);
}

TEST(FileSystem, TypeCodesLiveInExtendedAttributes) {
  TempHome home;
  WriteFile(home.at("f"), "");
  uint32_t code = 0;
  EXPECT_FALSE(oGetFileCode(home.at("f"), oFileCode::type, &code));
  if (oSetFileCode(home.at("f"), oFileCode::type, 0x56739132) != 0) GTEST_SKIP() << "no extended attributes here";
  EXPECT_TRUE(oGetFileCode(home.at("f"), oFileCode::type, &code));
  EXPECT_EQ(code, 0x56739132u);
  EXPECT_FALSE(oGetFileCode(home.at("f"), oFileCode::creator, &code));
}

TEST(FileSystem, PathParts) {
  EXPECT_EQ(oPathFolder("/a/b"), "/a");
  EXPECT_EQ(oPathFolder("/a"), "/");
  EXPECT_EQ(oPathFolder("a"), ".");
  EXPECT_EQ(oPathLeaf("/a/b"), "b");
  EXPECT_EQ(oPathLeaf("b"), "b");
}
}  // namespace
