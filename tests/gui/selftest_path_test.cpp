// A person on the display: a settings dialog moved and closed comes back
// where it was left; the hidden self-test mode switched on by typing its
// word into a test notebook, whose cases F12 runs: each expected line is
// replaced by the derived one, and a wrong one brings the error dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The Notebook menu's title in a document window's own menu bar, its
// Outline item and Outline's Notebook Fonts item (rows, separators left
// out).
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kOutlineRow = 4, kNotebookFontsRow = 2;
// The test notebooks' first line, a comment: a point of its text.
constexpr int kCommentX = 80, kCommentY = 40;

std::string selfTestNotebook(const std::string& name) {
  const char* fixtures = std::getenv("ZELKOVAR_TEST_FIXTURES");
  return ReadFile(std::string(fixtures ? fixtures : ".") + "/../selftest/" + name);
}

// Whether a visible window has this title now.
bool Showing(const std::string& title) {
  return !RunCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null").empty();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SelfTestPath : public OnTheDisplayTest {
 protected:
  Window start(const std::string& name, const std::string& text) {
    document = home.at("Documents/" + name);
    WriteFile(document, text);
    const Window window = StartProgramOn(display, document, name, &pid);
    EXPECT_GT(pid, 0);
    where = WindowBox(display, window);
    return window;
  }
  Window openFontsDialog() {
    if (!ChooseFromMenu(display, where.left + kNotebookMenuX, where.top + kMenuBarY,
                        {kOutlineRow, kNotebookFontsRow}))
      return 0;
    return WindowNamed("Expression Font");
  }
  // The word typed into the first line, then the key.
  void typeWordThen(Window window, const std::string& key) {
    ClickAt(where.left + kCommentX, where.top + kCommentY);
    Settle();
    KeysTo(window, "v o r n e l i s k");
    KeysTo(window, key);
    Settle();
  }
  void quit(Window window) {
    KeysTo(window, "ctrl+q");
    EXPECT_EQ(WaitForExit(pid, 60), 0);
    pid = 0;
  }

  pid_t pid = 0;
  std::string document;
  ScreenBox where;
};

TEST_F(SelfTestPath, AMovedSettingsDialogComesBackWhereItWasLeft) {
  const Window window = start("moving.vsk", NewNoteSettings() + "~A(1+2=3)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const Window first = openFontsDialog();
  ASSERT_NE(first, 0u);
  const ScreenBox opened = WindowBox(display, first);
  const int left = opened.left + 70, top = opened.top + 45;
  RunCommand("xdotool windowmove --sync " + std::to_string(first) + " " + std::to_string(left) + " " +
             std::to_string(top));
  Settle();
  KeysTo(first, "Escape");
  ASSERT_TRUE(WindowGone("Expression Font"));
  const Window again = openFontsDialog();
  ASSERT_NE(again, 0u);
  Settle();
  KeptShot(display, "selftest-dialog-again");
  const ScreenBox reopened = WindowBox(display, again);
  EXPECT_EQ(reopened.left, left);
  EXPECT_EQ(reopened.top, top);
  KeysTo(again, "Escape");
  ASSERT_TRUE(WindowGone("Expression Font"));
  quit(window);
}

TEST_F(SelfTestPath, F12RunsTheCasesAndEachExpectedLineGivesWayToTheDerivedOne) {
  const std::string cases = selfTestNotebook("commands.vsk");
  ASSERT_FALSE(cases.empty());
  const Window window = start("commands.vsk", cases);
  ASSERT_NE(window, 0u);
  typeWordThen(window, "F12");
  KeptShot(display, "selftest-commands");
  EXPECT_FALSE(Showing("Error")) << "no case failed";
  KeysTo(window, "ctrl+s");
  Settle();
  const std::string saved = ReadFile(document);
  // A directive heads each case (the first comment is the template's);
  // a derived line carries its step record, and takes the place of the
  // expected one.
  const size_t count = Count(cases, "~Q") - 1;
  EXPECT_EQ(Count(saved, "~s"), count) << "a derived line for each case";
  EXPECT_EQ(Count(saved, "~A("), Count(cases, "~A(")) << "no expected line left beside one";
  quit(window);
}

TEST_F(SelfTestPath, AWrongExpectedLineShowsTheErrorAndTheNewLineBesideIt) {
  const std::string cases = selfTestNotebook("mismatch.vsk");
  ASSERT_FALSE(cases.empty());
  const Window window = start("mismatch.vsk", cases);
  ASSERT_NE(window, 0u);
  typeWordThen(window, "F12");
  const Window error = WindowNamed("Error");
  ASSERT_NE(error, 0u) << "the wrong line stops the run";
  Settle();
  KeptShot(display, "selftest-mismatch");
  KeysTo(error, "Return");
  ASSERT_TRUE(WindowGone("Error"));
  KeysTo(window, "ctrl+s");
  Settle();
  const std::string saved = ReadFile(document);
  EXPECT_EQ(Count(saved, "~s"), 2u) << "the first result kept, the new one beside the wrong one";
  EXPECT_NE(saved.find("~A(z=2*x)"), std::string::npos) << "the wrong line stays";
  quit(window);
}
}  // namespace
