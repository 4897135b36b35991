// The Bessel functions J, Y, I, K of any real order and the Airy functions
// Ai and Bi at a real argument, as the evaluator gives them: GSL's
// functions where they cover the order and the argument, the integer- and
// fractional-order routines of bessel.h elsewhere (outside GSL's domain, at
// a NaN, and where GSL overflows or fails). Within about 1e-13 relative of
// the exact value, 1e-15 absolute near the zeros of J, Y, Ai and Bi.
#pragma once

double BesselJValue(double nu, double x);
double BesselYValue(double nu, double x);
double BesselIValue(double nu, double x);
double BesselKValue(double nu, double x);

double AiryAiValue(double x);
double AiryBiValue(double x);
