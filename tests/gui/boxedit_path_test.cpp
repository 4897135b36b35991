// A person moves, stacks, nudges and types in an equation pane on the
// display, and drags a tab stop of a paragraph's ruler: xdotool's keys and
// mouse, the pane's own command loop, and the window's shots (import
// -window) checked where the boxes say the ink and the caret are.
#include <fstream>
#include <string>

#include "boxes/asian.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"
#include "boxes/hilite.h"
#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "gui/equationpane.h"
#include "gui/xscreen.h"
#include "layout/typestyles.h"
#include "layout/updateprefs.h"

namespace {
// Fixture for edits made with real keys and mouse. Its helpers build small boxes and find where a
// box or the caret lies, so that a test can probe the pixels of a shot there. The zones come from
// layout globals and are in the pane's coordinates; inWindow turns them into those of the shot.
class EditingByHand : public EquationPaneTest {
 protected:
  static eWord* word(const char* text) { return eNewWord(text, 0, &TheZeroTypeStyle, 0); }
  static eString* rowOf(eExpr* box) { return eNewStr1(box); }
  // A key without symbols.
  KeyCode spareKey() {
    // Searches down from the highest keycode for one whose symbols are all NoSymbol. Returns 0
    // when every key is in use, which the caller has to check before it remaps anything.
    int lo = 0, hi = 0;
    XDisplayKeycodes(display, &lo, &hi);
    for (int k = hi; k >= lo; --k) {
      int per = 0;
      KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(k), 1, &per);
      bool empty = true;
      for (int i = 0; i < per; ++i) empty &= syms[i] == NoSymbol;
      XFree(syms);
      if (empty) return static_cast<KeyCode>(k);
    }
    return 0;
  }
  oZone paneZone(eExpr* box) {
    // SizePort is set before eSetWhere, which leaves its result in the global eWhere. The zone is
    // returned by value, so a later call does not change it.
    SizePort = pane;
    eSetWhere(box);
    return eWhere;
  }
  // The caret's zone in the pane, as its highlight is drawn.
  oZone caretZone() {
    // Works on a copy of the selection. eSetWhere first gives the zone of the whole box, then
    // getHiliteArea turns eWhere into the part that is highlighted.
    esel s = eTheSelection[0];
    SizePort = pane;
    eSetWhere(s.expr);
    s.expr->getHiliteArea(&s);
    return eWhere;
  }
  // The leftmost dark column of a zone of the shot; -1 when none is.
  static int leftmostInk(const Shot& s, const oZone& z) {
    // Columns are the outer loop, so the first dark pixel met is in the leftmost inked column. The
    // zone is clamped to the shot, since it may reach past its edges.
    for (int px = std::max(0, z.left); px < std::min(s.width, z.right); ++px) {
      for (int py = std::max(0, z.top); py < std::min(s.height, z.bottom); ++py) {
        if (dark(s.at(px, py))) return px;
      }
    }
    return -1;
  }
};

TEST_F(EditingByHand, RightLeftAndReturnMoveTheCaretAndStackTheNumerator) {
  const Window x = showPane();
  ASSERT_NE(x, 0u);
  pane->showSelection = true;
  showRow(rowOf(eNewFraction(rowOf(word("ab")), rowOf(word("c")))));
  // From the root down: the row, the fraction, the numerator's row and its word. The caret then
  // starts at 1, between a and b, so Right takes it to 2 and Left back to 1.
  eExpr* ab = pane->root->get(0)->get(0)->get(0)->get(0);
  eSelect(ab, 1, 1, 0, 0);
  pane->paint();
  key(x, "Right");
  ASSERT_EQ(eTheSelection[0].expr, ab);
  EXPECT_EQ(eTheSelection[0].left, 2);
  key(x, "Left");
  EXPECT_EQ(eTheSelection[0].left, 1);
  Shot s = shot(x, "boxedit-caret");
  oZone caret = inWindow(caretZone(), x);
  EXPECT_TRUE(dark(s.at(caret.left, (caret.top + caret.bottom) / 2))) << "the caret's inverted pixels";
  EXPECT_FALSE(dark(s.at(caret.left - 3, caret.top + 1)));
  key(x, "Return");
  // Found again from the root, because Return puts a matrix where the word stood in the
  // numerator's row.
  eExpr* holder = pane->root->get(0)->get(0)->get(0);
  ASSERT_EQ(holder->count, 1);
  ASSERT_TRUE(holder->get(0)->isDxMatrix()) << "the numerator is stacked";
  auto* grid = static_cast<eMatrix*>(holder->get(0));
  EXPECT_EQ(grid->nrows, 2);
  EXPECT_EQ(eTheSelection[0].expr, grid->get(1)) << "the caret at the second line's start";
  s = shot(x, "boxedit-stacked");
  caret = inWindow(caretZone(), x);
  EXPECT_TRUE(dark(s.at(caret.left, (caret.top + caret.bottom) / 2)));
  const oZone second = zoneOf(grid->get(1), x);
  // The caret stands at the start of this line, so the search begins one pixel further right to
  // find b's ink and not the caret.
  EXPECT_GE(leftmostInk(s, {second.left + 1, second.top, second.right + 2, second.bottom, 0, 0}), 0) << "b's ink";
}

