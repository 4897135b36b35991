// A person meets the palette of a new notebook: it stands at the top left
// with "Untitled 1" below it; clicks on its buttons type 2+1 into the
// empty line, one through the popup of operators; Ctrl over a button shows
// its yellow help; Notebook > Palettes shows the compact palette, then
// hides it, and the notebook grows back; the notebook saved holds 2+1 and
// no palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"

namespace {
// The Notebook menu's title in a document window's own menu bar; its
// Palettes item and, in that, the Compact Palette item (rows, separators
// left out).
constexpr int kNotebookMenuX = 120, kMenuBarY = 11;
constexpr int kPalettesRow = 3, kCompactPaletteRow = 2;
// A cell of the palette is 24 by 8 pixels; a button is three cells tall.
constexpr int kCellWidth = 24, kCellHeight = 8, kButtonCells = 3;

struct ScreenPoint {
  int x = 0, y = 0;
};

bool IsYellow(uint32_t p) { return ((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) > 220 && (p & 0xFF) < 60; }

int YellowPixels(const XPixels& shot, const ScreenBox& box) {
  int n = 0;
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, shot.height); ++y)
    for (int x = std::max(box.left, 0); x < std::min(box.right, shot.width); ++x) n += IsYellow(shot.at(x, y));
  return n;
}

// The right end of the ink inside a box of a shot; its left when none.
int InkRight(const XPixels& shot, const ScreenBox& box) {
  int right = box.left;
  for (const ScreenBox& row : InkRows(shot, box)) right = std::max(right, row.right);
  return right;
}

class PaletteInTheProgram : public NewNotebookTest {
 protected:
  PaletteInTheProgram() : NewNotebookTest("palette-", 400) {}

  // The screen point dx, dy into the cell (row, col) of the palette.
  ScreenPoint at(int row, int col, int dx, int dy) const {
    return {palette.left + col * kCellWidth + dx, palette.top + row * kCellHeight + dy};
  }
  static void moveTo(const ScreenPoint& p) {
    RunCommand("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
    Settle();
  }
  static void button(const char* upOrDown) {
    RunCommand(std::string("xdotool ") + upOrDown + " 1");
    Settle();
  }
  void clickCell(int row, int col, int dx, int dy) const {
    const ScreenPoint p = at(row, col, dx, dy);
    ClickAt(p.x, p.y);
  }

  ScreenBox palette;
};

TEST_F(PaletteInTheProgram, ClicksTypeHelpShowsAndTheMenuChoosesAndHidesIt) {
  const Window paletteWindow = PaletteWindow();
  ASSERT_NE(paletteWindow, 0u) << "the new notebook shows the palette";
  palette = WindowBox(display, paletteWindow);
  const ScreenBox started = WindowBox(display, notebook);
  EXPECT_LE(palette.left, 4) << "at the left of the screen";
  EXPECT_LE(palette.top, 40) << "at the top, below the menu-bar window";
  EXPECT_EQ(palette.right - palette.left, 504);
  EXPECT_EQ(palette.bottom - palette.top, 112);
  EXPECT_GE(started.top, palette.bottom + 23) << "Untitled 1 below the palette";

  const std::vector<ScreenBox> before = rowsShown("start");
  ASSERT_FALSE(before.empty());
  const ScreenBox emptyLine = before.back();
  // Right of the line's icon, where what is typed shows.
  const ScreenBox typedPart = {emptyLine.left + 22, emptyLine.top - 4, emptyLine.left + 200, emptyLine.bottom + 4};
  const int inkBefore = InkRight(KeptShot(display, "palette-empty-line"), typedPart);
  ClickAt(emptyLine.right - 2, (emptyLine.top + emptyLine.bottom) / 2);
  clickCell(13, 10, 4, 4);  // the left half of the split digits 0x4902: 2
  // The operators' popup (0x6804, rows 1-3 of column 15): pressed, dragged
  // one cell left and one button down onto +, released there.
  moveTo(at(2, 15, 12, 4));
  button("mousedown");
  moveTo(at(2, 14, 12, 4));
  moveTo(at(2 + kButtonCells, 14, 12, 4));
  button("mouseup");
  clickCell(13, 9, 18, 4);  // the right half of 0x4900: 1
  Settle();
  EXPECT_GT(InkRight(KeptShot(display, "palette-typed"), typedPart), inkBefore + 12) << "2+1 shows";

  // Ctrl held over Simplify (0x7001, rows 8-10 of column 1): the help box.
  moveTo(at(9, 1, 12, 4));
  RunCommand("xdotool keydown ctrl");
  Settle();
  const int yellow = YellowPixels(KeptShot(display, "palette-help"), palette);
  RunCommand("xdotool keyup ctrl");
  Settle();
  EXPECT_GT(yellow, 200 * 40) << "the yellow help box";

  const ScreenBox window = WindowBox(display, notebook);
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kNotebookMenuX, window.top + kMenuBarY,
                             {kPalettesRow, kCompactPaletteRow}));
  const Window compact = PaletteWindow();
  ASSERT_NE(compact, 0u);
  Settle();
  const ScreenBox compactBox = WindowBox(display, compact);
  KeptShot(display, "palette-compact");
  EXPECT_EQ(compactBox.bottom - compactBox.top, 64) << "the compact palette";

  const ScreenBox below = WindowBox(display, notebook);
  ASSERT_TRUE(ChooseFromMenu(display, below.left + kNotebookMenuX, below.top + kMenuBarY,
                             {kPalettesRow, kCompactPaletteRow}));
  EXPECT_TRUE(PaletteGone()) << "choosing the shown palette hides it";
  Settle();
  const ScreenBox grown = WindowBox(display, notebook);
  KeptShot(display, "palette-hidden");
  EXPECT_LT(grown.top, below.top) << "the notebook grows back over the palette's place";
  EXPECT_EQ(grown.top, compactBox.top) << "where the palette began, below the menu-bar window";
  EXPECT_EQ(grown.bottom, below.bottom);

  const std::string saved = home.at("palette.vsk");
  KeysTo(notebook, "ctrl+s");
  ASSERT_TRUE(SaveInChooser(display, saved, "palette-save"));
  Settle();
  const std::string text = ReadFile(saved);
  EXPECT_NE(text.find("~A(2+1)"), std::string::npos) << text;
  EXPECT_NE(text.find("\n? 3 0 1 1 "), std::string::npos) << "showPalette 0: " << text;
}
}  // namespace
