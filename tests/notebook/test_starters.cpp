// The starter notebooks: the chooser's lists over the starters folder of
// the user folder, what each of its buttons does, what it remembers, and
// the commands that open the folder and download starters.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/menus.h"
#include "base/surf.h"
#include "base/window.h"
#include "dialogs/gendialogs.h"
#include "documentsupport/notebook_fixture.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/nbwindow.h"
#include "notebook/starters.h"
#include "platform/events.h"
#include "platform/resources.h"
#include "platform/listbox.h"
#include "platform/recordport.h"
#include "shell/dialogs.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
namespace fs = std::filesystem;

// Opened as a notebook, this text gives a declaration of x and the assumption x^2 = 1.
const std::string kStarter =
    "~v300 200\n~w100 120 300 400 0 1 0 1 ~V?v0 (x)~p0\n0 ~A(x^2=1)~p0\n0 ~e\n";

// Runs the chooser against a temporary home folder with scripted dialogs. The remembered choice,
// the double click flag and the launch recorder are global, so they are reset around each test.
class StarterNotebooks : public ProgramStartTest {
protected:
  void SetUp() override {
    ProgramStartTest::SetUp();
    ForgetStarterChoice();
    // The recorder stands in for the system's launcher and reports success. It holds this
    // fixture's address, so TearDown has to remove it before the fixture is gone.
    oSetLaunchRecorder([this](const std::string &uri) {
      launched.push_back(uri);
      return true;
    });
  }
  void TearDown() override {
    oSetLaunchRecorder(nullptr);
    ForgetStarterChoice();
    oDoubleClick = 0;
    ProgramStartTest::TearDown();
  }

  std::string startersFolder() const {
    return home.at("data/Zelkovar/Starters");
  }
  void starter(const std::string &name) {
    // The name may contain folders, as in "Algebra/Linear.vsk".
    WriteFile(startersFolder() + "/" + name, kStarter);
  }
  // The program's resources as links in a folder of the home, its default
  // user folder without the starters that come with the program.
  std::string resourcesWithoutStarters() const {
    const fs::path bundle = home.at("bundle"), resources = oResourceFolder();
    for (const auto &entry : fs::directory_iterator(resources)) {
      // This folder cannot be linked whole, as its starters would come along; it is made as a real
      // folder and its other entries are linked one by one below.
      if (entry.path().filename() == "Zelkovar") continue;
      fs::create_directories(bundle);
      fs::create_symlink(entry.path(), bundle / entry.path().filename());
    }
    for (const auto &entry : fs::directory_iterator(resources / "Zelkovar")) {
      if (entry.path().filename() == "Starters") continue;
      fs::create_directories(bundle / "Zelkovar");
      fs::create_symlink(entry.path(), bundle / "Zelkovar" / entry.path().filename());
    }
    return bundle.string();
  }

