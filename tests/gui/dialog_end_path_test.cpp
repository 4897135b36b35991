// The end of a dialog on a display without a window manager, as a person
// meets it: File ▸ Print… cancelled with Escape, or a message ended with
// Return, leaves the keyboard with the notebook and its menus alive: its
// Notebook, Algebra and Graph titles are drawn dark, not greyed, and a
// click on Algebra opens that menu.
#include <gtest/gtest.h>

#include <string>

#include "gui/programrun.h"
#include "gui/xscreen.h"

namespace {
// Titles of a notebook's own menu bar (from its top left), as the menus
// are laid out: File and its Print… row, Edit and its Comment Font… row,
// then the boxes of the Notebook, Algebra and Graph titles.
constexpr int kMenuBarY = 11;
constexpr int kFileTitleX = 20, kPrintRow = 11;
constexpr int kEditTitleX = 58, kCommentFontRow = 12;
constexpr int kAlgebraTitleX = 193;
constexpr ScreenBox kDocumentTitles = {88, 2, 290, 20};

class DialogEnd : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    notebook = StartProgramWithItsNewNotebook(&pid);
    ASSERT_NE(notebook, 0u);
  }
  // The dark pixels of the Notebook, Algebra and Graph titles.
  int titleInk(const std::string& shotName) {
    Settle();
    return DarkPixels(KeptShot(display, shotName), InWindow(WindowBox(display, notebook), kDocumentTitles));
  }
  // The window with the keyboard.
  static Window focused() {
    const std::string id = RunCommand("xdotool getwindowfocus");
    return id.empty() ? 0 : static_cast<Window>(std::stoul(id));
  }
  // After a dialog has ended: the keyboard and the menus are the notebook's.
  void expectTheNotebookAlive(const std::string& after) {
    EXPECT_TRUE(WaitUntil([this] { return focused() == notebook; })) << "the keyboard, after " << after;
    EXPECT_GT(titleInk("dialog-end-" + after), titlesAtStart * 9 / 10) << "the titles drawn dark, after " << after;
    const ScreenBox box = WindowBox(display, notebook);
    EXPECT_TRUE(OpenMenu(display, box.left + kAlgebraTitleX, box.top + kMenuBarY)) << "Algebra opens";
    RunCommand("xdotool key Escape");
    Settle();
  }

  Window notebook = 0;
  int titlesAtStart = 0;
};

TEST_F(DialogEnd, AfterPrintOrAMessageTheNotebookHasTheKeyboardAndItsMenus) {
  titlesAtStart = titleInk("dialog-end-start");
  ASSERT_GT(titlesAtStart, 100) << "the titles of an active notebook are dark";
  const struct {
    const char* name;
    int titleX, row;
    const char* window;
    const char* ending;
  } cases[] = {
      {"print", kFileTitleX, kPrintRow, "Print", "Escape"},
      {"message", kEditTitleX, kCommentFontRow, "Error", "Return"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, c.titleX, kMenuBarY, {c.row})) << c.name;
    const Window dialog = WindowNamed(c.window);
    ASSERT_NE(dialog, 0u) << c.name;
    Settle();
    KeptShot(display, std::string("dialog-end-") + c.name + "-shown");
    RunCommand(std::string("xdotool key ") + c.ending);
    ASSERT_TRUE(WindowGone(c.window)) << c.name;
    expectTheNotebookAlive(c.name);
  }
}
}  // namespace
