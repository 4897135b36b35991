// A person on the display: a settings dialog moved and closed comes back
// where it was left; the hidden self-test mode switched on by typing its
// word into a test notebook, whose cases F12 runs: each expected line is
// replaced by the derived one, and a wrong one brings the error dialog;
// F8 cycles the screen's resolution and F11 reports memory in the palette.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>

#include <vector>
#include <string>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/fixture_resources.h"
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
  return ReadFile(TestFixturesFolder() + "/../selftest/" + name);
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
  // The word typed into the first line, then the key. The window is in
  // front before the click: coming to the front after it, it would end the
  // editing the click began, and the word would go to a new line.
  void typeWordThen(Window window, const std::string& key) {
    typeWord(window);
    KeysTo(window, key);
    Settle();
  }
  void typeWord(Window window) {
    RunCommand("xdotool windowfocus --sync " + std::to_string(window));
    Settle();
    ClickAt(where.left + kCommentX, where.top + kCommentY);
    Settle();
    KeysTo(window, "v o r n e l i s k");
  }
  // The rows of ink of the window below its menu bar, once it has settled.
  std::vector<ScreenBox> rowsShown(const std::string& name) {
    Settle();
    return InkRows(KeptShot(display, name), {where.left, where.top + 30, where.left + 400, where.bottom - 30});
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

// Taylor asks for its variable and order as from the menu: Return takes
// what it proposes.
TEST_F(SelfTestPath, F12RunsTheCasesAndEachExpectedLineGivesWayToTheDerivedOne) {
  const std::string cases = selfTestNotebook("commands.vsk");
  ASSERT_FALSE(cases.empty());
  const Window window = start("commands.vsk", cases);
  ASSERT_NE(window, 0u);
  typeWordThen(window, "F12");
  const Window taylor = WindowNamed("Taylor Series");
  ASSERT_NE(taylor, 0u) << "the Taylor case asks";
  KeysTo(taylor, "Return");
  ASSERT_TRUE(WindowGone("Taylor Series"));
  Settle();
  KeptShot(display, "selftest-commands");
  EXPECT_FALSE(Showing("Error")) << "no case failed";
  KeysTo(window, "ctrl+s");
  Settle();
  const std::string saved = ReadFile(document);
  // Each of the 17 command names' derived lines carries its step record
  // and takes the place of the expected one; the new graph takes the
  // expected graph's.
  EXPECT_EQ(Count(saved, "~s"), 17u) << "a derived line for each command's case";
  EXPECT_EQ(Count(saved, "~A("), Count(cases, "~A(")) << "no expected line left beside one";
  EXPECT_EQ(Count(saved, "~G"), Count(cases, "~G"));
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
// The resolution goes 16, 22, 67 units to 16 points and back: at 67 the
// first line is 67/16 (4.2) times as tall, once more it is as before;
// the memory report writes its three lines into the palette shown.
TEST_F(SelfTestPath, F8CyclesTheResolutionAndF11ReportsInThePalette) {
  const Window window = start("resolution.vsk", NewNoteTemplate());
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> before = rowsShown("selftest-16");
  ASSERT_FALSE(before.empty());
  // The comment's caret blinks at the end of the word, within the first
  // line's height: a click on the empty line below takes it away, as the
  // line's own caret was when the first rows were measured.
  typeWord(window);
  const ScreenBox emptyLine = before.back();
  ClickAt(emptyLine.right - 2, (emptyLine.top + emptyLine.bottom) / 2);
  Settle();
  KeysTo(window, "F8");
  KeysTo(window, "F8");
  const std::vector<ScreenBox> large = rowsShown("selftest-67");
  ASSERT_FALSE(large.empty());
  const double ratio = double(large.front().bottom - large.front().top) / (before.front().bottom - before.front().top);
  EXPECT_NEAR(ratio, 4.2, 0.42) << "the first line's ink";
  KeysTo(window, "F8");
  const std::vector<ScreenBox> again = rowsShown("selftest-16-again");
  ASSERT_FALSE(again.empty());
  EXPECT_NEAR(again.front().bottom - again.front().top, before.front().bottom - before.front().top, 1);
  EXPECT_NEAR(again.front().right - again.front().left, before.front().right - before.front().left, 1);

  KeysTo(window, "shift+KP_Divide");
  const Window palette = PaletteWindow();
  ASSERT_NE(palette, 0u) << "Shift+keypad / shows the palette";
  // The notebook comes to the front first: the palette it repaints then
  // is repainted before the report is drawn over it.
  RunCommand("xdotool windowfocus --sync " + std::to_string(window));
  Settle();
  KeysTo(window, "F11");
  const ScreenBox box = WindowBox(display, palette);
  const std::vector<ScreenBox> report = InkRows(KeptShot(display, "selftest-memory"), box);
  EXPECT_EQ(report.size(), 3u) << "the report's three lines";
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
  pid = 0;
}
}  // namespace
