// Tests of derivatives in a compiled document, with auto-simplify on: the
// fixture on top of the fixture of an active document Base.
#pragma once

#include <string>
#include <utility>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "rewrite/derivative.h"
#include "support/trees.h"

// x, y, t, b and n scalars, t independent of x, c a constant, f a
// function, M a matrix; d, e, ln, log, J, I and K the predefined names; u, v, q
// undeclared.
template <class Base>
class DerivativesOn : public Base {
 protected:
  static constexpr int32_t kPredefJ = 48;
  static constexpr int32_t kPredefI = 50;
  static constexpr int32_t kPredefK = 51;

  void SetUp() override {
    Base::SetUp();
    const std::pair<const char*, int32_t> predefs[] = {{"d", kPredefD},   {"e", kPredefE}, {"ln", kPredefLn},
                                                       {"log", kPredefLog10}, {"J", kPredefJ}, {"I", kPredefI},
                                                       {"K", kPredefK}};
    for (const auto& [name, id] : predefs) DeclarePredef(name, id, MainTheory);
    AddProps(this->document->theory, "(V x) (V y) (V t) (I (m 1 2 t x)) (V b) (V n) (V c 1) (V f 5) (V M 3)");
    ReCompile = 1;
    ReMiniCompile = 1;
    ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
    SetTheory(this->document->theory);
    savedMode = AutoSimplifyMode;
    AutoSimplifyMode = 1;
  }
  void TearDown() override {
    AutoSimplifyMode = savedMode;
    ResetErrorNObj();
    ResetTheory();
    Base::TearDown();
  }

  // The application in the tree notation carried out, bound first.
  static std::string derived(const std::string& application) {
    Obj** tree = Tree(application);
    EncodeObj(tree);
    Obj** result = sDerivative(tree);
    EXPECT_TRUE(TreeIsSound(result)) << application;
    return Base::printed(result);
  }

  uint8_t savedMode = 0;
};
