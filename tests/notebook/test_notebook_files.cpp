// Notebook files: opening documents into windows, saving, the question
// when a changed notebook closes, reverting, auto-saving, the template of
// new notebooks, and quitting with changed notebooks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/breath.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/events.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/menus.h"
#include "base/printing.h"
#include "base/specialfolders.h"
#include "base/window.h"
#include "comment_fixture.h"
#include "dialogs/password.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/nbfiles.h"
#include "notebook/nbstart.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "platform/eventqueue.h"
#include "platform/events.h"
#include "platform/fsys.h"
#include "platform/headless.h"
#include "platform/instance.h"
#include "platform/resources.h"
#include "shell/events.h"
#include "shell/genmenu.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
namespace fs = std::filesystem;

// A document as the program writes it with the default settings left out:
// x declared, then an assumption.
const std::string kHead = "~v300 200\n~w100 120 300 400 0 1 0 1 ";
const std::string kDocument = kHead + "~V?v0 (x)~p0\n0 ~A(x+x=4)~p0\n0 ~e\n";
const std::string kEmptyAssumption = kHead + "~V?v0 (x)~p0\n0 ~A(?)~p0\n0 ~e\n";
// Damaged after its second assumption.
const std::string kDamaged =
    kHead + "~V?v0 (x)~p0\n0 ~A(x=1)~p0\n0 ~A(x=2)~p0\n0 ~p7\n";

// Dialog 802's buttons.
constexpr int kSave = 1, kCancel = 2, kDiscard = 3;
constexpr int16_t kSaveChanges = 802;

class NotebookFiles : public ProgramStartTest {
protected:
  TempHome home;

  void SetUp() override {
    ProgramStartTest::SetUp();
    KeepRunning = 1;
    fs::create_directories(home.at("docs"));
  }
  void TearDown() override {
    mTermination = oTermination::none;
    mPhoneySaveAnswer = -1;
    Lifeboats = 0;
    mOptionModifier = 0;
    oCurrentModifiers() = 0;
    ReadingWithOption = false;
    KeepRunning = 0;
    ProgramStartTest::TearDown();
  }

  std::string doc(const std::string &name) const {
    return home.at("docs/" + name);
  }

  static oFilename fileOf(const std::string &path) {
    oFilename file;
    EXPECT_TRUE(oFilenameFromPath(path, &file)) << path;
    return file;
  }

  FileView *open(const std::string &path, int16_t *error = nullptr) {
    const oFilename file = fileOf(path);
    FileView *view = nullptr;
    const int16_t code = oPROTECT(view = OpenFileView(&file, false));
    if (error)
      *error = code;
    else
      EXPECT_EQ(code, 0) << path;
    if (code)
      oDropError();
    return view;
  }

  // A document on disk opened in its window, made changed.
  FileView *changedDocument(const std::string &name) {
    WriteFile(doc(name), kDocument);
    FileView *view = open(doc(name));
    if (view)
      view->notebook->changed = 1;
    return view;
  }

  // The document opened, given a password, locked as a document saved with
  // it opens, and made changed.
  FileView *lockedChangedDocument(const std::string &name,
                                  const char *password) {
    FileView *view = changedDocument(name);
    if (!view)
      return nullptr;
    std::string typed = password;
    SetNotebookPassword(view->notebook, typed.data());
    view->notebook->encryptLock = 1;
    dialogs.messages.clear();
    return view;
  }

  static oWindow *windowOf(oPane *view) {
    return static_cast<oWindow *>(view->parent);
  }
  static int views() {
    int n = 0;
    for (NotebookView *v = NBViewList; v; v = v->nextView)
      ++n;
    return n;
  }
  static std::string titleOf(oPane *view) {
    std::string title;
    view->getTitle(&title);
    return title;
  }
  static std::string props(FileView *view) {
    return PrintTree(view->notebook->theory);
  }

  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto &m : dialogs.messages)
      texts.push_back(m.text);
    return texts;
  }

  void answerSaveChanges(int button) {
    dialogs.script({kSaveChanges, nullptr, button});
  }
};

// Opening.

TEST_F(NotebookFiles, AnOpenDocumentComesToTheFrontInsteadOfOpeningTwice) {
  WriteFile(doc("a.vsk"), kDocument);
  FileView *first = open(doc("a.vsk"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(open(doc("a.vsk")), first);
  EXPECT_EQ(views(), 1);
  EXPECT_EQ(titleOf(first), "a.vsk");
  EXPECT_EQ(props(first), "(M (V x) (A (= (+ $x $x) 4)))");
  EXPECT_FALSE(first->untitled);
  EXPECT_FALSE(first->notebook->changed);
  EXPECT_EQ(ActiveNBView, first) << "brought to life and activated";
  EXPECT_TRUE(windowOf(first)->initialized);
}

TEST_F(NotebookFiles, AnOpenDocumentIsHeldLockedAgainstOtherPrograms) {
  WriteFile(doc("a.vsk"), kDocument);
  FileView *view = open(doc("a.vsk"));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->lockfile, nullptr);
  const int other = ::open(doc("a.vsk").c_str(), O_RDONLY);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
  ASSERT_TRUE(windowOf(view)->close());
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0)
      << "the lock goes with the window";
  ::close(other);
}

TEST_F(NotebookFiles, ASavedDocumentIsStillHeldLocked) {
  WriteFile(doc("a.vsk"), kDocument);
  FileView* view = open(doc("a.vsk"));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->save());
  ASSERT_NE(view->lockfile, nullptr);
  const int other = ::open(doc("a.vsk").c_str(), O_RDONLY);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1) << "the file the save wrote";
  ::close(other);
  EXPECT_FALSE(view->untitled);
  EXPECT_TRUE(messageTexts().empty());
}

