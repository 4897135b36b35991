// Props laid out and drawn as rows: assumptions and conclusions with their
// icons, failed and unfounded conclusions, the marks under collapsed
// props, case theories' frames, tables' widths and the icons' sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errordialog.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "graphs/graphlayout.h"
#include "layout/engine.h"
#include "layout/proprows.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"
#include "layout/tablelayout.h"
#include "numeric/tablebuild.h"
#include "output/printstate.h"

namespace {
class PropRows : public LayoutTest {
 protected:
  // Tests of this fixture set these globals, which would otherwise carry over into the tests that
  // run after them.
  void TearDown() override {
    screenDrawingWithPDF = 0;
    oDoingPostScriptPrinting = 0;
    LayoutTest::TearDown();
  }

  // Re-derives the layout from the settings after a change.
  void useSettings() {
    SetUpdatePrefs(&prefs);
    SetDrawPort(&port);
  }

  // The prop is built as an assumption and then only its type is changed, so assumptions and
  // conclusions have the same structure and can be compared directly.
  static Obj** line(uint8_t type, const std::string& equation) {
    Obj** prop = NewAssum(Tree(equation));
    (*prop)->type = type;
    return prop;
  }

  // The drawing calls of a prop laid out alone at (x, y).
  std::vector<std::string> drawn(Obj** prop, oCoord x = 0, oCoord y = 0) {
    // Drawing goes by the zones the size pass leaves, so sizing comes first.
    SizeTree(prop, 0);
    return drawnAt(prop, x, y);
  }

  // The equation is the prop's slot 0, and its box means something only after the prop has been
  // laid out.
  static Box equationOf(Obj** prop) { return BoxOf(Slot(prop, 0)); }
};

// Spells a colour as the recording port does, with the alpha fixed at 255.
std::string colored(const oColor& c) {
  return "color " + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ",255";
}

bool anyContains(const std::vector<std::string>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find(text) != std::string::npos; });
}

// The larger of icon and equation decides the extent on each side of the axis, plus 1 unit. An
// equation 13 high with its axis at 6 gives row.m = max(8, 6) + 1 = 9 and row.h = max(8, 7) + 1 +
// 9 = 18.
TEST_F(PropRows, AnAssumptionCentresItsEquationAndIconOnOneAxis) {
  // At screen resolution with 14-point expressions: 16-unit icons (half
  // 8), one point 1 unit, 16 points 16 units.
  for (const char* equation : {"(= x 1)", "(= (/ (+ a b) (+ c (/ d e))) 1)", "(= y (/ 1 (+ x 1)))"}) {
    Obj** prop = line('A', equation);
    const Box row = laidOut(prop);
    const Box eq = equationOf(prop);
    EXPECT_EQ(row.m, std::max(8, eq.m) + 1) << equation;
    EXPECT_EQ(row.h, std::max(8, eq.h - eq.m) + 1 + row.m) << equation;
    EXPECT_EQ(row.w, eq.w + 16 + 16) << equation;
    // The row is 32 wider than the equation, and 20 of that lies to its left, which leaves 12 at
    // the right.
    const oZone& at = (*Slot(prop, 0))->where;
    EXPECT_EQ(at.left, 20) << "the equation follows the icon and 4 points";
    EXPECT_EQ(at.top + at.math, row.m) << "the equation's axis is the row's";
    DispObj(prop);
  }
}

TEST_F(PropRows, ALineWithoutItsEquationKeepsTheRoomOfItsIcon) {
  Obj** prop = line('A', "(= x 1)");
  // TakeObj0 hands the equation over to the test, which disposes of it apart from the prop.
  DispObj(TakeObj0(prop));
  // These are the usual sums with an equation of no size: the axis is at 8 + 1 = 9 and the height
  // is 8 + 1 + 9 = 18. The icon then starts at 9 - 8 = 1 from the top.
  EXPECT_EQ(laidOut(prop), (Box{16 + 16, 16 + 2, 8 + 1}));
  EXPECT_EQ(CallsOf(drawnAt(prop, 0, 0), "stretchImage"), std::vector<std::string>{"stretchImage 13200 1,1,17,17"});
  DispObj(prop);
}

