// Repainting after a change: which zones of the notebook's views are asked
// to repaint, and what DeSizeNDraw redraws at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "screen_fixture.h"
#include "support/trees.h"

namespace {
class Redisplay : public NotebookOnScreen {
 protected:
  bool asked(const Edges& zone) const {
    return std::find(view->invalidated.begin(), view->invalidated.end(), std::optional<Edges>(zone)) !=
           view->invalidated.end();
  }
  bool asked(std::nullopt_t) const {
    return std::find(view->invalidated.begin(), view->invalidated.end(), std::nullopt) != view->invalidated.end();
  }

  // The child slot replaced by a new tree, which is then re-laid out.
  Obj** replace(Obj** node, int32_t slot, const std::string& tree) {
    DispObj(TakeObj(node, slot));
    SetObj(node, slot, Tree(tree));
    return Slot(node, slot);
  }
};

TEST_F(Redisplay, ANumberThatKeepsItsWidthRepaintsOnlyItsOldZone) {
  show("(A (= (+ 12 345) 6))");
  Obj** number = Slot(Slot(equation(prop(2)), 0), 1);
  const Edges old = zoneOf(number);
  (*number)->data.intval = 678;
  DeSizeObj(number);
  ASSERT_EQ(view->invalidated.size(), 1u);
  EXPECT_EQ(view->invalidated[0], old);
}

// Every view of the notebook hears of a change; forgetting sizes asks for
// no repaint.
TEST_F(Redisplay, TheStrengthsOfRedisplayInEveryView) {
  show("(A (= (+ 12 345) 6))");
  auto* second = new LoggingView;
  second->initNormalPane("second", &kViewZone, 0);
  document->marry(second);
  Obj** number = Slot(Slot(equation(prop(2)), 0), 1);
  const Edges old = zoneOf(number);
  const struct {
    const char* what;
    void (*change)(Obj** number);
    std::vector<std::optional<Edges>> asked;
  } cases[] = {
      {"LiteDeSize", [](Obj** n) { LiteDeSize(n); }, {}},
      {"DeSizeNotebookKeepCaches", [](Obj**) { DeSizeNotebookKeepCaches(ActiveNotebook); }, {}},
      {"DeSizeDown", [](Obj** n) { DeSizeDown((*n)->parent); }, {}},
      {"DeSizeObj", [](Obj** n) { DeSizeObj(n); }, {old}},
      {"DeDrawObj of the main theory", [](Obj**) { DeDrawObj(MainTheory); }, {std::nullopt}},
      {"DeSizeNotebook", [](Obj**) { DeSizeNotebook(ActiveNotebook); }, {std::nullopt}},
  };
  for (const auto& c : cases) {
    layOut();
    view->clearLogs();
    second->clearLogs();
    c.change(number);
    EXPECT_EQ(view->invalidated, c.asked) << c.what;
    EXPECT_EQ(second->invalidated, c.asked) << c.what;
  }
  layOut();
  LiteDeSize(number);
  EXPECT_FALSE((*MainTheory)->sized) << "forgotten up to the main theory";
  EXPECT_TRUE((*Slot(Slot(equation(prop(2)), 0), 0))->sized) << "the sibling keeps its size";
  layOut();
  DeSizeDown(Slot(equation(prop(2)), 0));
  EXPECT_FALSE((*Slot(Slot(equation(prop(2)), 0), 0))->sized) << "below the sum";
  EXPECT_TRUE((*equation(prop(2)))->sized) << "above the sum";
  DeSizeNotebookKeepCaches(document);
  EXPECT_FALSE((*equation(prop(2)))->sized);
}

TEST_F(Redisplay, AWiderTermRepaintsItsSumFromThatTermRightward) {
  show("(A (= (+ 1 2 3) 4))");
  Obj** sum = Slot(equation(prop(2)), 0);
  Obj** term = Slot(sum, 1);
  (*term)->data.intval = 22222;
  DeSizeObj(term);
  const Edges s = zoneOf(sum);
  EXPECT_TRUE(asked(Edges{zoneOf(term).left, s.top, s.right, s.bottom}));
  EXPECT_FALSE(asked(s)) << "the first term has not moved";
  EXPECT_FALSE(asked(std::nullopt));
}

TEST_F(Redisplay, ATallerTermRepaintsItsWholeSumAndNothingBelowIt) {
  // The second term is the tallest; the first grows down to its bottom.
  show("(A (= (+ (/ 1 2) (/ (/ 3 4) (/ 5 6))) 7))");
  Obj** sum = Slot(equation(prop(2)), 0);
  Obj** term = Slot(sum, 0);
  const Edges sumBefore = zoneOf(sum);
  replace(term, 1, "(/ 8 9)");
  DeSizeObj(Slot(term, 1));
  ASSERT_EQ(zoneOf(sum).bottom, sumBefore.bottom) << "the sum keeps its height";
  ASSERT_FALSE(view->invalidated.empty());
  EXPECT_EQ(view->invalidated.back(), zoneOf(sum)) << "the comparison stops at the sum";
  EXPECT_FALSE(asked(zoneOf(term)));
}

TEST_F(Redisplay, ATallerPropRepaintsEverythingBelowItsRowTop) {
  show("(A (= 1 2)) (A (= 3 4)) (A (= 5 6))");
  Obj** eq = equation(prop(3));
  replace(eq, 0, "(/ 3 (/ 4 5))");
  DeSizeObj(Slot(eq, 0));
  EXPECT_TRUE(asked(Edges{0, zoneOf(prop(3)).top, 600, 400}));
  EXPECT_FALSE(asked(std::nullopt));
}

// The row ends where the next visible row starts: past the kids of a
// collapsed head.
TEST_F(Redisplay, AWiderPropRepaintsTheRestOfItsRowDownToTheNextVisibleRow) {
  show("(A (= 1 2)) (A (= 3 4)) (A (= 5 6)) (A (= 7 8))");
  (*prop(3))->collapsed = 1;
  (*prop(4))->level = 1;
  layOut();
  view->clearLogs();
  Obj** number = Slot(equation(prop(3)), 0);
  (*number)->data.intval = 33333;
  DeSizeObj(number);
  const Edges row = zoneOf(prop(3));
  EXPECT_TRUE(asked(Edges{row.left, row.top, 600, zoneOf(prop(5)).top}));
  EXPECT_FALSE(asked(Edges{0, row.top, 600, 400})) << "the prop is no taller";
}

TEST_F(Redisplay, AnEditInsideADefinitionRepaintsTheWholeNotebook) {
  show("(V x) (A (= x 1))");
  ASSERT_EQ((*prop(2))->type, 'V');
  DeSizeObj(Slot(prop(2), 0));
  EXPECT_TRUE(asked(std::nullopt));
}

// Square roots nested around a number: the chain from the number to the
// main theory holds the roots, the number, the equation, the prop and the
// main theory.
TEST_F(Redisplay, AChangeThirtyLevelsDeepRepaintsTheWholeNotebook) {
  const struct {
    int roots;
    bool whole;
  } cases[] = {{25, false}, {26, true}};
  for (const auto& c : cases) {
    std::string tree = "1";
    for (int i = 0; i < c.roots; ++i) tree = "(% " + tree + ")";
    show("(A (= " + tree + " 2))");
    Obj** leaf = Slot(equation(prop((*theory())->count - 1)), 0);
    while ((*leaf)->type == '%') leaf = Slot(leaf, 0);
    (*leaf)->data.intval = 7;
    DeSizeObj(leaf);
    EXPECT_EQ(asked(std::nullopt), c.whole) << c.roots << " roots";
  }
}

// Without a view nothing is measured, but the next layout must still
// measure the whole path, however deep the change.
TEST_F(Redisplay, WithoutAViewADeepChangeLeavesItsWholePathToBeMeasured) {
  std::string tree = "1";
  for (int i = 0; i < 40; ++i) tree = "(% " + tree + ")";
  show("(A (= " + tree + " 2))");
  Obj** leaf = Slot(equation(prop(2)), 0);
  while ((*leaf)->type == '%') leaf = Slot(leaf, 0);
  ActiveView = nullptr;
  DeSizeObj(leaf);
  ActiveView = view;
  EXPECT_FALSE((*prop(2))->sized);
  EXPECT_FALSE((*MainTheory)->sized);
  EXPECT_TRUE(view->invalidated.size() == 1 && view->invalidated[0].has_value()) << "only the leaf's old zone";
}

TEST_F(Redisplay, DeSizeNDrawRedrawsTheEquationOrTheProp) {
  show("(A (= (+ (* 2 3) 4) 5))");
  Obj** eq = equation(prop(2));
  const struct {
    const char* what;
    Obj** changed;
    Obj** redrawn;
  } cases[] = {
      {"a factor of a term of a side", Slot(Slot(Slot(eq, 0), 0), 0), eq},
      {"a side", Slot(eq, 1), prop(2)},
  };
  for (const auto& c : cases) {
    const Edges before = zoneOf(c.redrawn);
    view->clearLogs();
    DeSizeNDraw(c.changed);
    ASSERT_FALSE(view->erased.empty()) << c.what;
    EXPECT_EQ(view->erased.front(), before) << c.what;
  }
}
}  // namespace

