// Which children are bracketed, the room brackets take beside a child's
// content zone, and how they are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/parens.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"

namespace {
using Brackets = LayoutTest;

// The child at the path of child indexes.
Obj** at(Obj** tree, std::initializer_list<int> path) {
  for (int i : path) tree = Slot(tree, i);
  return tree;
}

TEST_F(Brackets, WhichChildrenAreBracketed) {
  struct Case {
    const char* tree;
    std::vector<int> child;  // empty: the root itself
    int needs;
    char word = 0;
  };
  const Case cases[] = {
      {"(- (+ b c))", {0}, 1},                 // a - (b + c): a sum in a negation
      {"(+ a (* b c))", {1}, 0},               // a + b c
      {"(+ (+ a b) c)", {0}, 1},               // a sum stored inside a sum
      {"(* (* a b) c)", {0}, 1},
      {"(- (- a))", {0}, 1},
      {"(; sin x)", {1}, 1},                   // the argument, even a name
      {"(; sin x)", {0}, 0},                   // the function follows precedence
      {"(^ (+ a b) (+ a b))", {0}, 1},         // the base of x^(a+b)
      {"(^ (+ a b) (+ a b))", {1}, 0},         // its exponent
      {"(_ (+ a b) (+ i j))", {1}, 0},
      {"(m 2 2 a b c d)", {}, 1},              // a matrix at the root
      {"(( (m 2 2 a b c d))", {0}, 0},         // inside parentheses
      {"({ (m 2 2 a b c d))", {0}, 0},         // inside a conditional
      {"(+ (m 2 2 a b c d) x)", {0}, 1},
      {"(+ a (( b))", {1}, 1},                 // the parenthesis node
      {"(/ (+ a b) (+ c d))", {0}, 0},
      {"(% (+ a b))", {0}, 0},
      {"(| (+ a b))", {0}, 0},
      {"(A (= x 1))", {0}, 0},                 // a prop's expression
      {"(p x (+ f g))", {1}, 1, 'u'},          // the two-operand forms
      {"(p x (+ f g))", {0}, 0, 'v'},
      {"(p x ?)", {1}, 1, 'u'},
      {"(p x (( f))", {1}, 1, 'v'},
      {"(p (+ x y))", {0}, 0},                 // the operator form
  };
  for (const Case& c : cases) {
    Obj** tree = Tree(c.tree);
    if (c.word) tree = WithStyleWord(tree, c.word);
    Obj** child = tree;
    for (int i : c.child) child = Slot(child, i);
    EXPECT_EQ(NeedsParens(c.child.empty() ? nullptr : (*child)->parent, child), c.needs) << c.tree;
    DispObj(tree);
  }
}

TEST_F(Brackets, AScreenBracketIsStrokedInItsZone) {
  struct Case {
    unsigned char right;
    int style;
    std::vector<std::string> strokes;
  };
  // The zone {0, 0, 5, 20} with the axis 10 below its top at dHalf 1:
  // inner edge 4 (left) or 0 (right), outer 1 or 3, depth 3.
  const Case cases[] = {
      {0, 0, {"moveTo 4,0", "lineTo 3,1", "lineTo 1,6", "lineTo 1,13", "lineTo 3,18", "lineTo 4,19"}},
      {1, 1, {"moveTo 0,0", "lineTo 3,0", "lineTo 3,19", "lineTo 0,19"}},
      {0, 2, {"moveTo 4,0", "lineTo 3,1", "lineTo 3,8", "lineTo 1,10", "lineTo 3,12", "lineTo 3,18", "lineTo 4,19"}},
  };
  const oZone zone = {0, 0, 5, 20, 0, 0};
  for (const Case& c : cases) {
    port.calls.clear();
    DrawOneScreenParen(&zone, c.right, c.style, 10);
    EXPECT_EQ(port.calls, c.strokes) << "style " << c.style;
  }
  port.calls.clear();
  const oZone low = {0, 0, 5, 12, 0, 0};
  DrawOneScreenParen(&low, 0, 0, 6);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"moveTo 4,0", "lineTo 3,1", "lineTo 1,5", "lineTo 3,10",
                                                   "lineTo 4,11"}))
      << "a low bracket bends once";
}

// The number of strokes of each bracket drawn, in drawing order.
std::vector<size_t> strokesPerBracket(const std::vector<std::string>& calls) {
  std::vector<size_t> counts;
  for (const std::string& c : calls) {
    if (c.rfind("moveTo", 0) == 0) counts.push_back(0);
    else if (c.rfind("lineTo", 0) == 0 && !counts.empty()) ++counts.back();
  }
  return counts;
}

TEST_F(Brackets, NestedPairsCycleRoundSquareCurlyFromTheOutside) {
  // Four bracketed parenthesis nodes inside an unbracketed root.
  Obj** tree = Tree("(( (( (( (( (( x)))))");
  SizeTree(tree, 0);
  const std::vector<int> styles = {(*at(tree, {0}))->parenstyle, (*at(tree, {0, 0}))->parenstyle,
                                   (*at(tree, {0, 0, 0}))->parenstyle, (*at(tree, {0, 0, 0, 0}))->parenstyle};
  EXPECT_EQ(styles, (std::vector<int>{0, 1, 2, 0}));
  // Drawn from the inside out: round, curly, square, round, each a left and
  // a right bracket (round ones tall enough to bend twice).
  EXPECT_EQ(strokesPerBracket(drawnAt(tree, 10, 10)), (std::vector<size_t>{5, 5, 6, 6, 3, 3, 5, 5}));
  DispObj(tree);
}

oPoint fixedSize = {};
void sFixedSize(Obj**) {
  tWidth = fixedSize.x;
  tHeight = fixedSize.y;
  tMath = fixedSize.y / 2;
}

