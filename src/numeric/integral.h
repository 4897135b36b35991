// Numeric integration of a definite integral node: adaptive three-point
// Gauss-Legendre quadrature on complex samples of the body, with infinite
// limits mapped onto finite intervals of the reciprocal. Every piece's
// tolerance is relative to the whole integral as known so far. An interval
// whose end turns out singular (such as 1/sqrt x at 0) is integrated over
// a coordinate that flattens the integrand's ends, flattened further while
// the integrand stays singular at an end.
#pragma once

#include <cstdint>

struct Obj;

// Nesting level of integrals being sampled: 1 at rest and in an outermost
// integral, one more inside the body of each enclosing integral. It picks
// the relative tolerance (the first, the second or the last of the
// notebook's settings).
extern uint8_t integralrecursion;

// The samples of integrands taken since the program started (tests and
// benchmarks count them).
extern uint64_t IntegrandSamples;

// Pushes the value of the integral node (body, lower limit, upper limit):
// a real, or a complex value when the integrand is complex. Without an
// integration variable raises 13230, without limits 13245, each showing
// the node. A piece that does not settle (the integral diverges, or the
// integrand is singular inside the range) raises 13231 showing the node;
// samples that are NaN themselves (a step of 0) make the value NaN.
void CalcIntegral(Obj** node);
