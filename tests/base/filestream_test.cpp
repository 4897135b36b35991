// File streams: line ends in files, the safe save and its failures, and
// reading files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "support/filesizelimit.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
class FileStreams : public ModelTest {
 protected:
  TempHome home;
  // Members are initialised in the order of their declaration: folder needs home, and targetPath
  // needs folder. Reordering them would read a member before it is built.
  const std::string folder = home.at("docs");
  const std::string targetPath = folder + "/Note.vsk";
  oFilename target;

  void SetUp() override {
    ModelTest::SetUp();
    // The folder has to be there before the name is made, because a missing folder would leave the
    // target without a folder id.
    std::filesystem::create_directories(folder);
    mConvertNSPathToFilename(folder, &target, "Note.vsk");
  }

  // The names in the folder, so that a left-over temporary file shows.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
  }

  // Writes through a new stream of the target, then closes it; the code
  // of the protected region.
  int16_t save(const std::function<void(oOFileStream*)>& write) {
    // The inner protected region catches an error from the writing so that close() still runs. If
    // close() raises nothing itself, oCheck passes the caught code on to the outer region, whose
    // result is returned. Checking the code before the close would leave the stream open after a
    // failed write.
    return oPROTECT({
      oOFileStream* out = oNewOFileStream(&target, false);
      const int16_t code = oPROTECT(write(out));
      out->close();
      oCheck(code);
    });
  }
};

TEST_F(FileStreams, FileTextEndsLinesWithLineFeeds) {
  EXPECT_EQ(save([](oOFileStream* out) {
              out->putLine("a");
              // Each carriage return becomes a line feed by itself, so "\r\n" gives two line feeds
              // and an empty line. The \r from putF stays a \r, and the final "b A" is what putInt
              // writes for 33.
              out->putText("b\r\nc\rd", 6);
              out->putF("%d\r", 5);
              out->putInt(33);
            }),
            0);
  EXPECT_EQ(ReadFile(targetPath), "a\nb\n\nc\nd5\rb A") << "only putText changes carriage returns";
}

TEST_F(FileStreams, ASuccessfulSaveReplacesTheTargetAndLeavesNoTemporaryFile) {
  WriteFile(targetPath, "old content");
  // The mode is set by hand so that the check at the end does not depend on the default
  // permissions for new files.
  std::filesystem::permissions(targetPath, std::filesystem::perms(0640));
  EXPECT_EQ(save([](oOFileStream* out) { out->putString("new content"); }), 0);
  EXPECT_EQ(ReadFile(targetPath), "new content");
  EXPECT_EQ(entries(), std::vector<std::string>{"Note.vsk"});
  EXPECT_EQ(std::filesystem::status(targetPath).permissions(), std::filesystem::perms(0640))
      << "the new version keeps the permissions of the old";
}

TEST_F(FileStreams, AFailedWriteLeavesTheOldTargetAndRaisesItsError) {
  // The old content is longer than the limit and both new texts, so a target that was cut or
  // partly overwritten could not pass for it.
  const std::string old(5000, 'o');
  WriteFile(targetPath, old);
  const struct {
    const char* what;
    // With 100000 bytes putString itself runs into the limit. The 2000 bytes still fit in the
    // buffer, so the write seems to succeed and the error appears first in close(), which must
    // report it just the same.
    size_t bytes;  // written; the limit is 1000 bytes
  } cases[] = {
      {"the failure shows while writing", 100000},
      {"the failure shows only when the buffer is flushed at the close", 2000},
  };
  for (const auto& c : cases) {
    int16_t code;
    {
      // The limit ends with this block, before the files are checked and the next case starts. The
      // old target was written earlier, since its 5000 bytes would not fit under the limit.
      FileSizeLimit limit(1000);
      const std::string text(c.bytes, 'n');
      code = save([&](oOFileStream* out) { out->putString(text.c_str()); });
    }
    EXPECT_EQ(code, EFBIG) << c.what;
    EXPECT_EQ(ReadFile(targetPath), old) << c.what;
    EXPECT_EQ(entries(), std::vector<std::string>{"Note.vsk"}) << c.what;
  }
}