TEST_F(NotebookFiles, StationeryOpensAsAnUntitledCopy) {
  WriteFile(doc("form.vsa"), kDocument);
  FileView *view = open(doc("form.vsa"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(view->lockfile, nullptr);
  EXPECT_EQ(titleOf(view).rfind("Untitled ", 0), 0u) << titleOf(view);
  EXPECT_EQ(view->originalName.get_name(), "form.vsa");
  EXPECT_EQ(props(view), "(M (V x) (A (= (+ $x $x) 4)))");
}

TEST_F(NotebookFiles, AnEmptyFileMakesNoWindow) {
  WriteFile(doc("empty.vsk"), "");
  int16_t error = 0;
  EXPECT_EQ(open(doc("empty.vsk"), &error), nullptr);
  EXPECT_EQ(error, 13340);
  EXPECT_EQ(views(), 0);
}

TEST_F(NotebookFiles, ADamagedDocumentClosesItsWindowAndShowsTheError) {
  WriteFile(doc("bad.vsk"), kDamaged);
  EXPECT_EQ(open(doc("bad.vsk")), nullptr);
  EXPECT_EQ(views(), 0);
  EXPECT_EQ(NotebookList, nullptr);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13136));
}

// Alt while the open command runs, or when its chooser returns.
TEST_F(NotebookFiles, WithAltADamagedDocumentKeepsThePropsReadBeforeTheDamage) {
  WriteFile(doc("bad.vsk"), kDamaged);
  for (bool atCommand : {true, false}) {
    SCOPED_TRACE(atCommand ? "held at the command"
                           : "held as the chooser returns");
    mOptionModifier = atCommand;
    oCurrentModifiers() = atCommand ? 0 : kOptionKey;
    dialogs.scriptFile(doc("bad.vsk"));
    DoOpenNotebook();
    auto *view = static_cast<FileView *>(NBViewList);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(props(view), "(M (V x) (A (= $x 1)) (A (= $x 2)))");
    EXPECT_FALSE(view->notebook->changed);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(ReadingWithOption) << "only while opening";
    ASSERT_TRUE(windowOf(view)->close());
  }
}

TEST_F(NotebookFiles, AReadOnlyDocumentOpensUntitledWith13332) {
  if (geteuid() == 0)
    GTEST_SKIP() << "file permissions do not bind the superuser";
  WriteFile(doc("ro.vsk"), kDocument);
  fs::permissions(doc("ro.vsk"), fs::perms::owner_read);
  FileView *view = open(doc("ro.vsk"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->untitled) << "saving asks for a name";
  EXPECT_EQ(view->lockfile, nullptr);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{oErrorString(13332)});
}

TEST_F(NotebookFiles, ADocumentAnotherProgramHoldsOpensUntitledWith13332) {
  WriteFile(doc("held.vsk"), kDocument);
  const int other = ::open(doc("held.vsk").c_str(), O_RDONLY);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  FileView *view = open(doc("held.vsk"));
  ::close(other);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{oErrorString(13332)});
}

// It keeps it while the main loop brings the window forward.
TEST_F(NotebookFiles, ALastEmptyAssumptionGetsTheCaret) {
  WriteFile(doc("e.vsk"), kEmptyAssumption);
  FileView *view = open(doc("e.vsk"));
  ASSERT_NE(view, nullptr);
  mWeAreInFront = 1;
  for (int pass = 0; pass < 20; ++pass)
    ASSERT_EQ(oPROTECT(ProgramEvent()), 0);
  mWeAreInFront = 0;
  Obj **theory = view->notebook->theory;
  Obj **last = Slot(theory, (*theory)->count - 1);
  EXPECT_EQ(view->notebook->theSelection[0].obj, Slot(last, 0));
  EXPECT_EQ(view->notebook->theSelection[0].whole, -1);
  EXPECT_EQ(view->notebook->theSelection[1].obj, nullptr);
}

// The user folder starts as a copy of the program's: New opens its
// template untitled, its first comment collapsed over the declarations,
// with the caret in its empty assumption.
TEST_F(NotebookFiles, NewOpensTheTemplateOfTheUserFolderUntitled) {
  DoNewNotebook();
  ASSERT_EQ(views(), 1);
  auto *view = static_cast<FileView *>(NBViewList);
  EXPECT_TRUE(fs::exists(home.at("data/Zelkovar/NewNote.vsk")));
  EXPECT_TRUE(view->untitled);
  EXPECT_FALSE(view->totallyMadeUp) << "read from the template";
  EXPECT_EQ(view->lockfile, nullptr);
  EXPECT_EQ(view->originalName.get_name(), "NewNote.vsk");
  Obj **theory = view->notebook->theory;
  Obj **comment = Slot(theory, FirstProp(theory));
  ASSERT_EQ((*comment)->type, 'Q');
  EXPECT_EQ((*comment)->collapsed, 1);
  EXPECT_EQ(TextOf(CommentTop(comment)),
            "A new notebook: type an equation in the empty line below, select "
            "it and choose a command of the "
            "Algebra menu.");
  EXPECT_EQ(PropAndKids(theory, FirstProp(theory)), (*theory)->count - 1)
      << "every declaration under it";
  Obj **last = Slot(theory, (*theory)->count - 1);
  ASSERT_EQ((*last)->type, 'A');
  EXPECT_EQ((*last)->level, 0);
  EXPECT_EQ(view->notebook->theSelection[0].obj, Slot(last, 0));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(NotebookFiles,
       AnUnreadableTemplateGivesTheBlankNotebookWithoutAMessage) {
  WriteFile(home.at("data/Zelkovar/NewNote.vsk"), kDamaged);
  DoNewNotebook();
  ASSERT_EQ(views(), 1);
  auto *view = static_cast<FileView *>(NBViewList);
  EXPECT_TRUE(view->totallyMadeUp);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The program's template is what the writer makes of a blank notebook,
// with the constant e declared after pi, so that a new notebook knows e.
TEST_F(NotebookFiles, TheTemplateIsTheWrittenBlankNotebookKnowingE) {
  WriteFile(home.at("data/Zelkovar/NewNote.vsk"), "");
  DoNewNotebook();
  auto *view = static_cast<FileView *>(NBViewList);
  ASSERT_TRUE(view->totallyMadeUp);
  std::string written =
      WrittenText([&] { WriteOutFile(nullptr, view->notebook); });
  const std::string pi = "1 ~V?c1 ('p)~p0\n";
  const size_t at = written.find(pi);
  ASSERT_NE(at, std::string::npos) << written;
  written.insert(at + pi.size(), "1 ~V?c2 (e)~p0\n");
  EXPECT_EQ(written, ReadFile(oResourceFolder() + "/Zelkovar/NewNote.vsk"));
}

// Saving.

TEST_F(NotebookFiles, SaveWritesTheDocumentAndClearsChanged) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  view->notebook->autoSavePoints = 7;
  EXPECT_TRUE(DoSaveNotebook());
  EXPECT_FALSE(view->notebook->changed);
  EXPECT_EQ(view->notebook->autoSavePoints, 0);
  const std::string text = ReadFile(doc("a.vsk"));
  EXPECT_NE(text.find("~A(x+x=4)~p0\n0 "), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "~e\n");
}

TEST_F(NotebookFiles, SaveAsAsksForTheNameAndRetitlesTheWindowAndItsMenuItem) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  dialogs.scriptFile(doc("b.vsk"));
  EXPECT_TRUE(DoSaveAsNotebook());
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(dialogs.fileRequests[0].save);
  EXPECT_EQ(titleOf(view), "b.vsk");
  EXPECT_EQ(oFindMenu(kWindowMenu)->items.back().text, "b.vsk");
  EXPECT_TRUE(fs::exists(doc("b.vsk")));
  EXPECT_FALSE(view->notebook->changed);

  view->notebook->changed = 1;
  dialogs.scriptFile(std::nullopt);
  EXPECT_FALSE(DoSaveAsNotebook()) << "cancelled";
  EXPECT_TRUE(view->notebook->changed);
}

