// An expression in one variable compiled into a flat sequence of
// operations on integers and reals, run many times at values of the
// variable without walking the tree, looking the variable up or touching
// the value stack. A program gives what the evaluator gives, to the last
// bit where the evaluator computes in reals: each step calls the operation
// the stack operators compute their integer and real cases with. What
// does not depend on the variable is computed once, as it compiles; at a
// value of the variable that is no integer every other step then works on
// reals, and the program runs on doubles alone. At a value where the
// evaluator would leave the reals (the root of a negative number, a
// function without a real value there) a run answers nothing, and the
// caller evaluates the tree as usual.
#pragma once

#include <cstdint>

#include "numeric/arith.h"

struct Obj;

constexpr int kRealProgramSteps = 64;
constexpr int kRealProgramDepth = 32;

struct RealStep {
  uint8_t op;
  int32_t n;  // an integer exponent, a function's code
  FloatScalar constant;
  double real;                 // the constant as a real
  double (*function)(double);  // the function of the code called directly, or null
};

struct RealProgram {
  int32_t length;
  RealStep steps[kRealProgramSteps];
};

// Compiles the product of the first factors of product (all of them when
// factors is its count; the factor itself when product is no product and
// factors is 1), multiplied in from the right as the evaluator multiplies
// them: numbers, the predefined real constants, var, and sums, products,
// quotients, negations, powers, square roots, absolute values,
// parentheses and elementary functions of those. False, the program
// unusable, for anything else (another variable, whose value may follow
// var through its definition, among them) or a program too long.
bool CompileRealProduct(RealProgram* program, Obj** product, int32_t factors, Obj** var);

// The value at var = x, as a temporary value of x would give it; false
// where the evaluator would not compute it in reals.
bool RunRealProgram(const RealProgram& program, double x, FloatScalar* value);
// How many values of the variable a program runs at side by side.
constexpr int kRealProgramLanes = 6;
// The program at kRealProgramLanes values of the variable that are no
// integers, run side by side on doubles, the values in value (apart from
// x); false, value then meaning nothing, where any value is an integer or
// a step at any of them leaves the reals or gives an integer (then each
// value is run by itself).
bool RunRealProgramSideBySide(const RealProgram& program, const double x[kRealProgramLanes],
                              double value[kRealProgramLanes]);
