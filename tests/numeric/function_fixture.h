// Tests of function calls: the evaluator's notebook with predefined
// functions declared, and expressions evaluated with their names bound
// first, as the compiler leaves them in a notebook's props.
#pragma once

#include <string>

#include "eval_fixture.h"

class FunctionTest : public EvalTest {
 protected:
  void SetUp() override;

  // The value of the expression, its names bound, as PopDescribed prints
  // it.
  std::string value(const std::string& text);
};