// The open chooser offers notebooks, plug-in notebooks and stationery;
// the save chooser of an untitled notebook proposes its name with the
// notebook ending and offers the notebooks' endings.
TEST_F(NotebookFiles, TheChoosersOfferNotebooksAndProposeTheNameWithItsEnding) {
  dialogs.scriptFile(std::nullopt);
  DoOpenNotebook();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_FALSE(dialogs.fileRequests[0].save);
  EXPECT_EQ(dialogs.fileRequests[0].endings,
            (std::vector<std::string>{".vsk", ".vkp", ".vsa"}));

  WriteFile(doc("form.vsa"), kDocument);
  FileView *view = open(doc("form.vsa"));
  ASSERT_NE(view, nullptr);
  const std::string untitled = view->filename.get_name();
  dialogs.scriptFile(std::nullopt);
  EXPECT_FALSE(DoSaveAsNotebook());
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);
  const std::string proposed = dialogs.fileRequests[1].proposed;
  EXPECT_EQ(proposed.substr(proposed.rfind('/') + 1), untitled + ".vsk");
  EXPECT_EQ(dialogs.fileRequests[1].endings,
            (std::vector<std::string>{".vsk", ".vkp"}));
  EXPECT_EQ(view->filename.get_name(), untitled) << "cancelled: the name stays";
}

TEST_F(NotebookFiles, SavingAnUntitledNotebookAsksForAName) {
  WriteFile(doc("form.vsa"), kDocument);
  FileView *view = open(doc("form.vsa"));
  ASSERT_NE(view, nullptr);
  dialogs.scriptFile(doc("filled.vsk"));
  EXPECT_TRUE(DoSaveNotebook());
  EXPECT_FALSE(view->untitled);
  EXPECT_TRUE(fs::exists(doc("filled.vsk")));
}

// Alt gives a plain text file, the plug-in ending the notebook type.
TEST_F(NotebookFiles, TheFileTypeFollowsTheNameAndAlt) {
  WriteFile(doc("probe"), "");
  if (oSetFileCode(doc("probe"), oFileCode::type, kTextType) != 0)
    GTEST_SKIP() << "the temporary folder keeps no extended attributes";
  const struct {
    const char *name;
    bool alt;
    const char *type;
    const char *creator;
  } cases[] = {
      {"n.vsk", false,
       "Vs\x91"
       "2",
       "Vs\x91"
       "2"},
      {"t.vsk", true, "TEXT",
       "VS\x91"
       "2"},
      {"p.vkp", false,
       "Vs\x91"
       "2",
       "Vs\x91"
       "2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FileView *view = changedDocument(c.name);
    ASSERT_NE(view, nullptr);
    mOptionModifier = c.alt;
    EXPECT_TRUE(DoSaveNotebook());
    mOptionModifier = 0;
    oMacType type = 0, creator = 0;
    EXPECT_TRUE(oGetFileCode(doc(c.name), oFileCode::type, &type));
    EXPECT_TRUE(oGetFileCode(doc(c.name), oFileCode::creator, &creator));
    EXPECT_EQ(type, oFourCC(c.type));
    EXPECT_EQ(creator, oFourCC(c.creator));
    ASSERT_TRUE(windowOf(view)->close());
  }
}

// The mend: a failed write keeps the old file and `changed`, and says so.
// Nothing can be made in /proc, whoever runs the test.
TEST_F(NotebookFiles, ASaveIntoAReadOnlyFolderShowsTheErrorAndKeepsChanged) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  view->filename = fileOf("/proc/a.vsk");
  EXPECT_FALSE(DoSaveNotebook());
  EXPECT_TRUE(view->notebook->changed);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text, "");
  EXPECT_FALSE(fs::exists("/proc/a.vsk"));

  answerSaveChanges(kSave);
  EXPECT_FALSE(oDoQuit(false)) << "quitting stops";
  EXPECT_EQ(KeepRunning, 1);
  EXPECT_EQ(views(), 1) << "the window stays";
  EXPECT_TRUE(view->notebook->changed);
  EXPECT_EQ(dialogs.messages.size(), 2u) << "the error again";
}