  static StarterNotebookAnswers *answers() {
    // The tests reach this struct from the moves they pass to runChooser, while the dialog is up.
    return static_cast<StarterNotebookAnswers *>(mTheAnswerStruct);
  }
  static oListBox *list(int panel) {
    oListBox *lists[] = {answers()->TopListPort, answers()->SecondListPort,
                         answers()->ThirdListPort};
    return lists[panel];
  }
  // A click on the row of the panel's list, a double click with twice.
  static void choose(int panel, int row, bool twice = false) {
    // The list's value and the double click flag are set before the handler is called, in place of
    // a mouse event. The flag keeps its value until the next choose or TearDown.
    list(panel)->setValue(row);
    oDoubleClick = twice;
    ClickStarterListBox(static_cast<int16_t>(kStarterFirstList + panel), panel);
  }
  // The rows of the panel as they are drawn: the text, after "-" when a
  // line is drawn above it.
  static std::vector<std::string> rowsShown(int panel) {
    std::vector<std::string> rows;
    for (int cell = 0; cell < list(panel)->ncells; ++cell) {
      // Each cell is drawn alone into a port that records its calls, 196 wide and 16 high, at the
      // place it has in the list.
      oRecordingPort port({0, 16 * cell, 196, 16 * cell + 16, 0, 0}, 16);
      drawtemplate(&port, cell, panel);
      std::string row;
      for (const std::string &call : port.calls) {
        // A line above a row ends at the right edge on the row's top: for cell 2 the call starts
        // with "lineTo 195,32". Comparing at position 0 makes this a test of how the call begins.
        if (call.rfind("lineTo 195," + std::to_string(16 * cell), 0) == 0)
          row += "-";
        // The text is what stands between the first two quotes of the recorded call.
        const size_t quote = call.find('"');
        if (call.rfind("drawDeluxeString", 0) == 0)
          row += call.substr(quote + 1, call.find('"', quote + 1) - quote - 1);
      }
      rows.push_back(row);
    }
    return rows;
  }
  static bool openEnabled(const oDialogItems &items) {
    const auto it = items.disabled.find(kStarterOpen);
    // An item that was never enabled or disabled has no entry and counts as enabled.
    return it == items.disabled.end() || !it->second;
  }
  static int views() {
    int n = 0;
    for (NotebookView *v = NBViewList; v; v = v->nextView)
      ++n;
    return n;
  }
  void runChooser(std::function<void(oDialogItems &)> moves, int closing) {
    // The moves run while the dialog is up, then the closing item is pressed; if that item is
    // disabled, the dialog is cancelled instead.
    dialogs.script({kStarterNotebookDialog, std::move(moves), closing});
    DoStarterNotebook();
  }

  TempHome home;
  std::vector<std::string> launched;
};

// The files are made out of order, so the sorting shows too. "Zeta notes.txt" has no numbered
// prefix and gets no line above it, and its ending stays, unlike the four other kinds of ending
// used here.
TEST_F(
    StarterNotebooks,
    RowsShowTheNamesWithoutPrefixEndingOrUnderscoreAndALineAboveEachNewPrefix) {
  for (const char *name :
       {"2) Movie.qt", "3) Tables.html", "1) Equations.vsk", "Zeta notes.txt",
        "2) Graphs_2D.VKP", "1) Basic_Algebra.vsk"})
    starter(name);
  std::vector<std::string> rows;
  runChooser([&](oDialogItems &) { rows = rowsShown(0); }, kStarterCancel);
  EXPECT_EQ(rows, (std::vector<std::string>{"Basic Algebra", "Equations",
                                            "-Graphs 2D", "Movie", "-Tables",
                                            "Zeta notes.txt"}));
  EXPECT_EQ(dialogs.shown.at(0).second.text[kStarterVersion], "3.0.0");
  EXPECT_FALSE(openEnabled(dialogs.shown.at(0).second)) << "nothing chosen yet";
}

TEST_F(StarterNotebooks, AMovieBeepsAndCannotBeOpened) {
  starter("1) Basic_Algebra.vsk");
  starter("2) Movie.qt");
  int64_t beeps = 0;
  bool enabled = true;
  runChooser(
      [&](oDialogItems &items) {
        beeps = oBeepCount();
        choose(0, 1);
        // Only the difference counts, since the beeps are counted across the whole run.
        beeps = oBeepCount() - beeps;
        enabled = openEnabled(items);
      },
      kStarterOpen);
  EXPECT_EQ(beeps, 1);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(views(), 0) << "Open was disabled: the dialog was cancelled";
}

TEST_F(StarterNotebooks, AChosenNotebookOpensAsAnUntitledCopy) {
  starter("1) Basic_Algebra.vsk");
  dialogs.script({kStarterNotebookDialog, [](oDialogItems &) { choose(0, 0); },
                  kStarterOpen});
  // The command goes through the dispatcher here, which covers its way from the menu code to the
  // chooser.
  tUserCommand(kCmdStarterNotebook, 0);
  ASSERT_EQ(views(), 1);
  auto *view = static_cast<FileView *>(NBViewList);
  EXPECT_TRUE(view->untitled);
  EXPECT_EQ(PrintTree(view->notebook->theory), "(M (V x) (A (= (^ $x 2) 1)))");
  // The starter itself must stay as it was, as the window holds a copy without a name of its own.
  EXPECT_EQ(ReadFile(startersFolder() + "/1) Basic_Algebra.vsk"), kStarter);
}

