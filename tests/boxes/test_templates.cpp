// Templates as a kind: the codes that name them, the size steps of their
// slots, clicks outside every slot, drawing in the template's colour,
// raising and lowering indices and backspace across slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boxes/char.h"
#include "boxes/templates.h"
#include "boxes_fixture.h"

namespace {
// The fixture builds templates from codes or by hand, puts them in the shown row and lays them out
// on the recording port. Tests of slot sizes fill the empty slots first, then compare the laid-out
// font size with that of a loose word measured at the expected points. Tests of raising, lowering
// and backspace set TheSel themselves and call the template's method directly, so what a command
// would do around such a call does not happen.
class Templates : public BoxTest {
 protected:
  static eString* q(const char* text) { return rowOf({word(text)}); }
  // Fills every empty slot with a one-letter row.
  static eTemplate* filled(eTemplate* t) {
    // slotSize() reads the first word of a slot, so every slot needs a row with a word in it;
    // slots already set are left alone.
    for (int i = 0; i < t->count; ++i) {
      if (!t->get(i)) t->set(i, q("x"));
    }
    return t;
  }
  void layOut() { RetroSizeExpr(root, &port); }
  // The font size of the word in slot i.
  static int32_t slotSize(eTemplate* t, int i) { return t->get(i)->get(0)->fontsize; }
  // The font size of a word laid out at a size in points.
  int32_t wordSizeAt(int32_t points) {
    eWord* w = word("x");
    // size() takes no arguments, so the port and the type style are handed over in globals, which
    // must be set before the call.
    SizePort = &port;
    LocalTypeStyle = TheTypeStyles[0];
    LocalTypeStyle.spec.size = points;
    w->size();
    const int32_t fs = w->fontsize;
    delete w;
    return fs;
  }
};

TEST_F(Templates, EachValidCodeMakesItsKindAndGivesTheCodeBack) {
  struct Case {
    int code;
    char tag;
    int32_t info;
  };
  // The low digit is the slot count. What the middle digits mean depends on the family: 0x9221 has
  // one slot and info 0x122, while in 0x0084 the 8 chooses the kind and info stays 0.
  const Case cases[] = {{0x0012, '/', 1},   {0x0052, '/', 5},     {0x0032, 'R', 0}, {0x0042, 'O', 0},
                        {0x0084, 'L', 0},   {0x1111, '[', 0x11},  {0x9221, '[', 0x122}, {0x2003, 'I', 0},
                        {0x3003, 'Y', 0},   {0x4031, '~', 3},     {0x5003, '_', 0}, {0x50E4, '_', 0xE},
                        {0x6023, 'T', 2},   {0x7101, 'B', 0x10}};
  for (const Case& c : cases) {
    eTemplate* t = eNewTemplate(c.code);
    ASSERT_NE(t, nullptr) << std::hex << c.code;
    EXPECT_EQ(t->debugclass, c.tag) << std::hex << c.code;
    EXPECT_EQ(t->info, c.info) << std::hex << c.code;
    EXPECT_EQ(t->count, c.code & 15) << std::hex << c.code;
    // Starting from -1 makes a getTCode() that writes nothing fail the comparison.
    int back = -1;
    t->getTCode(&back);
    EXPECT_EQ(back, c.code);
    delete t;
  }
}

TEST_F(Templates, CodesThatNameNoKindGiveNothing) {
  // Wrong slot counts, family 0's unused variants, a script code whose
  // count is not its variant's (5002: variant 0 needs three), and the
  // families without kinds.
  for (const int code : {0x0002, 0x0092, 0x0033, 0x1112, 0x2002, 0x3001, 0x5000, 0x5002, 0x5073, 0x50E3,
                         0x8000, 0x8011, 0x8FFF, 0xA011, 0xB001, 0xC003, 0xD012, 0xE001, 0xF111}) {
    EXPECT_EQ(eNewTemplate(code), nullptr) << std::hex << code;
  }
}

TEST_F(Templates, SlotsAreLaidOutTheirStepsSmallerOrLarger) {
  struct Case {
    int code;
    int slot;
    int steps;
  };
  // Negative steps go to smaller sizes and positive ones to larger. In 0x5044 slot 1 is two steps
  // larger and slot 2 three steps smaller.
  const Case cases[] = {{0x0022, 0, -3}, {0x0022, 1, -3}, {0x0012, 1, 0}, {0x0032, 1, -4}, {0x0032, 0, 0},
                        {0x2003, 1, -2}, {0x2003, 2, -2}, {0x2003, 0, 0}, {0x5044, 1, 2}, {0x5044, 2, -3},
                        {0x5003, 1, -3}, {0x5003, 0, 0},  {0x6023, 1, -3}, {0x6023, 2, -3}, {0x6023, 0, 0}};
  for (const Case& c : cases) {
    auto* t = filled(eNewTemplate(c.code));
    show({t});
    layOut();
    int32_t expected = TheTypeStyles[0].spec.size;
    // The steps are taken one by one because each starts from the size the last one reached.
    for (int s = c.steps; s < 0; ++s) expected = eGetSmallerSize(expected);
    for (int s = c.steps; s > 0; --s) expected = eGetLargerSize(expected);
    // getSizeIndex() only states the steps; the check after it shows that the layout applied them.
    EXPECT_EQ(t->getSizeIndex(c.slot), c.steps) << std::hex << c.code << " slot " << c.slot;
    EXPECT_EQ(slotSize(t, c.slot), wordSizeAt(expected)) << std::hex << c.code << " slot " << c.slot;
  }
}

TEST_F(Templates, OuterQuartersOfATemplateGiveCaretsAndBetweenSelectsIt) {
  auto* f = filled(eNewFraction(nullptr, nullptr));
  eString* r = show({word("a"), f});
  layOut();
  eSetWhere(f);
  const oZone z = eWhere;
  const int32_t w = z.right - z.left;
  // Just above the bar between the slots' zones: no slot takes it.
  const int32_t y = z.top + f->where.math;
  struct Case {
    int32_t x;
    int32_t left, right;
  };
  // The template is child 1 of the row, so the caret before it is 1 to 1, the one after it 2 to 2,
  // and the selection of the template itself 1 to 2.
  const Case cases[] = {{z.left, 1, 1}, {z.left + w / 2, 1, 2}, {z.right - 1, 2, 2}};
  for (const Case& c : cases) {
    esel sel = {};
    oPoint p = {c.x, y};
    // The zone is put back before each click, so that none depends on what the one before left in
    // the global.
    eWhere = z;
    f->click(&p, &p, &sel);
    EXPECT_EQ(sel.expr, r);
    EXPECT_EQ(sel.left, c.left) << c.x - z.left;
    EXPECT_EQ(sel.right, c.right) << c.x - z.left;
  }
}

TEST_F(Templates, StrokesAreInTheTemplatesColourWhateverItsSlotsAre) {
  eFraction* f = eNewFraction(q("a"), q("b"));
  f->colorbyte = 0xE0;  // red
  for (int i = 0; i < 2; ++i) {
    f->get(i)->colorbyte = 0x03;  // blue
    f->get(i)->get(0)->colorbyte = 0x03;
  }
  show({f});
  layOut();
  DrawExpr(root, &port, 0, 0, 0, 0, 0, 0);
  const auto& calls = port.calls;
  const std::string blue = "setColors 0,0,255,255 255,255,255,255";
  const std::string red = "setColors 255,0,0,255 255,255,255,255";
  // base() of a reverse iterator points just past the element found, so the search for the bar
  // starts after the last switch to blue.
  const auto lastBlue = std::find(calls.rbegin(), calls.rend(), blue).base();
  // Had no blue been found, base() would be begin(), so this also proves that the slots were drawn
  // in their own colour.
  ASSERT_NE(lastBlue, calls.begin());
  const auto bar = std::find(lastBlue, calls.end(), "startDeluxeLine 1 color 255,0,0,255 style 0 mode 1");
  ASSERT_NE(bar, calls.end());
  // Red has to be set again between the slots and the bar, not just once before the slots.
  EXPECT_NE(std::find(lastBlue, bar, red), bar);
  EXPECT_EQ(calls.back(), "setColors 0,0,0,255 255,255,255,255");
}

TEST_F(Templates, RaisingAndLoweringTensorIndicesSetsTheirBits) {
  eTensor* t = eNewTensor(q("R"), 3);
  t->set(1, q("i"));
  t->set(2, q("j"));
  show({word("a"), t});
  TheSel = {t->get(2), 0, 0, 0, 0};
  t->raiseLower(true, 2);
  // Bit n of info stands for the index in slot n. Index 1 is raised from the start, so raising
  // index 2 gives 2 + 4 = 6, and lowering index 1 leaves 4.
  EXPECT_EQ(t->info, 6);
  t->raiseLower(false, 1);
  EXPECT_EQ(t->info, 4);
}

TEST_F(Templates, LoweringTheBaseOfATensorInARowLowersTheRowInItsContainer) {
  eTensor* inner = eNewTensor(q("R"), 2);
  inner->set(1, q("i"));
  eTensor* outer = eNewTensor(q("S"), 2);
  outer->set(1, rowOf({inner}));
  show({outer});
  TheSel = {inner->get(0), 0, 0, 0, 0};
  // Slot 0 is the base and has no bit of its own. The call is passed on to the outer tensor, whose
  // slot 1 holds the row: its info falls from 2 to 0 and the inner one keeps its 2.
  inner->raiseLower(false, 0);
  EXPECT_EQ(inner->info, 2);
  EXPECT_EQ(outer->info, 0);
}

TEST_F(Templates, BackspaceAtTheStartOfAnIndexMergesItIntoTheSlotBefore) {
  eTreeNode* tree = eNewTreeNode(q("a"), 3);
  tree->set(1, q("b"));
  tree->set(2, q("c"));
  eString* r = show({word("x"), tree});
  TheSel = {tree->get(2), 0, 0, 0, 0};
  tree->firstPosBackspace(2);
  // The tree is fetched from the row again, since one with a slot fewer stands in its place; the
  // kind is checked before the cast relies on it.
  ASSERT_EQ(r->get(1)->debugclass, 'Y');
  auto* merged = static_cast<eTemplate*>(r->get(1));
  EXPECT_EQ(merged->count, 2);
  EXPECT_EQ(children(merged->get(1)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(selected().expr, merged->get(1));
  // The caret stays where the slots met, between "b" and "c".
  EXPECT_EQ(selected().left, 1);
}

TEST_F(Templates, BackspaceAtTheSecondSlotOfATwoSlotTreeDissolvesIt) {
  eTreeNode* tree = eNewTreeNode(rowOf({word("a"), word("+")}), 2);
  tree->set(1, q("b"));
  show({word("x"), tree, word("y")});
  TheSel = {tree->get(1), 0, 0, 0, 0};
  tree->firstPosBackspace(1);
  // With its second slot gone a tree would be only a base, so the contents of both slots go into
  // the row. "b" and "y" stay apart because this direct call does not merge words.
  EXPECT_EQ(words(), (std::vector<std::string>{"x", "a", "+", "b", "y"}));
  EXPECT_EQ(selected().expr, row());
  // Three boxes, "x", "a" and "+", come before what was the start of the second slot.
  EXPECT_EQ(selected().left, 3);
}
}  // namespace
