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

// Room for a password's verifier string, its NUL included.
constexpr int kPasswordVerifierSize = 128;

class Notebook : public oObject {
 public:
  Notebook();
  ~Notebook() override;

  Obj** theory = nullptr;              // the main theory M
  Sel theSelection[kMaxSelItems + 1];  // ended by a null obj
  Prefs prefs;
  uint8_t changed = 0;                 // unsaved changes
  // The password lock: the 20-bit key of the document's locked section (0
  // without a password), set while locked, and the password's verifier.
  int32_t encryptKey = 0;
  uint8_t encryptLock = 0;
  char passwordVerifier[kPasswordVerifierSize] = "";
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
