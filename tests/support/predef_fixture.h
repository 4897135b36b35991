// Tests of the calculus of predefined functions: the fixture on top of the
// fixture of an active document Base.
#pragma once

#include <cstdint>

#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "support/trees.h"

// Trees of calculus results, with the functions they call declared first.
template <class Base>
class PredefCalculusOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    for (const int32_t id : {1, 2, 16, 32, 36, 256, 257, 258, 260, 261, 262, 272, 274, 288, 289, 290, 291, 304,
                             307})
      GeneratePreDef(MainTheory, id);
    this->declare("u", 2);
    this->declare("x", 2);
    this->declare("A", 3);
  }

  // A tree whose names are bound, as in a compiled notebook.
  static Obj** bound(const char* text) {
    Obj** tree = Tree(text);
    TravObj(tree, [](Obj** node) { if ((*node)->type == '\'') EncodeVar(node); }, [](Obj**) {});
    return tree;
  }
};