TEST_F(StarterNotebooks, ADoubleClickOnANotebookClosesWithOpen) {
  starter("1) Basic_Algebra.vsk");
  int32_t status = -1;
  runChooser(
      [&](oDialogItems &) {
        // An impossible status is put in first, so the 1 read afterwards was set by the click. It
        // is the status of Open; closing with Cancel then keeps a notebook from being opened.
        oDialogStatus = -1;
        choose(0, 0, true);
        status = oDialogStatus;
      },
      kStarterCancel);
  EXPECT_EQ(status, 1);
}

TEST_F(StarterNotebooks, AFolderFillsTheNextListAndEmptiesTheOneAfter) {
  starter("Algebra/Linear/First.vsk");
  starter("Algebra/Quadratic.vsk");
  starter("Calculus/Limits.vsk");
  std::vector<int> counts;
  std::vector<std::string> second;
  bool enabledOnFolder = true;
  runChooser(
      [&](oDialogItems &items) {
        choose(0, 0);
        enabledOnFolder = openEnabled(items);
        second = rowsShown(1);
        choose(1, 0);
        // With Algebra and then Linear chosen, the second list has two rows and the third has one.
        // Choosing Calculus refills the second with its single file and must empty the third,
        // which would otherwise still show Linear's file.
        counts = {list(1)->ncells, list(2)->ncells};
        choose(0, 1);
        counts.push_back(list(1)->ncells);
        counts.push_back(list(2)->ncells);
      },
      kStarterCancel);
  EXPECT_FALSE(enabledOnFolder);
  EXPECT_EQ(second, (std::vector<std::string>{"Linear", "Quadratic"}));
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 1, 0}));
}

TEST_F(StarterNotebooks, ReopeningShowsTheLastChoice) {
  starter("Algebra/Linear.vsk");
  starter("Algebra/Quadratic.vsk");
  starter("Basics.vsk");
  // The chooser is cancelled after the clicks, so the choice is remembered even when nothing was
  // opened.
  runChooser(
      [](oDialogItems &) {
        choose(0, 0);
        choose(1, 1);
      },
      kStarterCancel);
  std::vector<int> chosen;
  runChooser(
      [&](oDialogItems &) {
        // Nothing is clicked this time: both rows and the filled second list come from memory, and
        // Open acts on them.
        chosen = {list(0)->getValue(), list(1)->getValue(), list(1)->ncells};
      },
      kStarterOpen);
  EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(openEnabled(dialogs.shown.at(1).second));
  ASSERT_EQ(views(), 1);
  EXPECT_EQ(static_cast<FileView *>(NBViewList)->originalName.get_name(),
            "Quadratic.vsk");
}

TEST_F(StarterNotebooks, AChoiceWhoseFileWentIsForgotten) {
  starter("Algebra/Quadratic.vsk");
  starter("Basics.vsk");
  runChooser(
      [](oDialogItems &) {
        choose(0, 0);
        choose(1, 0);
      },
      kStarterCancel);
  // The folder of the remembered choice goes while the chooser is closed; Basics.vsk stays, so the
  // first list is not empty.
  fs::remove_all(startersFolder() + "/Algebra");
  std::vector<int> chosen;
  runChooser(
      [&](oDialogItems &) {
        chosen = {list(0)->getValue(), list(1)->ncells};
      },
      kStarterOpen);
  // A value of -1 means that no row is chosen. With no choice Open is disabled, and pressing it
  // opens nothing.
  EXPECT_EQ(chosen, (std::vector<int>{-1, 0}));
  EXPECT_FALSE(openEnabled(dialogs.shown.at(1).second));
  EXPECT_EQ(views(), 0);
}

