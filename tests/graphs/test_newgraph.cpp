// The new-graph command as a person runs it: in a new notebook, lines
// typed and selected, an item of the Graph menu's New 2D Graph, New 3D
// Graph or template menus chosen, its dialogs answered on the dialog
// runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "documentsupport/dialogturns_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/graphrecords.h"
#include "graphs/graphvars.h"
#include "graphs/newgraph.h"
#include "notebook/nbwindow.h"
#include "shell/genmenu.h"
#include "shell/startup.h"
#include "support/trees.h"

namespace {
constexpr int16_t kNew2DGraph = 159, kNew3DGraph = 160, kNewFromTemplate = 161;
constexpr int16_t kGraphVariables3 = 853;
constexpr int16_t kOK = 1, kCancel = 2;

class NewGraphs : public DialogTurnsTest<BlankTemplateTest> {
 protected:
  void SetUp() override {
    DialogTurnsTest::SetUp();
    KeepRunning = 1;
    view = newNotebook();
  }
  void TearDown() override {
    EXPECT_TRUE(turns.empty()) << "a dialog expected did not show";
    KeepRunning = 0;
    ZeroTheSel();
    DialogTurnsTest::TearDown();
  }

  Obj** theory() const { return view->notebook->theory; }
  // Types the text into the notebook's last line, as a person does.
  Obj** type(const std::string& text) {
    for (char c : text) view->keystroke(static_cast<unsigned char>(c));
    return lastProp(view->notebook);
  }
  // Props the text describes added at the end of the notebook, their
  // assumptions selected.
  void selectProps(const std::string& props) {
    const int32_t first = (*theory())->count;
    AddProps(theory(), props);
    ZeroTheSel();
    for (int32_t i = first; i < (*theory())->count; ++i) {
      Obj** prop = Slot(theory(), i);
      if ((*prop)->type == 'A' || (*prop)->type == 'N') Select(Slot(prop, 0), kSelWhole);
    }
  }
  // The menu item chosen; its error.
  static int16_t choose(int16_t menu, int16_t item) { return oPROTECT(genMenu(menu, item)); }

  // The graph props of the notebook, in order.
  std::vector<Obj**> graphs() const {
    std::vector<Obj**> found;
    for (int32_t i = FirstProp(theory()); i < (*theory())->count; ++i) {
      if (IsGraph(Slot(theory(), i))) found.push_back(Slot(theory(), i));
    }
    return found;
  }
  // Each prop of a graph: its outline level and its tree.
  static std::vector<std::string> outline(Obj** graph) {
    std::vector<std::string> rows;
    for (int32_t i = FirstProp(graph); i < (*graph)->count; ++i) {
      Obj** prop = Slot(graph, i);
      rows.push_back(std::to_string((*prop)->level) + ((*prop)->collapsed ? " collapsed " : " ") + PrintTree(prop));
    }
    return rows;
  }
  static std::string range(Obj** graph, int32_t k) {
    return PrintTree(Slot(graph, ((*graph)->type == 'Z' ? kG3DFirstSlot : kGraphFirstSlot) + k));
  }
  static std::string listed(const gnVarList& list) {
    std::string text;
    for (int32_t i = 0; i < list.n; ++i) text += (i ? " " : "") + PrintTree(list.var(i));
    return text;
  }

  FileView* view = nullptr;
};

TEST_F(NewGraphs, ACurveOfYEqualsXSquaredIsAGraphWithAxesGridsAndRangesFromSampling) {
  Obj** line = type("y=x^2");
  ZeroTheSel();
  Select(Slot(line, 0), kSelWhole);
  ASSERT_EQ(choose(kNew2DGraph, 1), 0);
  EXPECT_TRUE(shown.empty()) << "no dialog";
  EXPECT_TRUE(ConclusionOf(line)->definition) << "y = x^2 became a definition";
  const std::vector<Obj**> made = graphs();
  ASSERT_EQ(made.size(), 1u);
  Obj** graph = made[0];
  EXPECT_EQ((*graph)->parentindex, (*line)->parentindex + 1);
  EXPECT_EQ((*graph)->level, (*line)->level + 1);
  const std::vector<std::string> want = {
      "0 collapsed (Q)",
      "1 (R (m 1 2 $x $y) (= $y (: $ymin $ymax)) (= $x (: $xmin $xmax)) 0)",
      "1 (R (m 1 2 $x $y) (= $x (: $xmin $xmax)) (= $y (: $ymin $ymax)) 0)",
      "1 (X (m 1 2 $xmin $y) (= $y (: $ymin $ymax)) $y)",
      "1 (X (m 1 2 $x $ymin) (= $x (: $xmin $xmax)) $x)",
      "1 (V xmin)",
      "1 (V xmax)",
      "1 (V ymin)",
      "1 (V ymax)",
      "0 (L (m 1 2 $x $y) (= $x (: $xmin $xmax)))",
  };
  EXPECT_EQ(outline(graph), want);
  EXPECT_EQ(range(graph, 0), "(: (- 3) 3)");
  EXPECT_EQ(range(graph, 1), "(: 0 9)");
  Obj** yAxis = Slot(graph, FirstProp(graph) + 3);
  EXPECT_EQ(AxisPlotOf(yAxis)->sidepopup.item, MenuItemCode(193, 2)) << "the y axis's numbers on its other side";
  EXPECT_EQ(listed(gnDeps), "$y");
  EXPECT_EQ(listed(gnIndeps), "$x");
  EXPECT_EQ(listed(gnSpaces), "$x $y");
}
}  // namespace