TEST_F(FileStreams, CloseOfAFailedStreamRaisesTheFirstErrorAgain) {
  FileSizeLimit limit(10);
  const std::string text(100000, 'n');
  // Declared outside the protected regions because one stream is used across several of them.
  oOFileStream* out = nullptr;
  EXPECT_EQ(oPROTECT(out = oNewOFileStream(&target, true)), 0);
  EXPECT_EQ(oPROTECT(out->putString(text.c_str())), EFBIG);
  EXPECT_EQ(oPROTECT(out->putChar('x')), EFBIG) << "a failed stream keeps failing";
  // close() is called even after the failure. It reports the first error once more, and afterwards
  // neither a target nor a temporary file is there.
  EXPECT_EQ(oPROTECT(out->close()), EFBIG);
  EXPECT_FALSE(std::filesystem::exists(targetPath));
  EXPECT_TRUE(entries().empty());
}

TEST_F(FileStreams, AnAbandonedStreamLeavesTheTargetAlone) {
  WriteFile(targetPath, "kept");
  oOFileStream* out = nullptr;
  EXPECT_EQ(oPROTECT(out = oNewOFileStream(&target, false)), 0);
  EXPECT_EQ(oPROTECT(out->putString("half written")), 0);
  // Takes the place of close(): what was written is thrown away together with the temporary file,
  // and the target is not replaced.
  out->abandon();
  EXPECT_EQ(ReadFile(targetPath), "kept");
  EXPECT_EQ(entries(), std::vector<std::string>{"Note.vsk"});
}

TEST_F(FileStreams, ASaveOverAFileMadeReadOnlyIsRefusedAndLeavesIt) {
  WriteFile(targetPath, "locked");
  std::filesystem::permissions(targetPath, std::filesystem::perms(0444));
  // Moving a new file over an old one by rename needs write permission on the folder, not on the
  // file. The read-only mode of the target therefore has to be respected by a check of its own,
  // which gives EACCES.
  EXPECT_EQ(save([](oOFileStream* out) { out->putString("new content"); }), EACCES);
  EXPECT_EQ(std::string(oGetErrorAuxString()), "Note.vsk");
  oDropError();
  EXPECT_EQ(ReadFile(targetPath), "locked");
  EXPECT_EQ(std::filesystem::status(targetPath).permissions(), std::filesystem::perms(0444));
  EXPECT_EQ(entries(), std::vector<std::string>{"Note.vsk"});
}

