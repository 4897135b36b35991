// Bessel functions J, Y, I, K of any real order and the Airy functions at a
// real argument. Integral orders use approximations for orders 0 and 1 and
// recurrences above; other orders go to the fractional-order routines.
// Nothing here raises an error except the user's interruption while a long
// recurrence yields: arguments outside a function's domain, and orders that
// are NaN or beyond the 32-bit range, give NaN or an infinity.
#pragma once

#include <cstdint>

// The function of order nu at x.
double GenBesselJ(double nu, double x);
double GenBesselY(double nu, double x);
double GenBesselI(double nu, double x);
double GenBesselK(double nu, double x);

// Orders 0 and 1: rational and asymptotic approximations (J, Y) and the
// Handbook's polynomial approximations (I, K).
double BesselJ0(double x);
double BesselY0(double x);
double BesselJ1(double x);
double BesselY1(double x);
double BesselI0(double x);
double BesselK0(double x);
double BesselI1(double x);
double BesselK1(double x);

// Orders n ≥ 2 by recurrence, yielding once per step.
double BesselJ(int32_t n, double x);
double BesselY(int32_t n, double x);
double BesselI(int32_t n, double x);
double BesselK(int32_t n, double x);

// Ai(x) and Bi(x) through the order-1/3 Bessel functions.
void Airy(double x, double* ai, double* bi);
double AiryAi(double x);
double AiryBi(double x);
