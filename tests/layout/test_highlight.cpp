// The selection shown in the view's backing store: inverted zones, carets
// one unit wide that blink together, and the zones of entries.
#include <gtest/gtest.h>

#include <vector>

#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/highlight.h"
#include "platform/surface.h"
#include "screen_fixture.h"

namespace {
using Highlight = NotebookOnScreen;

// Every pixel of a selected node is its unselected pixel inverted, the
// digits' antialiased edges too.
TEST_F(Highlight, ASelectedNodesPixelsAreItsPixelsInverted) {
  show("(A (= (+ 12 345) 6))");
  Obj** number = Slot(Slot(equation(prop(2)), 0), 1);
  const Edges n = zoneOf(number);
  Select(number, kSelWhole);
  // Select alone does not draw, so this snapshot still shows the node without its highlight.
  const std::vector<uint8_t> plain = pixels();
  HiliteSel(1);
  const std::vector<uint8_t> shown = pixels();
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(view->internalport));
  int differing = 0, grey = 0;
  for (oCoord y = n.top; y < n.bottom; ++y)
    for (oCoord x = n.left; x < n.right; ++x)
      for (int channel = 0; channel < 3; ++channel) {
        // Four bytes make a pixel and stride is the length of a row in bytes. The fourth byte of
        // each pixel is left out of the comparison.
        const size_t at = static_cast<size_t>(y) * px.stride + 4 * x + channel;
        differing += shown[at] != (plain[at] ^ 0xFF);
        // Counts values between black and white. Without them the test would say nothing about the
        // partly covered edges of the digits.
        grey += plain[at] != 0 && plain[at] != 0xFF;
      }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(grey, 0) << "the digits have antialiased edges";
}

TEST_F(Highlight, ShowingTwiceInvertsOnceAndHidingGivesEveryByteBack) {
  show("(A (= (+ 12 345) 6))");
  Obj** sum = Slot(equation(prop(2)), 0);
  Select(sum, kSelWhole);
  const std::vector<uint8_t> plain = pixels();
  HiliteSel(1);
  const std::vector<uint8_t> shown = pixels();
  EXPECT_EQ(changedBox(plain, shown), zoneOf(sum));
  // Inverting is its own undo, so a second inversion here would make the highlight disappear; the
  // call has to know that it is already shown.
  HiliteSel(1);
  EXPECT_EQ(pixels(), shown) << "already shown";
  HiliteSel(0);
  EXPECT_EQ(pixels(), plain);
}

// A caret is one unit wide, just left of its boundary.
TEST_F(Highlight, CaretsAreOneUnitLinesLeftOfTheirBoundary) {
  show("(A (= (+ 12 345) ?))");
  Obj** eq = equation(prop(2));
  Obj** number = Slot(Slot(eq, 0), 1);
  Obj** slot = Slot(eq, 1);
  const Edges n = zoneOf(number), s = zoneOf(slot);
  const oCoord middle = (s.left + s.right) / 2;
  // A value of whole packs a range, start in the high 16 bits and end in the low ones. 0 is thus
  // the caret before the content, and 1 the range 0..1, which in an empty slot appears as a caret
  // at its middle.
  const struct {
    const char* what;
    Obj** obj;
    int32_t whole;
    Edges inverted;
  } cases[] = {
      {"before a number", number, 0, {n.left - 1, n.top, n.left, n.bottom}},
      {"the range 0..1 of an empty slot", slot, 1, {middle - 1, s.top, middle, s.bottom}},
  };
  for (const auto& c : cases) {
    ZeroTheSel();
    Select(c.obj, c.whole);
    const std::vector<uint8_t> plain = pixels();
    HiliteSel(1);
    EXPECT_EQ(changedBox(plain, pixels()), c.inverted) << c.what;
    HiliteSel(0);
    EXPECT_EQ(pixels(), plain) << c.what;
  }
}

