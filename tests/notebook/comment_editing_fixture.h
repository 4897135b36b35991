// A notebook in its window as the program starts for the tests of editing
// comments in it.
#pragma once

#include <string>
#include <vector>

#include "boxes/selection.h"
#include "boxes/string.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "support/trees.h"

// A notebook in its window with lines typed into it.
class CommentEditing : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    view = newNotebook();
    ZeroTheSel();
    first = (*MainTheory)->count;
  }
  void TearDown() override {
    ZeroTheSel();
    BlankTemplateTest::TearDown();
  }
  // Adds the props in the tree notation; the first new one.
  static Obj** add(const std::string& props) {
    const int32_t before = (*MainTheory)->count;
    AddProps(MainTheory, props);
    return Slot(MainTheory, before);
  }
  // The types of the props after those the new notebook starts with.
  std::string types() const {
    std::string t;
    for (int32_t i = first; i < (*MainTheory)->count; ++i) t += (*Slot(MainTheory, i))->type;
    return t;
  }
  Obj** prop(int32_t i) const { return Slot(MainTheory, first + i); }
  static void type(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) tUserCommand(code, 1);
  }
  // The editor's selection in the comment being edited.
  static bool wholeTopSelected() {
    eString* top = CommentTop(theComment);
    const esel& s = eTheSelection[0];
    return s.expr == top && s.left == 0 && s.right == top->count && !eTheSelection[1].expr;
  }
  FileView* view = nullptr;
  int32_t first = 0;
};
