// A person clicks into a line of a notebook on the display: a caret one
// unit wide blinks beside the glyph clicked after, clear of its ink; a
// double click selects the number, whose pixels are then the pixels of the
// number unselected inverted, its text as sharp as it was and nothing
// drawn twice beneath. A caret between two digits stands in the gap
// between their inks, and a drag over the first operand of the sum
// inverts it and no part of the "+" after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "layout/engine.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "shell/events.h"
#include "shell/startup.h"
#include "support/trees.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// The box of the pixels that differ between two shots inside a zone.
struct Box {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
Box changedIn(const XPixels& a, const XPixels& b, const oZone& z) {
  Box box;
  for (int y = z.top; y < z.bottom; ++y)
    for (int x = z.left; x < z.right; ++x)
      if (a.at(x, y) != b.at(x, y))
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

class ClickingIntoALine : public ScreenNotebookTest {
 protected:
  // x declared and the line x + x = 345, in a window the main loop
  // activates; nothing selected.
  FileView* shownLine() { return shownNotebook("(V x) (A (= (+ x x) 345))", {100, 100, 700, 400, 0, 0}); }
  static Obj** numberOf(FileView* view) {
    Obj** theory = view->notebook->theory;
    return Slot(Slot(Slot(theory, (*theory)->count - 1), 0), 1);
  }
  void clickAt(int x, int y, int clicks) {
    RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat " +
               std::to_string(clicks) + " --delay 80 1");
  }
  XPixels shot(const std::string& name) {
    return KeptShot(display, "caret-" + name);
  }
};

TEST_F(ClickingIntoALine, TheCaretBlinksOneUnitWideBesideTheGlyphAndASelectedWordIsTheWordInverted) {
  FileView* view = shownLine();
  Obj** number = numberOf(view);
  const oZone digits = onScreen(view, number);
  const XPixels before = shot("before");

  // A single click on the right half of the 5 puts the caret after it.
  clickAt(digits.right - 2, (digits.top + digits.bottom) / 2, 1);
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == number; })) << "the click reached the number";
  EXPECT_EQ(TheSelection[0].whole, 3 << 16 | 3) << "after its last digit";
  oZone around = digits;
  oInsetZone(&around, -8, -4);
  Box caret;
  XPixels on;
  // It blinks: within a few intervals some shot shows it.
  runUntil([&] {
    on = ScreenShot(display);
    caret = changedIn(before, on, around);
    return !caret.empty();
  });
  SavePng(on, testing::TempDir() + "zelkovar-caret-shown.png");
  ASSERT_FALSE(caret.empty()) << "a caret is drawn after the click";
  EXPECT_EQ(caret.right - caret.left, 1) << "one unit wide";
  EXPECT_EQ(caret.left, digits.right) << "just right of the number's last glyph";
  EXPECT_EQ(caret.top, digits.top);
  EXPECT_EQ(caret.bottom, digits.bottom);
  for (int y = digits.top; y < digits.bottom; ++y)
    EXPECT_EQ(before.at(caret.left, y), kWhite) << "the caret covers no ink of the 5, row " << y;
  bool besideInk = false;
  for (int y = digits.top; y < digits.bottom; ++y) besideInk = besideInk || before.at(caret.left - 1, y) != kWhite;
  EXPECT_TRUE(besideInk) << "the 5's ink ends at the caret";

  // A double click selects the number: its pixels are its unselected
  // pixels inverted, the antialiased edges of the digits too.
  clickAt((digits.left + digits.right) / 2, (digits.top + digits.bottom) / 2, 2);
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == number && TheSelection[0].whole == kSelWhole; }));
  settle();
  const XPixels selected = shot("selected");
  int inverted = 0, edges = 0, wrong = 0;
  for (int y = digits.top; y < digits.bottom; ++y)
    for (int x = digits.left; x < digits.right; ++x) {
      const uint32_t plain = before.at(x, y);
      if (selected.at(x, y) != (plain ^ kWhite)) ++wrong;
      else ++inverted;
      if (plain != kWhite && plain != 0) ++edges;
    }
  EXPECT_EQ(wrong, 0) << "every pixel of the selected number is its unselected pixel inverted";
  EXPECT_GT(inverted, 0);
  EXPECT_GT(edges, 0) << "grey edges of the digits, inverted with them";
  EXPECT_TRUE(changedIn(before, selected, {digits.left - 30, digits.top - 10, digits.left, digits.bottom + 10, 0, 0})
                  .empty())
      << "nothing changes left of it";
}

// The columns of a zone that hold ink in the shot.
std::vector<int> inkedColumns(const XPixels& shot, const oZone& z) {
  std::vector<int> columns;
  for (int x = z.left; x < z.right; ++x) {
    bool inked = false;
    for (int y = z.top; y < z.bottom && !inked; ++y) inked = shot.at(x, y) != kWhite;
    if (inked) columns.push_back(x);
  }
  return columns;
}

