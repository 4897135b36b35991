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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // The function called directly when the program is that function of the
  // variable alone (sin x), else null.
  double (*lone)(double);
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
// The whole expression compiled, as CompileRealProduct compiles each
// factor; false, the program unusable, where it does not compile. Both
// compile within an evaluation (StartCalc) through the variables' values.
bool CompileRealExpression(RealProgram* program, Obj** expression, Obj** var);

// The value at var = x, as a temporary value of x would give it; false
// where the evaluator would not compute it in reals.
bool RunRealProgram(const RealProgram& program, double x, FloatScalar* value);

// A vector of up to three elements written out, each compiled by itself.
struct RealVectorProgram {
  int32_t count;
  RealProgram elements[3];
};

// Each element's value at var = x as a real, as a temporary value of x
// and PopReal give it; false where any element's program gives none, or
// the vector did not compile (count 0).
bool RunRealVectorProgram(const RealVectorProgram& program, double x, double* values);
// Two values computed one at a time, stored as one pair. A program run
// side by side reads its values two at a time, and a read of two values
// stored apart would wait for both stores to reach the cache instead of
// being forwarded from them.
inline void StoreLanePair(double* to, double first, double second) {
#if defined(__SSE2__)
  _mm_storeu_pd(to, _mm_setr_pd(first, second));
#else
  to[0] = first;
  to[1] = second;
#endif
}

// How many values of the variable a program runs at side by side.
constexpr int kRealProgramLanes = 6;
// The program at kRealProgramLanes values of the variable that are no
// integers, run side by side on doubles, the values in value (apart from
// x, which is read two at a time: stored with StoreLanePair it is read
// without waiting); false, value then meaning nothing, where any value is
// an integer or a step at any of them leaves the reals or gives an integer
// (then each value is run by itself).
bool RunRealProgramSideBySide(const RealProgram& program, const double x[kRealProgramLanes],
                              double value[kRealProgramLanes]);
