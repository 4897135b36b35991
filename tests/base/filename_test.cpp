// File names: folders as ids, names, moving within the folder tree, and
// the refusal of names that cannot be one path component or do not fit.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "base/filename.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
class FileNames : public ModelTest {
 protected:
  TempHome home;

  // The entry name of the folder at path (made when missing).
  oFilename in(const std::string& folder, const char* name) {
    // The folder must exist before the conversion, which otherwise leaves the folder id as it was
    // and sets the name alone.
    std::filesystem::create_directories(folder);
    oFilename fn;
    mConvertNSPathToFilename(folder, &fn, name);
    return fn;
  }

  // Turning a name into a path can raise an error. The protected region changes that into a code,
  // so a failure is reported here and an empty path goes back to the caller.
  std::string pathOf(const oFilename& fn) {
    std::string path;
    EXPECT_EQ(oPROTECT(path = oFilenameToPath(fn)), 0);
    return path;
  }
};

TEST_F(FileNames, ADefaultFileNameHasNoFolderNameOrExistence) {
  const oFilename fn;
  EXPECT_EQ(fn.get_name(), "");
  EXPECT_STREQ(fn.get_Cname(), "");
  EXPECT_EQ(fn.get_Pname()[0], 0);
  EXPECT_FALSE(fn.exists());
  EXPECT_EQ(oGetFriendlyFilename(fn), "");
}

TEST_F(FileNames, OneFolderHasOneIdWhicheverPathNamesIt) {
  const oFilename a = in(home.at("f"), "x");
  // The detour through .. and the closing slash spell the same folder differently. Equality rests
  // on the folder id, so both spellings must end in one id.
  const oFilename b = in(home.at("f/../f/"), "x");
  EXPECT_EQ(a.vRefNum, kFileSystemVolume);
  EXPECT_GT(a.parID, 0);
  EXPECT_TRUE(a.equals(b));
  EXPECT_FALSE(oFilenamesEqual(a, in(home.at("f"), "X"))) << "names compare in exact case";
  EXPECT_EQ(pathOf(a), home.at("f/x"));
}

TEST_F(FileNames, AMissingFolderLeavesVolumeAndIdButSetsTheName) {
  oFilename fn(0, 0, "before");
  mConvertNSPathToFilename(home.at("missing"), &fn, "after");
  EXPECT_EQ(fn.parID, 0);
  EXPECT_EQ(fn.get_name(), "after");
}

TEST_F(FileNames, ConstructingJoinsThePartsInTheOldFolderOrOnTheDesktop) {
  oFilename fn = in(home.at("f"), "old");
  // Source and result are the same object, so the old folder has to survive while the new name is
  // put together.
  oConstructFilename(&fn, &fn, "Report", ".txt");
  EXPECT_EQ(pathOf(fn), home.at("f/Report.txt"));

  oFilename onDesktop;
  // Without an old name the folder is the desktop, and a null ending adds nothing to the name.
  oConstructFilename(&onDesktop, nullptr, "Trace", nullptr);
  EXPECT_EQ(pathOf(onDesktop), home.at("Trace")) << "without a desktop folder the desktop is home";
}

TEST_F(FileNames, ACopyKeepsItsNameWhenTheSourceChanges) {
  oFilename source = in(home.at("f"), "first");
  const oFilename copy = source;
  source.set_name("second");
  EXPECT_EQ(copy.get_name(), "first");
}

TEST_F(FileNames, MovingDownAndUpTheFolderTree) {
  WriteFile(home.at("f/sub/file"), "x");
  oFilename fn = in(home.at("f"), "sub");
  EXPECT_TRUE(fn.setToSubFile("file"));
  EXPECT_EQ(pathOf(fn), home.at("f/sub/file"));
  // A refused step down must leave the name as it was, which the path check after it confirms.
  EXPECT_FALSE(fn.setToSubFile("other")) << "a plain file holds no entries";
  EXPECT_EQ(pathOf(fn), home.at("f/sub/file"));

  // Going up makes the containing folder the entry itself: f/sub/file becomes the entry "sub" in
  // f, not an empty name inside f/sub.
  fn.setToParentDir();
  EXPECT_EQ(fn.get_name(), "sub");
  EXPECT_EQ(pathOf(fn), home.at("f/sub"));
  EXPECT_TRUE(fn.exists());

  oFilename folder = in(home.at("f"), "kept");
  // Unlike setToSubFile, this changes the folder and keeps the name, and no file called "kept" has
  // to exist in either place.
  oGetSubDirectoryFilename(&folder, "sub");
  EXPECT_EQ(pathOf(folder), home.at("f/sub/kept")) << "the name part stays";
  oGetSubDirectoryFilename(&folder, "none");
  EXPECT_EQ(pathOf(folder), home.at("f/sub/kept")) << "no such folder: unchanged";
}

