// Tests of the table commands as the program runs them: their dialogs on
// the dialog runtime (headless, scripted events), each dialog answered by
// the moves a test gives for it when it shows.
#pragma once

#include "documentsupport/dialogturns_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "numeric/stack.h"

class TableDialogsTest : public DialogTurnsTest<NotebookCompilingTest> {
 protected:
  void SetUp() override {
    DialogTurnsTest::SetUp();
    InitNumStack();
    DeclarePredef("d", 16, MainTheory);
    DeclarePredef("sin", 256, MainTheory);
  }

  void TearDown() override {
    FreeNumStack();
    DialogTurnsTest::TearDown();
  }
};
