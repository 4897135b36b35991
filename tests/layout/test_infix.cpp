// Rows of operands with their signs: spacing, the signs a sum leaves out,
// the dots between numeric factors and the collapsed rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/construct.h"
#include "layout/infix.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"

namespace {
// Fixture for rows of operands joined by signs. Each test builds a tree from its text form, has it
// laid out at step 0 and compares either the operands' places or the recorded drawing calls, which
// are plain strings in drawing order.
class InfixRows : public LayoutTest {
 protected:
  // A main size of 12 points on the screen: dSize 12.
  void SetUp() override {
    LayoutTest::SetUp();
    // The size has to be in the preferences before the port is set again, since the spaces the
    // tests expect are worked out for a dSize of 12.
    prefs.exprSize[0] = 12;
    SetDrawPort(&port);
  }

  // Measures at step 0 in the plain font into a zeroed zone, so the right edge is the width.
  oCoord textWidth(const char* s) {
    oZone z = {};
    SizeTxt(0, dPlain, s, &z);
    return z.right;
  }

  // The drawing of a row as a list of what was drawn: the text of each
  // string and "dots" for a collapse marker.
  std::vector<std::string> shown(Obj** tree) {
    // Layout must come before drawing: the drawing uses the places, and for a collapsed row the
    // hidden flags, that sizing leaves in the nodes.
    SizeTree(tree, 0);
    std::vector<std::string> items;
    for (const std::string& c : drawnAt(tree, 0, 0)) {
      // The prefix, a space and the opening quote take 18 characters, so the text runs from index
      // 18 to the next quote.
      if (c.rfind("drawDeluxeString", 0) == 0) items.push_back(c.substr(18, c.find('"', 18) - 18));
      if (c.rfind("startDeluxeLine 2 ", 0) == 0) items.push_back("dots");
    }
    return items;
  }
};

TEST_F(InfixRows, RelationsTakeTwiceTheSpaceOfSums) {
  ASSERT_EQ(dSize[0], 12);
  struct Case {
    const char* tree;
    const char* sign;
    oCoord space;  // each side: (12 n + 8) / 16 for n = 2 and 4
  };
  // Integer division makes the relation's space 56 / 16 = 3 and the sum's 32 / 16 = 2, so the
  // doubled weight does not double the units.
  for (const Case& c : {Case{"(+ a b)", "+", 2}, Case{"(= a b)", "=", 3}}) {
    Obj** tree = Tree(c.tree);
    SizeTree(tree, 0);
    Obj** a = Slot(tree, 0);
    Obj** b = Slot(tree, 1);
    EXPECT_EQ((*b)->where.left - (*a)->where.right, c.space + textWidth(c.sign) + c.space) << c.tree;
    const std::vector<std::string> signs = CallsOf(drawnAt(tree, 0, 0), std::string("drawDeluxeString \"") + c.sign);
    ASSERT_EQ(signs.size(), 1u);
    // The comma after the number is part of the search, so an expected 1 cannot match a sign drawn
    // at 1x such as 12.
    EXPECT_NE(signs[0].find(" at " + std::to_string((*a)->where.right + c.space) + ","), std::string::npos)
        << signs[0];
    DispObj(tree);
  }
}

TEST_F(InfixRows, ASumShowsANegatedTermWithItsOwnMinus) {
  Obj** plusMinus = Tree("(+ a (- b))");
  // Items come in drawing order, not from left to right: an operand is drawn before the sign that
  // stands in front of it. That is why a negated b reads as b, then the minus.
  EXPECT_EQ(shown(plusMinus), (std::vector<std::string>{"a", "b", "-"})) << "the minus of the negation, no plus";
  Obj** minusPlus = Tree("(+ (- a) b)");
  EXPECT_EQ(shown(minusPlus), (std::vector<std::string>{"a", "-", "b", "+"}));
  DispObj(plusMinus);
  DispObj(minusPlus);
}

TEST_F(InfixRows, JuxtaposedNumbersArePartedByADot) {
  struct Case {
    const char* tree;
    bool dot;
  };
  // In these cases the right-hand factor decides. A number, a power with a numeric base and a
  // quotient of numbers get a dot, even after a name as in x 2; a name, or a power or quotient
  // containing one where it counts, gets none.
  const Case cases[] = {{"(* 2 3)", true},         {"(* x y)", false},        {"(* 2 x)", false},
                        {"(* x 2)", true},         {"(* 2 (^ 3 2))", true},   {"(* 2 (/ 1 2))", true},
                        {"(* 2 (^ x 2))", false},  {"(* 2 (/ 1 x))", false}};
  for (const Case& c : cases) {
    Obj** tree = Tree(c.tree);
    SizeTree(tree, 0);
    Obj** first = Slot(tree, 0);
    Obj** second = Slot(tree, 1);
    EXPECT_EQ((*second)->where.left - (*first)->where.right, c.dot ? dQuarterSize[0] : 0) << c.tree;
    const std::vector<std::string> dots = CallsOf(drawnAt(tree, 0, 0), "dotAt");
    ASSERT_EQ(dots.size(), c.dot ? 1u : 0u) << c.tree;
    if (c.dot) {
      // The tree is drawn at 0,0, so its layout coordinates are also the drawing coordinates: the
      // dot sits 1 unit past the first factor and 2 above the axis.
      EXPECT_EQ(dots[0], "dotAt " + std::to_string((*first)->where.right + 1) + "," +
                             std::to_string((*tree)->where.math - 2));
    }
    DispObj(tree);
  }
}

TEST_F(InfixRows, ACollapsedRowShowsOneOperandBetweenMarkers) {
  struct Case {
    int level;
    std::vector<std::string> items;
  };
  // The level picks the operand that stays visible. Level 2 of five leaves c with a marker and a
  // sign on both sides; level 0 has nothing before a, and level 9 is taken as the last operand, e,
  // with nothing after it.
  const Case cases[] = {{2, {"c", "dots", "+", "+", "dots"}}, {9, {"e", "dots", "+"}}, {0, {"a", "+", "dots"}}};
  for (const Case& c : cases) {
    Obj** tree = Tree("(+ a b c d e)");
    (*tree)->collapsed = 1;
    (*tree)->level = static_cast<uint8_t>(c.level);
    EXPECT_EQ(shown(tree), c.items) << "level " << c.level;
    for (int i = 0; i < 5; ++i) {
      // Operand indexes run from 0 to 4, so a level beyond them is cut to 4, as level 9 shows.
      const bool isShown = i == std::min(c.level, 4);
      EXPECT_EQ((*Slot(tree, i))->hidden, !isShown) << i;
    }
    DispObj(tree);
  }
  // With no operands there is no last one for level 3 to fall back on, and no room may be taken
  // for markers either.
  Obj** empty = NewNary('+', 0);
  (*empty)->collapsed = 1;
  (*empty)->level = 3;
  EXPECT_EQ(laidOut(empty), (Box{0, 0, 0})) << "an empty collapsed row shows nothing";
  DispObj(empty);
}

TEST_F(InfixRows, ACollapsedRowLeavesRoomForItsMarkers) {
  Obj** tree = Tree("(+ a b c d e)");
  (*tree)->collapsed = 1;
  (*tree)->level = 2;
  SizeTree(tree, 0);
  // A marker takes 24 units here and each plus keeps its usual space of 2 on both sides. Level 2
  // hides operands before and after c, so marker and sign are counted once on each side.
  const oCoord marker = 24, sign = 2 + textWidth("+") + 2;
  Obj** c = Slot(tree, 2);
  EXPECT_EQ((*c)->where.left, marker + sign);
  EXPECT_EQ((*tree)->where.right, (*c)->where.right + sign + marker);
  DispObj(tree);
}
}  // namespace
