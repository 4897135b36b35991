// Starting the program again while it runs, as from a file manager or a
// terminal: the running program opens the documents, shows one error
// dialog for the one it cannot read, and the second start says on its
// standard error what did not open, ending with status 1 only when the
// last document failed.
#include <gtest/gtest.h>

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
}  // namespace
