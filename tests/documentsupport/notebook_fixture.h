// Tests of the document layer: the notebook's settings record in force for
// layout; and tests inside an active notebook, with or without compiling.
#pragma once

#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "support/document_fixture.h"
#include "support/runtime.h"

// A model test with a fresh settings record of a notebook (defaults and
// fonts) that layout uses, as long as no notebook takes its place.
class PrefsTest : public ModelTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Prefs prefs;
};

// The program as it starts, with no notebook yet: the application's
// resources and menus, the predefined names and a fresh desktop; at the
// end every window goes, with the menu bar.
class ProgramStartTest : public PrefsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new notebook in its window, active as after its first click.
  static FileView* newNotebook();
  // The last prop of a notebook's main theory.
  static Obj** lastProp(Notebook* notebook);
};

// The engine's starting state, and the document layer's: no selection
// shown, no caret, the random seeds unstirred, no node being laid out, no
// port drawn or measured on.
void ResetDocumentToStartingState();

using NotebookTest = ActiveDocumentTest<PrefsTest, Notebook, SetActiveNotebook>;
using NotebookCompilingTest = CompilingOn<NotebookTest>;
