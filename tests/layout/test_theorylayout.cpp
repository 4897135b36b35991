/*
 * Checks how a theory places its props in rows, hides those below a collapsed one, draws them and
 * erases the space around them. Stub handlers replace the measuring and drawing of assumptions:
 * each prop gets its size from a map, and drawing it records its absolute zone on the port. The
 * expected places can therefore be worked out by hand from the sizes given. The parameterized
 * tests lay a theory out, change one prop, lay it out again and compare the result with a layout
 * in which all props are marked unsized. The handler tables are global, so whatever a test puts in
 * them has to be taken out again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/theorylayout.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "platform/recordport.h"

// Places of laid-out props in the checks.
static bool operator==(oPoint a, oPoint b) { return a.x == b.x && a.y == b.y; }
// Kept outside the unnamed namespace so that googletest can find it through the argument's type
// and print the coordinates when a check of two points fails.
static void PrintTo(oPoint p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

namespace {
// Assumptions stand for props of chosen sizes; drawing one paints its
// absolute zone.
std::map<Obj**, oPoint> propSizes;
// Counts the calls of the sizing stub, which shows whether a layout reused the sizes it already
// had.
int measuredProps = 0;
// Hands the size back through the globals tWidth, tHeight and tMath, with the axis at half the
// height rounded down. The lookup with at() throws for a prop that was not registered by
// insertProp.
void sSizedProp(Obj** prop) {
  ++measuredProps;
  const oPoint size = propSizes.at(prop);
  tWidth = size.x;
  tHeight = size.y;
  tMath = size.y / 2;
}
void dSizedProp(Obj**) { DrawPort->paintZone(&tWhere, &oBlack); }

// Level 255 marks a continuation, which stands to the right of the prop before it in the same row;
// other levels start a new row and set its indent.
struct Prop {
  uint8_t level;
  oPoint size;
  bool collapsed = false;
};

class TheoryLayout : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    SetDrawPort(&port);
    // The current handlers are saved before the stubs go in, because TearDown must put them back
    // for tests that lay out real assumptions.
    savedSize = SizeMsg['A' - kFirstTypeCode];
    savedDraw = DrawMsg['A' - kFirstTypeCode];
    SetMsgHandler<LayoutHandler>(SizeMsg, "A", sSizedProp);
    SetMsgHandler<LayoutHandler>(DrawMsg, "A", dSizedProp);
  }
  void TearDown() override {
    SizeMsg['A' - kFirstTypeCode] = savedSize;
    DrawMsg['A' - kFirstTypeCode] = savedDraw;
    // The keys are pointers to props of the finished test, so none may remain for the next one.
    propSizes.clear();
    measuredProps = 0;
    SetDrawPort(nullptr);
    PrefsTest::TearDown();
  }

  Obj** theoryOf(Obj** theory, const std::vector<Prop>& props) {
    // The count less the index of the first prop is the position after the last one, so the props
    // are appended in the order given.
    for (const Prop& p : props) insertProp(theory, (*theory)->count - FirstProp(theory), p);
    return theory;
  }

  // Here i counts props, not slots: FirstProp is added to skip what the theory holds before them.
  // The size is registered under the new prop's pointer before any layout can ask for it.
  Obj** insertProp(Obj** theory, int i, const Prop& p) {
    Obj** prop = NewAssum(NewUnk());
    (*prop)->level = p.level;
    (*prop)->collapsed = p.collapsed;
    propSizes[prop] = p.size;
    InsertObj(theory, FirstProp(theory) + i, prop);
    return prop;
  }

  Obj** prop(Obj** theory, int i) { return Slot(theory, FirstProp(theory) + i); }

  static oPoint at(Obj** prop) { return {(*prop)->where.left, (*prop)->where.top}; }

  oRecordingPort port{{0, 0, 400, 300, 0, 0}, 16};
  LayoutHandler savedSize = nullptr, savedDraw = nullptr;
};

TEST_F(TheoryLayout, RowsAreIndentedByLevelAndContinuationsStandBeside) {
  // The first row runs from 7 to 21 because its continuation is 14 high; the next is 8 high and
  // ends at 29, and the last, 6 high, ends at 35.
  Obj** main = theoryOf(NewMainTheory(nullptr), {{0, {30, 10}}, {255, {20, 14}}, {1, {25, 8}}, {0, {12, 6}}});
  oZone zone = {5, 7, 0, 0, 0, 0};
  SizeTheory(main, &zone);
  EXPECT_EQ(at(prop(main, 0)), (oPoint{5, 7}));
  EXPECT_EQ(at(prop(main, 1)), (oPoint{35, 7}));
  EXPECT_EQ(at(prop(main, 2)), (oPoint{5 + dIconSize, 21})) << "the row is as tall as its tallest prop";
  EXPECT_EQ(at(prop(main, 3)), (oPoint{5, 29}));
  EXPECT_EQ(zone.bottom, 35);
  EXPECT_EQ(zone.right, std::max(55, 5 + dIconSize + 25));
  EXPECT_EQ(zone.math, 8);
  DispObj(main);
}

TEST_F(TheoryLayout, ACaseShowsItsIconColumnUntilASecondRowAtTheMargin) {
  Obj** kase = theoryOf(NewTheory(), {{0, {30, 10}}, {1, {20, 10}}, {0, {40, 10}}, {1, {20, 10}}});
  oZone zone = {0, 0, 0, 0, 0, 0};
  SizeTheory(kase, &zone);
  // The icon column shifts the rows up to the second one at level 0; from that row on, the indent
  // is the level's alone.
  const oCoord indent = dIconSize + 2;
  EXPECT_EQ(at(prop(kase, 0)).x, indent);
  EXPECT_EQ(at(prop(kase, 1)).x, dIconSize + indent);
  EXPECT_EQ(at(prop(kase, 2)).x, 0);
  EXPECT_EQ(at(prop(kase, 3)).x, dIconSize);
  const oCoord widest = dIconSize + indent + 20;
  // This rounds the width plus 3 up to a multiple of 32: a width of 29 gives 32, and 30 already
  // gives 64.
  EXPECT_EQ(zone.right, (widest + 34) / 32 * 32) << "a case's width is rounded to 32";

  prefs.showIcons = 0;
  SetUpdatePrefs(&prefs);
  // The props keep their measured sizes here; it is their places that must follow the changed
  // preference.
  SizeTheory(kase, &zone);
  EXPECT_EQ(at(prop(kase, 0)).x, 0) << "without icons there is no icon column";
  DispObj(kase);

  Obj** empty = NewTheory();
  oZone emptyZone = {0, 12, 0, 0, 0, 0};
  SizeTheory(empty, &emptyZone);
  // No props means width 0, and (0 + 34) / 32 * 32 is 32, so an empty case still has a width while
  // its bottom stays at its top.
  EXPECT_EQ(emptyZone.right, 32);
  EXPECT_EQ(emptyZone.bottom, 12);
  DispObj(empty);
}

TEST_F(TheoryLayout, ACollapsedPropHidesTheDeeperRowsBelowIt) {
  // The collapsed prop at level 0 hides the rows at levels 1 and 2 until the next row at level 0;
  // the last prop, at level 1 again, belongs to that row and is shown.
  Obj** main = theoryOf(NewMainTheory(nullptr), {{0, {30, 10}, true},
                                                 {255, {10, 4}},
                                                 {1, {20, 10}},
                                                 {2, {20, 10}},
                                                 {0, {15, 10}},
                                                 {1, {15, 10}}});
  oZone zone = {0, 0, 0, 0, 0, 0};
  SizeTheory(main, &zone);
  EXPECT_FALSE((*prop(main, 1))->hidden) << "the collapsed row keeps its continuations";
  // A hidden prop is left unsized with an empty zone, so it has to be measured once it is shown
  // again.
  for (int i : {2, 3}) {
    EXPECT_TRUE((*prop(main, i))->hidden) << i;
    EXPECT_FALSE((*prop(main, i))->sized) << i;
    EXPECT_EQ((*prop(main, i))->where.right, 0) << i;
  }
  EXPECT_EQ(at(prop(main, 4)), (oPoint{0, 13})) << "the collapsed row is 3 units taller";
  EXPECT_FALSE((*prop(main, 5))->hidden);

  // The visible area is set to the whole port, so a prop missing from the calls is missing because
  // it is hidden.
  VisDrawArea = port.portzone;
  DrawTheory(main);
  const std::vector<std::string> expected = {
      "paintZone 0,0,30,10 color 0,0,0,255",    "paintZone 30,0,40,4 color 0,0,0,255",
      "paintZone 0,13,15,23 color 0,0,0,255",   "paintZone " + std::to_string(dIconSize) + ",23," +
                                                     std::to_string(dIconSize + 15) + ",33 color 0,0,0,255",
      "setColors 0,0,0,255 255,255,255,255"};
  EXPECT_EQ(port.calls, expected) << "hidden props are not drawn";
  DispObj(main);
}

// The erased zones cover exactly the points of the zone outside the
// visible props, once each.
TEST_F(TheoryLayout, ErasingLeavesTheVisiblePropsAlone) {
  // The collapsed first row takes 10 + 3 units, so the second visible prop starts at 13; the 3
  // units between them belong to no prop and must be erased.
  Obj** main = theoryOf(NewMainTheory(nullptr), {{0, {30, 10}, true}, {1, {20, 10}}, {0, {50, 20}}});
  oZone layout = {0, 0, 0, 0, 0, 0};
  SizeTheory(main, &layout);
  (*main)->where = {0, 0, layout.right, layout.bottom, 8, 0};
  OffsetObj(main, 10, 5);
  (*main)->sized = 1;
  // The absolute zones are brought up to date after the move by 10,5, as the erased zones are
  // compared in the port's coordinates.
  SettWhere(main);
  oZone zone = {0, 0, 100, 40, 0, 0};
  port.calls.clear();
  EraseTheory(&zone, main);

  // Counting per point leaves open how the area is cut into zones: a gap shows as 0 and an overlap
  // as 2.
  std::vector<int> erased(100 * 40, 0);
  for (const std::string& call : port.calls) {
    oZone z = {};
    // Any call other than eraseZone fails here, so erasing may not paint or set colors.
    ASSERT_EQ(std::sscanf(call.c_str(), "eraseZone %d,%d,%d,%d", &z.left, &z.top, &z.right, &z.bottom), 4) << call;
    for (int y = z.top; y < z.bottom; ++y)
      for (int x = z.left; x < z.right; ++x) ++erased.at(y * 100 + x);
  }
  // The two visible props after the move, with right and bottom edges excluded: 30 by 10 at 10,5
  // and 50 by 20 at 10,18.
  auto covered = [](int x, int y) {
    return (x >= 10 && x < 40 && y >= 5 && y < 15) || (x >= 10 && x < 60 && y >= 18 && y < 38);
  };
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(erased[y * 100 + x], covered(x, y) ? 0 : 1) << x << "," << y;
  DispObj(main);
}
// A main theory that lays its props out in rows and draws them.
void sRowsTheory(Obj** theory) {
  // Laying out from a zone at 0,0 makes the resulting right and bottom the theory's width and
  // height.
  oZone layout = {};
  SizeTheory(theory, &layout);
  tWidth = layout.right;
  tHeight = layout.bottom;
  tMath = layout.math;
}

TEST_F(TheoryLayout, ThePaintOfANotebookDrawsItsPropsAndErasesTheRest) {
  // The fixture restores the handlers of type A alone, so those of type M are saved here and put
  // back at the end of the test.
  const LayoutHandler sizeMain = SizeMsg['M' - kFirstTypeCode], drawMain = DrawMsg['M' - kFirstTypeCode];
  SetMsgHandler<LayoutHandler>(SizeMsg, "M", sRowsTheory);
  SetMsgHandler<LayoutHandler>(DrawMsg, "M", DrawTheory);
  Obj** main = theoryOf(NewMainTheory(nullptr), {{0, {30, 10}}, {0, {50, 20}}});
  VisDrawArea = {0, 0, 100, 40, 0, 0};
  port.calls.clear();
  const oPoint origin = {10, 5};
  DrawMainTheory(main, &origin);
  EXPECT_EQ(tWhere.left, 10);
  EXPECT_EQ(tWhere.top, 5);
  EXPECT_EQ(tWhere.right, 60);
  EXPECT_EQ(tWhere.bottom, 35);
  // The first two calls must be the props, so they are painted before the space around them is
  // erased.
  const std::vector<std::string> painted(port.calls.begin(), port.calls.begin() + 2);
  EXPECT_EQ(painted, (std::vector<std::string>{"paintZone 10,5,40,15 color 0,0,0,255",
                                               "paintZone 10,15,60,35 color 0,0,0,255"}));
  // The erased areas are summed: 4000 for the visible area less 300 and 1000 for the props leaves
  // 2700.
  int erased = 0;
  for (const std::string& call : port.calls) {
    oZone z = {};
    if (std::sscanf(call.c_str(), "eraseZone %d,%d,%d,%d", &z.left, &z.top, &z.right, &z.bottom) == 4)
      erased += (z.right - z.left) * (z.bottom - z.top);
  }
  EXPECT_EQ(erased, 100 * 40 - 30 * 10 - 50 * 20) << "the area less the props";
  DrawMainTheory(main, &origin);
  // The origin is absolute: if the second paint added it to the old place, left would be 20.
  EXPECT_EQ((*main)->where.left, 10) << "painting again places it at the origin again";
  SizeMsg['M' - kFirstTypeCode] = sizeMain;
  DrawMsg['M' - kFirstTypeCode] = drawMain;
  DispObj(main);
}

// The layout of a theory after one of its rows changed, as the second
// walk leaves it: every prop's zone, whether it is hidden and sized, and
// the theory's zone.
struct Laid {
  std::vector<oZone> wheres;
  std::vector<std::pair<bool, bool>> hiddenSized;
  oZone zone;
};

// The kinds of single change made between the two layouts; change() carries them out.
enum class Change { insert, remove, resize, flipCollapse };

struct RowChange {
  const char* name;
  bool caseTheory;
  bool icons;
  std::vector<Prop> props;
  Change change;
  int index;     // the prop changed, or where it is inserted
  Prop changed;  // insert: the new prop; resize: its new size
  int measured;  // the props the second walk measures
};

// Lets googletest show a case by its name in place of the bytes of the struct.
void PrintTo(const RowChange& c, std::ostream* os) { *os << c.name; }

class ChangedRow : public TheoryLayout, public testing::WithParamInterface<RowChange> {
 protected:
  // Copies the values out of the props, since the comparison layout that follows overwrites them.
  static Laid laid(Obj** theory, const oZone& zone) {
    Laid l = {{}, {}, zone};
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      const Obj& p = **Slot(theory, i);
      l.wheres.push_back(p.where);
      l.hiddenSized.emplace_back(p.hidden, p.sized);
    }
    return l;
  }

  void change(Obj** theory, const RowChange& c) {
    // An insertion may be at the very end, where there is no prop to look up yet.
    Obj** changed = c.change == Change::insert ? nullptr : prop(theory, c.index);
    switch (c.change) {
      case Change::insert: insertProp(theory, c.index, c.changed); break;
      // The end of the range is exclusive, so this takes out the one prop at the index.
      case Change::remove: DeleteObj(theory, FirstProp(theory) + c.index, FirstProp(theory) + c.index + 1); break;
      // The new size is seen only if the prop is measured again, so its size mark is cleared too.
      case Change::resize:
        propSizes[changed] = c.changed.size;
        (*changed)->sized = 0;
        break;
      // The size mark is left alone: collapsing changes what is shown below the prop, not the
      // prop's own size.
      case Change::flipCollapse: (*changed)->collapsed ^= 1; break;
    }
  }
};

TEST_P(ChangedRow, TheWalkAfterAChangeLeavesWhatAWholeLayoutGives) {
  const RowChange& c = GetParam();
  prefs.showIcons = c.icons;
  SetUpdatePrefs(&prefs);
  Obj** theory = theoryOf(c.caseTheory ? NewTheory() : NewMainTheory(nullptr), c.props);
  oZone zone = {5, 7, 0, 0, 0, 0};
  SizeTheory(theory, &zone);
  change(theory, c);
  // The first layout measured the props as well; resetting the count leaves those of the second
  // walk.
  measuredProps = 0;
  // The zone still holds the right and bottom of the first layout, and the walk must replace them
  // even when the theory has shrunk.
  SizeTheory(theory, &zone);
  EXPECT_EQ(measuredProps, c.measured) << "only the changed props are measured";
  const Laid after = laid(theory, zone);

  // With every size mark cleared, the next layout cannot reuse anything measured earlier and
  // serves as the reference.
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) (*Slot(theory, i))->sized = 0;
  // Starts again from the same origin, 5,7, without the edges left by the walks before.
  oZone whole = {5, 7, 0, 0, 0, 0};
  SizeTheory(theory, &whole);
  const Laid expected = laid(theory, whole);
  ASSERT_EQ(after.wheres.size(), expected.wheres.size());
  for (size_t i = 0; i < expected.wheres.size(); ++i) {
    const oZone &a = after.wheres[i], &e = expected.wheres[i];
    EXPECT_TRUE(a.left == e.left && a.top == e.top && a.right == e.right && a.bottom == e.bottom && a.math == e.math)
        << "prop " << i << " at " << a.left << "," << a.top << "," << a.right << "," << a.bottom << " instead of "
        << e.left << "," << e.top << "," << e.right << "," << e.bottom;
    EXPECT_EQ(after.hiddenSized[i], expected.hiddenSized[i]) << "prop " << i;
  }
  EXPECT_EQ(after.zone.right, expected.zone.right);
  EXPECT_EQ(after.zone.bottom, expected.zone.bottom);
  EXPECT_EQ(after.zone.math, expected.zone.math);
  DispObj(theory);
}

// Five rows in six props: the second prop continues the first row, and the levels then go 1, 2, 0,
// 1.
const std::vector<Prop> kOutline = {{0, {30, 10}},  {255, {20, 14}}, {1, {25, 8}},
                                    {2, {40, 12}},  {0, {12, 6}},    {1, {18, 9}}};
// The collapsed prop at index 1 hides indexes 2 to 4, including the continuation, which belongs to
// a hidden row; index 5 is back at level 1 and shows.
const std::vector<Prop> kCollapsedOutline = {{0, {30, 10}}, {1, {25, 8}, true}, {2, {40, 12}}, {255, {6, 6}},
                                             {3, {10, 10}}, {1, {18, 9}},       {0, {12, 6}}};

// The last number follows from which props become visible unmeasured. Taking out the hidden prop
// at index 2 turns the continuation after it into one of the collapsed row itself, so 1 is
// measured; taking out or expanding the collapsed row shows three props. A prop inserted among the
// hidden ones is not measured at all.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ChangedRow,
    testing::Values(
        RowChange{"InsertedAtTheEnd", false, true, kOutline, Change::insert, 6, {0, {90, 20}}, 1},
        RowChange{"InsertedAtTheStart", false, true, kOutline, Change::insert, 0, {0, {10, 30}}, 1},
        RowChange{"InsertedInTheMiddle", false, true, kOutline, Change::insert, 3, {1, {15, 5}}, 1},
        RowChange{"ContinuationInserted", false, true, kOutline, Change::insert, 1, {255, {10, 40}}, 1},
        RowChange{"ContinuationRemoved", false, true, kOutline, Change::remove, 1, {}, 0},
        RowChange{"LastRowRemoved", false, true, kOutline, Change::remove, 5, {}, 0},
        RowChange{"FirstRowRemoved", false, true, kOutline, Change::remove, 0, {}, 0},
        RowChange{"RowGrows", false, true, kOutline, Change::resize, 2, {0, {60, 30}}, 1},
        RowChange{"RowShrinks", false, true, kOutline, Change::resize, 3, {0, {4, 2}}, 1},
        RowChange{"RowKeepsItsSize", false, true, kOutline, Change::resize, 4, {0, {12, 6}}, 1},
        RowChange{"InsertedUnderACollapsedRow", false, true, kCollapsedOutline, Change::insert, 3, {2, {9, 9}}, 0},
        RowChange{"InsertedAfterTheHiddenRows", false, true, kCollapsedOutline, Change::insert, 5, {1, {9, 9}}, 1},
        RowChange{"HiddenRowRemoved", false, true, kCollapsedOutline, Change::remove, 2, {}, 1},
        RowChange{"CollapsedRowRemoved", false, true, kCollapsedOutline, Change::remove, 1, {}, 3},
        RowChange{"RowExpanded", false, true, kCollapsedOutline, Change::flipCollapse, 1, {}, 3},
        RowChange{"RowCollapsed", false, true, kOutline, Change::flipCollapse, 2, {}, 0},
        RowChange{"CollapsedRowGrows", false, true, kCollapsedOutline, Change::resize, 1, {0, {50, 25}}, 1},
        RowChange{"CaseRowAtTheMarginInserted", true, true, kOutline, Change::insert, 1, {0, {10, 10}}, 1},
        RowChange{"CaseFirstRowRemoved", true, true, kOutline, Change::remove, 0, {}, 0},
        RowChange{"CaseRowGrowsWithoutIcons", true, false, kOutline, Change::resize, 4, {0, {70, 3}}, 1},
        RowChange{"CaseRowExpanded", true, true, kCollapsedOutline, Change::flipCollapse, 1, {}, 3}),
    [](const testing::TestParamInfo<RowChange>& info) { return std::string(info.param.name); });

// A row inserted at the margin pushes the rows below it down by its
// height, and taking it out again gives them their places back.
TEST_F(TheoryLayout, ARowInsertedAndTakenOutMovesTheRowsBelowIt) {
  Obj** main = theoryOf(NewMainTheory(nullptr), {{0, {30, 10}}, {0, {20, 14}}, {255, {5, 6}}});
  oZone zone = {5, 7, 0, 0, 0, 0};
  SizeTheory(main, &zone);
  // The new row takes 17 to 29, so the row below moves from 17 to 29 together with its
  // continuation, and the theory becomes 40 wide.
  insertProp(main, 1, {0, {40, 12}});
  SizeTheory(main, &zone);
  const std::vector<std::array<oCoord, 4>> inserted = {
      {5, 7, 35, 17}, {5, 17, 45, 29}, {5, 29, 25, 43}, {25, 29, 30, 35}};
  for (int i = 0; i < 4; ++i) {
    const oZone& w = (*prop(main, i))->where;
    EXPECT_EQ((std::array<oCoord, 4>{w.left, w.top, w.right, w.bottom}), inserted[i]) << i;
  }
  EXPECT_EQ(zone.right, 45);
  EXPECT_EQ(zone.bottom, 43);

  DeleteObj(main, FirstProp(main) + 1, FirstProp(main) + 2);
  SizeTheory(main, &zone);
  const std::vector<std::array<oCoord, 4>> removed = {{5, 7, 35, 17}, {5, 17, 25, 31}, {25, 17, 30, 23}};
  for (int i = 0; i < 3; ++i) {
    const oZone& w = (*prop(main, i))->where;
    EXPECT_EQ((std::array<oCoord, 4>{w.left, w.top, w.right, w.bottom}), removed[i]) << i;
  }
  // The widest row is gone, so the right edge must come back from 45 to 35 and not stay at the
  // largest value seen.
  EXPECT_EQ(zone.right, 35);
  EXPECT_EQ(zone.bottom, 31);
  DispObj(main);
}
}  // namespace