TEST_F(PropRows, AnAssumptionDrawsItsIconSquareOnItsAxis) {
  Obj** prop = line('A', "(= x 1)");
  const std::vector<std::string> calls = drawn(prop, 10, 30);
  // The icon is 16 high and centred on the row's axis, so its top is 8 above it. Its left edge is
  // 1 unit inside the prop, at 11 for a prop drawn at 10.
  const oCoord top = 30 + (*prop)->where.math - 8;
  EXPECT_EQ(CallsOf(calls, "stretchImage"),
            (std::vector<std::string>{"stretchImage 13200 11," + std::to_string(top) + ",27," +
                                      std::to_string(top + 16)}));
  // The picture depends on both the type and the definition flag, so the four combinations are
  // gone through by changing one of them at a time. The 18 characters compared are the call's
  // name, a blank and the five digits of the picture.
  ConclusionOf(prop)->definition = 1;
  EXPECT_EQ(CallsOf(drawn(prop), "stretchImage").at(0).substr(0, 18), "stretchImage 13296");
  (*prop)->type = 'C';
  EXPECT_EQ(CallsOf(drawn(prop), "stretchImage").at(0).substr(0, 18), "stretchImage 13344");
  ConclusionOf(prop)->definition = 0;
  EXPECT_EQ(CallsOf(drawn(prop), "stretchImage").at(0).substr(0, 18), "stretchImage 13248");
  DispObj(prop);
}

TEST_F(PropRows, AFailedConclusionGrowsAColumnForItsErrorAndIsDrawnInTheErrorColour) {
  // With the steps off, the plain conclusion's width holds no room for them, and the difference to
  // the failed one is the error column alone.
  prefs.showManipSteps = 0;
  useSettings();
  Obj** good = line('C', "(= x 1)");
  const Box plain = laidOut(good);
  DispObj(good);

  struct Case {
    int16_t code;
    oColor colour;
    const char* message;  // the lines drawn, joined by blanks
    const char* aux = nullptr;  // the extra text of the error
  };
  for (const Case& c :
       {Case{13097, {207, 0, 32, 255},
             "This step did not work: Memory is running low. Please save your work now; closing windows you no "
             "longer need frees memory."},
        Case{13279, {112, 0, 32, 255}, "This step did not work: This line depends on a line that has an error."},
        Case{13279, {112, 0, 32, 255},
             "This step did not work: This line depends on a line that has an error. -- see line 3", "see line 3"}}) {
    // Set before the layout so that sizing and drawing work from the same text. The third case
    // differs from the second only in this text, which is appended to the message after two
    // dashes.
    oErrorAuxString(c.aux);
    Obj** bad = line('C', "(= x 1)");
    ConclusionOf(bad)->errorcode = c.code;
    const Box row = laidOut(bad);
    EXPECT_EQ(row.w, plain.w + 30 * 12) << "a column 30 small sizes wide";
    // Four lines of the 12-point italic: 12 + 12/8 = 13 units each.
    EXPECT_GE(row.h, 4 * 13);
    const std::vector<std::string> calls = drawnAt(bad, 0, 0);
    ASSERT_FALSE(calls.empty());
    // The error colour must be set before anything else is drawn. Leaving out the first 6
    // characters removes the word color and its blank, since setColors lists bare numbers.
    EXPECT_EQ(calls.front(), "setColors " + colored(c.colour).substr(6) + " 255,255,255,255") << c.code;
    const std::vector<std::string> texts = CallsOf(calls, "drawDeluxeString");
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.front().find(colored(c.colour)), std::string::npos) << "the equation: " << texts.front();
    // The message and the error's text, wrapped into the column at the right.
    const oCoord column = row.w - 30 * 12;
    std::string message;
    // Takes the message apart from the equation by position: texts left of the column are skipped.
    // The first " at " in a call is taken for the one before the coordinates, so a message used
    // here must not contain that word itself. The number conversion stops at the comma after x.
    for (const std::string& t : texts) {
      const size_t at = t.find(" at ");
      const int x = std::stoi(t.substr(at + 4));
      if (x < column) continue;
      EXPECT_EQ(x, column) << "each line starts at the column's left: " << t;
      if (!message.empty()) message += " ";
      message += t.substr(t.find('"') + 1, t.rfind('"') - t.find('"') - 1);
    }
    // Joining the lines can put two blanks together where a wrapped line kept its last one. Runs
    // of blanks are cut to one, and leading ones dropped, before the comparison.
    std::string words;
    for (char ch : message)
      if (ch != ' ' || (!words.empty() && words.back() != ' ')) words += ch;
    EXPECT_EQ(words, c.message);
    // The extra text is global, so it is cleared before the next case and for later tests.
    oErrorAuxString(nullptr);
    EXPECT_GT(CallsOf(calls, "drawDeluxeString").size(), 3u) << "the text is wrapped over several lines";
    // Black on white must be restored at the end, or whatever is drawn next would take on the
    // error colour.
    EXPECT_EQ(CallsOf(calls, "setColors").back(), "setColors 0,0,0,255 255,255,255,255");
    DispObj(bad);
  }
}

