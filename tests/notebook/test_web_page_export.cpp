// Saving a notebook as a web page: the name proposed, the three files in
// the folder chosen, what a locked notebook and a cancelled dialog leave,
// and the notebook's own document and unsaved mark afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/error.h"
#include "base/filename.h"
#include "documentsupport/notebook_fixture.h"
#include "layout/usercommand.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/webexport.h"
#include "support/tempfolder.h"

namespace {
namespace fs = std::filesystem;

// Each test opens a document in a temporary home and scripts the answers before it runs the
// export, since the chooser and the page dialog take them while the command is running. The export
// is reached through its menu command or by calling DoSaveAsHTML directly. Afterwards the tests
// look at the files on disk, at what the dialogs recorded and at the state of the view.
const std::string kDocument = "~v300 200\n~w100 120 300 400 0 1 0 1 ~V?v0 (x)~p0\n0 ~A(x+x=4)~p0\n0 ~e\n";
constexpr int16_t kPageDialog = 849;
constexpr int16_t kTitle = 2, kParagraph = 5, kSave = 8, kCancel = 9;
constexpr int32_t kSaveAsWebPage = 0x7569;

class WebPageExport : public ProgramStartTest {
 protected:
  // The web folder is created empty, so tests that expect nothing to be written can simply check
  // that it still is.
  void SetUp() override {
    ProgramStartTest::SetUp();
    WriteFile(home.at("docs/My Notes.vsk"), kDocument);
    oFilename file;
    ASSERT_TRUE(oFilenameFromPath(home.at("docs/My Notes.vsk"), &file));
    view = OpenFileView(&file, false);
    ASSERT_NE(view, nullptr);
    fs::create_directories(home.at("web"));
  }

  // The user chooses the path in the save chooser and fills in the page
  // dialog, closing it with the item.
  void answer(const std::string& path, const char* title = "", const char* paragraph = "", int closing = kSave) {
    dialogs.scriptFile(path);
    // The dialog handler runs after this method has returned, so it captures copies of the strings
    // and not the caller's pointers.
    const std::string t = title, p = paragraph;
    dialogs.script({kPageDialog,
                    [=](oDialogItems& items) {
                      items.text[kTitle] = t;
                      items.text[kParagraph] = p;
                    },
                    closing});
  }
  // A set makes the result independent of directory order. Subfolders are listed too, by their
  // last name only.
  std::set<std::string> filesIn(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(home.at(folder))) names.insert(entry.path().filename().string());
    return names;
  }

  TempHome home;
  FileView* view = nullptr;
};

struct ProposalCase {
  const char* document;
  const char* proposed;
};

// Letters are lowered, spaces and bytes outside ASCII dropped and the ending replaced, so
// "r\x8Esum\x8E 2.vsk" gives "rsum2.vkp". When nothing is left before the ending, the name falls
// back to "notebook".
TEST_F(WebPageExport, TheNameProposedIsTheDocumentsFlattenedWithThePluginEnding) {
  for (const ProposalCase& c : {ProposalCase{"My Notes.vsk", "mynotes.vkp"},
                                {"Graph.VKP", "graph.vkp"},
                                {"Notes", "notes.vkp"},
                                {"r\x8Esum\x8E 2.vsk", "rsum2.vkp"},
                                {"\xBD.vsk", "notebook.vkp"},
                                {".vsk", "notebook.vkp"}}) {
    // Only the name held by the view changes. The file on disk keeps its own, which is why the
    // folder still lists just My Notes.vsk at the end.
    oConstructFilename(&view->filename, &view->filename, c.document, nullptr);
    dialogs.scriptFile(std::nullopt);
    DoSaveAsHTML();
    // Requests pile up over the loop, so the newest is at the back; reading the back of an empty
    // list would be undefined, hence the assertion.
    ASSERT_FALSE(dialogs.fileRequests.empty());
    EXPECT_TRUE(dialogs.fileRequests.back().save);
    EXPECT_EQ(dialogs.fileRequests.back().prompt, "Save");
    EXPECT_EQ(dialogs.fileRequests.back().proposed, home.at(std::string("docs/") + c.proposed)) << c.document;
  }
  EXPECT_TRUE(dialogs.shown.empty()) << "a cancelled chooser asks nothing more";
  EXPECT_EQ(filesIn("docs"), std::set<std::string>{"My Notes.vsk"});
}

