// The notebook document and the globals through which the active notebook
// is published to the rest of the program (its main theory, selection and
// engine settings are the engine's globals MainTheory, TheSelection and
// TheEngineSettings).
#pragma once

#include <cstdint>

#include "base/objmem.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/prefs.h"

struct Obj;

class Notebook : public oObject {
 public:
  Notebook();
  ~Notebook() override;

  Obj** theory = nullptr;              // the main theory M
  Sel theSelection[kMaxSelItems + 1];  // ended by a null obj
  Prefs prefs;
  uint8_t changed = 0;                 // unsaved changes
  uint8_t changedPrintDraw = 0;
};

extern Notebook* ActiveNotebook;
extern Prefs* ThePrefs;

// Publishes a notebook as the active one (its theory, selection and
// settings), or clears them all together.
void SetActiveNotebook(Notebook* notebook);
void ResetActiveNotebook();

// Marks the active notebook changed, when there is one.
void ChangeNotebook();