TEST_F(PropRows, AConclusionShowsItsStepsAtTheRightWhenAsked) {
  Obj** prop = line('C', "(= x 1)");
  RememberStep(1, prop);
  // Measured with the port and font that the row uses, so the expected width follows the font and
  // is not a fixed number.
  const oCoord steps = port.stringWidth("simplify", dItalic[2]);
  ASSERT_GT(steps, 0);
  const Box with = laidOut(prop);
  // The row is an assumption's width plus the text and 4 units. With an equation 30 wide and a
  // text of 40 it is 30 + 32 + 40 + 4 = 106, and the text starts at 106 - 1 - 40 = 65, ending 1
  // unit inside the row.
  EXPECT_EQ(with.w, equationOf(prop).w + 32 + steps + 4);
  const std::vector<std::string> texts = CallsOf(drawnAt(prop, 0, 0), "drawDeluxeString \"simplify\"");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("font " + std::to_string(dItalic[2]) + " at " + std::to_string(with.w - 1 - steps) + ","),
            std::string::npos)
      << texts[0];

  prefs.showManipSteps = 0;
  useSettings();
  (*prop)->sized = 0;
  // The prop still has its step and only the setting hides it. The sized flag was cleared first so
  // that the width is measured again and not taken from the earlier layout.
  EXPECT_EQ(laidOut(prop).w, equationOf(prop).w + 32) << "as wide as an assumption";
  EXPECT_TRUE(CallsOf(drawnAt(prop, 0, 0), "drawDeluxeString \"simplify\"").empty());
  DispObj(prop);
}

TEST_F(PropRows, AnUnfoundedConclusionIsCrossHatchedOverItsEquation) {
  Obj** prop = line('C', "(= x (+ y 1))");
  // The dark grey serves as the mark of the hatching, so it must not occur in an ordinary line.
  EXPECT_FALSE(anyContains(drawn(prop), "color 64,64,64")) << "a founded line has no hatching";
  ConclusionOf(prop)->unfounded = 1;
  const std::vector<std::string> calls = drawn(prop, 100, 50);
  const auto start = std::find_if(calls.begin(), calls.end(),
                                  [](const std::string& c) { return c.find("color 64,64,64") != std::string::npos; });
  ASSERT_NE(start, calls.end()) << "hatched in dark grey";
  // The equation's zone is relative to the prop, so this copy is moved by the prop's drawing
  // position before the strokes are compared with it.
  oZone eq = (*Slot(prop, 0))->where;
  oOffsetZone(&eq, 100, 50);
  int lines = 0;
  // Between the start of the line and its end each call is expected to carry one point. The format
  // skips the call's name and reads the two coordinates, and a call of another shape fails the
  // test.
  for (auto c = start + 1; c != calls.end() && *c != "endLine"; ++c) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(c->c_str(), "%*s %d,%d", &x, &y), 2) << *c;
    EXPECT_TRUE(x >= eq.left && x <= eq.right && y >= eq.top && y <= eq.bottom) << *c;
    ++lines;
  }
  // Without this count the test would pass on a hatching that has no strokes at all.
  EXPECT_GT(lines, 0);
  DispObj(prop);
}

// The marks of a prop drawn in a chosen zone.
class PropMarks : public PropRows {
 protected:
  // A theory whose first prop has three kids and a row after them.
  void SetUp() override {
    PropRows::SetUp();
    theory = NewMainTheory(nullptr);
    // The rows after the first count as its kids as long as their level is deeper, so 1, 2 and 1
    // make three, the grandchild included. The last row, back at level 0, ends them.
    for (uint8_t level : {0, 1, 2, 1, 0}) {
      Obj** p = line('A', "(= x 1)");
      (*p)->level = level;
      InsertObj(theory, (*theory)->count, p);
    }
    // Only borrowed from the theory, which disposes of it in TearDown. A test may therefore point
    // head at another row.
    head = Slot(theory, FirstProp(theory));
    (*head)->collapsed = 1;
  }
  void TearDown() override {
    DispObj(theory);
    PropRows::TearDown();
  }

