// Presses in the equation pane: where a click puts the caret or what it
// selects, the feedback while dragging, and Shift and Command presses.
#include <gtest/gtest.h>

#include <vector>

#include "boxes/char.h"
#include "boxes/click.h"
#include "platform/textmeasure.h"
#include "pane_fixture.h"

namespace {
// The helpers work through globals. zoneOf copies eWhere after eSetWhere has filled it, clickIn
// sets eWhere itself so that a box can be clicked in an invented zone, and press hands the
// scripted mouse path to the pane before ExprClick runs. Tests call paint after show and before
// they take zones or pixels.
class Clicks : public PaneTest {
 protected:
  // The box's zone in the pane.
  static oZone zoneOf(eExpr* e) {
    eSetWhere(e);
    return eWhere;
  }
  // A press at from, dragged along the path and released at its end.
  void press(oPoint from, std::vector<oPoint> path) {
    // The path has to be in place before ExprClick, which takes only the press itself. An empty
    // path becomes a single point at the press, so a plain click is a drag that ends where it
    // began.
    pane->path = std::move(path);
    if (pane->path.empty()) pane->path.push_back(from);
    ExprClick(&from);
  }
  // A plain click at p on a box lying at the zone.
  static esel clickIn(eExpr* box, const oZone& zone, oPoint p) {
    esel sel = {};
    // The zone is passed through the global eWhere rather than as an argument, so it must be set
    // before each call of click. Press and release share one point here.
    eWhere = zone;
    box->click(&p, &p, &sel);
    return sel;
  }
};

TEST_F(Clicks, TheQuarterPointsOfARowsChildrenAreStrict) {
  eString* r = show({eNewPseudo('-', nullptr, 0), eNewPseudo('-', nullptr, 0)});
  // The zone in clickIn starts at 100,100, so a click at y 110 lies 10 units down, past the
  // children's bottom at 5. Only x can then decide the outcome.
  paint();
  // Children of 32 units side by side, 5 units high, clicked below them.
  for (int i = 0; i < 2; ++i) r->get(i)->where = {32 * i, 0, 32 * i + 32, 5, 3, 4};
  struct Case {
    int32_t x;
    int32_t left, right;
  };
  // A caret before the first child up to 8, the child itself up to 24, a
  // caret after it beyond.
  for (const Case c : {Case{8, 0, 0}, Case{9, 0, 1}, Case{24, 0, 1}, Case{25, 1, 1}, Case{41, 1, 2}}) {
    // A quarter of 32 is 8: offset 8 still gives the caret 0,0 while 9 gives the child 0,1, and 24
    // still gives the child while 25 gives the caret 1,1. Offset 41 is 9 units into the second
    // child, hence 1,2.
    const esel s = clickIn(r, {100, 100, 164, 120, 0, 0}, {100 + c.x, 110});
    EXPECT_EQ(s.expr, r);
    EXPECT_EQ(s.left, c.left) << c.x;
    EXPECT_EQ(s.right, c.right) << c.x;
    EXPECT_EQ(s.bottom, 1);
  }
  // Offset 9 selected only the first child in the loop above; as a double click the same point
  // takes the whole row, 0 to 2.
  oDoubleClick = 1;
  const esel whole = clickIn(r, {100, 100, 164, 120, 0, 0}, {109, 110});
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.right, 2);
}

TEST_F(Clicks, TheEighthPointsOfACharacterAreStrict) {
  eString* r = show({word("a"), eNewPseudo('-', nullptr, 0)});
  paint();
  struct Case {
    int32_t x;
    int32_t left, right;
  };
  // 32 units wide: the middle at 16, three eighths at 12, five at 20.
  for (const Case c : {Case{11, 1, 1}, Case{12, 1, 2}, Case{16, 1, 2}, Case{20, 1, 2}, Case{21, 2, 2}}) {
    // The click goes to the second child, but the answer is expressed in its parent row. That is
    // why the positions are 1 and 2 and not 0 and 1.
    const esel s = clickIn(r->get(1), {100, 100, 132, 120, 0, 0}, {100 + c.x, 110});
    EXPECT_EQ(s.expr, r);
    EXPECT_EQ(s.left, c.left) << c.x;
    EXPECT_EQ(s.right, c.right) << c.x;
  }
  // A press on the middle line is in the left half: a release left of
  // three eighths puts the caret before the box.
  eWhere = {100, 100, 132, 120, 0, 0};
  // The press is at offset 16, exactly the middle, and the release at 11, one unit short of three
  // eighths.
  oPoint from = {116, 110}, to = {111, 110};
  esel s = {};
  r->get(1)->click(&from, &to, &s);
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 1);
}