namespace {
// A command puts its new line in below the line it works on before it
// works, and may ask a question meanwhile, while the window repaints: the
// new line is laid out at that paint, below the other, which keeps its
// pixels.
// A prop put into an outline and laid out through DeSizeObj takes the
// place a layout of the whole notebook gives it, and so does every other
// prop; the view repaints from the new row's top down.
TEST_F(Redisplay, APropPutIntoAnOutlineIsPlacedAsByAWholeLayout) {
  show("(A (= 1 2)) (A (= 3 4)) (A (= 5 6)) (A (= 7 8)) (A (= 9 10)) (A (= 11 12))");
  (*prop(3))->collapsed = 1;
  (*prop(4))->level = 1;
  (*prop(5))->level = 1;
  (*prop(6))->level = kContinuesRow;
  layOut();
  view->clearLogs();
  Obj** added = Tree("(A (= (/ 1 2) 3))");
  InsertProp(added, prop(2));
  DeSizeObj(added);
  std::vector<Edges> zones;
  std::vector<bool> hidden;
  for (int32_t i = 2; i < (*theory())->count; ++i) {
    zones.push_back(zoneOf(prop(i)));
    hidden.push_back((*prop(i))->hidden);
  }
  const Edges row = zoneOf(added);
  EXPECT_TRUE(asked(Edges{0, row.top, 600, 400}));
  EXPECT_GE(row.top, zoneOf(prop(2)).bottom) << "below the line it was put under";

  layOut();
  for (int32_t i = 2; i < (*theory())->count; ++i) {
    EXPECT_EQ(zones[i - 2], zoneOf(prop(i))) << i;
    EXPECT_EQ(hidden[i - 2], (*prop(i))->hidden) << i;
  }
}

TEST_F(Redisplay, APropPutInBelowAnotherIsLaidOutAtTheNextPaint) {
  show("(A (= (+ 12 345) 6))");
  Obj** source = prop(2);
  const Edges row = zoneOf(source);
  const std::vector<uint8_t> before = pixels();
  InsertProp(DupObj(source), source);
  paintAll();
  const Edges changed = changedBox(before, pixels());
  EXPECT_GE(changed.top, row.bottom) << "the line above keeps its pixels: " << changed;
  EXPECT_LT(changed.top, changed.bottom) << "the new line shows";
  EXPECT_GE(zoneOf(prop(3)).top, row.bottom) << "below it";
}
}  // namespace

namespace {
// A view scrolled sideways repaints the strip it uncovers. A bracket stands
// outside its term's zone: a strip that ends where the term starts draws
// the bracket all the same.
TEST_F(Redisplay, AStripEndingWhereABracketedTermStartsDrawsItsBracket) {
  show("(A (= (^ (+ 12 345) 2) 6))");
  Obj** sum = Slot(Slot(equation(prop(2)), 0), 0);
  const Edges term = zoneOf(sum);
  const std::vector<uint8_t> whole = pixels();
  oZone strip = {0, 0, term.left, kViewZone.bottom, 0, 0};
  view->eraseZone(&strip);
  document->paint(&strip, view);
  EXPECT_EQ(changedBox(whole, pixels()), (Edges{0, 0, 0, 0})) << "the term starts at " << term.left;
}
}  // namespace
