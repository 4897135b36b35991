// A person clicks into a line of a notebook on the display: a caret one
// unit wide blinks beside the glyph clicked after, clear of its ink; a
// double click selects the number, whose pixels are then the pixels of the
// number unselected inverted, its text as sharp as it was and nothing
// drawn twice beneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
}  // namespace
