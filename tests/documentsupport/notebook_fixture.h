// Tests of the document layer: the notebook's settings record in force for
// layout; and tests inside an active notebook, with or without compiling.
#pragma once

#include <string>
#include <vector>

#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/textreader.h"
#include "support/document_fixture.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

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

  // A new notebook in its window, active as after its first click, where
  // the window system moved it beside the palette.
  static FileView* newNotebook();
  // The last prop of a notebook's main theory.
  static Obj** lastProp(Notebook* notebook);
};

// The program as it starts in a fresh home whose new-notebook template is
// empty, so that its new notebooks are the blank one.
class BlankTemplateTest : public ProgramStartTest {
 protected:
  void SetUp() override;

  TempHome home;
};

// The engine's starting state, and the document layer's: no selection
// shown, no caret, the random seeds unstirred, no node being laid out, no
// port drawn or measured on, no stream being read, no typing mode and no
// document version in force; the comments' context and the default
// catalogue as the program's start makes them.
void ResetDocumentToStartingState();

using NotebookTest = ActiveDocumentTest<PrefsTest, Notebook, SetActiveNotebook>;
using NotebookCompilingTest = CompilingOn<NotebookTest>;

// Notebooks read from text as the opener reads a file, beside the active
// one; at the end they go and the active one is active again.
class OpeningNotebookTest : public NotebookTest {
 protected:
  void TearDown() override;

  // A new notebook read from the text; the reading's error goes to error,
  // or must be none when error is null. With compileOnOpening, a notebook
  // read is then compiled afresh as a window shows it.
  Notebook* open(const std::string& text, int16_t* error = nullptr);
  // The text the file writer writes for the notebook.
  static std::string written(Notebook* nb);
  // Reads pasted text at the active notebook's selection, as pasting does;
  // its error.
  static int16_t paste(const std::string& text);

  bool compileOnOpening = false;
  std::vector<Notebook*> opened;
  DocumentWindow window = {};
};
