/*
 * Makes a test document active, as the fixture's Publish parameter.
 */
#include "support/document_fixture.h"

#include "expr/document.h"

void PublishTestDocument(TestDocument* document) {
  document->makeActive();
}