  // Sets the global zone that dPropDots reads instead of laying the theory out, so the expected
  // positions follow from these numbers alone. The bottom is 60, which puts the marks at y = 59.
  std::vector<std::string> marks(oCoord right, unsigned char whiteout = 0) {
    tWhere = {100, 40, right, 60, 10, 0};
    port.calls.clear();
    dPropDots(head, whiteout);
    return port.calls;
  }

  Obj** theory = nullptr;
  Obj** head = nullptr;
};

// x0 = left + icon 16 + a quarter of 14; the line 1 unit above the bottom.
constexpr oCoord kX0 = 100 + 16 + 3;

// A dot is drawn only if it lies left of the right edge. The dots start at 119 in steps of 4: an
// edge at 128 admits 119, 123 and 127, an edge at 127 only the first two, and one at 119 none.
TEST_F(PropMarks, ThreeKidsGiveSixDotsFourPointsApartCutAtTheEdge) {
  struct Case {
    oCoord right;
    int dots;
  };
  for (const Case& c : {Case{400, 6}, Case{kX0 + 9, 3}, Case{kX0 + 8, 2}, Case{kX0, 0}}) {
    const std::vector<std::string> dots = CallsOf(marks(c.right), "dotAt");
    ASSERT_EQ(static_cast<int>(dots.size()), c.dots) << c.right;
    for (int i = 0; i < c.dots; ++i) EXPECT_EQ(dots[i], "dotAt " + std::to_string(kX0 + 4 * i) + ",59");
  }
  EXPECT_EQ(marks(400).front(), "startDeluxeLine 1 color 0,0,0,255 style 0 mode 1") << "a half-point pen";

  (*Slot(theory, FirstProp(theory) + 4))->collapsed = 1;
  // The theory's last row has nothing after it, so it is a collapsed prop without kids.
  head = Slot(theory, FirstProp(theory) + 4);
  EXPECT_EQ(CallsOf(marks(400), "dotAt").size(), 3u) << "no kids: 3 dots";
}

// The lock replaces the dots by one stroke, even though this prop has three kids. It runs from 119
// to 135.
TEST_F(PropMarks, ACollapsedLockedPropShowsASixteenPointBar) {
  (*head)->locked = 1;
  EXPECT_EQ(marks(400), (std::vector<std::string>{"startDeluxeLine 1 color 0,0,0,255 style 0 mode 1",
                                                  "moveTo " + std::to_string(kX0) + ",59",
                                                  "lineTo " + std::to_string(kX0 + 16) + ",59", "endLine"}));
  // The flag changes only the pen here, and TearDown clears it again.
  oDoingPostScriptPrinting = 1;
  EXPECT_EQ(marks(400).front(), "startDeluxeLine 2 color 0,0,0,255 style 0 mode 1") << "2 points for PostScript";
}

TEST_F(PropMarks, WhiteoutErasesTheOldMarksLineAroundTheDots) {
  // With the edge at 124 there is room for the dots at 119 and 123. The white line is drawn in
  // pieces, from 100 to 118 and then from 120, so that it steps over the first dot.
  const std::vector<std::string> calls = marks(kX0 + 5, 1);
  EXPECT_EQ(CallsOf(calls, "dotAt").size(), 2u);
  const auto white = std::find(calls.begin(), calls.end(), "startDeluxeLine 1 color 255,255,255,255 style 0 mode 0");
  ASSERT_NE(white, calls.end());
  const std::vector<std::string> path(white + 1, calls.end());
  EXPECT_EQ(path, (std::vector<std::string>{"moveTo 100,59", "lineTo " + std::to_string(kX0 - 1) + ",59",
                                            "moveTo " + std::to_string(kX0 + 1) + ",59",
                                            "lineTo " + std::to_string(kX0 + 3) + ",59",
                                            "moveTo " + std::to_string(kX0 + 5) + ",59",
                                            "lineTo " + std::to_string(kX0 + 4) + ",59", "endLine"}));

  (*head)->collapsed = 0;
  // An open prop has nothing to spare, so the whiteout is one stroke from the left edge to 1 unit
  // before the right one, at 299.
  EXPECT_EQ(marks(300, 1), (std::vector<std::string>{"startDeluxeLine 1 color 255,255,255,255 style 0 mode 0",
                                                     "moveTo 100,59", "lineTo 299,59", "endLine"}));
  EXPECT_TRUE(marks(300, 0).empty()) << "an open prop has no marks";
}