class TallBrackets : public Brackets {
 protected:
  void SetUp() override {
    Brackets::SetUp();
    saved = SizeMsg['/' - kFirstTypeCode];
    SetMsgHandler<LayoutHandler>(SizeMsg, "/", sFixedSize);
  }
  void TearDown() override {
    SizeMsg['/' - kFirstTypeCode] = saved;
    Brackets::TearDown();
  }
  LayoutHandler saved = nullptr;
};

// A size handler that measures a tree of its own first, as a variable's
// name is measured on first use.
Obj** sideTree = nullptr;
void sMeasuringAside(Obj** obj) {
  SizeTree(sideTree, 0);
  sFixedSize(obj);
}

TEST_F(TallBrackets, ATreeMeasuredInsideBracketsLeavesTheirStylesAsTheyWere) {
  fixedSize = {40, 20};
  sideTree = Tree("(( (( y))");
  SetMsgHandler<LayoutHandler>(SizeMsg, "/", sMeasuringAside);
  Obj** tree = Tree("(( (( (( (/ a b))))");
  SizeTree(tree, 0);
  const std::vector<int> styles = {(*at(tree, {0}))->parenstyle, (*at(tree, {0, 0}))->parenstyle,
                                   (*at(tree, {0, 0, 0}))->parenstyle};
  EXPECT_EQ(styles, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ((*at(sideTree, {0}))->parenstyle, 0) << "the aside tree's own brackets start round";
  DispObj(tree);
  DispObj(sideTree);
}

TEST_F(TallBrackets, StrokesBelowEightyUnitsFencesFromThereAndAlwaysAtFourTimes) {
  struct Case {
    oCoord sixteenPoints;
    oCoord height;
    bool fence;
    oCoord width;  // the room of the left bracket, height / 16 + dFour
    oCoord pen;
  };
  // Strokes fill the room left of the content with a half-point pen
  // (outer edge 1 unit in); a fence is two quarter ellipses in the room
  // less one unit, each half the content's height, with the pen of a
  // parenthesis at the main size (14 points): (4 s + 32) / 64.
  const Case cases[] = {{16, 79, false, 8, 1}, {16, 80, true, 9, 1}, {64, 20, true, 17, 4}};
  for (const Case& c : cases) {
    oRecordingPort fine({0, 0, 4000, 2000, 0, 0}, c.sixteenPoints);
    SetDrawPort(&fine);
    VisDrawArea = fine.portzone;
    fixedSize = {40, c.height};
    Obj** tree = Tree("(+ a (( (/ b c)))");
    SizeTree(tree, 0);
    Obj** group = Slot(tree, 1);
    OffsetObj(tree, 100, 100);
    DrawTree(tree);
    const oCoord content = 100 + (*group)->where.left;
    const oCoord top = 100 + (*group)->where.top;
    if (!c.fence) {
      const auto left = std::find(fine.calls.begin(), fine.calls.end(),
                                  "moveTo " + std::to_string(content - dHalf) + "," + std::to_string(top));
      ASSERT_NE(left, fine.calls.end()) << c.height;
      EXPECT_EQ(*(left - 1), "startDeluxeLine 1 color 0,0,0,255 style 0 mode 1") << c.height;
      int x = 0;
      ASSERT_EQ(std::sscanf((left + 2)->c_str(), "lineTo %d", &x), 1) << *(left + 2);
      EXPECT_EQ(content - x, c.width - 1) << c.height;
      DispObj(tree);
      continue;
    }
    const auto horn = [&](oCoord left, oCoord right, oCoord hornTop, int quadrant) {
      char text[160];
      std::snprintf(text, sizeof text, "paintHorn %d,%d,%d,%d thickness %d quadrant %d sideways 0", left, hornTop,
                    right, hornTop + c.height / 2, c.pen, quadrant);
      return std::string(text);
    };
    const auto first = std::find(fine.calls.begin(), fine.calls.end(),
                                 horn(content - c.width + 1, content, top, 4));
    ASSERT_NE(first, fine.calls.end()) << c.height << " at " << c.sixteenPoints << "\n"
                                       << ::testing::PrintToString(fine.calls);
    EXPECT_EQ(*(first + 1), horn(content - c.width + 1, content, top + c.height / 2, 3));
    DispObj(tree);
  }
}

TEST_F(Brackets, TheRoomOfBracketsLiesBetweenThePlacementAndTheContent) {
  Obj** tree = Tree("(+ a (( x))");
  SizeTree(tree, 0);
  Obj** a = Slot(tree, 0);
  Obj** group = Slot(tree, 1);
  oZone plus = {};
  SizeTxt(0, dPlain, "+", &plus);
  const oCoord placed = (*a)->where.right + plus.right + 2 + 2;  // (14 * 2 + 8) / 16 = 2 each side
  const oCoord height = (*group)->where.bottom - (*group)->where.top;
  EXPECT_EQ(ExtraParens(tree, group), height / 16 + 4);
  EXPECT_EQ((*group)->where.left - placed, ExtraParens(tree, group));
  EXPECT_EQ((*tree)->where.right, (*group)->where.right + ExtraParens(tree, group));
  EXPECT_EQ(ExtraParens(tree, a), 0);

  // A cached size gives the width with the brackets again, at the origin.
  const oCoord withBrackets = (*group)->where.right - (*group)->where.left + 2 * ExtraParens(tree, group);
  for (int i = 0; i < 2; ++i) {
    SizeObj(group);
    EXPECT_EQ(tWidth, withBrackets);
    EXPECT_EQ((*group)->where.left, 0);
    EXPECT_EQ((*group)->where.top, 0);
    UnSizeParens(tree, group);
  }
  DispObj(tree);
}
}  // namespace