TEST_F(FileNames, NamesAreMacRomanAndBecomeUtf8OnlyInPaths) {
  const oFilename fn = in(home.at("f"), "\xB9r\x8E");  // π r é
  EXPECT_EQ(pathOf(fn), home.at("f/πré"));
  oFilename back;
  EXPECT_TRUE(oFilenameFromPath(home.at("f/πré"), &back));
  EXPECT_EQ(back.get_name(), "\xB9r\x8E");
  // The conversion fails as a whole, so the output still holds the name from the successful call
  // before it.
  EXPECT_FALSE(oFilenameFromPath(home.at("f/日本"), &back)) << "a name Mac Roman cannot hold";
  EXPECT_EQ(back.get_name(), "\xB9r\x8E");
}

TEST_F(FileNames, AnEntryNameThatIsNotOnePathComponentIsRefused) {
  for (const char* name : {"a/b", "..", "."}) {
    // Making such a name succeeds; the refusal comes when it is turned into a path. exists()
    // answers false for it and raises nothing.
    const oFilename fn = in(home.at("f"), name);
    EXPECT_EQ(oPROTECT(oFilenameToPath(fn)), kErrBadName) << name;
    EXPECT_FALSE(fn.exists()) << name;
  }
  // An id that stands for no folder is an error of its own, different from a bad name. With volume
  // and id both 0 the name is taken as a whole path, and slashes are then allowed.
  EXPECT_EQ(oPROTECT(oFilenameToPath(oFilename(kFileSystemVolume, 99999, "x"))), kErrFolderNotFound);
  EXPECT_EQ(pathOf(oFilename(0, 0, "/tmp/a/b")), "/tmp/a/b") << "without a folder the name is a path";
}

TEST_F(FileNames, LengthPrefixedFormsRefuseWhatDoesNotFit) {
  unsigned char p[257];
  EXPECT_EQ(mCstrtoCPstr(p, "abc"), 3);
  // The result has a length byte in front and a NUL behind, so "abc" takes five bytes: 3, a, b, c,
  // 0. The returned 3 counts the text alone.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 5), std::string("\3abc\0", 5));
  unsigned char c[258];
  mPstrtoCPstr(c, p);
  EXPECT_STREQ(reinterpret_cast<char*>(c + 1), "abc");

  // One length byte counts up to 255, so 255 characters are the longest text that fits. At 256 the
  // length-prefixed forms raise an error instead of cutting the text.
  const std::string fits(255, 'n');
  const std::string tooLong(256, 'n');
  EXPECT_EQ(oFilename(0, 0, fits).get_Pname()[0], 255);
  EXPECT_EQ(oPROTECT(oFilename(0, 0, tooLong).get_Pname()), kErrNameTooLong);
  EXPECT_EQ(oPROTECT(mCstrtoCPstr(p, tooLong.c_str())), kErrNameTooLong);
  EXPECT_EQ(oFilename(0, 0, tooLong).get_name(), tooLong) << "the name itself is never cut";
  // The length byte decides where the name ends: 3 takes "abc" and leaves "def" unread.
  EXPECT_EQ(oFilename(0, 0, reinterpret_cast<const unsigned char*>("\3abcdef")).get_name(), "abc");
}

TEST_F(FileNames, TheTimeStampedNameStaysInItsFolder) {
  struct tm moment = {};
  // struct tm counts years from 1900 and months from 0, so 2 is March and appears as 03 in the
  // name.
  moment.tm_year = 2006 - 1900;
  moment.tm_mon = 2;
  moment.tm_mday = 4;
  moment.tm_hour = 5;
  moment.tm_min = 6;
  moment.tm_sec = 7;
  oFilename fn = in(home.at("f"), "whatever");
  // timegm reads the fields as UTC, and the name must show the same hour. The old name "whatever"
  // is dropped; only its folder is used.
  oTimestampFile(&fn, "Trace", timegm(&moment));
  EXPECT_EQ(pathOf(fn), home.at("f/Trace_2006-03-04-05-06-07.txt"));
}

TEST_F(FileNames, FileUrlsArePercentEncodedAndMarkFolders) {
  WriteFile(home.at("a b/c%d"), "");
  // The blank becomes %20 and the % itself %25, while the slashes between folders stay as they
  // are.
  EXPECT_EQ(in(home.at("a b"), "c%d").getFileURL(), "file://" + home.at("a%20b/c%25d"));
  // An empty name stands for the folder itself, and its address ends in a slash.
  EXPECT_EQ(in(home.at("a b"), "").getFileURL(), "file://" + home.at("a%20b/"));
}
}  // namespace