TEST_F(NotebookFiles, ALockedNotebookIsNotSaved) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  view->notebook->encryptKey = 12345;
  view->notebook->encryptLock = 1;
  int16_t error = oPROTECT(DoSaveNotebook());
  EXPECT_EQ(error, 13350);
  oDropError();
  EXPECT_TRUE(view->notebook->changed);
  EXPECT_EQ(ReadFile(doc("a.vsk")), kDocument);
}

// Closing.

TEST_F(NotebookFiles, OneOfTwoViewsClosesWithoutAsking) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  auto *second = new FileView(view->notebook, "a.vsk", nullptr);
  EXPECT_TRUE(windowOf(second)->close());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(views(), 1);
}

TEST_F(NotebookFiles, TheLastViewOfAChangedNotebookAsksFirst) {
  const struct {
    int button;
    bool closes;
    bool written;
  } cases[] = {
      {kCancel, false, false}, {kDiscard, true, false}, {kSave, true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    FileView *view = changedDocument("a.vsk");
    ASSERT_NE(view, nullptr);
    WriteFile(doc("a.vsk"), "old");
    answerSaveChanges(c.button);
    EXPECT_EQ(DoCloseNotebook(), c.closes);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].first, kSaveChanges);
    dialogs.shown.clear();
    EXPECT_EQ(views(), c.closes ? 0 : 1);
    EXPECT_EQ(ReadFile(doc("a.vsk")) != "old", c.written);
    if (!c.closes) {
      view->notebook->changed = 0;
      ASSERT_TRUE(windowOf(view)->close());
    }
  }
}

// Quitting closes the windows front to back; the one being closed is saved,
// whichever is active.
TEST_F(NotebookFiles, TheCloseTimeSaveWritesTheViewBeingClosed) {
  FileView *a = changedDocument("a.vsk");
  FileView *b = changedDocument("b.vsk");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  WriteFile(doc("a.vsk"), "old a");
  WriteFile(doc("b.vsk"), "old b");
  ASSERT_EQ(ActiveNBView, b);
  answerSaveChanges(kSave);
  EXPECT_TRUE(windowOf(a)->close());
  EXPECT_NE(ReadFile(doc("a.vsk")), "old a");
  EXPECT_EQ(ReadFile(doc("b.vsk")), "old b");
}

// A locked notebook that was worked in asks as any changed one does; its
// save asks for the password first, and only the notebook's own password
// lets it be written.
TEST_F(NotebookFiles, ALockedChangedNotebookAsksAndItsSaveUnlocksItFirst) {
  const struct {
    const char *what;
    int button;
    const char *typed; // null: the unlock dialog is cancelled
    bool closes, written;
  } cases[] = {
      {"don't save", kDiscard, nullptr, true, false},
      {"save, unlock cancelled", kSave, nullptr, false, false},
      {"save, another password", kSave, "guess", false, false},
      {"save, its password", kSave, "secret", true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FileView *view = lockedChangedDocument("a.vsk", "secret");
    ASSERT_NE(view, nullptr);
    answerSaveChanges(c.button);
    if (c.button == kSave) {
      const std::string typed = c.typed ? c.typed : "";
      dialogs.script(
          {kUnlockPasswordDialog,
           [typed](oDialogItems &items) { items.text[kPasswordField] = typed; },
           c.typed ? kPasswordOK : kPasswordCancel});
    }
    EXPECT_EQ(DoCloseNotebook(), c.closes);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].first, kSaveChanges) << "asked first";
    dialogs.shown.clear();
    EXPECT_EQ(ReadFile(doc("a.vsk")) != kDocument, c.written);
    if (c.closes)
      continue;
    EXPECT_TRUE(view->notebook->changed) << "what was typed is still there";
    EXPECT_TRUE(view->notebook->encryptLock);
    SetNotebookChanged(view->notebook, 0);
    ASSERT_TRUE(windowOf(view)->close());
  }
}

// The save of an untitled locked notebook, once unlocked, asks for its
// name.
TEST_F(NotebookFiles,
       AnUntitledLockedNotebookSavesUnderTheNameChosenOnceUnlocked) {
  FileView *view = lockedChangedDocument("a.vsk", "secret");
  ASSERT_NE(view, nullptr);
  view->untitled = 1;
  answerSaveChanges(kSave);
  dialogs.script(
      {kUnlockPasswordDialog,
       [](oDialogItems &items) { items.text[kPasswordField] = "secret"; },
       kPasswordOK});
  dialogs.scriptFile(doc("mine.vsk"));
  EXPECT_TRUE(DoCloseNotebook());
  EXPECT_NE(ReadFile(doc("mine.vsk")).find("~k"), std::string::npos)
      << "written with its password";
  EXPECT_EQ(ReadFile(doc("a.vsk")), kDocument);
}

