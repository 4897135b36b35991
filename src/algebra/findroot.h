// Root finding for Find Root on a graph (the command itself is the
// graphs' through the graphing hooks): a zero of a curve's function
// inside its range by a safeguarded false-position search, or a common
// zero of two contoured functions inside their box by Newton's method with
// difference quotients. Every iteration takes a breath, so Command-period
// ends a slow search.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t { kErrNoGraphToSearch = 13286, kErrNoRootFound = 13287, kErrContoursDiffer = 13288 };

// A zero of expr (an equation: of its left side minus its right side) in
// var between lowx and highx, from trialx: its x and value; false when the
// search leaves the bracket or its values.
bool FindBracketedRoot(double lowx, double trialx, double highx, Obj** var, Obj** expr, double* resx, double* resy);
// The value of expr (an equation: its left side minus its right side)
// with var at x.
double RootFunctionAt(Obj** expr, Obj** var, double x);
// The curve search over the whole range, then a scan of smaller brackets:
// 13287 when 35 tries find none.
void FindCurveRoot(Obj** var, Obj** expr, double lowx, double highx, double* x, double* y);
// A common zero of f1 and f2 in (varx, vary) inside the box, from its
// middle: 13287 when the iteration leaves the box or does not settle.
void FindContoursRoot(Obj** varx, Obj** vary, Obj** f1, Obj** f2, const double box[4], double* x, double* y);
