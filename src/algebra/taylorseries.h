// Truncated power series about a point: the coefficients of (x − p)^k of a
// function made of arithmetic, constant powers, sin, cos, tan, exp and ln,
// each from the series of its operands. Exact rationals where the function
// and the point allow it (a rational point where every function takes a
// rational value, as about 0), reals otherwise. A quotient whose
// denominator vanishes at the point divides out the common power of
// (x − p), so removable singularities such as sin(x)/x have their series.
#pragma once

#include <cstdint>
#include <vector>

struct Obj;

enum : int16_t { kErrTaylorNotFinite = 13389 };

// The nterms coefficient nodes of function in variable about the point
// (null: 0; else its numeric value), or false when the function holds something the series do not
// know. An exact coefficient is an integer or a quotient of integers while
// both fit in 32 bits, else the nearest real; a real coefficient is given
// back in exact form where one fits (Un-calculate). A coefficient is never
// dropped for being small. Raises 13389 where the function is not finite
// or not smooth at the point (a pole, a root of zero, the logarithm of 0).
bool SeriesCoefficientNodes(Obj** function, Obj** variable, Obj** point, int32_t nterms,
                            std::vector<Obj**>* nodes);
