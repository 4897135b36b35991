// The outline on screen: the zones where dragged props can be dropped, the
// drop's feedback and the move, and the sideways steps of a collapsed sum
// opening one operand.
#include <gtest/gtest.h>

#include <vector>

#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/engine.h"
#include "notebook/notebookmanips.h"
#include "notebook/outline.h"
#include "rewrite/manipulationhooks.h"
#include "screen_fixture.h"

namespace {
// The drag feedback the drop tester asks for.
class DragFeedback final : public ManipulationHooks {
 public:
  std::vector<Edges> highlighted, inverted;
  void setDragHighlight(const oZone* zone, int32_t row, int32_t col) override {
    highlighted.push_back(EdgesOf(*zone));
    rows.push_back(row);
    cols.push_back(col);
  }
  void invertInDragHighlight(const oZone* zone) override { inverted.push_back(EdgesOf(*zone)); }
  std::vector<int32_t> rows, cols;
};

class OutlineDrop : public NotebookOnScreen {
 protected:
  void TearDown() override {
    InstallNotebookManipulationHooks();
    NotebookOnScreen::TearDown();
  }
  // Whether a drop at the point is offered, with the feedback it shows.
  bool offered(oPoint p) {
    feedback = DragFeedback();
    InstallManipulationHooks(&feedback);
    const bool answer = TryOutline(&p, false);
    InstallNotebookManipulationHooks();
    return answer;
  }
  static Edges iconOf(Obj** prop) {
    const Edges z = zoneOf(prop);
    const oCoord top = z.top + (*prop)->where.math - dIconHalf;
    return {z.left, top, z.left + dIconSize, top + dIconSize};
  }
  void selectProps(std::initializer_list<int32_t> slots) {
    ZeroTheSel();
    for (int32_t s : slots) Select(prop(s), kSelWhole);
  }
  DragFeedback feedback;
};

TEST_F(OutlineDrop, TheZonesOfAPropAndTheirFeedback) {
  show("(A (= 1 1)) (A (= 2 2)) (A (= 3 3))");
  Obj** a = prop(2);
  Obj** b = prop(3);
  selectProps({4});
  const Edges za = zoneOf(a), zb = zoneOf(b);

  ASSERT_TRUE(offered({zb.right + 27, zb.top + 1})) << "in-law zone: up to 28 units right of the right edge";
  EXPECT_EQ(feedback.highlighted, (std::vector<Edges>{{zb.right - 4, zb.top, zb.right + 28, zb.bottom}}));
  EXPECT_EQ(feedback.rows, std::vector<int32_t>{-1});
  EXPECT_EQ(feedback.cols, std::vector<int32_t>{-1});
  EXPECT_EQ(feedback.inverted, std::vector<Edges>{iconOf(b)}) << "the target's icon square";
  EXPECT_TRUE(offered({zb.right - 4, zb.bottom - 1}));
  EXPECT_FALSE(offered({zb.right - 5, zb.top + 1}));
  EXPECT_FALSE(offered({zb.right + 28, zb.top + 1}));

  ASSERT_TRUE(offered({za.left + dIconSize, za.bottom - dIconHalf})) << "daughter zone";
  EXPECT_EQ(feedback.highlighted,
            (std::vector<Edges>{{za.left + dIconSize, za.bottom - dIconHalf, za.left + 48, za.bottom + dIconHalf}}));
  EXPECT_EQ(feedback.inverted, std::vector<Edges>{iconOf(a)});
  EXPECT_TRUE(offered({za.left + 47, za.bottom + dIconHalf - 1}));
  EXPECT_FALSE(offered({za.left + 48, za.bottom}));
  EXPECT_FALSE(offered({za.left + dIconSize - 1, za.bottom - dIconHalf - 1}));
}

// A drop that would leave everything where it is is not offered.
TEST_F(OutlineDrop, NoZoneThatChangesNothing) {
  show("(A (= 1 1)) (A (= 2 2)) (A (= 3 3))");
  const Edges za = zoneOf(prop(2)), zb = zoneOf(prop(3));
  selectProps({3});
  EXPECT_FALSE(offered({za.left + 1, zb.top})) << "b already follows a at its level";
  (*prop(3))->level = 1;
  layOut();
  EXPECT_FALSE(offered({za.left + dIconSize + 1, za.bottom})) << "b is already a's first kid";
  (*prop(3))->level = 255;
  layOut();
  const Edges zaRow = zoneOf(prop(2));
  EXPECT_FALSE(offered({zaRow.right + 1, zaRow.top + 1})) << "b already continues a's row";
  (*prop(3))->level = 0;
  layOut();
  selectProps({4});
  EXPECT_TRUE(offered({za.left + dIconSize + 1, za.bottom}));
  Select(Slot(prop(3), 0), kSelWhole);
  EXPECT_FALSE(offered({za.left + dIconSize + 1, za.bottom})) << "not every entry is a whole prop";
}

TEST_F(OutlineDrop, DroppingMovesThePropsInOrderAndSelectsThem) {
  show("(A (= 1 1)) (A (= 2 2)) (A (= 3 3)) (A (= 4 4))");
  Obj** a = prop(2);
  Obj** c = prop(4);
  Obj** d = prop(5);
  selectProps({4, 5});
  const Edges za = zoneOf(a);
  const oPoint p = {za.left + dIconSize + 1, za.bottom};
  ASSERT_TRUE(TryOutline(&p, true));
  EXPECT_EQ(prop(3), c);
  EXPECT_EQ(prop(4), d);
  EXPECT_EQ((*c)->level, 1);
  EXPECT_EQ((*d)->level, 1);
  ASSERT_EQ(SelSize(TheSelection), 2);
  EXPECT_EQ(TheSelection[0].obj, c);
  EXPECT_EQ(TheSelection[1].obj, d);
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
}

// Expanding a collapsed sum of ten terms with its marker at 4 and the
// operands right of it selected opens one more operand: the marker moves
// to 5, the operands after it are selected, and the sum slides left in
// four steps of a quarter of its width, less two font sizes each side.
TEST_F(OutlineDrop, ExpandingACollapsedSumOneStep) {
  show("(A (= (+ 1 2 3 4 5 6 7 8 9 10) 1))");
  Obj** sum = Slot(equation(prop(2)), 0);
  (*sum)->collapsed = 1;
  (*sum)->level = 4;
  layOut();
  const Edges z = zoneOf(sum);
  static std::vector<std::pair<Edges, oCoord>> steps;
  steps.clear();
  auto* const saved = ScrollCollapsedStep;
  ScrollCollapsedStep = [](oPane*, const oZone* zone, oCoord dx) { steps.push_back({EdgesOf(*zone), dx}); };
  SelectStr(sum, 5, 10);
  DoCollapse(0);
  ScrollCollapsedStep = saved;
  EXPECT_EQ((*sum)->level, 5);
  EXPECT_EQ((*sum)->collapsed, 1);
  ASSERT_EQ(SelSize(TheSelection), 1);
  EXPECT_EQ(TheSelection[0].obj, sum);
  EXPECT_EQ(GetSelStart(&TheSelection[0], 10), 6);
  EXPECT_EQ(GetSelEnd(&TheSelection[0], 10), 10);
  const Edges narrowed = {z.left + 28, z.top, z.right - 28, z.bottom};
  const oCoord quarter = (narrowed.right - narrowed.left) / 4;
  ASSERT_GT(quarter, 0);
  EXPECT_EQ(steps, (std::vector<std::pair<Edges, oCoord>>(4, {narrowed, -quarter})));
}
}  // namespace
