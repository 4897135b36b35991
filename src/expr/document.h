// The document the engine works for: its main theory, its settings and its
// selection, published together when it becomes active.
#pragma once

#include "base/objmem.h"
#include "expr/selection.h"
#include "expr/settings.h"

struct Obj;

// Makes the theory, settings and selection those of the active document
// (MainTheory, TheEngineSettings, TheSelection).
void SetActiveDocument(Obj** theory, EngineSettings* settings, Sel* selection);
// No document is active: all three are null.
void ResetActiveDocument();

// A document of the engine's own, for work without a notebook (programs and
// tests that use the engine alone): a main theory that names it, the
// default settings and an empty selection.
class EngineDocument : public oObject {
 public:
  EngineDocument();
  // Stops being the active document first when it is.
  ~EngineDocument() override;
  EngineDocument(const EngineDocument&) = delete;
  EngineDocument& operator=(const EngineDocument&) = delete;

  // Publishes its theory, settings and selection as the active document's.
  void makeActive();

  Obj** theory = nullptr;
  EngineSettings settings;
  Sel selection[kMaxSelItems + 1];  // ended by a null obj
};