TEST_F(Clicks, ADragBackToThePressLeavesACaretAndNoResidue) {
  eString* r = show({word("abcdef")});
  paint();
  const std::vector<uint8_t> before = pixels();
  const oZone z = zoneOf(r->get(0));
  const oPoint start = {z.left + 1, z.top + 2};
  // The drag goes out, comes part of the way back and ends on the press, so the highlight has to
  // shrink as well as grow. Any strip that was not inverted back would show in the comparison with
  // the first pixels.
  press(start, {{z.left + 20, z.top + 2}, {z.right - 2, z.top + 3}, {z.left + 10, z.top + 2}, start, start});
  EXPECT_TRUE(pane->tracked);
  const esel s = selected();
  EXPECT_EQ(s.expr, r->get(0));
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 0);
  EXPECT_EQ(pixels(), before) << "the caret is off in the hidden phase";
  // The second round runs in the phase where carets are visible, with the old selection cleared
  // first. The caret is then expected on the pane, and inverting it once more must bring back the
  // original pixels.
  BlinkThere = 1;
  eTheSelection[0].expr = nullptr;
  press(start, {{z.left + 20, z.top + 2}, start, start});
  esel caret = selected();
  eInvertSel(&caret, true, false);
  EXPECT_EQ(pixels(), before) << "the caret was all that was left";
}

TEST_F(Clicks, DraggingAcrossAWordInvertsOneStripAtATime) {
  eString* r = show({word("abcdef")});
  paint();
  auto* w = static_cast<eWord*>(r->get(0));
  const oZone z = zoneOf(w);
  // A point that locates the caret before character k.
  auto at = [&](int k) { return oPoint{z.left + w->padleft + oGetCharPosition(w->text, w->actualindex, k), z.top + 2}; };
  std::vector<std::vector<uint8_t>> steps;
  pane->afterStep = [&] { steps.push_back(pixels()); };
  // Four points give three recorded steps, because the last point is repeated. After them the
  // selection ends before character 2, 3 and 4 in turn.
  press(at(0), {at(2), at(3), at(4), at(4)});
  ASSERT_EQ(steps.size(), 3u);
  for (int k = 0; k < 2; ++k) {
    // Neighbouring steps are compared with each other, not with the plain pane, so only the newly
    // inverted strip may differ: character 2 to 3 first, then 3 to 4. The zone's right edge is
    // exclusive and the changed bounds are inclusive, hence the minus one.
    const Changed c = changed(steps[k], steps[k + 1]);
    const oZone strip = hiliteZone({w, 2 + k, 3 + k, 0, 0});
    ASSERT_TRUE(c.any()) << k;
    EXPECT_EQ(c.left, strip.left) << k;
    EXPECT_EQ(c.right, strip.right - 1) << k;
  }
  const esel s = selected();
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 4);
}

TEST_F(Clicks, FarBelowThePaneSelectsToTheRootsLastPoint) {
  eString* r = show({word("abc"), word("123"), word("xyz")});
  paint();
  const oZone first = zoneOf(r->get(0));
  // The press lies inside the first word, but the drag ends at the end of the row. The result is
  // therefore a range of the row, and its left end falls on the edge of that word, 0.
  press({first.left + 1, first.top + 2}, {{first.left + 40, 5000}, {first.left + 40, 5000}});
  const esel s = selected();
  EXPECT_EQ(s.expr, r);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 3);
}