// A save killed while it writes leaves the target whole; whatever it left
// beside it goes at the next save of the target.
TEST_F(FileStreams, ASaveKilledWhileWritingLeavesNothingAfterTheNextSave) {
  WriteFile(targetPath, "old content");
  // Several killed saves in a row may leave more than one file behind, and the single good save
  // below has to clear them all.
  for (int i = 0; i < 3; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      oOFileStream* out = oNewOFileStream(&target, false);
      out->putString("half written");
      // Pushes the buffered text out to the file, so that the kill finds a temporary file with
      // content in it.
      std::fflush(nullptr);
      // SIGKILL cannot be caught, so no destructor or exit handler of the child gets the chance to
      // tidy up.
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died by the signal; one that ended earlier for another reason would
    // leave the clean-up untested.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  EXPECT_EQ(ReadFile(targetPath), "old content");
  EXPECT_EQ(save([](oOFileStream* out) { out->putString("new content"); }), 0);
  EXPECT_EQ(ReadFile(targetPath), "new content");
  EXPECT_EQ(entries(), std::vector<std::string>{"Note.vsk"});
}

TEST_F(FileStreams, AStreamIntoAMissingFolderIsRefusedNamingTheFile) {
  // A folder that does not exist has no id, so the whole path goes into the name. The extra text
  // is then that full path, and the refusal comes on opening, before anything is written.
  oFilename missing(0, 0, folder + "/none/Note.vsk");
  EXPECT_EQ(oPROTECT(oNewOFileStream(&missing, false)), ENOENT);
  EXPECT_EQ(std::string(oGetErrorAuxString()), missing.get_name());
  oDropError();
}

TEST_F(FileStreams, FileInputFoldsLineEndsButKeepsNulAndEveryByte) {
  // The length is given because the text contains a NUL, where a plain C string would end. Ten
  // bytes go in and nine characters come out, as \r\n counts as one line end.
  WriteFile(targetPath, std::string("a\r\nb\rc\0d\xFF\xB0", 10));
  // Holds int, not char, so that the byte FF stays 255 and cannot be confused with the
  // end-of-input value.
  std::vector<int> chars;
  EXPECT_EQ(oPROTECT({
              oIFileStream* in = oNewIFileStream(&target);
              for (int c; (c = in->getChar()) != kEndOfInput;) chars.push_back(c);
              in->close();
            }),
            0);
  EXPECT_EQ(chars, (std::vector<int>{'a', '\n', 'b', '\n', 'c', 0, 'd', 0xFF, 0xB0}));
}

TEST_F(FileStreams, FileInputReadsBinaryDataAndPositions) {
  WriteFile(targetPath, "0123\r\n456");
  // Binary reads do not fold line ends: after four bytes the position is 4, and the rest still
  // begins with \r\n. seek counts from the start of the file, so 1 leads to the character '1'.
  EXPECT_EQ(oPROTECT({
              oIFileStream* in = oNewIFileStream(&target);
              char buf[4];
              int32_t actual;
              in->getBinary(buf, 4, &actual);
              EXPECT_EQ(std::string(buf, 4), "0123");
              EXPECT_EQ(in->tell(), 4);
              EXPECT_EQ(in->getAllBinaryData(), "\r\n456");
              in->seek(1);
              EXPECT_EQ(in->getChar(), '1');
              in->close();
            }),
            0);
}

// A pushed-back character is the next byte read raw as well, from a file
// as from memory, so that a notebook pasted and one opened read the same.
TEST_F(FileStreams, RawBytesAfterAPushedBackLineEndAreTheSameFromAFileAndFromMemory) {
  const struct {
    std::string text;
    // For "\r\nAB", getChar takes both bytes and gives one \n. Pushing it back must put that
    // single \n in front of "AB", so the raw read gives "\nAB" and not "\r\nA".
    std::string raw;  // getChar, unGetChar of what it gave, getBinary(3)
  } cases[] = {
      {"\rAB", "\nAB"},
      {"\r\nAB", "\nAB"},
      {"xAB", "xAB"},
  };
  for (const auto& c : cases) {
    WriteFile(targetPath, c.text);
    oIFileStream* file = nullptr;
    ASSERT_EQ(oPROTECT(file = oNewIFileStream(&target)), 0);
    oIMemoryStream* memory = oNewIMemoryStream(c.text.data(), static_cast<int32_t>(c.text.size()));
    // The casts give both entries one type, which the braced list needs. Each stream is closed at
    // the end of its own round.
    for (oIStream* in : {static_cast<oIStream*>(file), static_cast<oIStream*>(memory)}) {
      in->unGetChar(in->getChar());
      char buf[3];
      int32_t actual = 0;
      in->getBinary(buf, 3, &actual);
      EXPECT_EQ(std::string(buf, static_cast<size_t>(actual)), c.raw) << (in == file ? "file" : "memory");
      in->close();
    }
  }
}

TEST_F(FileStreams, OpeningAMissingFileForReadingRaisesTheSystemError) {
  // SetUp names the target but does not create it, so the folder is there and only the file is
  // missing.
  EXPECT_EQ(oPROTECT(oNewIFileStream(&target)), ENOENT);
  EXPECT_EQ(std::string(oGetErrorAuxString()), "Note.vsk");
  oDropError();
}
}  // namespace