TEST_F(PropMarks, WithoutPropIconsACollapsedPropHasNoMarks) {
  // The value 4 turns off the marks of props, while a case theory keeps its icon and notch under
  // it, as the test of the frames shows.
  prefs.showIcons = 4;
  useSettings();
  EXPECT_TRUE(marks(400).empty());
  (*head)->locked = 1;
  EXPECT_TRUE(marks(400).empty());
}

// The frame's path of a case theory drawn alone.
std::vector<std::string> framePath(const std::vector<std::string>& calls) {
  // The frame is taken to be the first black line with this pen. The result leaves out the
  // starting and ending calls, and is empty if there is no such line.
  const auto start = std::find(calls.begin(), calls.end(), "startDeluxeLine 1 color 0,0,0,255 style 0 mode 1");
  if (start == calls.end()) return {};
  return {start + 1, std::find(start, calls.end(), std::string("endLine"))};
}

TEST_F(PropRows, ACaseTheoryIsFramedWithANotchForItsIconOnlyWithIcons) {
  struct Case {
    int32_t showIcons;
    bool notch;
    const char* icon;  // the stretchImage call of the icon, if any
  };
  for (const Case& c : {Case{3, true, "stretchImage 13584 1,1,17,17"}, Case{4, true, "stretchImage 13584 1,1,17,17"},
                        Case{0, false, nullptr}}) {
    prefs.showIcons = c.showIcons;
    useSettings();
    Obj** kase = NewTheory();
    InsertObj(kase, (*kase)->count, line('A', "(= x 1)"));
    const std::vector<std::string> calls = drawn(kase);
    const Box box = BoxOf(kase);
    // The frame runs from 1 to the size less 2 in both directions, so a box of 60 by 40 has its
    // corner at 58, 38. The path starts there, goes left along the bottom, up, along the top and
    // back down to the start.
    const std::string R = std::to_string(box.w - 2), B = std::to_string(box.h - 2);
    std::vector<std::string> expected = {"moveTo " + R + "," + B, "lineTo 1," + B};
    if (c.notch) {
      // The notch steps around the icon's square, which ends at 17, with 2 units to spare.
      expected.insert(expected.end(), {"lineTo 1,19", "lineTo 19,19", "lineTo 19,1"});
    } else {
      expected.push_back("lineTo 1,1");
    }
    expected.insert(expected.end(), {"lineTo " + R + ",1", "lineTo " + R + "," + B});
    EXPECT_EQ(framePath(calls), expected) << c.showIcons;
    // The digits are cut short so that the theory's own icon matches but not the picture of the
    // assumption inside it.
    const std::vector<std::string> images = CallsOf(calls, "stretchImage 1358");
    if (c.icon) EXPECT_EQ(images, std::vector<std::string>{c.icon}) << c.showIcons;
    else EXPECT_TRUE(images.empty()) << c.showIcons;
    DispObj(kase);
  }
}

// Widths go up to the next multiple, with a few units added first: 93 still fits into 96 but 94
// already needs 128, and even an empty box gets 32.
TEST_F(PropRows, TablesAndGraphsAreRoundedToMultiplesOfThirtyTwo) {
  struct Case {
    oCoord width, row;
  };
  for (const Case& c : {Case{100, 128}, Case{94, 128}, Case{93, 96}, Case{0, 32}})
    EXPECT_EQ(RowWidthOfBox(c.width), c.row) << c.width;
  // A table's row rounds the width its layout asks for.
  Obj** table = NewTable(1, false, 4);
  oCoord w = 0, h = 0, m = 0;
  // Asks the table's layout directly for its width, to compare the row with the rounding of that
  // number.
  SizeTable(table, &w, &h, &m);
  EXPECT_EQ(laidOut(table).w, RowWidthOfBox(w));
  DispObj(table);
}

