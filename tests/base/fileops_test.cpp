// The file choosers and the save-changes question through the scripted
// host, and opening, replacing and deleting files.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/surf.h"
#include "platform/resources.h"
#include "support/fileops_fixture.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
TEST_F(FileOps, CancellingEitherChooserLeavesTheNameUnchanged) {
  const oFilename before = note;
  // Each nullopt scripts one cancelled chooser, so two are needed, one for the open and one for
  // the save. The recorded requests are then checked in the same order.
  dialogs.scriptFile(std::nullopt);
  dialogs.scriptFile(std::nullopt);
  EXPECT_FALSE(oOpenFileDialog("unused", &note, "n"));
  EXPECT_FALSE(oSaveFileDialog("Save", &note));
  EXPECT_TRUE(note.equals(before));
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);
  EXPECT_FALSE(dialogs.fileRequests[0].save);
  // The kind letter reaches the chooser as the endings of that kind, here both notebook endings.
  EXPECT_EQ(dialogs.fileRequests[0].endings,
            (std::vector<std::string>{".vsk", ".vkp"}));
  EXPECT_TRUE(dialogs.fileRequests[1].save);
  EXPECT_EQ(dialogs.fileRequests[1].prompt, "Save");
  EXPECT_EQ(dialogs.fileRequests[1].proposed, home.at("docs/Note.vsk"));
}

TEST_F(FileOps, AChoiceNamesTheChosenFolderAndName) {
  std::filesystem::create_directories(home.at("other"));
  // The host answers with a UTF-8 path. The name is stored in Mac Roman, where π is the single
  // byte B9, and must turn back into the same UTF-8 when a path is made from it.
  dialogs.scriptFile(home.at("other/Plan \xCF\x80.vsk")); // "π" in UTF-8
  EXPECT_TRUE(oSaveFileDialog("Save", &note));
  EXPECT_EQ(note.get_name(), "Plan \xB9.vsk") << "the name in Mac Roman";
  EXPECT_EQ(oFilenameToPath(note), home.at("other/Plan \xCF\x80.vsk"));

  dialogs.scriptFile(home.at("other/x.txt"));
  EXPECT_TRUE(oOpenFileDialog(nullptr, &note, nullptr));
  EXPECT_TRUE(dialogs.fileRequests.back().endings.empty())
      << "no kinds: every file";
}

TEST_F(FileOps, TheSaveChangesQuestion) {
  const struct {
    int closingItem;
    int answer;
  } cases[] = {{1, 1}, {2, 0}, {3, 2}};
  // The answer is not the item number: item 2 gives 0 and item 3 gives 2, so callers must not
  // compare it with dialog items.
  for (const auto &c : cases) {
    dialogs.script({kSaveChangesDialogId, nullptr, c.closingItem});
    EXPECT_EQ(oSaveChangesDialogCFString("Note"), c.answer) << c.closingItem;
  }
  // With an answer preset no dialog is scripted, and the count of shown dialogs stays at the three
  // from the loop.
  mPhoneySaveAnswer = 2;
  EXPECT_EQ(oSaveChangesDialogCFString("Note"), 2);
  EXPECT_EQ(dialogs.shown.size(), 3u) << "a preset answer asks nothing";
}

// The document's name goes into the question as it is, a % in it too.
TEST_F(FileOps, TheSaveChangesQuestionNamesTheDocumentAsItIs) {
  // The wording comes from the application's resources, so they must be open before the question
  // is asked. The macro stops the test here, as a fatal failure inside the helper would only leave
  // the helper.
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  dialogs.script({kSaveChangesDialogId, nullptr, 2});
  EXPECT_EQ(oSaveChangesDialogCFString("100% %s %d"), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The name must not be read as a format: %s and %d come through unchanged.
  EXPECT_EQ(dialogs.shown[0].second.text[5],
            "The changes to 100% %s %d will be lost if you don't save them.");
  oCloseResourceFile();
}

TEST_F(FileOps, OpeningAMissingFileRaisesTheSystemErrorNamingTheFile) {
  // The raised code is the system's errno value, and the extra text carries the bare file name
  // without its folder.
  EXPECT_EQ(oPROTECT(oFileOpen(note, "rt")), ENOENT);
  EXPECT_STREQ(oGetErrorAuxString(), "Note.vsk");
  // The error was expected, so it is dropped once it has been checked.
  oDropError();
}

TEST_F(FileOps, DeletingAndReplacing) {
  EXPECT_FALSE(oDeleteFile(note)) << "nothing to delete";
  WriteFile(home.at("docs/Note.vsk"), "old");
  WriteFile(home.at("docs/new"), "new");
  oFilename fresh;
  mConvertNSPathToFilename(home.at("docs"), &fresh, "new");
  // The first name is the one replaced and the second is the file moved onto it. Afterwards the
  // target holds "new" and the second name no longer exists.
  EXPECT_EQ(oPROTECT(oRenameReplace(note, fresh)), 0);
  EXPECT_EQ(ReadFile(home.at("docs/Note.vsk")), "new");
  EXPECT_FALSE(fresh.exists());
  EXPECT_TRUE(oDeleteFile(note));
  EXPECT_FALSE(note.exists());

  // An empty name is refused with the program's own code, while the missing source in the next
  // check gives the system's ENOENT. "new" is missing because the earlier replace moved it away.
  EXPECT_EQ(oPROTECT(oRenameReplace(note, oFilename())), kErrNotFound)
      << "an empty name";
  EXPECT_EQ(oPROTECT(oRenameReplace(note, fresh)), ENOENT)
      << "a failed move is reported";
}

TEST_F(FileOps, OpeningWithTheDefaultApplicationHandsOverTheFileUri) {
  std::vector<std::string> launched;
  // The recorder stands in for the real launch and returns true as a successful one would. It
  // holds a reference to the local vector, so it must be taken out before the test returns.
  oSetLaunchRecorder([&](const std::string &uri) {
    launched.push_back(uri);
    return true;
  });
  WriteFile(home.at("docs/Note.vsk"), "");
  oOpenUsingDoubleClick(note);
  oSetLaunchRecorder(nullptr);
  EXPECT_EQ(launched,
            std::vector<std::string>{"file://" + home.at("docs/Note.vsk")});
}
} // namespace
