// Bessel functions of any real order ν ≥ 0 at a positive real x, each with
// its companion and both derivatives: the continued fraction CF1 (modified
// Lentz method) for the ratio at ν, downward recurrence to an order |μ| ≤ ½,
// there Temme's series (x < 2) or a second continued fraction (x ≥ 2), the
// Wronskian to fix the scale, and upward recurrence of Y or K back to ν.
// Arguments outside the domain and loops that do not converge give NaN in
// all four results; nothing here raises an error except the user's
// interruption while a loop yields.
#pragma once

// The largest order magnitude served: the count of recurrence steps must fit
// in a 32-bit integer. Larger orders count as outside the domain.
constexpr double kMaxBesselOrder = 2147483647.0;

// Jν(x), Yν(x), Jν′(x) and Yν′(x).
void BesselJY(double x, double xnu, double* rj, double* ry, double* rjp, double* ryp);

// Iν(x), Kν(x), Iν′(x) and Kν′(x).
void BesselIK(double x, double xnu, double* ri, double* rk, double* rip, double* rkp);

// For |x| ≤ ½: gam1 = (1/Γ(1 − x) − 1/Γ(1 + x))/(2x),
// gam2 = (1/Γ(1 − x) + 1/Γ(1 + x))/2, gampl = 1/Γ(1 + x), gammi = 1/Γ(1 − x).
void cheb(double x, double* gam1, double* gam2, double* gampl, double* gammi);

// The Chebyshev sum of the m coefficients c on [a, b] at x (the first
// coefficient halved); NaN for x outside [a, b].
double chebev(double a, double b, const double* c, int m, double x);
