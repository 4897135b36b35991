// Two of the program's generated dialogs as a person meets them: Notebook
// > Insert > Matrix Index asks how to number a matrix cell and remembers
// the answer; expanding a large power asks first, showing the power, and
// Return declines while Go On expands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The Notebook menu's title in a document window's own menu bar, its
// Insert item and Insert's Matrix Index item (rows, separators left out).
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kInsertRow = 5, kMatrixIndexRow = 7;
// The Edit menu's title, its Select item and Select's Select Whole Line.
constexpr int kEditMenuX = 58;
constexpr int kSelectRow = 10, kWholeLineRow = 6;
// Dialog 813: the radio button of i + j (item 5) and OK (item 1).
constexpr int kIPlusJX = 20 + 10, kIPlusJY = 84 + 10, kIRadioY = 36 + 10;
constexpr int kOkX = 270 + 74 / 2, kOkY = 214 + 24 / 2;
// Dialog 820: the expression item 4 and Go On (item 1).
constexpr ScreenBox kQuestionExpression = {16, 44, 464, 184};
constexpr int kGoOnX = 380 + 84 / 2, kGoOnY = 234 + 24 / 2;

class GeneratedDialogs : public OnTheDisplayTest {
 protected:
  std::string document() const { return home.at("Documents/index.vsk"); }

  // The document: the template's settings, A, B and x declared, then
  // A = (1, 2, 3; 4, 5, 6) and B = (x + 1)^20.
  void prepare() {
    WriteFile(document(), NewNoteSettings() +
                              "~V?v0 (A)~p0\n0 ~V?v0 (B)~p0\n0 ~V?v0 (x)~p0\n0 ~A(A=(1,2,3;4,5,6))~p0\n"
                              "0 ~A(B=(x+1)^20)~p0\n0 ~e\n");
  }

  Window start() {
    const Window window = StartProgramOn(display, document(), "index.vsk", &pid);
    EXPECT_GT(pid, 0);
    return window;
  }

  void click(int x, int y, int clicks = 1) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat " +
               std::to_string(clicks) + " --delay 80 1");
    Settle();
  }
  void type(Window window, const std::string& text) {
    RunCommand("xdotool windowfocus --sync " + std::to_string(window) + " type --delay 80 '" + text + "'");
    Settle();
  }
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, "generated-" + name);
  }
  // The rows of ink of the notebook's view.
  std::vector<ScreenBox> rowsOf(const XPixels& shot) {
    return InkRows(shot, {window.left, window.top + 30, window.right - 20, window.bottom - 20});
  }

  pid_t pid = 0;
  ScreenBox window;
};

// The columns of ink in the rows from top to bottom, from the right.
std::vector<std::pair<int, int>> inkColumnsFromTheRight(const XPixels& shot, const ScreenBox& row, int top,
                                                        int bottom) {
  std::vector<std::pair<int, int>> runs;
  int end = -1;
  for (int x = row.right; x >= row.left - 1; --x) {
    bool ink = false;
    for (int y = top; y < bottom && !ink && x >= row.left; ++y) ink = IsDark(shot.at(x, y));
    if (ink && end < 0) end = x;
    if (!ink && end >= 0) {
      runs.push_back({x + 1, end});
      end = -1;
    }
  }
  return runs;
}

TEST_F(GeneratedDialogs, MatrixIndexAsksThePatternAndExpandAsksBeforeALargeResult) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  const Window notebook = start();
  ASSERT_NE(notebook, 0u);
  window = WindowBox(display, notebook);
  const XPixels opened = shot("opened");
  const std::vector<ScreenBox> rows = rowsOf(opened);
  ASSERT_EQ(rows.size(), 5u) << "three declarations and the two assumptions";

  // The 6 is the last column of ink before the bracket in the matrix's
  // lower row; a double click selects it.
  const ScreenBox& matrix = rows[3];
  const int middle = (matrix.top + matrix.bottom) / 2;
  const auto columns = inkColumnsFromTheRight(opened, matrix, middle + 2, matrix.bottom - 2);
  ASSERT_GE(columns.size(), 3u);
  click((columns[1].first + columns[1].second) / 2, (middle + matrix.bottom) / 2, 2);
  shot("six-selected");

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kNotebookMenuX, window.top + kMenuBarY,
                             {kInsertRow, kMatrixIndexRow}));
  Window dialog = WindowNamed("Matrix Index");
  ASSERT_NE(dialog, 0u) << "the dialog asks first";
  ScreenBox box = WindowBox(display, dialog);
  shot("index-dialog");
  type(dialog, "5");
  click(box.left + kIPlusJX, box.top + kIPlusJY);
  shot("index-chosen");
  click(box.left + kOkX, box.top + kOkY);
  EXPECT_TRUE(WindowGone("Matrix Index"));
  const XPixels inserted = shot("index-inserted");

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kNotebookMenuX, window.top + kMenuBarY,
                             {kInsertRow, kMatrixIndexRow}));
  dialog = WindowNamed("Matrix Index");
  ASSERT_NE(dialog, 0u);
  box = WindowBox(display, dialog);
  const XPixels reopened = shot("index-reopened");
  const ScreenBox iPlusJ = {box.left + kIPlusJX - 8, box.top + kIPlusJY - 8, box.left + kIPlusJX + 8,
                            box.top + kIPlusJY + 8};
  const ScreenBox i = {box.left + kIPlusJX - 8, box.top + kIRadioY - 8, box.left + kIPlusJX + 8,
                       box.top + kIRadioY + 8};
  EXPECT_GT(DarkPixels(reopened, iPlusJ), DarkPixels(reopened, i)) << "i + j is the pattern chosen";
  KeysTo(dialog, "Escape");
  EXPECT_TRUE(WindowGone("Matrix Index"));
  const std::vector<ScreenBox> escaped = rowsOf(shot("index-escaped"));
  ASSERT_EQ(escaped.size(), 5u);

  // The power's line selected whole and expanded: the question shows it.
  const ScreenBox& power = escaped[4];
  click((power.left + power.right) / 2, (power.top + power.bottom) / 2);
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kEditMenuX, window.top + kMenuBarY, {kSelectRow, kWholeLineRow}));
  KeysTo(notebook, "ctrl+e");
  Window question = WindowNamed("Large Result");
  ASSERT_NE(question, 0u) << "the large-result question";
  box = WindowBox(display, question);
  const XPixels asked = shot("question");
  EXPECT_GT(DarkPixels(asked, {box.left + kQuestionExpression.left, box.top + kQuestionExpression.top,
                               box.left + kQuestionExpression.right, box.top + kQuestionExpression.bottom}),
            40)
      << "the question shows the power";
  KeysTo(question, "Return");
  EXPECT_TRUE(WindowGone("Large Result"));
  EXPECT_EQ(rowsOf(shot("declined")).size(), 5u) << "Return declines: no sum";

  KeysTo(notebook, "ctrl+e");
  question = WindowNamed("Large Result");
  ASSERT_NE(question, 0u);
  box = WindowBox(display, question);
  click(box.left + kGoOnX, box.top + kGoOnY);
  EXPECT_TRUE(WindowGone("Large Result"));
  Settle();
  EXPECT_EQ(rowsOf(shot("expanded")).size(), 6u) << "the expansion below the power";

  KeysTo(notebook, "ctrl+s");
  Settle();
  const std::string saved = ReadFile(document());
  EXPECT_NE(saved.find("(1,2,3;4,5,8)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("184756*x^10"), std::string::npos) << saved;
  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = 0;
}
}  // namespace
