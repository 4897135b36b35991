// Tests of the model inside an active notebook, with the menus and the
// short names of the predefined functions read from the application
// resource file; and tests of compiled knowledge, whose props are added to
// the notebook's theory in the tree notation and compiled on request.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "expr/conclusion.h"
#include "notebook/notebook.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"
#include "support/trees.h"

class NotebookTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InitPredefTable();
    notebook = new Notebook;
    SetActiveNotebook(notebook);
  }

  void TearDown() override {
    delete notebook;
    FreePredefTable();
    oCloseResourceFile();
    ModelTest::TearDown();
  }

  Obj** declare(const char* name, int32_t cls) { return Declare(name, cls, MainTheory); }

  // The text of a tree, which is then disposed.
  static std::string printed(Obj** tree) {
    std::string text = PrintTree(tree);
    DispObj(tree);
    return text;
  }

  Notebook* notebook = nullptr;
};

class CompilingTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    ReCompile = 1;
    ReMiniCompile = 1;
    QueryForNewNames = 1;
  }
  void TearDown() override {
    ResetTheory();
    NotebookTest::TearDown();
  }

  Obj** theory() { return notebook->theory; }
  Obj** prop(int32_t slot) { return Slot(theory(), slot); }
  Obj** equation(Obj** p) { return Slot(p, 0); }

  void markDefinition(Obj** p) { ConclusionOf(p)->definition = 1; }

  int16_t compile() { return oPROTECT(CheckReCompile()); }
};
