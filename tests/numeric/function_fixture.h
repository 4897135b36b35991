// Tests of function calls: a notebook whose theory declares predefined
// functions and holds definitions in the tree notation, compiled, with a
// fresh value stack; expressions evaluated from their one-line text.
#pragma once

#include <cstdint>
#include <string>

#include "stack_fixture.h"

class FunctionTest : public NumStackTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds the props, every one after the declarations marked as a
  // definition, and compiles the theory.
  void define(const std::string& props);
  // The value of the expression, its names bound, as PopDescribed prints
  // it.
  std::string value(const std::string& text);
  // The code of the error evaluating the expression raises, 0 when none.
  int16_t errorOf(const std::string& text);
};
