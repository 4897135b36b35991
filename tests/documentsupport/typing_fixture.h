// Tests of typing into the active notebook: props are added in the tree
// notation, a place is selected, and codes are sent through the command
// entry as the keyboard and the menus send them.
#pragma once

#include <string>
#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/usercommand.h"
#include "support/trees.h"

class TypingTest : public NotebookTest {
 protected:
  // The expression of a new assumption holding the tree.
  Obj** assume(const std::string& tree) {
    AddProps(MainTheory, "(A " + tree + ")");
    return Slot(lastPropNode(), 0);
  }
  static Obj** lastPropNode() { return Slot(MainTheory, (*MainTheory)->count - 1); }
  // The node reached from obj by the child indices.
  static Obj** at(Obj** obj, const std::vector<int>& path) {
    for (int i : path) obj = Slot(obj, i);
    return obj;
  }
  static void type(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) tUserCommand(code, 1);
  }
  static std::string lastProp() { return PrintTree(lastPropNode()); }
  // Each selected node in the tree notation with its whole value.
  static std::string selected() {
    std::string text;
    for (Sel* s = TheSelection; s->obj; ++s) text += PrintTree(s->obj) + " " + std::to_string(s->whole) + ";";
    return text;
  }
};
