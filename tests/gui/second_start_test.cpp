// Starting the program again while it runs, as from a file manager or a
// terminal: the running program opens the documents, shows one error
// dialog for the one it cannot read, and the second start says on its
// standard error what did not open, ending with status 1 only when the
// last document failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The error dialog (DLOG 803): its message and extra items, and the middle
// of its OK button, from the dialog's top left.
constexpr int kOkX = 310 + 70 / 2, kOkY = 160 + 24 / 2;
const char* const kMissingMessage =
    "zelkovar: The file or folder could not be found. It may have been moved, renamed or deleted. missing.vsk\n";

// The program running with its new notebook, and two documents beside it.
// Nothing is changed, so Ctrl+Q ends it without a question.
class SecondStart : public OnTheDisplayTest {
 protected:
  void SetUp() override {
    OnTheDisplayTest::SetUp();
    ASSERT_NE(StartProgramWithItsNewNotebook(&pid), 0u);
    for (const char* name : {"good.vsk", "other.vsk"}) WriteFile(home.at(name), NewNoteTemplate());
  }
  void TearDown() override {
    if (pid > 0) {
      KeysTo(WindowNamed("good.vsk"), "ctrl+q");
      EXPECT_EQ(ExitStatus(pid), 0);
    }
    OnTheDisplayTest::TearDown();
  }

  // Starts the program again on the documents of the home: the window of
  // the first comes up, then the error dialog, kept as a shot and checked
  // for its text, whose OK is clicked. The second start's exit status.
  int startAgainOn(const std::vector<std::string>& names, const std::string& shot) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(home.at(name));
    const pid_t second = SpawnProgram(paths, {}, home.at("second.err"));
    EXPECT_GT(second, 0);
    EXPECT_NE(WindowNamed(names[0]), 0u) << "the first document opens";
    const Window error = WindowNamed("Error");
    EXPECT_NE(error, 0u) << "an error dialog";
    if (error) {
      Settle();
      const ScreenBox dialog = WindowBox(display, error);
      const XPixels pixels = KeptShot(display, shot);
      EXPECT_GT(DarkPixels(pixels, InWindow(dialog, kErrorMessageItem)), 300) << "the message";
      EXPECT_GT(DarkPixels(pixels, InWindow(dialog, kErrorExtraItem)), 60) << "the file's name";
      ClickAt(dialog.left + kOkX, dialog.top + kOkY);
    }
    return WaitForExit(second, 90);
  }
  std::string secondErrors() const { return ReadFile(home.at("second.err")); }
  // Starts the program again on one path, its standard error into the
  // file of that name in the home.
  pid_t startAgain(const std::string& path, const std::string& errors) {
    const pid_t later = SpawnProgram({path}, {}, home.at(errors));
    EXPECT_GT(later, 0);
    return later;
  }
  // The running program has good.vsk open, handed over by a later start.
  void openGood() {
    EXPECT_EQ(WaitForExit(startAgain(home.at("good.vsk"), "good.err"), 90), 0);
    EXPECT_NE(WindowNamed("good.vsk"), 0u);
  }
  // Clicks the OK of the error dialog that shows.
  void dismissError() {
    const Window error = WindowNamed("Error");
    ASSERT_NE(error, 0u) << "an error dialog";
    Settle();
    const ScreenBox dialog = WindowBox(display, error);
    ClickAt(dialog.left + kOkX, dialog.top + kOkY);
    EXPECT_TRUE(WindowGone("Error"));
  }

  pid_t pid = -1;
};

TEST_F(SecondStart, TheLastDocumentMissingEndsItWithStatusOne) {
  EXPECT_EQ(startAgainOn({"good.vsk", "missing.vsk"}, "second-start-last"), 1);
  EXPECT_EQ(secondErrors(), kMissingMessage);
  EXPECT_TRUE(WindowGone("Error")) << "one error dialog";
  EXPECT_NE(WindowNamed("good.vsk"), 0u);
}

