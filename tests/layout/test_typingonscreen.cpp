// Typing into a notebook on screen: what a key changes is drawn at once
// inside the zone of what it changed, and the changes that move whole rows
// repaint the whole view.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "expr/obj.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "screen_fixture.h"
#include "support/trees.h"

namespace {
class TypingOnScreen : public NotebookOnScreen {
 protected:
  static void type(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) tUserCommand(code, 1);
  }
  bool askedForTheWholeView() const {
    for (const std::optional<Edges>& zone : view->invalidated) {
      if (!zone) return true;
    }
    return false;
  }
};

TEST_F(TypingOnScreen, AnEquationTypedIntoAnEmptyAssumptionInksOnlyItsZone) {
  show("(V x) (A ?)");
  Select(equation(prop(3)), kSelWhole);
  HiliteSel(1);
  const std::vector<uint8_t> before = pixels();
  type({'x', '+', 'x', '=', '4'});
  EXPECT_EQ(PrintTree(prop(3)), "(A (= (+ x x) #4))");
  const Edges ink = changedBox(before, pixels());
  const Edges row = zoneOf(equation(prop(3)));
  EXPECT_LT(ink.left, ink.right) << "the key is drawn at once";
  EXPECT_GE(ink.left, row.left - 1);
  EXPECT_GE(ink.top, row.top);
  EXPECT_LE(ink.right, row.right + 1);
  EXPECT_LE(ink.bottom, row.bottom);
}

TEST_F(TypingOnScreen, RowsThatMoveRepaintTheWholeView) {
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a key at four places",
       [this] {
         for (int i = 4; i < 8; ++i) Select(equation(prop(i)), kSelWhole);
         type({'y'});
       }},
      {"a deleted prop",
       [this] {
         Select(prop(5), kSelWhole);
         type({kCmdDeleteBack});
       }},
      {"its undo",
       [this] {
         Select(prop(5), kSelWhole);
         type({kCmdDeleteBack});
         view->clearLogs();
         type({kCmdUndo});
       }},
      {"a new assumption from nothing selected", [] { type({'z'}); }},
  };
  show("(V y) (V z) (A ?) (A ?) (A ?) (A ?)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZeroTheSel();
    view->clearLogs();
    c.act();
    EXPECT_TRUE(askedForTheWholeView());
  }
}
// Three places are redrawn change by change; four or more are laid out
// once, with the whole view repainted afterwards and no change drawn on
// its own.
TEST_F(TypingOnScreen, FourPlacesAreLaidOutOnceAndThreeChangeByChange) {
  show("(V y) (A ?) (A ?) (A ?) (A ?) (A ?) (A ?) (A ?)");
  for (int i = 2; i < 5; ++i) Select(equation(prop(i)), kSelWhole);
  view->clearLogs();
  type({'y'});
  int32_t zones = 0;
  for (const std::optional<Edges>& zone : view->invalidated) zones += zone.has_value();
  EXPECT_GE(zones, 3);
  ZeroTheSel();
  for (int i = 5; i < 9; ++i) Select(equation(prop(i)), kSelWhole);
  view->clearLogs();
  view->erased.clear();
  type({'y'});
  EXPECT_FALSE(view->invalidated.empty());
  for (const std::optional<Edges>& zone : view->invalidated) EXPECT_FALSE(zone.has_value());
  EXPECT_TRUE(view->erased.empty()) << "nothing is drawn before the repaint";
  for (int i = 5; i < 9; ++i) EXPECT_EQ(PrintTree(prop(i)), "(A y)");
}
}  // namespace