// The title marks unsaved changes with a leading "*" and a locked notebook
// with the locked text.
TEST_F(NotebookFiles, TheTitleMarksChangesAndTheLock) {
  WriteFile(doc("a.vsk"), kDocument);
  FileView *view = open(doc("a.vsk"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(titleOf(view), "a.vsk");
  SetActiveNotebook(view->notebook);
  ChangeNotebook();
  EXPECT_EQ(titleOf(view), "*a.vsk");
  char password[] = "secret";
  SetNotebookPassword(view->notebook, password);
  EXPECT_TRUE(DoSaveNotebook());
  EXPECT_EQ(titleOf(view), "a.vsk") << "saved, with a password but not locked";
  ASSERT_TRUE(windowOf(view)->close());

  FileView *locked = open(doc("a.vsk"));
  ASSERT_NE(locked, nullptr);
  ASSERT_TRUE(locked->notebook->encryptLock);
  EXPECT_EQ(titleOf(locked), "a.vsk (Locked)");
  SetActiveNotebook(locked->notebook);
  ChangeNotebook();
  EXPECT_EQ(titleOf(locked), "*a.vsk (Locked)");
  dialogs.script(
      {kUnlockPasswordDialog,
       [](oDialogItems &items) { items.text[kPasswordField] = "secret"; },
       kPasswordOK});
  DoUnlockPassword();
  EXPECT_EQ(titleOf(locked), "*a.vsk");
}

// A quit that a save-changes question cancelled leaves the notebook with
// its own name: a later close saves to its document, not to a recovery
// file.
TEST_F(NotebookFiles, ACancelledEmergencyQuitGivesTheNameBack) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  answerSaveChanges(kCancel);
  EXPECT_FALSE(oDoQuit(true));
  EXPECT_EQ(Lifeboats, 0);
  EXPECT_EQ(KeepRunning, 1);
  EXPECT_EQ(view->filename.get_name(), "a.vsk");
  EXPECT_EQ(titleOf(view), "*a.vsk");
  answerSaveChanges(kSave);
  EXPECT_TRUE(DoCloseNotebook());
  EXPECT_NE(ReadFile(doc("a.vsk")), kDocument) << "saved to its document";
  EXPECT_FALSE(fs::exists(doc("a.vsk rec")));
}

// A recovery copy keeps what was typed into a locked notebook, locked with
// its password; its document stays as it was.
TEST_F(NotebookFiles, AnEmergencyQuitSavesALockedNotebookLocked) {
  FileView *view = lockedChangedDocument("a.vsk", "secret");
  ASSERT_NE(view, nullptr);
  answerSaveChanges(kSave);
  EXPECT_TRUE(oDoQuit(true));
  EXPECT_EQ(ReadFile(doc("a.vsk")), kDocument);
  const std::string rescued = ReadFile(doc("a.vsk rec"));
  EXPECT_NE(rescued.find("~k"), std::string::npos) << rescued;
  EXPECT_EQ(rescued.find("x+x=4"), std::string::npos)
      << "not in the clear: " << rescued;
}

TEST_F(NotebookFiles, AnEmergencyQuitSavesBesideTheDocumentUnderACutName) {
  const std::string name = "a-notebook-with-a-long-name-indeed.vsk";
  FileView *view = changedDocument(name);
  ASSERT_NE(view, nullptr);
  answerSaveChanges(kSave);
  EXPECT_TRUE(oDoQuit(true));
  EXPECT_EQ(KeepRunning, 0);
  EXPECT_EQ(ReadFile(doc(name)), kDocument) << "the document is untouched";
  const std::string rescued = ReadFile(doc("a-notebook-with-a-long-name rec"));
  EXPECT_NE(rescued.find("~A(x+x=4)"), std::string::npos) << rescued;
}

// Auto-save.

TEST_F(NotebookFiles, AutoSaveWritesOnTheFirstIdlePassPast10000) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  WriteFile(doc("a.vsk"), "old");
  DoAutoSave();
  EXPECT_EQ(view->notebook->prefs.autoSaveMode, 1);
  EXPECT_EQ(view->notebook->changed, 1) << "the flip is no change";
  AutoSaveUserAction(100);
  const int64_t beeps = oBeepCount();
  for (int pass = 1; pass <= 100; ++pass)
    EXPECT_EQ(view->notebook->bgsaving(), 1);
  EXPECT_EQ(ReadFile(doc("a.vsk")), "old") << "100 points times 100 passes";
  EXPECT_EQ(oBeepCount(), beeps);
  view->notebook->bgsaving();
  EXPECT_NE(ReadFile(doc("a.vsk")), "old");
  EXPECT_EQ(oBeepCount(), beeps + 1);
  EXPECT_EQ(view->notebook->autoSavePoints, 0);
  EXPECT_FALSE(view->notebook->changed);

  DoAutoSave();
  EXPECT_EQ(view->notebook->bgsaving(), 0) << "off";
}

TEST_F(NotebookFiles, AutoSaveSkipsALockedNotebookSilently) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  view->notebook->encryptKey = 12345;
  view->notebook->encryptLock = 1;
  DoAutoSave();
  AutoSaveUserAction(100);
  for (int pass = 1; pass <= 150; ++pass)
    view->notebook->bgsaving();
  EXPECT_EQ(ReadFile(doc("a.vsk")), kDocument);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(NotebookFiles,
       AFailedAutoSaveKeepsChangedAndWaitsForTheNextIdleStretch) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  view->filename = fileOf("/proc/a.vsk");
  DoAutoSave();
  AutoSaveUserAction(100);
  for (int pass = 1; pass <= 150; ++pass)
    view->notebook->bgsaving();
  EXPECT_EQ(dialogs.messages.size(), 1u) << "once, not at every pass";
  EXPECT_TRUE(view->notebook->changed);
  EXPECT_EQ(view->notebook->autoSavePoints, 100);
}

// Revert.

TEST_F(NotebookFiles, RevertReadsTheSavedDocumentInANewWindow) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  WriteFile(doc("a.vsk"), kHead + "~V?v0 (y)~p0\n0 ~A(y=2)~p0\n0 ~e\n");
  dialogs.script({846, nullptr, 1});
  DoRevert();
  ASSERT_EQ(views(), 1);
  auto *fresh = static_cast<FileView *>(NBViewList);
  EXPECT_EQ(props(fresh), "(M (V y) (A (= $y 2)))");
  EXPECT_FALSE(fresh->untitled);
}

TEST_F(NotebookFiles, RevertOfAnUnreadableDocumentSays13357AndStillCloses) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  WriteFile(doc("a.vsk"), "");
  dialogs.script({846, nullptr, 1});
  DoRevert();
  EXPECT_EQ(views(), 0);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{oErrorString(13357)});
}

TEST_F(NotebookFiles, RevertCancelledChangesNothing) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  dialogs.script({846, nullptr, 2});
  DoRevert();
  EXPECT_EQ(NBViewList, view);
  EXPECT_TRUE(view->notebook->changed);
}

