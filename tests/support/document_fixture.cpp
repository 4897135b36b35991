#include "support/document_fixture.h"

#include "expr/document.h"

TestDocument::TestDocument() : theory(NewMainTheory(this)) { selection[0] = {nullptr, 0}; }

TestDocument::~TestDocument() {
  if (MainTheory == theory) ResetActiveDocument();
  DispObj(theory);
}

void PublishTestDocument(TestDocument* document) {
  SetActiveDocument(document->theory, &document->settings, document->selection);
}