struct StatusCase {
  int16_t closing;
  // The number of windows the button adds, not the number open in the end.
  int views;
  size_t fileChoosers;
  const char *what;
};

TEST_F(StarterNotebooks, EachButtonClosesWithItsStatus) {
  starter("Basics.vsk");
  for (const StatusCase &c :
       {StatusCase{kStarterOpen, 1, 0, "1 opens the chosen notebook"},
        {kStarterNew, 1, 0, "2 makes a new notebook"},
        {kStarterOpenOther, 0, 1, "4 runs the open chooser"},
        {kStarterCancel, 0, 0, "0 ends"}}) {
    // Requests of the row before are cleared, as the count below is for this button alone.
    dialogs.fileRequests.clear();
    if (c.fileChoosers)
      dialogs.scriptFile(std::nullopt);
    // Windows opened by earlier rows stay open, so the difference is checked.
    const int before = views();
    runChooser([](oDialogItems &) { choose(0, 0); }, c.closing);
    EXPECT_EQ(views() - before, c.views) << c.what;
    EXPECT_EQ(dialogs.fileRequests.size(), c.fileChoosers) << c.what;
  }
}

// Cancelled with no notebook window left, the chooser leaves the notebook
// menus disabled.
TEST_F(StarterNotebooks,
       CancelledWithNoNotebookLeftTheNotebookMenusAreDisabled) {
  starter("Basics.vsk");
  ASSERT_EQ(ActiveNBView, nullptr) << "no notebook window is open";
  // Enabled by hand first, so the 0 at the end must come from the chooser.
  oFindMenu(137)->enabled = 1;
  runChooser([](oDialogItems &) {}, kStarterCancel);
  EXPECT_EQ(oFindMenu(137)->enabled, 0);
}

// The starters that come with the program are copied into a user folder
// without its own; with neither the error shows.
TEST_F(StarterNotebooks, WithoutAFolderTheErrorIsShownAndANewNotebookOpens) {
  // The changed environment lasts until the end of the test. With it neither the user folder nor
  // the program's resources hold starters.
  const ScopedEnv without("ZELKOVAR_RESOURCES", resourcesWithoutStarters());
  DoStarterNotebook();
  EXPECT_TRUE(dialogs.shown.empty()) << "no chooser";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13356));
  EXPECT_EQ(views(), 1);
}

TEST_F(StarterNotebooks, EditingHandsTheFolderToTheLauncherAsOneArgument) {
  // Held in an optional so that the changed environment can be ended in the middle of the test,
  // before the folder is made.
  std::optional<ScopedEnv> without;
  without.emplace("ZELKOVAR_RESOURCES", resourcesWithoutStarters());
  EXPECT_EQ(oPROTECT(DoEditStarters()), 13356) << "no folder yet";
  // The error raised on purpose is dropped before the second attempt.
  oDropError();
  EXPECT_TRUE(launched.empty());
  without.reset();
  starter("Basics.vsk");
  DoEditStarters();
  // The comparison is with the whole list, so a second launch or a path split in two would fail.
  EXPECT_EQ(launched, std::vector<std::string>{"file://" + startersFolder()});
}

// Done (item 4) closes the window at once: nothing is fetched or changed.
TEST_F(StarterNotebooks, DownloadingOpensTheDownloadWindow) {
  starter("Basics.vsk");
  dialogs.script({1049, nullptr, 4});
  EXPECT_EQ(oPROTECT(DoDownloadStarters()), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].first, 1049);
  // The starter on disk still has its text, so opening and closing the window did not replace it.
  EXPECT_EQ(ReadFile(startersFolder() + "/Basics.vsk"), kStarter);
  EXPECT_FALSE(fs::exists(home.at("data/Zelkovar/Starters-old")));
}
} // namespace