// The File menu's items reach the commands: Save As, Save, Revert, Close.
TEST_F(NotebookFiles, TheFileMenuRunsTheFileCommands) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  dialogs.scriptFile(doc("b.vsk"));
  genMenu(129, 8);
  EXPECT_TRUE(fs::exists(doc("b.vsk")));
  view->notebook->changed = 1;
  WriteFile(doc("b.vsk"), "old");
  genMenu(129, 7);
  EXPECT_NE(ReadFile(doc("b.vsk")), "old");
  view->notebook->changed = 1;
  dialogs.script({846, nullptr, 1});
  genMenu(129, 11);
  ASSERT_EQ(views(), 1);
  EXPECT_FALSE(static_cast<FileView *>(NBViewList)->notebook->changed)
      << "read again";
  genMenu(129, 5);
  EXPECT_EQ(views(), 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The same commands by their codes, as palettes and macros give them.
TEST_F(NotebookFiles, TheFileCommandCodesReachTheCommands) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  WriteFile(doc("a.vsk"), "old");
  tUserCommand(0x7563, 0);
  EXPECT_NE(ReadFile(doc("a.vsk")), "old");
  EXPECT_FALSE(view->notebook->changed);
  tUserCommand(0x7562, 0);
  EXPECT_EQ(views(), 0);
  WriteFile(doc("b.vsk"), kDocument);
  dialogs.scriptFile(doc("b.vsk"));
  tUserCommand(0x7561, 0);
  EXPECT_EQ(views(), 1);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Start and end.

TEST_F(NotebookFiles, WithoutDocumentsTheProgramOpensOneNewNotebook) {
  OpenDocuments({});
  EXPECT_EQ(views(), 1);
}

TEST_F(NotebookFiles, TheDocumentsOfTheCommandLineOpenEachInItsWindow) {
  WriteFile(doc("a.vsk"), kDocument);
  WriteFile(doc("form.vsa"), kDocument);
  OpenDocuments({doc("a.vsk"), doc("form.vsa"), doc("missing.vsk")});
  ASSERT_EQ(views(), 2);
  EXPECT_TRUE(static_cast<FileView *>(NBViewList)->untitled) << "stationery";
  ASSERT_EQ(dialogs.messages.size(), 1u) << "the missing one";
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(2));
}

TEST_F(NotebookFiles, QuitAsksForEachChangedNotebookAndStopsAtCancel) {
  ASSERT_NE(changedDocument("a.vsk"), nullptr);
  FileView *b = changedDocument("b.vsk");
  ASSERT_NE(b, nullptr);
  answerSaveChanges(kDiscard);
  answerSaveChanges(kCancel);
  EXPECT_FALSE(oDoQuit(false));
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(KeepRunning, 1) << "no quit";
  ASSERT_EQ(views(), 1);
  EXPECT_TRUE(static_cast<FileView *>(NBViewList)->notebook->changed);
}

// A termination ends the program at the next pass of the main loop
// without a question: the changed notebook is saved under its recovery
// name, beside its document, which stays as it was; an unchanged one
// leaves nothing behind.
TEST_F(NotebookFiles, ATerminationSavesRecoveryCopiesWithoutAQuestionAndQuits) {
  FileView *changed = changedDocument("a.vsk");
  ASSERT_NE(changed, nullptr);
  WriteFile(doc("b.vsk"), kDocument);
  ASSERT_NE(open(doc("b.vsk")), nullptr);
  oRequestTermination();
  const int16_t code = oPROTECT(ProgramEvent());
  oSetDialogHost(&dialogs);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(KeepRunning, 0);
  EXPECT_EQ(views(), 0);
  EXPECT_TRUE(dialogs.shown.empty()) << "nothing was asked";
  EXPECT_EQ(ReadFile(doc("a.vsk")), kDocument);
  EXPECT_NE(ReadFile(doc("a.vsk rec")).find("~A(x+x=4)"), std::string::npos);
  EXPECT_FALSE(fs::exists(doc("b.vsk rec")));
}

// Every changed notebook is kept under its own recovery name, with no
// question for any of them.
TEST_F(NotebookFiles,
       ATerminationKeepsEveryChangedNotebookUnderItsRecoveryName) {
  ASSERT_NE(changedDocument("a.vsk"), nullptr);
  ASSERT_NE(changedDocument("b.vsk"), nullptr);
  oRequestTermination();
  EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
  oSetDialogHost(&dialogs);
  EXPECT_EQ(KeepRunning, 0);
  EXPECT_EQ(views(), 0);
  EXPECT_TRUE(dialogs.shown.empty()) << "nothing was asked";
  EXPECT_TRUE(dialogs.messages.empty());
  for (const char *kept : {"a.vsk rec", "b.vsk rec"})
    EXPECT_NE(ReadFile(doc(kept)).find("~A(x+x=4)"), std::string::npos) << kept;
}

// Long work that a termination meets stops as an interruption does, so
// that the main loop can quit; while the quit saves, work goes on.
TEST_F(NotebookFiles, ATerminationInterruptsLongWorkButNotTheQuit) {
  oRequestTermination();
  EXPECT_EQ(oPROTECT(oTakeABreath()), kErrInterrupted);
  oDropError();
  mTermination = oTermination::quitting;
  EXPECT_EQ(oPROTECT(oTakeABreath()), 0);
}

// A quit request (the desktop's quit) is answered, once the events queued
// before it (the window's moves beside the palette) are taken, through the
// same questions as the Quit command.
TEST_F(NotebookFiles, AQuitRequestAsksAboutChangedNotebooks) {
  FileView *view = changedDocument("a.vsk");
  ASSERT_NE(view, nullptr);
  const auto passesUntilTheQueueIsTaken = [] {
    for (int pass = 0; pass < 20 && !oQueueIsEmpty(); ++pass)
      ASSERT_EQ(oPROTECT(ProgramEvent()), 0);
    for (int pass = 0; pass < 2; ++pass)
      ASSERT_EQ(oPROTECT(ProgramEvent()), 0);
  };
  answerSaveChanges(kCancel);
  oQueueEvent(oStampedEvent(kHighLevelEvent, kQuitRequestMessage, nullptr));
  passesUntilTheQueueIsTaken();
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(KeepRunning, 1);
  answerSaveChanges(kDiscard);
  oQueueEvent(oStampedEvent(kHighLevelEvent, kQuitRequestMessage, nullptr));
  passesUntilTheQueueIsTaken();
  EXPECT_EQ(KeepRunning, 0);
}

