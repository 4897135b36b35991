// The cursor and hover help over a laid-out notebook, and the zone in
// which they hold.
#include <gtest/gtest.h>

#include "base/breath.h"
#include "base/error.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/variables.h"
#include "laidout_fixture.h"
#include "layout/cursors.h"
#include "notebook/notebook.h"

// Compares the four edges alone: the last two fields of an oZone take no part, so the expected
// values below can give them as 0, 0.
static bool operator==(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
static void PrintTo(const oZone& z, std::ostream* os) {
  *os << "{" << z.left << ", " << z.top << ", " << z.right << ", " << z.bottom << "}";
}

namespace {
class Cursors : public LaidOutTest {
 protected:
  struct Answer {
    int cursor;
    int32_t help;
    oZone zone;
  };
  // Cursor and help start at -1, so an answer that was not filled in cannot pass for the cursor 0
  // or help 0 that some tests expect.
  Answer at(oPoint p) {
    Answer a = {-1, -1, {}};
    document->cursor(&p, &a.cursor, &a.help, &a.zone, kExtentWidth, kExtentHeight);
    return a;
  }

  static constexpr int32_t kExtentWidth = 800, kExtentHeight = 600;
};

TEST_F(Cursors, WithCtrlOverTheSelectionTheCursorIsThatOfDraggingIt) {
  Obj** line = addProp("(A (= a 1))");
  layOutLines({8, 8});
  Obj** equation = Slot(line, 0);
  const oPoint onEquation = middleOf(equation);
  Select(equation, kSelWhole);
  mCommandModifier = 1;
  const Answer dragEquation = at(onEquation);
  EXPECT_EQ(dragEquation.cursor, 5);
  EXPECT_EQ(dragEquation.help, 452);
  EXPECT_EQ(dragEquation.zone, zoneOf(equation)) << "the entry's highlight";
  mCommandModifier = 0;
  const Answer plain = at(onEquation);
  EXPECT_EQ(plain.cursor, 0);
  EXPECT_EQ(plain.help, 395) << "an equation's own help without Ctrl";

  // Select adds to the selection, so it is emptied first to leave the whole line as the one
  // selected item.
  ZeroTheSel();
  Select(line, kSelWhole);
  mCommandModifier = 1;
  // The point still lies on the equation, but the selection around it is now the line, which turns
  // 452 into 453.
  const Answer dragProp = at(onEquation);
  EXPECT_EQ(dragProp.cursor, 5);
  EXPECT_EQ(dragProp.help, 453);
}

TEST_F(Cursors, OverAnIconTheHelpIsTheIconsAndTheZoneItsSquare) {
  ASSERT_EQ(dIconSize, 16) << "the icons of the default expression size";
  addProp("(A (= (/ a b) 1))");
  layOutLines({8, 8});
  Obj** line = Slot(document->theory, FirstProp(document->theory));
  const oZone prop = zoneOf(line);
  // where.math counts from the node's own top, so adding the absolute top gives the axis on which
  // the 16-unit square is centred, 8 units to each side.
  const oCoord axis = prop.top + (*line)->where.math;
  const Answer icon = at({prop.left + 3, axis});
  EXPECT_EQ(icon.cursor, 0);
  EXPECT_EQ(icon.help, 419);
  EXPECT_EQ(icon.zone, (oZone{8, axis - 8, 24, axis + 8, 0, 0}));
  // The bottom edge is exclusive, so this is the prop's last row; the fraction makes the line tall
  // enough for that row to fall below the square.
  const Answer farBelowTheIcon = at({prop.left + 3, prop.bottom - 1});
  EXPECT_EQ(farBelowTheIcon.help, 420) << "the assumption's own help off the icon square";
}

TEST_F(Cursors, ANameTheNotebookDefinesIsBoundAndExplainedByItsClass) {
  struct Case {
    int32_t cls;  // 0: not declared
    int32_t help;
  };
  for (const Case& c : {Case{0, 408}, Case{1, 410}, Case{2, 411}, Case{3, 412}, Case{5, 413}}) {
    ZeroTheSel();
    DeleteObj(document->theory, FirstProp(document->theory), (*document->theory)->count);
    if (c.cls) declare("x", c.cls);
    Obj** line = addProp("(A (= x 1))");
    layOutLines({8, 8});
    Obj** x = Slot(Slot(line, 0), 0);
    const Answer over = at(middleOf(x));
    EXPECT_EQ(over.help, c.help) << "class " << c.cls;
    // Declaring x turns the plain name, type ', into a variable, type v.
    EXPECT_EQ((*x)->type, c.cls ? 'v' : '\'') << "class " << c.cls;
  }
}

TEST_F(Cursors, OverACallOfAPredefinedFunctionTheHelpIsThePredefinedFunctions) {
  // The function is spelled f but declared as kPredefLn, so the help must follow the declaration
  // and not the name.
  DeclarePredef("f", kPredefLn, MainTheory);
  Obj** line = addProp("(A (= (; f x) 1))");
  layOutLines({8, 8});
  Obj** call = Slot(Slot(line, 0), 0);
  ASSERT_EQ(EncodeVar(Slot(call, 0)), 'v');
  const oZone argument = zoneOf(Slot(call, 1));
  // One unit left of the argument lies the bracket, which belongs to the call and to neither of
  // its slots.
  const Answer overBracket = at({argument.left - 1, (argument.top + argument.bottom) / 2});
  EXPECT_EQ(overBracket.help, 417);
  const Answer overName = at(middleOf(Slot(call, 0)));
  EXPECT_EQ(overName.help, 417);
}

TEST_F(Cursors, BelowTheTheoryTheArrowHoldsAcrossTheViewFromTheTheorysBottom) {
  addProp("(A (= a 1))");
  layOutLines({8, 8});
  const oCoord bottom = zoneOf(document->theory).bottom;
  const Answer below = at({50, bottom + 40});
  EXPECT_EQ(below.cursor, 0);
  EXPECT_EQ(below.help, 0);
  EXPECT_EQ(below.zone, (oZone{0, bottom, 800, 600, 0, 0}));
}

TEST_F(Cursors, TheZoneIsThePartOfTheNodeNoChildCovers) {
  Obj** line = addProp("(A (= (+ a b) 1))");
  layOutLines({8, 8});
  Obj** sum = Slot(Slot(line, 0), 0);
  const oZone a = zoneOf(Slot(sum, 0)), b = zoneOf(Slot(sum, 1)), s = zoneOf(sum);
  // Neither term covers the middle of the gap between them, so the sum itself answers, with a zone
  // as wide as the gap and as high as the sum.
  const Answer onPlus = at({(a.right + b.left) / 2, (s.top + s.bottom) / 2});
  EXPECT_EQ(onPlus.help, 397);
  EXPECT_EQ(onPlus.zone, (oZone{a.right, s.top, b.left, s.bottom, 0, 0}));
}
TEST_F(Cursors, EveryHelpMessageOverANotebookHasItsText) {
  std::vector<int32_t> helps = {452, 453};
  // With the two dragging messages this range takes in every nonzero help number expected above,
  // such as 395 and 420.
  for (int32_t n = 394; n <= 441; ++n) helps.push_back(n);
  for (int32_t n : helps) {
    const char* text = oGetString(n);
    EXPECT_TRUE(text && *text) << n;
  }
}
}  // namespace