TEST_F(Clicks, AShiftClickInsideASelectionRemovesIt) {
  eString* r = show({word("abc"), word("123")});
  paint();
  eSelect(r->get(0), 0, 3, 0, 0);
  // eSelect records the selection and eHiliteToggle draws it. Both are needed, since the press has
  // to find a highlight on the pane that agrees with the recorded selection.
  eHiliteToggle();
  const std::vector<uint8_t> highlighted = pixels();
  const oZone z = zoneOf(r->get(0));
  mShiftModifier = 1;
  press({z.left + 5, z.top + 2}, {});
  EXPECT_EQ(eTheSelection[0].expr, nullptr) << "removed, nothing added";
  paint();
  EXPECT_NE(pixels(), highlighted);
  const std::vector<uint8_t> plain = pixels();
  eSelect(r->get(0), 0, 3, 0, 0);
  eHiliteToggle();
  // This time nothing is repainted before the comparison, so the press itself must have taken the
  // highlight off. In the first round paint would have hidden a leftover.
  press({z.left + 5, z.top + 2}, {});
  EXPECT_EQ(pixels(), plain) << "both feedbacks are off";
}

TEST_F(Clicks, AShiftDoubleClickInsideASelectionReplacesItByTheWholeWord) {
  eString* r = show({word("abc"), word("123")});
  paint();
  const std::vector<uint8_t> plain = pixels();
  eSelect(r->get(0), 1, 2, 0, 0);
  eHiliteToggle();
  const oZone z = zoneOf(r->get(0));
  mShiftModifier = 1;
  oDoubleClick = 1;
  press({z.left + 5, z.top + 2}, {});
  const esel s = selected();
  EXPECT_EQ(s.expr, r->get(0));
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 3);
  // Toggling inverts exactly the highlight of the current selection. The plain pixels return only
  // if the old highlight of character 1 to 2 is gone and the whole word was inverted once.
  eHiliteToggle();
  EXPECT_EQ(pixels(), plain) << "the whole word's highlight is all that is shown";
}

TEST_F(Clicks, ADragIntoAnotherBoxRedrawsTheFeedbackWholeAndFarAboveStartsAtTheFirstPoint) {
  eString* r = show({word("abc"), word("123"), word("xyz")});
  paint();
  const std::vector<uint8_t> plain = pixels();
  const oZone mid = zoneOf(r->get(1));
  const oZone last = zoneOf(r->get(2));
  std::vector<std::vector<uint8_t>> steps;
  pane->afterStep = [&] { steps.push_back(pixels()); };
  BlinkThere = 1;
  const oPoint inMid = {mid.left + 1, mid.top + 2};
  press(inMid, {{mid.right - 1, mid.top + 2}, {last.right - 1, last.top + 2}, {mid.left + 1, -500}, {mid.left + 1, -500}});
  ASSERT_EQ(steps.size(), 3u);
  esel wordRange = {r->get(1), 0, 3, 0, 0};
  const oZone wordZone = hiliteZone(wordRange);
  // Every step is compared with the plain pane here, so the bounds cover the complete highlight of
  // that step: the middle word first, then the row's range from the middle word to the last.
  const Changed inWord = changed(plain, steps[0]);
  EXPECT_EQ(inWord.left, wordZone.left);
  EXPECT_EQ(inWord.right, wordZone.right - 1);
  const Changed rowRange = changed(plain, steps[1]);
  EXPECT_EQ(rowRange.left, mid.left);
  EXPECT_EQ(rowRange.right, last.right - 1) << "the row's range drawn whole";
  const esel s = selected();
  EXPECT_EQ(s.expr, r);
  EXPECT_EQ(s.left, 0) << "from the root's first point";
  EXPECT_EQ(s.right, 1) << "to the press at the start of the second word";
}

TEST_F(Clicks, ACommandClickGoesToTheNudgeDragAndKeepsTheSelection) {
  eString* r = show({word("abc")});
  paint();
  eSelect(r->get(0), 1, 2, 0, 0);
  const std::vector<uint8_t> before = pixels();
  mCommandModifier = 1;
  const oZone z = zoneOf(r->get(0));
  // The empty path makes the press its own release, so the drag has no distance. The selection of
  // character 1 to 2 must neither split the word nor change.
  press({z.left + 1, z.top + 2}, {});
  EXPECT_TRUE(pane->tracked) << "the nudge drag follows the mouse";
  EXPECT_EQ(words(), std::vector<std::string>{"abc"}) << "a drag of no step leaves the word whole";
  const esel s = selected();
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 2);
  EXPECT_EQ(pixels(), before);
}
}  // namespace