TEST_F(EditingByHand, ACtrlDragOfTheNumeratorMovesItsInkAtMostHalfTheFontSize) {
  const Window x = showPane();
  ASSERT_NE(x, 0u);
  showRow(rowOf(eNewFraction(rowOf(word("ab")), rowOf(word("c")))));
  eExpr* num = pane->root->get(0)->get(0)->get(0);
  eSelect(num, 0, 1, 0, 0);
  pane->paint();
  const Shot before = shot(x, "boxedit-nudge-before");
  const oZone z = paneZone(num);
  // The band is fixed before the drag and used for both shots, so the difference is the shift of
  // the ink alone. The margins keep the ink inside after it has moved 6 pixels, far less than the
  // pointer's 160.
  oZone band = inWindow(z, x);
  band.left -= 10;
  band.right += 20;
  const int inkBefore = leftmostInk(before, band);
  ASSERT_GE(inkBefore, 0);
  const oPoint from = {(z.left + z.right) / 2, (z.top + z.bottom) / 2};
  personDrags(x, from, {from.x + 160, from.y}, true);
  EXPECT_EQ(pane->root->get(0)->get(0)->get(0)->tweak.x, 32) << "ten steps, clamped";
  const Shot after = shot(x, "boxedit-nudge-after");
  EXPECT_EQ(leftmostInk(after, band), inkBefore + 6);
}

TEST_F(EditingByHand, TypingATwoByteCharacterInksItsGlyphInTheNewWord) {
  const Window x = showPane();
  ASSERT_NE(x, 0u);
  showRow(eNewBlank());
  // The character gets a key of its own before the person presses it, so
  // that the toolkit knows the key's symbol when the press arrives.
  const KeyCode spare = spareKey();
  ASSERT_NE(spare, 0);
  // X writes a Unicode character as the keysym 0x1000000 plus its code point, here U+3042, the
  // character xdotool is told to press.
  KeySym hiraganaA = 0x1003042;
  XChangeKeyboardMapping(display, spare, 1, &hiraganaA, 1);
  XSync(display, False);
  settle();
  RunCommand("xdotool windowfocus --sync " + std::to_string(x) + " key --delay 100 U3042");
  ASSERT_TRUE(runUntil([&] { return pane->root->get(0)->count == 1; }, 200)) << "the character arrived";
  eExpr* w = pane->root->get(0)->get(0);
  ASSERT_EQ(w->debugclass, 'a');
  // The word holds the character's two-byte Shift-JIS code; in UTF-8 it would take three bytes.
  EXPECT_EQ(std::string(static_cast<eWord*>(w)->text), "\x82\xA0");
  KeySym none = NoSymbol;
  // The key is emptied again, so the display does not keep the mapping after the test.
  XChangeKeyboardMapping(display, spare, 1, &none, 1);
  XSync(display, False);
  const Shot s = shot(x, "boxedit-asian");
  const oZone zone = zoneOf(w, x);
  int ink = 0;
  for (int py = zone.top; py < zone.bottom; ++py) {
    for (int px = zone.left; px < zone.right; ++px) ink += dark(s.at(px, py));
  }
  EXPECT_GT(ink, 20) << "a CJK glyph's strokes";
}

TEST_F(EditingByHand, DraggingARulerStopReSortsTheStopsAndShowsItsIconAtTheDrop) {
  const Window x = showPane();
  ASSERT_NE(x, 0u);
  MetricSystem = 0;
  context.rulerMode = pane->rulerMode = 1;
  eDxString* ds = eNewDxString(1, nullptr);
  ds->set(0, word("text"));
  delete pane->root;
  pane->root = eNewHeader(ds, nullptr);
  // The old root is deleted, so the context is reset to the new one before anything is painted.
  ResetContext(&context, pane->root);
  pane->paint();
  const oZone z = paneZone(ds);
  personDrags(x, {z.left + 72, z.top + 16}, {z.left + 160, z.top + 16}, false);
  // The stop dragged from 72 to 160 passes the one at 144, so the order becomes 144, 160, 216 and
  // the moved stop is now at index 1.
  ASSERT_EQ(ds->tabstops[0].location(), 144);
  EXPECT_EQ(ds->tabstops[1].location(), 160);
  EXPECT_EQ(ds->tabstops[2].location(), 216);
  const Shot s = shot(x, "boxedit-ruler");
  // The zone starts 6 pixels left of the stop, so icon.left + 6 is the column of 160. Taking off
  // 88 gives 160 - 88 = 72, where the stop stood before.
  const oZone icon = inWindow({z.left + 160 - 6, z.top + 15, z.left + 160 + 7, z.top + 22, 0, 0}, x);
  EXPECT_TRUE(dark(s.at(icon.left + 6, icon.top + 3))) << "the stop's upright at the drop";
  EXPECT_FALSE(dark(s.at(icon.left + 6 - 88, icon.top + 3))) << "none where it was";
}
}  // namespace
