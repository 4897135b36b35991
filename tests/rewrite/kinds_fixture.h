// Simplifying the kinds beyond sums and products, with compiled knowledge
// and the value stack for evaluate-and-guess.
#pragma once

#include <string>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/lookup.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/stack.h"
#include "rewrite/simplify.h"
#include "support/document_fixture.h"
#include "support/trees.h"

// x, y, a, b and n are scalar variables, A and B matrices (class 3), p an
// undeclared name; pi, i, inf, sin, arcsin and log (the common logarithm)
// are the predefined names. Auto-simplify is on.
class KindSimplifier : public DocumentTest {
 protected:
  static constexpr int32_t kSin = 256;
  static constexpr int32_t kArcSin = 272;

  void SetUp() override {
    DocumentTest::SetUp();
    InitNumStack();
    for (const char* name : {"x", "y", "a", "b", "n"}) declare(name, 2);
    for (const char* name : {"A", "B"}) declare(name, 3);
    DeclarePredef("pi", kPredefPi, MainTheory);
    DeclarePredef("i", kPredefI, MainTheory);
    DeclarePredef("inf", kPredefInfinity, MainTheory);
    DeclarePredef("sin", kSin, MainTheory);
    DeclarePredef("arcsin", kArcSin, MainTheory);
    DeclarePredef("log", kPredefLog10, MainTheory);
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
    compile();
  }
  void TearDown() override {
    ResetTheory();
    AutoSimplifyMode = savedMode;
    FreeNumStack();
    DocumentTest::TearDown();
  }

  // Props added after set-up take effect once compiled again.
  void compile() {
    ReCompile = 1;
    CheckReCompile();
  }

  // Assumptions added as definitions, as the user marks bounds, then
  // compiled.
  void assume(const std::string& props) {
    Obj** theory = document->theory;
    const int32_t first = (*theory)->count;
    AddProps(theory, props);
    for (int32_t i = first; i < (*theory)->count; ++i) {
      if ((*Slot(theory, i))->type == 'A') ConclusionOf(Slot(theory, i))->definition = 1;
    }
    compile();
  }

  static std::string simplified(const std::string& text) { return printed(DoAutoSimplify(Tree(text))); }
  // The names bound to their variables first, as in a document, so that
  // the first rules already see what the knowledge says of them.
  static Obj** encoded(const std::string& text) {
    Obj** tree = Tree(text);
    EncodeObj(tree);
    return tree;
  }
  static std::string simplifiedEncoded(const std::string& text) { return printed(DoAutoSimplify(encoded(text))); }
  static std::string onePass(const std::string& text) { return printed(SimpOne(Tree(text))); }
  // The code of the error a full simplify raises, 0 for none.
  static int16_t errorOf(const std::string& text) {
    Obj** tree = Tree(text);
    const int16_t code = oPROTECT(tree = DoAutoSimplify(tree));
    if (code) {
      oDropError();
    } else {
      DispObj(tree);
    }
    return code;
  }

  uint8_t savedMode = 0;
};

struct KindCase {
  const char* input;
  const char* result;
};