// After the last digit of 345 (and after the number) a caret stands right
// of its boundary, beside the digit and clear of its ink; between digits
// it stays left of its boundary.
TEST_F(Highlight, ACaretAfterTheLastGlyphStandsRightOfItsBoundaryClearOfTheGlyph) {
  show("(A (= (+ 12 345) 6))");
  Obj** number = Slot(Slot(equation(prop(2)), 0), 1);
  const Edges n = zoneOf(number);
  // Taken before anything is selected and reused for all cases, which works because hiding each
  // caret restores these pixels.
  const std::vector<uint8_t> plain = pixels();
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(view->internalport));
  // A column holds ink if any of its pixels within the number's height is not white, judged by the
  // first channel.
  const auto inkAt = [&](oCoord x) {
    for (oCoord y = n.top; y < n.bottom; ++y)
      if (plain[static_cast<size_t>(y) * px.stride + 4 * x] != 0xFF) return true;
    return false;
  };
  // 3 << 16 | 3 is an empty range after the third digit of 345. Shift 0 puts the caret in the
  // column that starts at the boundary, and -1 in the column that ends there.
  const struct {
    const char* what;
    int32_t whole;
    oCoord shift;  // where the caret's column lies from the boundary
  } cases[] = {
      {"after the last digit", 3 << 16 | 3, 0},
      {"after the number", kSelCaretAfter, 0},
      {"after the first digit", 1 << 16 | 1, -1},
  };
  for (const auto& c : cases) {
    ZeroTheSel();
    Select(number, c.whole);
    // For a caret the zone has no width: left and right both give the boundary, from which the
    // expected column is worked out.
    oZone zone = {};
    OneSelZone(number, c.whole, &zone);
    ASSERT_EQ(zone.left, zone.right) << c.what;
    const oCoord column = zone.left + c.shift;
    HiliteSel(1);
    EXPECT_EQ(changedBox(plain, pixels()), (Edges{column, n.top, column + 1, n.bottom})) << c.what;
    HiliteSel(0);
    EXPECT_EQ(pixels(), plain) << c.what;
  }
  oZone last = {};
  OneSelZone(number, 3 << 16 | 3, &last);
  // The digit's ink may stop one or two columns short of the boundary, so the caret's own column
  // must be empty while one of the two before it is not.
  EXPECT_FALSE(inkAt(last.left)) << "the caret's column holds no ink of the 5";
  EXPECT_TRUE(inkAt(last.left - 1) || inkAt(last.left - 2)) << "it stands beside the 5";
}

TEST_F(Highlight, TheWholeNodeWithItsBracketsCoversTheBrackets) {
  show("(A (= (* (+ 1 2) 3) 4))");
  // A sum inside a product needs brackets, and they lie outside the sum's own zone. kSelWhole
  // leaves them out and kSelWidened takes them in, by the same width on both sides.
  Obj** product = Slot(equation(prop(2)), 0);
  Obj** sum = Slot(product, 0);
  oZone content = {}, bracketed = {};
  OneSelZone(sum, kSelWhole, &content);
  OneSelZone(sum, kSelWidened, &bracketed);
  EXPECT_EQ(EdgesOf(content), zoneOf(sum));
  EXPECT_EQ(bracketed.left, zoneOf(product).left) << "the opening bracket starts the product";
  EXPECT_EQ(content.left - bracketed.left, bracketed.right - content.right);
  EXPECT_GT(content.left, bracketed.left);
  EXPECT_EQ(bracketed.top, content.top);
  EXPECT_EQ(bracketed.bottom, content.bottom);
}

TEST_F(Highlight, APropReachesThreeUnitsBelowItsLastFoldedKid) {
  show("(A (= 1 2)) (A (= 3 4)) (A (= 5 6)) (A (= 7 8)) (A (= 9 0))");
  // The five lines are prop(2) to prop(6). prop(3) and prop(4) are kids of prop(2), prop(5) is a
  // kid of the folded prop(4), and prop(6) is back at level 0, where the family ends.
  const uint8_t levels[] = {0, 1, 1, 2, 0};
  for (int i = 0; i < 5; ++i) (*prop(2 + i))->level = levels[i];
  (*prop(4))->collapsed = 1;
  // Levels and folding were changed after show, so the lines are laid out again before their zones
  // are read.
  layOut();
  ASSERT_TRUE((*prop(5))->hidden) << "the folded kid's own kid";
  oZone zone = {};
  OneSelZone(prop(2), kSelWhole, &zone);
  EXPECT_EQ(zone.bottom, zoneOf(prop(4)).bottom + 3);
  EXPECT_EQ(zone.top, zoneOf(prop(2)).top);
  EXPECT_LT(zone.bottom, zoneOf(prop(6)).bottom) << "the next row at the same level is not a kid";
}