// A later start beside the running program: it hands the paths over from
// its own thread while the program's passes serve it; whether a running
// program took them, and its answer.
struct LaterStart {
  bool taken = false;
  oOpenAnswer answer;
};
LaterStart laterRequest(const oOpenRequest &request) {
  LaterStart start;
  std::atomic<bool> done = false;
  std::thread sender([&] {
    start.taken = oSendRequestToRunningInstance(request, &start.answer);
    done = true;
  });
  while (!done) {
    ServeOpenRequests();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  sender.join();
  return start;
}
LaterStart laterStart(const std::vector<std::string> &paths) {
  oOpenRequest request;
  request.paths = paths;
  return laterRequest(request);
}

// A later start hands its documents to the running program, which opens
// them at its next pass; without a running program it runs itself.
TEST_F(NotebookFiles, ALaterStartHandsItsDocumentsToTheRunningProgram) {
  WriteFile(doc("a.vsk"), kDocument);
  oOpenAnswer unused;
  EXPECT_FALSE(oSendToRunningInstance({doc("a.vsk")}, &unused)) << "none runs yet";
  ASSERT_TRUE(oListenAsRunningInstance());
  struct stat st;
  ASSERT_EQ(stat(oInstanceSocketPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "the user's alone";
  const LaterStart start = laterStart({doc("a.vsk"), "relative.vsk"});
  EXPECT_TRUE(start.taken);
  EXPECT_EQ(start.answer.code, 0);
  EXPECT_EQ(start.answer.errs, "");
  ASSERT_EQ(views(), 1) << "relative paths are not taken";
  EXPECT_EQ(titleOf(NBViewList), "a.vsk");
  EXPECT_TRUE(dialogs.messages.empty());
  oStopListening();
  EXPECT_FALSE(fs::exists(oInstanceSocketPath()));
}

TEST_F(NotebookFiles, ASocketLeftByAnEndedProgramIsReplaced) {
  WriteFile(doc("x.vsk"), kDocument);
  WriteFile(oInstanceSocketPath(), "");
  EXPECT_TRUE(oListenAsRunningInstance());
  EXPECT_TRUE(laterStart({doc("x.vsk")}).taken);
  ASSERT_EQ(views(), 1);
  EXPECT_EQ(titleOf(NBViewList), "x.vsk");
  oStopListening();
}

// Of the documents a later start hands over, one that cannot be read
// shows its error dialog and the others still open; the answer is the
// code of the last document with the message of the error shown.
TEST_F(NotebookFiles, ALaterStartIsAnsweredWithTheErrorOfWhatDidNotOpen) {
  const std::string missing =
      "The file or folder could not be found. It may have been moved, renamed or deleted. missing.vsk";
  const struct {
    std::vector<std::string> names;
    int16_t code;
  } cases[] = {
      {{"a.vsk", "missing.vsk", "c.vsk"}, 0},
      {{"a.vsk", "c.vsk", "missing.vsk"}, 2},
  };
  WriteFile(doc("a.vsk"), kDocument);
  WriteFile(doc("c.vsk"), kDocument);
  ASSERT_TRUE(oListenAsRunningInstance());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.names[1]);
    std::vector<std::string> paths;
    for (const std::string &name : c.names)
      paths.push_back(doc(name));
    const LaterStart start = laterStart(paths);
    EXPECT_TRUE(start.taken);
    EXPECT_EQ(start.answer.code, c.code);
    EXPECT_EQ(start.answer.errs, missing);
    ASSERT_EQ(dialogs.messages.size(), 1u) << "one error dialog";
    EXPECT_EQ(dialogs.messages[0].dialogId, 803);
    EXPECT_EQ(dialogs.messages[0].extra, "missing.vsk");
    std::vector<std::string> titles;
    for (NotebookView *v = NBViewList; v; v = v->nextView)
      titles.push_back(titleOf(v));
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"a.vsk", "c.vsk"}));
    while (NBViewList)
      ASSERT_TRUE(windowOf(NBViewList)->close());
    dialogs.messages.clear();
  }
  oStopListening();
}

// A document that fails as it is read (damaged, or cut short inside a
// record) closes its window and shows its error; the later start is
// answered with that error, not with success. The damage is said to begin
// at the byte where the reader stopped (the end of the cut file).
TEST_F(NotebookFiles, ALaterStartIsAnsweredWithTheReadErrorOfADamagedDocument) {
  const struct {
    const char *name;
    std::string text;
    int damageAt;
  } cases[] = {
      {"damaged.vsk", kDamaged, 81},
      {"cut.vsk", kHead + "~V?v0 (x)~p0\n0 ~A(x+x=4)~p", 62},
  };
  const std::string damaged = "The data could not be read because part of it is damaged or in an unexpected form.";
  ASSERT_TRUE(oListenAsRunningInstance());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(doc(c.name), c.text);
    const LaterStart start = laterStart({doc(c.name)});
    EXPECT_TRUE(start.taken);
    EXPECT_EQ(start.answer.code, 13136);
    EXPECT_EQ(start.answer.errs,
              damaged + " The damage begins at byte " + std::to_string(c.damageAt) + " of the file.");
    EXPECT_EQ(views(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, damaged);
    dialogs.messages.clear();
  }
  oStopListening();
}

// A later start's print request: each document opens, prints through the
// print dialog and closes again; a document that cannot be read answers
// its error.
TEST_F(NotebookFiles, ALaterStartsDocumentsArePrintedAndTheirWindowsClosed) {
  WriteFile(doc("a.vsk"), kDocument);
  ASSERT_TRUE(oListenAsRunningInstance());
  oPrintChoice toFile;
  toFile.file = doc("a.pdf");
  dialogs.scriptPrint(toFile);
  oOpenRequest print;
  print.kind = oRequestKind::print;
  print.paths = {doc("a.vsk")};
  const LaterStart printed = laterRequest(print);
  EXPECT_TRUE(printed.taken);
  EXPECT_EQ(printed.answer.code, 0);
  EXPECT_EQ(printed.answer.errs, "");
  EXPECT_TRUE(ReadFile(doc("a.pdf")).starts_with("%PDF-")) << "its pages printed";
  EXPECT_EQ(views(), 0) << "its window closed";
  print.paths = {doc("missing.vsk")};
  const LaterStart missing = laterRequest(print);
  EXPECT_EQ(missing.answer.code, 2);
  EXPECT_EQ(missing.answer.errs,
            "The file or folder could not be found. It may have been moved, renamed or deleted. missing.vsk");
  oStopListening();
}

