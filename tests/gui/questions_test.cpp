// The program's questions and its ending on the display, as a person meets
// them: expanding a large power asks first, showing the power, and goes on
// when told; a termination signal while the question waits saves the
// notebook as a recovery file and ends the program; a notebook saved with
// a password reopens saying so in its title and asks before it closes;
// and a window reopened from its file sits where it was saved, also under
// a window manager that frames it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

extern char **environ;

namespace {

// The large-result question (DLOG 820, 480 by 270): its expression item
// and its Go On button (item 1; Return answers Cancel, the question having
// no default button).
constexpr ScreenBox kQuestionExpression = {16, 44, 464, 184};
constexpr int kGoOnX = 380 + 84 / 2, kGoOnY = 234 + 24 / 2;
constexpr int kQuestionWidth = 480, kQuestionHeight = 270;
// The save-changes question's Save button (DLOG 802, item 1).
constexpr int kSaveX = 340 + 80 / 2, kSaveY = 112 + 24 / 2;
// The Notebook menu's title in a document window's own menu bar, its Lock
// item (the eighth row) and Lock's Set Password item.
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kLockRow = 8, kSetPasswordRow = 2;
// Waits for the program to end take longer on a loaded machine than the
// helpers' own.
constexpr int kExitSeconds = 60;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// twm framing the windows while it lives.
struct WindowManager {
  explicit WindowManager(const std::string &settings) {
    const std::string twm = "/usr/bin/twm";
    char *argv[] = {const_cast<char *>(twm.c_str()), const_cast<char *>("-f"),
                    const_cast<char *>(settings.c_str()), nullptr};
    if (posix_spawn(&pid, twm.c_str(), nullptr, nullptr, argv, environ) != 0)
      pid = -1;
  }
  ~WindowManager() {
    if (pid <= 0)
      return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid = -1;
};

class Questions : public OnTheDisplayTest {
protected:
  // Starts the program on the document and clicks its splash away; the
  // document's window, found by its title.
  Window startOn(const std::string &document, const std::string &title) {
    return StartProgramOn(display, document, title, &pid);
  }

  void type(Window window, const std::string &text) {
    RunCommand("xdotool windowfocus --sync " + std::to_string(window) +
               " type --delay 60 '" + text + "'");
    Settle();
  }
  XPixels shot(const std::string &name) { return KeptShot(display, name); }

  // The program's exit status once it has ended, or -1 when it has not
  // within the bound.
  int exitStatus() { return WaitForExit(pid, kExitSeconds); }

  // Types the power into the empty line the new notebook waits with,
  // selects it and expands it: the question comes (its expected size is
  // over the question's threshold, its 84 terms cheap to write out).
  Window askToExpand(Window notebook) {
    type(notebook, "(x+y+z+1)^6");
    KeysTo(notebook, "grave ctrl+e");
    return WindowNamed("Large Result");
  }

  pid_t pid = 0;
};

// The question shows the power in its expression item while the new line
// it is about stands in the notebook; Go On writes the expansion out in
// that line, longer than the window is wide.
TEST_F(Questions, ExpandingALargePowerAsksShowingItAndGoOnWritesItOut) {
  const Window notebook = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);
  const Window question = askToExpand(notebook);
  ASSERT_NE(question, 0u) << "the large-result question";
  EXPECT_NE(WindowNamed("*Untitled 1"), 0u) << "the title marks the typed line";
  Settle();
  const ScreenBox box = WindowBox(display, question);
  EXPECT_EQ(box.right - box.left, kQuestionWidth);
  EXPECT_EQ(box.bottom - box.top, kQuestionHeight);
  const XPixels asked = shot("large-result-question");
  const ScreenBox expression = {box.left + kQuestionExpression.left,
                                box.top + kQuestionExpression.top,
                                box.left + kQuestionExpression.right,
                                box.top + kQuestionExpression.bottom};
  EXPECT_GT(DarkPixels(asked, expression), 100) << "the power is shown";
  const std::vector<ScreenBox> before = InkRows(
      asked, {window.left, window.top + 30, box.left, window.bottom - 20});

  RunCommand("xdotool mousemove " + std::to_string(box.left + kGoOnX) + " " +
             std::to_string(box.top + kGoOnY) + " click 1");
  EXPECT_TRUE(WindowGone("Large Result"));
  Settle();
  const XPixels expanded = shot("large-result-expanded");
  const std::vector<ScreenBox> after =
      InkRows(expanded, {window.left, window.top + 30, window.right - 20,
                         window.bottom - 20});
  ASSERT_EQ(after.size(), before.size())
      << "the line the question was about, no other";
  EXPECT_GE(after.back().right, window.right - 40)
      << "the expansion runs past the window's width";
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
  pid = 0;
}

// A termination signal while the question waits ends the program: the
// typed line is in the recovery file of the untitled notebook, on the
// desktop (the home folder, which has no desktop folder).
TEST_F(Questions,
       ATerminationSignalWhileTheQuestionWaitsSavesARecoveryFileAndEnds) {
  const Window notebook = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(notebook, 0u);
  ASSERT_NE(askToExpand(notebook), 0u);
  shot("terminated-question");
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << "the program ends";
  const std::string rescued = ReadFile(home.at("Untitled 1 rec"));
  EXPECT_NE(rescued.find("(x+y+z+1)^6"), std::string::npos) << rescued;
}

// An interrupt from the terminal quits as the Quit command does: a
// changed notebook asks whether to save it, and the program runs on
// meanwhile.
TEST_F(Questions, AnInterruptAsksAboutTheChangedNotebook) {
  const Window notebook = StartProgramWithItsNewNotebook(&pid);
  ASSERT_NE(notebook, 0u);
  type(notebook, "x=2");
  ASSERT_NE(WindowNamed("*Untitled 1"), 0u);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  const Window question = WindowNamed("Save Changes");
  ASSERT_NE(question, 0u) << "the interrupt asks";
  Settle();
  EXPECT_GT(
      DarkPixels(shot("interrupt-save-changes"), WindowBox(display, question)),
      200);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0);
}