TEST_F(SecondStart, TheMiddleOfThreeMissingEndsItWithStatusZero) {
  EXPECT_EQ(startAgainOn({"good.vsk", "missing.vsk", "other.vsk"}, "second-start-middle"), 0);
  EXPECT_EQ(secondErrors(), kMissingMessage);
  EXPECT_TRUE(WindowGone("Error")) << "one error dialog";
  EXPECT_NE(WindowNamed("good.vsk"), 0u);
  const Window other = WindowNamed("other.vsk");
  ASSERT_NE(other, 0u) << "the third opens after the error";
  Settle();
  const ScreenBox box = WindowBox(display, other);
  EXPECT_FALSE(InkRows(KeptShot(display, "second-start-opened"), {box.left, box.top + 30, box.left + 400, box.bottom - 30})
                   .empty())
      << "its rows painted";
}
// What is no file, or a notebook damaged inside, shows its error dialog in
// the running program; the later start ends with status 1 and the error's
// message at once, while the dialog is still up.
TEST_F(SecondStart, WhatDoesNotOpenIsAnsweredWhileItsDialogIsUp) {
  const std::string notAFile =
      "zelkovar: This is not a file that can be opened: it is a folder, a device, a pipe or a socket.";
  const std::string damaged =
      "zelkovar: The data could not be read because part of it is damaged or in an unexpected form.";
  ASSERT_EQ(mkfifo(home.at("pipe.vsk").c_str(), 0600), 0);
  // A notebook cut short inside the record of its assumption.
  WriteFile(home.at("cut.vsk"), "~v300 200\n~w100 120 300 400 0 1 0 1 ~V?v0 (x)~p0\n0 ~A(x+x=4)~p");
  const struct {
    std::string path;
    const std::string& message;
  } cases[] = {{"/dev/zero", notAFile}, {home.at("pipe.vsk"), notAFile}, {home.at("cut.vsk"), damaged}};
  openGood();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WaitForExit(startAgain(c.path, "later.err"), 30), 1) << "answered before the dialog is answered";
    EXPECT_EQ(ReadFile(home.at("later.err")).substr(0, c.message.size()), c.message);
    dismissError();
  }
}

// While an error dialog waits for its answer, a later start is answered at
// once that the program is in a dialog; it does not become a program of
// its own, and after the dialog the documents open as before.
TEST_F(SecondStart, WhileADialogIsUpALaterStartIsAnsweredAtOnce) {
  openGood();
  EXPECT_EQ(WaitForExit(startAgain("/dev/zero", "zero.err"), 30), 1);
  ASSERT_NE(WindowNamed("Error"), 0u);
  EXPECT_EQ(WaitForExit(startAgain(home.at("other.vsk"), "other.err"), 30), 1);
  EXPECT_EQ(ReadFile(home.at("other.err")),
            "zelkovar: Zelkovar is waiting for an answer in one of its dialogs, so the documents were not opened. "
            "Answer the dialog, then try again.\n");
  dismissError();
  EXPECT_EQ(WaitForExit(startAgain(home.at("other.vsk"), "other.err"), 90), 0);
  EXPECT_NE(WindowNamed("other.vsk"), 0u);
}

// The process whose socket a new connection to the user's socket reaches;
// -1 when none is reached.
pid_t ListenersProcess() {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/zelkovar.socket";
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ucred peer = {};
  socklen_t size = sizeof peer;
  const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
  close(fd);
  return reached ? peer.pid : -1;
}

// Twelve later starts while the running program is stopped: more than its
// backlog holds, so some find it too busy to take them in. Each says so,
// waits, and is answered once the program goes on; none takes the socket
// over or runs as a program of its own.
TEST_F(SecondStart, ManyLaterStartsWaitForAStoppedProgram) {
  constexpr int kStarts = 12;
  const std::string busy = "zelkovar: Zelkovar is busy\u2026 The program already running has not taken the "
                           "documents yet; waiting up to a minute for it.\n";
  openGood();
  ASSERT_EQ(ListenersProcess(), pid);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  std::vector<pid_t> starts;
  for (int i = 0; i < kStarts; ++i) starts.push_back(startAgain(home.at("good.vsk"), "start" + std::to_string(i)));
  const auto busyOnes = [&] {
    int said = 0;
    for (int i = 0; i < kStarts; ++i) said += ReadFile(home.at("start" + std::to_string(i))) == busy;
    return said;
  };
  EXPECT_TRUE(WaitUntil([&] { return busyOnes() > 0; })) << "the starts beyond the backlog say they wait";
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  for (int i = 0; i < kStarts; ++i) {
    EXPECT_EQ(WaitForExit(starts[i], 90), 0) << "start " << i;
    const std::string said = ReadFile(home.at("start" + std::to_string(i)));
    EXPECT_TRUE(said.empty() || said == busy) << said;
  }
  EXPECT_EQ(ListenersProcess(), pid) << "the socket is still the running program's";
}
}  // namespace