// A later start's quit request carries the answer to the save question
// for that quit only: discard closes a changed notebook unsaved, save
// saves it, ask asks (and a cancel keeps the program running, no error).
TEST_F(NotebookFiles, ALaterStartsQuitTakesItsAnswerToTheSaveQuestion) {
  const struct {
    const char *name;
    int16_t saveAnswer;
    std::optional<int> asked;  // the button the question is answered with
    bool saved, quits;
  } cases[] = {
      {"discard", 2, std::nullopt, false, true},
      {"save", 1, std::nullopt, true, true},
      {"ask, cancelled", -1, kCancel, false, false},
  };
  ASSERT_TRUE(oListenAsRunningInstance());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    KeepRunning = 1;
    FileView *view = changedDocument("a.vsk");
    ASSERT_NE(view, nullptr);
    if (c.asked) answerSaveChanges(*c.asked);
    oOpenRequest quit;
    quit.kind = oRequestKind::quit;
    quit.saveAnswer = c.saveAnswer;
    const LaterStart start = laterRequest(quit);
    EXPECT_TRUE(start.taken);
    EXPECT_EQ(start.answer.code, 0);
    EXPECT_EQ(dialogs.shown.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(KeepRunning, c.quits ? 0 : 1);
    EXPECT_EQ(ReadFile(doc("a.vsk")) != kDocument, c.saved);
    EXPECT_EQ(mPhoneySaveAnswer, -1) << "the answer holds for that quit only";
    while (NBViewList) {
      static_cast<FileView *>(NBViewList)->notebook->changed = 0;
      ASSERT_TRUE(windowOf(NBViewList)->close());
    }
    dialogs.shown.clear();
  }
  KeepRunning = 1;
  oStopListening();
}

// A document in a folder that is not there is answered with its whole
// path, which the dialog shows in the program's own characters.
TEST_F(NotebookFiles, ALaterStartIsAnsweredWithThePathOfAMissingFolder) {
  ASSERT_TRUE(oListenAsRunningInstance());
  const LaterStart start = laterStart({doc("gone/\xC3\xA9.vsk")});
  EXPECT_EQ(start.answer.code, -43);
  EXPECT_EQ(start.answer.errs,
            "The file could not be found. It may have been moved, renamed or deleted. " + doc("gone/\xC3\xA9.vsk"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].extra, doc("gone/\x8E.vsk"));
  EXPECT_EQ(views(), 0);
  oStopListening();
}

// A later start without documents opens a new notebook in the running
// program, as the program's own start does.
TEST_F(NotebookFiles, ALaterStartWithoutDocumentsOpensANewNotebook) {
  ASSERT_TRUE(oListenAsRunningInstance());
  const LaterStart start = laterStart({});
  EXPECT_TRUE(start.taken);
  EXPECT_EQ(start.answer.code, 0);
  EXPECT_EQ(start.answer.errs, "");
  ASSERT_EQ(views(), 1);
  EXPECT_TRUE(static_cast<FileView *>(NBViewList)->untitled);
  EXPECT_EQ(titleOf(NBViewList).rfind("Untitled ", 0), 0u) << titleOf(NBViewList);
  EXPECT_TRUE(dialogs.messages.empty());
  oStopListening();
}
} // namespace

// What names no document is answered at once, whether it comes from the
// command line or from a later start: a pipe without a writer and an
// endless device are never read, a folder is no file, and a file whose
// first 64 KB hold no notebook's beginning is not searched further. A head
// after junk within those bytes still opens.
struct NoDocumentCase {
  const char* name;
  std::string path;
  int16_t code;
  const char* message;
};

TEST_F(NotebookFiles, PipesDevicesFoldersAndFilesWithoutAHeadAreRefusedAtOnce) {
  const char* notAFile = "This is not a file that can be opened: it is a folder, a device, a pipe or a socket.";
  const char* noHead = "This file is not a Zelkovar notebook: no notebook begins within its first 64 KB.";
  ASSERT_EQ(mkfifo(doc("pipe.vsk").c_str(), 0600), 0);
  fs::create_directories(doc("folder.vsk"));
  WriteFile(doc("long.vsk"), std::string(70'000, 'a') + kDocument);
  WriteFile(doc("late.vsk"), std::string(60'000, 'a') + kDocument);
  const NoDocumentCase cases[] = {
      {"a pipe", doc("pipe.vsk"), 13398, notAFile},
      {"an endless device", "/dev/zero", 13398, notAFile},
      {"a folder", doc("folder.vsk"), 13398, notAFile},
      {"70 KB without a head", doc("long.vsk"), 13399, noHead},
      {"a head after 60 KB", doc("late.vsk"), 0, ""},
  };
  ASSERT_TRUE(oListenAsRunningInstance());
  for (const NoDocumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LaterStart start = laterStart({c.path});
    EXPECT_TRUE(start.taken);
    EXPECT_EQ(start.answer.code, c.code);
    EXPECT_EQ(start.answer.errs.substr(0, std::string(c.message).size()), c.message);
    EXPECT_EQ(views(), c.code ? 0 : 1);
    while (NBViewList) ASSERT_TRUE(windowOf(NBViewList)->close());
    dialogs.messages.clear();
  }
  oStopListening();
  OpenDocuments({doc("pipe.vsk"), "/dev/zero"});
  EXPECT_EQ(views(), 0);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, notAFile);
  EXPECT_EQ(dialogs.messages[1].text, notAFile);
}
