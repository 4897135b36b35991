// Tests of the model inside an active notebook, with the menus and the
// short names of the predefined functions read from the application
// resource file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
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