// The sizes bracket the steps: 14 and 25 points share the 16-unit square, and 26 is the first to
// take the 32-unit one. The smaller square belongs to 12 points.
TEST_F(PropRows, IconsFollowTheExpressionSize) {
  struct Case {
    oCoord points;
    const char* image;  // the assumption's picture and its square's size
    oCoord square;
  };
  for (const Case& c : {Case{12, "stretchImage 13216", 8}, Case{14, "stretchImage 13200", 16},
                        Case{25, "stretchImage 13200", 16}, Case{26, "stretchImage 13184", 32}}) {
    prefs.exprSize[0] = c.points;
    useSettings();
    Obj** prop = line('A', "(= x 1)");
    const std::vector<std::string> images = CallsOf(drawn(prop), "stretchImage");
    ASSERT_EQ(images.size(), 1u);
    oZone z = {};
    // The call's name and the picture number are skipped and do not count, so four values read
    // means a complete zone.
    ASSERT_EQ(std::sscanf(images[0].c_str(), "%*s %*d %d,%d,%d,%d", &z.left, &z.top, &z.right, &z.bottom), 4);
    EXPECT_EQ(images[0].substr(0, 18), c.image) << c.points;
    EXPECT_EQ(z.right - z.left, c.square) << c.points;
    EXPECT_EQ(z.bottom - z.top, c.square) << c.points;
    DispObj(prop);
  }
}

TEST_F(PropRows, ThePdfPathStrokesTheLargeAssumptionAndConclusionIcons) {
  // With this flag the icons are stroked as paths, so no picture may be drawn. TearDown resets it.
  screenDrawingWithPDF = 1;
  Obj** prop = line('A', "(= x 1)");
  // A 16-unit square with its top 8 above the axis: q = 4, raised by 0.
  std::vector<std::string> calls = drawn(prop, 0, 0);
  const oCoord T = (*prop)->where.math - 8, B = T + 16;
  EXPECT_TRUE(CallsOf(calls, "stretchImage").empty());
  const auto at = [](oCoord x, oCoord y) { return std::to_string(x) + "," + std::to_string(y); };
  // The path starts halfway up the left side, rounds the four corners in turn and closes at its
  // starting point.
  const std::vector<std::string> assumption = {
      "startDeluxeLine 1 color 0,0,0,255 style 0 mode 1",
      "moveTo " + at(1, T + 8),
      "arct " + at(1, T) + " " + at(9, T) + " radius 4",
      "arct " + at(17, T) + " " + at(17, T + 8) + " radius 4",
      "arct " + at(17, B) + " " + at(9, B) + " radius 4",
      "arct " + at(1, B) + " " + at(1, T + 8) + " radius 4",
      "lineTo " + at(1, T + 8),
      "endLine"};
  const auto from = std::find(calls.begin(), calls.end(), assumption.front());
  ASSERT_NE(from, calls.end());
  EXPECT_EQ(std::vector<std::string>(from, from + assumption.size()), assumption);

  // A 32-unit square: q = 8, raised by 1, pen 2.
  prefs.exprSize[0] = 26;
  // At 26 points the icon's square is 32, so half of it is 16 and the raise of 1 puts its top 17
  // above the axis.
  useSettings();
  (*prop)->type = 'C';
  calls = drawn(prop, 0, 0);
  const oCoord cT = (*prop)->where.math - 16 - 1, cB = cT + 32;
  // The path starts at the middle of the base, 1 + 16 = 17, and has three corners. The corner
  // points lie outside the square, at 35 and -1 across and 4 above its top, because the arcs of
  // radius 4 cut the tips back.
  const std::vector<std::string> conclusion = {
      "startDeluxeLine 2 color 0,0,0,255 style 0 mode 1",
      "moveTo " + at(17, cB - 2),
      "arct " + at(35, cB - 1) + " " + at(21, cT + 8) + " radius 4",
      "arct " + at(17, cT - 4) + " " + at(5, cT + 22) + " radius 4",
      "arct " + at(-1, cB - 1) + " " + at(17, cB - 1) + " radius 4",
      "lineTo " + at(17, cB - 2),
      "endLine"};
  const auto cfrom = std::find(calls.begin(), calls.end(), conclusion.front());
  ASSERT_NE(cfrom, calls.end());
  EXPECT_EQ(std::vector<std::string>(cfrom, cfrom + conclusion.size()), conclusion);
  DispObj(prop);
}
}  // namespace
