// The file-system layer: copying, moving, listing, type codes and the
// file beside a safe-save target.
#include "platform/fsys.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>

#include "base/filename.h"
#include "support/tempfolder.h"

namespace {
namespace fs = std::filesystem;

TEST(FileSystem, CopiesAFolderWithEverythingInIt) {
  TempHome home;
  WriteFile(home.at("from/a.txt"), "a");
  WriteFile(home.at("from/sub/b.txt"), "b");
  // The link's target is relative, so the copied link leads to the a.txt in the copy and not back
  // to the source folder.
  fs::create_symlink("a.txt", home.at("from/link"));
  EXPECT_EQ(oCopyPath(home.at("from"), home.at("to")), 0);
  EXPECT_EQ(ReadFile(home.at("to/a.txt")), "a");
  EXPECT_EQ(ReadFile(home.at("to/sub/b.txt")), "b");
  EXPECT_EQ(fs::read_symlink(home.at("to/link")), "a.txt") << "links are copied as links";
  // Results are errno values, with 0 for success. The first copy has just made the target, and a
  // second is refused instead of merged into it.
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
  // The source went away with the first move. A move that fails must leave the file at the target
  // as it was.
  EXPECT_EQ(oMovePath(home.at("new"), home.at("old")), ENOENT);
  EXPECT_EQ(ReadFile(home.at("old")), "new");
  EXPECT_EQ(oRemoveFile(home.at("old")), 0);
  EXPECT_EQ(oRemoveFile(home.at("old")), ENOENT);
}

TEST(FileSystem, MakesFoldersWithTheirParents) {
  TempHome home;
  EXPECT_EQ(oMakeFolders(home.at("a/b/c")), 0);
  EXPECT_TRUE(oPathIsFolder(home.at("a/b/c")));
  // Asking again for folders that exist is a success, so callers need not check first. A plain
  // file in the middle of the path is an error.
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
    // The visitor returns true to go on. The first call gives 1 < 2 and continues, the second 2 <
    // 2 and stops, so the third file is not visited, whatever order the entries come in.
    return ++visits < 2;
  });
  EXPECT_EQ(visits, 2);
  // A folder that does not exist can be visited without harm.
  oVisitFolder(home.at("none"), [](const oFolderEntry&) { return true; });
}

TEST(FileSystem, TheFileBesideATargetLiesInItsFolderWithItsPermissions) {
  TempHome home;
  WriteFile(home.at("docs/target"), "old");
  // 0604 is an unusual mode that a new file would not get by default, so finding it on the new
  // file shows that it was taken from the target.
  fs::permissions(home.at("docs/target"), fs::perms(0604));
  std::string temp;
  int error = 0;
  FILE* file = oCreateFileBeside(home.at("docs/target"), &temp, &error);
  ASSERT_NE(file, nullptr) << error;
  struct stat info;
  ASSERT_EQ(fstat(fileno(file), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  // The name is empty when the file system allows unnamed files; only a named file has a folder
  // and a leaf to check.
  if (!temp.empty()) {
    EXPECT_EQ(oPathFolder(temp), home.at("docs"));
    EXPECT_EQ(oPathLeaf(temp)[0], '.') << "hidden from listings";
  }
  std::fputs("new", file);
  // The buffered text must reach the file before it takes the target's place, as the stream is
  // closed only afterwards.
  std::fflush(file);
  EXPECT_EQ(oPlaceFileBeside(file, temp, home.at("docs/target")), 0);
  std::fclose(file);
  EXPECT_EQ(ReadFile(home.at("docs/target")), "new");
  EXPECT_EQ(fs::status(home.at("docs/target")).permissions(), fs::perms(0604));
  // The target is the only entry left, so no second name for the new version remains in the
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.at("docs")), fs::directory_iterator()), 1);
  EXPECT_EQ(oCreateFileBeside(home.at("none/target"), &temp, &error), nullptr);
  EXPECT_EQ(error, ENOENT);
}

