// The graph commands as a person runs them: in a new notebook, lines
// typed and selected, an item of a menu chosen, its dialogs answered on the
// dialog runtime; the graphs made read as outlines of printed trees.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "documentsupport/dialogturns_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/graphrecords.h"
#include "graphs/graphvars.h"
#include "notebook/nbwindow.h"
#include "shell/genmenu.h"
#include "shell/startup.h"
#include "support/trees.h"

constexpr int16_t kNew2DGraph = 159, kNew3DGraph = 160, kNewFromTemplate = 161;
constexpr int16_t kGraphVariables3 = 853, kGraphVariables4 = 854, kTagText = 851, kTagTextField = 4;
constexpr int16_t kOK = 1, kCancel = 2;

class GraphCommandTest : public DialogTurnsTest<BlankTemplateTest> {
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
  // assumptions' statements selected, or with wholeLines the lines
  // themselves, as a click on a line's icon selects them.
  void selectProps(const std::string& props, bool wholeLines = false) {
    activate();
    const int32_t first = (*theory())->count;
    AddProps(theory(), props);
    ReCompile = 1;  // as after typing
    ZeroTheSel();
    for (int32_t i = first; i < (*theory())->count; ++i) {
      Obj** prop = Slot(theory(), i);
      if ((*prop)->type == 'A' || (*prop)->type == 'N') Select(wholeLines ? prop : Slot(prop, 0), kSelWhole);
    }
  }
  // The notebook's window active again, as after any dialog.
  void activate() { static_cast<oWindow*>(view->parent)->activate(); }
  // The menu item chosen in the notebook's window, active again after
  // any dialog; its error.
  int16_t choose(int16_t menu, int16_t item) {
    activate();
    return oPROTECT(genMenu(menu, item));
  }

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