TEST_F(Highlight, TwoCaretsBlinkTogetherAndGoWithTheSelection) {
  show("(A (= 1 2)) (A (= 3 4))");
  Obj** first = Slot(equation(prop(2)), 0);
  Obj** second = Slot(equation(prop(3)), 0);
  Select(first, 0);
  Select(second, 0);
  const std::vector<uint8_t> plain = pixels();
  HiliteSel(1);
  const std::vector<uint8_t> shown = pixels();
  const Edges a = zoneOf(first), b = zoneOf(second);
  // The box of all changes runs from the first caret's left side to the second caret's right side,
  // which shows that both were drawn.
  EXPECT_EQ(changedBox(plain, shown), (Edges{a.left - 1, a.top, b.left, b.bottom}));
  BlinkOnce();
  EXPECT_EQ(pixels(), plain) << "both off";
  BlinkOnce();
  EXPECT_EQ(pixels(), shown) << "both on";
  // Clearing the selection is enough to take the carets off the screen and drop the blink state,
  // without a HiliteSel(0) before it.
  ZeroTheSel();
  EXPECT_EQ(pixels(), plain);
  EXPECT_EQ(BlinkRgn, nullptr);
  EXPECT_EQ(BlinkThere, 0);
}

// A window that loses its view takes its carets with it: they do not
// come back with the next caret.
TEST_F(Highlight, CaretsForgottenWithoutAViewDoNotReturn) {
  show("(A (= 1 2)) (A (= 3 4))");
  Select(Slot(equation(prop(2)), 0), 0);
  HiliteSel(1);
  // With no active view the highlight is forgotten and the selection cleared without a place to
  // draw; the view is put back afterwards.
  ActiveView = nullptr;
  ResetHiliteFlag();
  ZeroTheSel();
  ActiveView = view;
  EXPECT_EQ(BlinkRgn, nullptr);
  // Repainting gives a baseline without the first caret, so a caret that came back would stretch
  // the changed box up to the first line.
  paintAll();
  const std::vector<uint8_t> plain = pixels();
  Obj** second = Slot(equation(prop(3)), 0);
  Select(second, 0);
  HiliteSel(1);
  const Edges b = zoneOf(second);
  EXPECT_EQ(changedBox(plain, pixels()), (Edges{b.left - 1, b.top, b.left, b.bottom}));
}

// The paint leaves the selection as it was shown, over the whole view or
// a strip of it, so that hiding it later leaves nothing behind.
TEST_F(Highlight, APaintShowsTheSelectionAsItWasShown) {
  show("(A (= (+ 12 345) 6)) (A (= 7 8))");
  // A highlighted node and a caret are selected together, since blinking changes the caret but
  // leaves the highlight standing.
  Select(Slot(equation(prop(2)), 0), kSelWhole);
  Select(Slot(equation(prop(3)), 0), 0);
  const std::vector<uint8_t> plain = pixels();
  HiliteSel(1);
  const std::vector<uint8_t> shown = pixels();
  BlinkOnce();
  const std::vector<uint8_t> caretOff = pixels();
  // If blinking changed nothing, the comparisons with caretOff below would prove nothing.
  ASSERT_NE(caretOff, shown);
  BlinkOnce();
  paintAll();
  EXPECT_EQ(pixels(), shown) << "the whole view";
  BlinkOnce();
  EXPECT_EQ(pixels(), caretOff) << "the caret still blinks";
  const Edges caretRow = zoneOf(prop(3));
  // The strip covers just the caret's row and is painted while the caret is blinked off.
  oZone strip = {0, caretRow.top, 600, caretRow.bottom, 0, 0};
  document->paint(&strip, view);
  EXPECT_EQ(pixels(), caretOff) << "a caret blinked off stays off";
  BlinkOnce();
  EXPECT_EQ(pixels(), shown);
  // Had a paint inverted something twice or lost track of the caret, hiding would now invert the
  // wrong pixels and differ from the first snapshot.
  HiliteSel(0);
  ZeroTheSel();
  EXPECT_EQ(pixels(), plain) << "no stray highlight or caret";
}

TEST_F(Highlight, APointOnTheSecondOfThreeSelectedItemsFindsIt) {
  show("(A (= (+ 1 2 3) 4))");
  Obj** sum = Slot(equation(prop(2)), 0);
  for (int i = 0; i < 3; ++i) Select(Slot(sum, i), kSelWhole);
  const Edges second = zoneOf(Slot(sum, 1));
  oPoint inside = {(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  oZone zone = {};
  Obj** found = nullptr;
  // On a hit both outputs are filled in: the zone of the item under the point and the item itself,
  // not the sum around it.
  ASSERT_EQ(PointInSel(&inside, &zone, &found), 1);
  EXPECT_EQ(found, Slot(sum, 1));
  EXPECT_EQ(EdgesOf(zone), second);
  // Five units right of the sum is outside all three items, and this call passes null for both
  // outputs.
  oPoint outside = {zoneOf(sum).right + 5, second.top};
  EXPECT_EQ(PointInSel(&outside, nullptr, nullptr), 0);
}
}  // namespace
