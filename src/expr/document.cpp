/*
 * Publishes a document's theory, settings and selection as three global pointers, which refer into
 * the document itself.
 */
#include "expr/document.h"

#include "expr/obj.h"
#include "expr/theory.h"

void SetActiveDocument(Obj** theory, EngineSettings* settings, Sel* selection) {
  MainTheory = theory;
  TheEngineSettings = settings;
  TheSelection = selection;
}

void ResetActiveDocument() { SetActiveDocument(nullptr, nullptr, nullptr); }

EngineDocument::EngineDocument() : theory(NewMainTheory(this)) { selection[0] = {nullptr, 0}; }

EngineDocument::~EngineDocument() {
  // Another document may be active, so the globals are cleared only when they are this one's.
  if (MainTheory == theory) ResetActiveDocument();
  DispObj(theory);
}

void EngineDocument::makeActive() { SetActiveDocument(theory, &settings, selection); }