// Saved with a password, the notebook reopens locked and its title says
// so; a line typed into it marks it changed, and closing it asks: Save
// asks for the password, which unlocks it, and it is written.
TEST_F(Questions, ALockedNotebookSaysSoAndClosingItAsksAndUnlocksItToSave) {
  const std::string document = home.at("lock.vsk");
  WriteFile(document, NewNoteSettings() + "~V?v0 (x)~p0\n0 ~A(?)~p0\n0 ~e\n");

  Window window = startOn(document, "lock.vsk");
  ASSERT_NE(window, 0u);
  const ScreenBox where = WindowBox(display, window);
  ASSERT_TRUE(ChooseFromMenu(display, where.left + kNotebookMenuX,
                             where.top + kMenuBarY,
                             {kLockRow, kSetPasswordRow}));
  const Window password = WindowNamed("Password");
  ASSERT_NE(password, 0u);
  KeysTo(password, "s e s a m e Tab s e s a m e Return");
  const Window set = WindowNamed("Information");
  ASSERT_NE(set, 0u);
  KeysTo(set, "Return");
  KeysTo(window, "ctrl+s");
  KeysTo(window, "ctrl+q");
  ASSERT_EQ(exitStatus(), 0);
  const std::string locked = ReadFile(document);
  ASSERT_NE(locked.find("~k"), std::string::npos) << locked;

  window = startOn(document, "lock.vsk (Locked)");
  ASSERT_NE(window, 0u) << "the title says it is locked";
  type(window, "x=2");
  EXPECT_NE(WindowNamed("*lock.vsk (Locked)"), 0u);
  shot("locked-changed");
  KeysTo(window, "ctrl+w");
  const Window question = WindowNamed("Save Changes");
  ASSERT_NE(question, 0u) << "closing asks";
  Settle();
  const ScreenBox box = WindowBox(display, question);
  EXPECT_GT(DarkPixels(shot("locked-save-changes"), box), 200)
      << "the question and its buttons";
  RunCommand("xdotool mousemove " + std::to_string(box.left + kSaveX) + " " +
             std::to_string(box.top + kSaveY) + " click 1");
  const Window unlock = WindowNamed("Unlock");
  ASSERT_NE(unlock, 0u) << "Save asks for the password";
  KeysTo(unlock, "s e s a m e Return");
  const Window unlocked = WindowNamed("Information");
  ASSERT_NE(unlocked, 0u);
  KeysTo(unlocked, "Return");
  EXPECT_TRUE(WindowGone("*lock.vsk"));
  EXPECT_NE(ReadFile(document), locked) << "what was typed is saved";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0);
}

// A window manager that frames the windows: the saved window record of a
// document opened, changed and saved is the one it was opened with.
TEST_F(Questions, AWindowReopenedFromItsFileSitsWhereItWasSaved) {
  if (RunCommand("command -v twm").empty())
    GTEST_SKIP() << "no window manager (twm) to frame the windows";
  WriteFile(
      home.at("twmrc"),
      "UsePPosition \"on\"\nRandomPlacement\nTitleFont \"fixed\"\nResizeFont "
      "\"fixed\"\n"
      "MenuFont \"fixed\"\nIconFont \"fixed\"\nIconManagerFont \"fixed\"\n");
  // The window manager ends with the test, however it ends.
  const WindowManager wm(home.at("twmrc"));
  ASSERT_GT(wm.pid, 0);
  pause(1500);

  const std::string document = home.at("place.vsk");
  const std::string blank = NewNoteTemplate();
  const std::string record = "~w200 300 400 500 0 1 0 1 ";
  const size_t w = blank.find("~w");
  ASSERT_NE(w, std::string::npos);
  const std::string head = blank.substr(0, w) + record;
  WriteFile(document, head + "~V?v0 (x)~p0\n0 ~A(?)~p0\n0 ~e\n");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const Window window = startOn(document, "place.vsk");
    ASSERT_NE(window, 0u);
    shot("placed-" + std::to_string(round));
    type(window, "x=1");
    KeysTo(window, "ctrl+s ctrl+q");
    ASSERT_EQ(exitStatus(), 0);
    const std::string saved = ReadFile(document);
    EXPECT_EQ(saved.substr(saved.find("~w"), 15), "~w200 300 400 5")
        << "top, left and height as opened";
  }
}
} // namespace
