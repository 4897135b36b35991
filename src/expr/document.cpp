#include "expr/document.h"

#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"

void SetActiveDocument(Obj** theory, EngineSettings* settings, Sel* selection) {
  MainTheory = theory;
  TheEngineSettings = settings;
  TheSelection = selection;
}

void ResetActiveDocument() { SetActiveDocument(nullptr, nullptr, nullptr); }
