// Tests that work on the active document's selection: the fixture on top of
// the fixture of an active document Base.
#pragma once

#include <cstdint>
#include <string>

#include "expr/obj.h"
#include "expr/selection.h"
#include "support/trees.h"

template <class Base>
class SelectingOn : public Base {
 protected:
  // Appends a prop at an outline level to the main theory.
  Obj** addProp(const char* text, uint8_t level = 0) {
    Obj** prop = Tree(text);
    (*prop)->level = level;
    InsertObj(this->document->theory, (*this->document->theory)->count, prop);
    return prop;
  }

  std::string selected() {
    std::string text;
    for (int32_t i = 0; TheSelection[i].obj; ++i) text += (i ? " " : "") + PrintTree(TheSelection[i].obj);
    return text;
  }
};