// On a file system that has them (ext4, tmpfs, btrfs, xfs) the new version
// is an unnamed file until it is complete, so a killed save leaves nothing.
TEST(FileSystem, TheFileBesideATargetHasNoNameWhereTheFileSystemAllowsIt) {
  TempHome home;
  // The probe asks for an unnamed file in the very folder the test uses, because support depends
  // on the file system it is on.
  const int probe = open(home.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files here";
  close(probe);
  // Starting from a text that is not empty shows that the call itself clears the name.
  std::string temp = "unset";
  int error = 0;
  FILE* file = oCreateFileBeside(home.at("target"), &temp, &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(temp, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 0);
  // An unnamed file that was not placed vanishes when its last descriptor is closed.
  std::fclose(file);
}

// What killed saves left beside a target goes at its next save; nothing
// else does, however alike its name.
TEST(FileSystem, TheNextSaveRemovesTheLeftoversOfItsTargetOnly) {
  TempHome home;
  // A leftover's name is a point, the target's leaf, the save marker and exactly six letters or
  // digits. XXXXXX fits that too.
  const char* const removed[] = {".Note.vsk.zelkovar-save-a1B2c3", ".Note.vsk.zelkovar-save-XXXXXX"};
  const char* const kept[] = {
      "Note.vsk",
      ".Other.vsk.zelkovar-save-a1B2c3",        // another target's
      ".Note.vsk.zelkovar-save-a1B2c",          // five characters
      ".Note.vsk.zelkovar-save-a1B2c3d",        // seven
      ".Note.vsk.zelkovar-save-a1B2c-",         // not a letter or digit
      "Note.vsk.zelkovar-save-a1B2c3",          // no point first
      ".Note.vsk.zelkovar-save-a1B2c3.backup",  // more after it
  };
  for (const char* name : removed) WriteFile(home.at(name), "left");
  for (const char* name : kept) WriteFile(home.at(name), "mine");
  // The word folder has six letters, so this name fits the pattern in full and only its being a
  // folder keeps it.
  fs::create_directory(home.at(".Note.vsk.zelkovar-save-folder"));
  std::string temp;
  int error = 0;
  FILE* file = oCreateFileBeside(home.at("Note.vsk"), &temp, &error);
  ASSERT_NE(file, nullptr) << error;
  std::fclose(file);
  // The new version itself may have a name here; it was never placed, so the test removes it.
  if (!temp.empty()) fs::remove(temp);
  for (const char* name : removed) EXPECT_FALSE(fs::exists(home.at(name))) << name;
  for (const char* name : kept) EXPECT_EQ(ReadFile(home.at(name)), "mine") << name;
  EXPECT_TRUE(fs::is_directory(home.at(".Note.vsk.zelkovar-save-folder"))) << "a folder is no leftover";
}

TEST(FileSystem, ATargetMadeReadOnlyIsRefused) {
  TempHome home;
  WriteFile(home.at("target"), "old");
  // Replacing a file by a rename needs write permission on its folder only, so a read-only target
  // has to be checked for separately. The refusal comes before anything is made: the target stays
  // the only entry.
  fs::permissions(home.at("target"), fs::perms(0444));
  std::string temp;
  int error = 0;
  EXPECT_EQ(oCreateFileBeside(home.at("target"), &temp, &error), nullptr);
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(ReadFile(home.at("target")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1);
}

TEST(FileSystem, CanonicalPathsOfFilesAndFoldersFollowLinks) {
  TempHome home;
  WriteFile(home.at("real/page.html"), "");
  fs::create_directory_symlink(home.at("real"), home.at("link"));
  std::string real;
  // The temporary folder may itself be reached through a link, so the expected paths are built on
  // its canonical form.
  ASSERT_TRUE(oCanonicalFolder(home.path(), &real));
  const struct {
    const char* path;
    bool exists;
    const char* canonical;
  } cases[] = {
      {"link/page.html", true, "/real/page.html"},
      {"link/../real", true, "/real"},
      {"link/none.html", false, ""},
  };
  for (const auto& c : cases) {
    std::string canonical;
    EXPECT_EQ(oCanonicalPath(home.at(c.path), &canonical), c.exists) << c.path;
    if (c.exists) {
      EXPECT_EQ(canonical, real + c.canonical) << c.path;
    }
  }
}

TEST(FileSystem, TypeCodesLiveInExtendedAttributes) {
  TempHome home;
  WriteFile(home.at("f"), "");
  uint32_t code = 0;
  EXPECT_FALSE(oGetFileCode(home.at("f"), oFileCode::type, &code));
  // Not every file system keeps extended attributes, so a failure to set one skips the rest. The
  // type and the creator are stored apart: setting the type leaves the creator unset.
  if (oSetFileCode(home.at("f"), oFileCode::type, 0x56739132) != 0) GTEST_SKIP() << "no extended attributes here";
  EXPECT_TRUE(oGetFileCode(home.at("f"), oFileCode::type, &code));
  EXPECT_EQ(code, 0x56739132u);
  EXPECT_FALSE(oGetFileCode(home.at("f"), oFileCode::creator, &code));
}

TEST(FileSystem, PathParts) {
  EXPECT_EQ(oPathFolder("/a/b"), "/a");
  EXPECT_EQ(oPathFolder("/a"), "/");
  // A name without a slash lies in the current folder, and a name directly under the root keeps
  // the slash as its folder.
  EXPECT_EQ(oPathFolder("a"), ".");
  EXPECT_EQ(oPathLeaf("/a/b"), "b");
  EXPECT_EQ(oPathLeaf("b"), "b");
}
}  // namespace