struct ChoiceCase {
  const char* chosen;
  const char* bare;
};

TEST_F(WebPageExport, TheNotebookThePageAndTheServerFileGoIntoTheFolderChosen) {
  for (const ChoiceCase& c : {ChoiceCase{"Page.html", "page"},
                              {"Graph.VKP", "graph"},
                              {"My Page", "mypage"},
                              {"\xCE\xA9.html", "notebook"},
                              {".html", "notebook"}}) {
    // The count of folders made so far keeps the names apart: the two cases that both give
    // "notebook" get notebook-3 and notebook-4. Each export thus starts in an empty folder and the
    // exact comparison of file names holds.
    const std::string folder = std::string("web/") + c.bare + "-" + std::to_string(filesIn("web").size());
    fs::create_directories(home.at(folder));
    answer(home.at(folder + "/" + c.chosen), "Title", "Words");
    tUserCommand(kSaveAsWebPage, 0);
    const std::string bare = c.bare;
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{bare + ".vkp", bare + ".html", "htaccess"})) << c.chosen;
    EXPECT_EQ(ReadFile(home.at(folder + "/htaccess")), "AddType plugin/x-voskarin vkp\n");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(ReadFile(home.at(folder + "/" + bare + ".vkp")).rfind("~v300", 0), 0u);
    EXPECT_NE(ReadFile(home.at(folder + "/" + bare + ".html")).find("<embed src=\"" + bare + ".vkp\""),
              std::string::npos);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WebPageExport, TheTitleComesEscapedInTheHeadAndTheHeading) {
  // The ampersand has to be escaped without touching the entities made for the other characters;
  // otherwise "&lt;" would come out as "&amp;lt;" and the exact matches below would fail.
  answer(home.at("web/Page.html"), "Sums & \"<products>\"", "x < 1");
  DoSaveAsHTML();
  const std::string page = ReadFile(home.at("web/page.html"));
  EXPECT_NE(page.find("<TITLE>Sums &amp; &quot;&lt;products&gt;&quot;</TITLE>\n"), std::string::npos) << page;
  EXPECT_NE(page.find("<H1>Sums &amp; &quot;&lt;products&gt;&quot;</H1>\n"), std::string::npos) << page;
  EXPECT_NE(page.find("<P>\nx &lt; 1\n<P>\n"), std::string::npos) << page;
}

TEST_F(WebPageExport, TheNotebookKeepsItsDocumentItsHoldAndItsUnsavedMark) {
  view->notebook->changed = 1;
  answer(home.at("web/Page.html"));
  DoSaveAsHTML();
  EXPECT_EQ(view->notebook->changed, 1) << "its own document was not saved";
  EXPECT_EQ(view->filename.get_name(), "My Notes.vsk");
  EXPECT_NE(view->lockfile, nullptr) << "the document is still held";
  EXPECT_EQ(ReadFile(home.at("docs/My Notes.vsk")), kDocument);
}

// No answers are scripted, because the refusal must come as a single message before the chooser
// opens.
TEST_F(WebPageExport, ALockedNotebookIsRefusedBeforeAnythingIsAskedOrWritten) {
  view->notebook->encryptKey = 1;
  view->notebook->encryptLock = 1;
  tUserCommand(kSaveAsWebPage, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13350));
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_TRUE(filesIn("web").empty());
}

// The chooser has already returned a path when the page dialog is cancelled, so choosing a
// destination must not create any file by itself.
TEST_F(WebPageExport, CancellingThePageDialogWritesNothing) {
  answer(home.at("web/Page.html"), "Title", "", kCancel);
  DoSaveAsHTML();
  EXPECT_TRUE(filesIn("web").empty());
}
}  // namespace