// The ink of a column of a shot between two rows.
int inkOf(const XPixels& shot, int x, int top, int bottom) {
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    const uint32_t p = shot.at(x, y);
    ink += 3 * 255 - static_cast<int>((p >> 16 & 255) + (p >> 8 & 255) + (p & 255));
  }
  return ink;
}

// A person clicks after the last glyph of a number and of a name, then
// walks the caret back with Left: at every boundary between two glyphs the
// caret stands at the left glyph's edge or past it, on no stroke.
TEST_F(ClickingIntoALine, ACaretBetweenGlyphsLiesBetweenTheirInksAndADragInvertsNoHalfOfThePlus) {
  FileView* view = shownNotebook("(V x) (V wavy) (A (= (+ wavy x) 345))", {100, 100, 700, 400, 0, 0});
  Obj** theory = view->notebook->theory;
  Obj** equation = Slot(Slot(theory, (*theory)->count - 1), 0);
  const XPixels before = shot("between-before");
  const Window window = WindowNamed(titleOf(view));
  const struct {
    Obj** leaf;
    int glyphs;
  } leaves[] = {{Slot(equation, 1), 3}, {Slot(Slot(equation, 0), 0), 4}};
  for (const auto& each : leaves) {
    Obj** const leaf = each.leaf;
    const int glyphs = each.glyphs;
    const oZone z = onScreen(view, leaf);
    clickAt(z.right - 2, (z.top + z.bottom) / 2, 1);
    ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == leaf && TheSelection[0].whole == (glyphs << 16 | glyphs); }))
        << "after the last glyph of " << PrintTree(leaf);
    int densest = 0;
    for (int x = z.left; x < z.right; ++x) densest = std::max(densest, inkOf(before, x, z.top, z.bottom));
    for (int index = glyphs; index-- > 1;) {
      SCOPED_TRACE(PrintTree(leaf) + " after glyph " + std::to_string(index));
      RunCommand("xdotool windowfocus --sync " + std::to_string(window) + " key Left");
      const int32_t caretAt = index << 16 | index;
      ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == leaf && TheSelection[0].whole == caretAt; }));
      Box caret;
      XPixels on;
      runUntil([&] {
        on = ScreenShot(display);
        caret = changedIn(before, on, z);
        return !caret.empty() && caret.right - caret.left == 1;
      });
      SavePng(on, testing::TempDir() + "zelkovar-caret-" + PrintTree(leaf) + "-" + std::to_string(index) + ".png");
      ASSERT_FALSE(caret.empty());
      EXPECT_EQ(caret.right - caret.left, 1) << "one unit wide";
      const int under = inkOf(before, caret.left, z.top, z.bottom);
      const int left = inkOf(before, caret.left - 1, z.top, z.bottom);
      EXPECT_LT(2 * under, densest) << "the caret is on no stroke of a glyph";
      EXPECT_LE(under, left) << "it stands at the left glyph's edge or past it, not inside it: " << left << " | "
                             << under << " | " << inkOf(before, caret.left + 1, z.top, z.bottom);
    }
  }

  // A drag from the sum's first operand to the middle of its "+".
  Obj** sum = Slot(equation, 0);
  const oZone first = onScreen(view, Slot(sum, 0)), second = onScreen(view, Slot(sum, 1));
  const int y = (first.top + first.bottom) / 2;
  RunCommand("xdotool mousemove " + std::to_string(first.left + 1) + " " + std::to_string(y) +
             " mousedown 1 mousemove " + std::to_string((first.right + second.left) / 2) + " " + std::to_string(y) +
             " mouseup 1");
  ASSERT_TRUE(runUntil([&] { return TheSelection[0].obj == sum && TheSelection[0].whole == 1; }))
      << "the first operand of the sum, not " << PrintTree(TheSelection[0].obj) << " " << TheSelection[0].whole;
  settle();
  const XPixels dragged = shot("dragged");
  const oZone plus = {first.right, first.top, second.left, first.bottom, 0, 0};
  int invertedColumns = 0, plainColumns = 0;
  for (int x : inkedColumns(before, plus)) {
    bool inverted = true, plain = true;
    for (int yy = plus.top; yy < plus.bottom; ++yy) {
      inverted = inverted && dragged.at(x, yy) == (before.at(x, yy) ^ kWhite);
      plain = plain && dragged.at(x, yy) == before.at(x, yy);
    }
    invertedColumns += inverted;
    plainColumns += plain;
  }
  EXPECT_EQ(invertedColumns, 0) << "no column of the + inverted";
  EXPECT_GT(plainColumns, 2) << "the + as it was";
}
}  // namespace

