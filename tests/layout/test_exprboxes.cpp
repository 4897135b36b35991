// Expressions become box-editor trees that look like their notebook
// layout: words, spaces, fractions, scripts, brackets and matrices.
#include <gtest/gtest.h>

#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/objmem.h"
#include "boxes/char.h"
#include "boxes/expr.h"
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "layout/exprboxes.h"
#include "layout/layout_fixture.h"
#include "layout/updateprefs.h"
#include "support/trees.h"

namespace {
// A box tree in one line: a row [..], a word its text, a space _, a fraction F(..), a script S(..), brackets B<kind>,
// a matrix M(..), a root R(..), an integral I(..).
std::string shown(eExpr* box) {
  // The children are rendered first and joined by spaces, so each kind below has only to wrap the
  // result; words and spaces ignore it.
  std::string inner;
  for (int i = 0; i < box->count; ++i) inner += (i ? " " : "") + shown(box->get(i));
  if (box->isWord()) return static_cast<eWord*>(box)->text;
  if (box->isSpace()) return "_";
  if (box->isString()) return "[" + inner + "]";
  if (dynamic_cast<eFraction*>(box)) return "F(" + inner + ")";
  if (dynamic_cast<eSSScript*>(box)) return "S(" + inner + ")";
  if (auto* f = dynamic_cast<eFence*>(box)) return "B" + std::to_string(f->info) + "(" + inner + ")";
  if (box->isMatrix()) return "M(" + inner + ")";
  if (dynamic_cast<eRoot*>(box)) return "R(" + inner + ")";
  if (dynamic_cast<eIntegral*>(box)) return "I(" + inner + ")";
  // A box of another kind shows up as a question mark and fails the comparison instead of
  // vanishing from the text.
  return "?(" + inner + ")";
}

class ExprBoxes : public LayoutTest {
 protected:
  std::string converted(const std::string& tree) {
    Obj** expr = Tree(tree);
    // The caller owns the returned boxes. The expression is disposed of before they are rendered,
    // so they must not depend on it.
    std::unique_ptr<eExpr> boxes(VoskToExpr(expr));
    DispObj(expr);
    return boxes ? shown(boxes.get()) : "null";
  }
};

TEST_F(ExprBoxes, EachKindOfNodeBecomesTheBoxesOfItsLayout) {
  // A negated term brings its own minus in place of the plus. A product gets a space after a
  // number but none between two names. A script has base, lower and upper rows, and an unused one
  // stays empty. A matrix of one row becomes a bracketed list with commas, while one of two rows
  // becomes a real matrix box with its entries row by row.
  const struct {
    const char* tree;
    const char* boxes;
  } cases[] = {
      {"(+ a (- b))", "[a _ - _ b]"},
      {"(+ a b c)", "[a _ + _ b _ + _ c]"},
      {"(* 2 x)", "[2 _ x]"},
      {"(* x y)", "[x y]"},
      {"(^ x 2)", "[S([x] [] [2])]"},
      {"(_ x i)", "[S([x] [i] [])]"},
      {"(; f x)", "[f B17([x])]"},
      {"(/ 1 2)", "[F([1] [2])]"},
      {"(m 1 3 1 2 3)", "[B17([_ 1 _ , _ 2 _ , _ 3 _])]"},
      {"(m 2 2 a b c d)", "[B17([M([a] [b] [c] [d])])]"},
      {"(, a b)", "[a , _ b]"},
      {"0.1", "[0.1]"},
      {"1e300", "[1e300]"},
      {"(= x ?)", "[x _ = _ ?]"},
  };
  for (const auto& c : cases) EXPECT_EQ(converted(c.tree), c.boxes) << c.tree;
}

TEST_F(ExprBoxes, NestedBracketsCycleThroughThreeKinds) {
  Obj** expr = Tree("(; f (; g (; h (; k x))))");
  std::unique_ptr<eExpr> boxes(VoskToExpr(expr));
  DispObj(expr);
  std::vector<int> kinds;
  // Walks inwards: each round finds the first bracket in the current row, notes its kind and goes
  // on with the row inside it. The row holding just x has no bracket and ends the walk after four
  // kinds.
  for (eExpr* b = boxes.get(); b;) {
    eFence* fence = nullptr;
    for (int i = 0; i < b->count && !fence; ++i) fence = dynamic_cast<eFence*>(b->get(i));
    if (!fence) break;
    kinds.push_back(fence->info);
    b = fence->get(0);
  }
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_NE(kinds[0], kinds[1]);
  EXPECT_NE(kinds[1], kinds[2]);
  EXPECT_NE(kinds[0], kinds[2]);
  EXPECT_EQ(kinds[3], kinds[0]) << "the fourth level uses the first kind again";
}

TEST_F(ExprBoxes, ASummationIsABigOperatorWithItsLimits) {
  // The script has four rows here: an empty one, the operator character, the lower limit i = 1 and
  // the upper limit n. The summand follows in brackets of its own.
  EXPECT_EQ(converted("(; (s i 1 n) a)"), "[S([] [\xE5] [i _ = _ [1]] [n]) B17([a])]");
}

TEST_F(ExprBoxes, AGreekCharacterIsASymbolWordAndOnlyTheLastWordItalic) {
  Obj** name = Tree("xab");
  std::strcpy((*name)->data.strval, "x\xB9yz");
  for (const uint8_t italic : {0, 1}) {
    SCOPED_TRACE(italic);
    prefs.exprStyle = italic;
    std::unique_ptr<eExpr> boxes(VoskToExpr(name));
    ASSERT_EQ(boxes->count, 3);
    EXPECT_STREQ(static_cast<eWord*>(boxes->get(0))->text, "x");
    EXPECT_STREQ(static_cast<eWord*>(boxes->get(1))->text, "p");
    EXPECT_STREQ(static_cast<eWord*>(boxes->get(2))->text, "yz");
    // The bits above the low four hold the face, where 1 is italic. The first word's value doubles
    // as the expected face of the last word when the preference is off.
    const int upright = static_cast<eWord*>(boxes->get(0))->abstractstyle.styleflags >> 4;
    EXPECT_NE(upright, 1) << "the word before the symbol is not italic";
    EXPECT_EQ(static_cast<eWord*>(boxes->get(2))->abstractstyle.styleflags >> 4, italic ? 1 : upright);
  }
  // The preference is global, so it is put back for the tests that follow.
  prefs.exprStyle = 0;
  DispObj(name);
}

TEST_F(ExprBoxes, ACharacterWithoutASymbolEquivalentStaysInTheWord) {
  Obj** name = Tree("xab");
  std::strcpy((*name)->data.strval, "a\xF8\xF9");
  std::unique_ptr<eExpr> boxes(VoskToExpr(name));
  // Unlike the name in the test before, this one is not split: all three characters share a single
  // word.
  ASSERT_EQ(boxes->count, 1);
  EXPECT_STREQ(static_cast<eWord*>(boxes->get(0))->text, "a\xF8\xF9");
  DispObj(name);
}

TEST_F(ExprBoxes, NullGivesNullAndAPropInsideIs13156WithNothingBuilt) {
  EXPECT_EQ(VoskToExpr(nullptr), nullptr);
  Obj** expr = Tree("(+ a (A b))");
  // A marker that is compared but not dereferenced. It survives only if the error leaves
  // VoskToExpr before the assignment takes place, which a null start value could not tell from a
  // null result.
  eExpr* boxes = reinterpret_cast<eExpr*>(1);
  EXPECT_EQ(oPROTECT(boxes = VoskToExpr(expr)), 13156);
  oDropError();
  EXPECT_EQ(boxes, reinterpret_cast<eExpr*>(1)) << "no boxes come back";
  DispObj(expr);
}
}  // namespace
