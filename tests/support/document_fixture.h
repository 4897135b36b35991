// Tests of the model inside an active document, with the menus and the
// short names of the predefined functions read from the application
// resource file; and tests of compiled knowledge, whose props are added to
// the document's theory in the tree notation and compiled on request.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/objmem.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/document.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"
#include "support/trees.h"

// The engine's own document, made active for each test.
using TestDocument = EngineDocument;
void PublishTestDocument(TestDocument* document);

// The fixture of tests inside an active document on top of the fixture
// Base: a new Document for each test, made active by Publish.
template <class Base, class Document, void (*Publish)(Document*)>
class ActiveDocumentTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InitPredefTable();
    document = new Document;
    Publish(document);
  }

  void TearDown() override {
    delete document;
    FreePredefTable();
    oCloseResourceFile();
    Base::TearDown();
  }

  Obj** declare(const char* name, int32_t cls) { return Declare(name, cls, MainTheory); }

  // The text of a tree, which is then disposed.
  static std::string printed(Obj** tree) {
    std::string text = PrintTree(tree);
    DispObj(tree);
    return text;
  }

  Document* document = nullptr;
};

using DocumentTest = ActiveDocumentTest<ModelTest, TestDocument, PublishTestDocument>;

// Compiling on request, on top of a fixture of an active document.
template <class Base>
class CompilingOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ReCompile = 1;
    ReMiniCompile = 1;
    QueryForNewNames = 1;
  }
  void TearDown() override {
    ResetTheory();
    Base::TearDown();
  }

  Obj** theory() { return this->document->theory; }
  Obj** prop(int32_t slot) { return Slot(theory(), slot); }
  Obj** equation(Obj** p) { return Slot(p, 0); }

  void markDefinition(Obj** p) { ConclusionOf(p)->definition = 1; }

  int16_t compile() { return oPROTECT(CheckReCompile()); }
};

using CompilingTest = CompilingOn<DocumentTest>;

// Lines given in the tree notation after the props a fixture sets up
// (startLines marks where they begin), read back by their index.
template <class Base>
class LinesOn : public Base {
 protected:
  void startLines() { firstLine = (*this->theory())->count; }
  // Adds the lines and compiles.
  void given(const std::string& props) {
    AddProps(this->theory(), props);
    ReCompile = 1;
    ASSERT_EQ(this->compile(), 0);
  }
  // Line i of those given (0 the first), or of the lines after them.
  Obj** line(int32_t i) { return this->prop(firstLine + i); }
  Obj** expr(int32_t i) { return Slot(line(i), 0); }
  int32_t lineCount() { return (*this->theory())->count - firstLine; }
  // Every line's expression, one after the other.
  std::string allLines() {
    std::string text;
    for (int32_t i = 0; i < lineCount(); ++i) text += (i ? " | " : "") + PrintTree(expr(i));
    return text;
  }

  int32_t firstLine = 0;
};
