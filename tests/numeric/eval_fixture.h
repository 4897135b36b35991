// Tests of the evaluator: a notebook whose theory declares the predefined
// constants and the props a test gives, compiled and current; helpers that
// evaluate or calculate a tree given in the tree notation.
#pragma once

#include <cstdint>
#include <string>

#include "stack_fixture.h"

struct Obj;

class EvalTest : public NumStackTest {
 public:
  struct Failure {
    int16_t code;
    std::string shown;  // ErrorObj printed, "" when none
  };

 protected:
  void SetUp() override;
  void TearDown() override;

  // Appends the props ("(V x) (A (= y 5))") to the theory, marks every
  // new assumption as a definition, compiles and makes the theory current.
  void given(const std::string& props);

  // The value of the tree, described as PopDescribed does.
  std::string evaluated(const std::string& tree);
  // The printed result of Calculate.
  std::string calculated(const std::string& tree);
  // Calculate of the tree (kept the caller's) with the user's interruption
  // scripted at the breath numbered breath; the code that ended it (the
  // error dropped), the result in *result when it ran through.
  int16_t calculateInterruptedAt(Obj** tree, int breath, Obj*** result);

  // The error that evaluating the tree raises (code 0 when none).
  Failure failure(const std::string& tree, uint8_t thruVars = 1);

  // A reference to the declared variable of a name.
  Obj** var(const char* name);
  // Whether the variable of a name has a temporary value.
  bool hasTempValue(const char* name);
};

// A limit node of expr as var goes to target from a side ('+', '-', or ' '
// for both).
Obj** LimitNode(Obj** var, Obj** target, Obj** expr, char side);

std::string Printed(const EvalTest::Failure& f);
