// The model the expand tests start from: a compiled theory that declares
// the scalar and matrix names a test uses, the value stack, auto-simplify
// on, and whether large powers are written out without asking.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "numeric/stack.h"
#include "rewrite/expand.h"
#include "support/document_fixture.h"
#include "support/trees.h"

class ExpandModel : public CompilingTest {
 protected:
  void SetUp() override {
    CompilingTest::SetUp();
    InitNumStack();
    savedMode = AutoSimplifyMode;
  }
  void TearDown() override {
    AutoSimplifyMode = savedMode;
    ExpandBigThings = 0;
    FreeNumStack();
    CompilingTest::TearDown();
  }

  void declareNames(std::initializer_list<const char*> scalars, std::initializer_list<const char*> matrices) {
    for (const char* name : scalars) declare(name, 2);
    for (const char* name : matrices) declare(name, 3);
  }
  // After the test's declarations: compiles, and turns auto-simplify on.
  void startModel(bool expandBigThings) {
    ASSERT_EQ(compile(), 0);
    SetTheory(theory());
    AutoSimplifyMode = 1;
    ExpandBigThings = expandBigThings;
  }

  // The names of the input bound to their variables first, so that the
  // result shows them bound whether a simplify pass ran or not.
  static Obj** encoded(const std::string& text) {
    Obj** tree = Tree(text);
    EncodeObj(tree);
    return tree;
  }

  uint8_t savedMode = 0;
};
