// The factorial, the Gamma function and their complex form: an exact table
// of small integer factorials, a product loop for larger integers, and the
// Lanczos approximation (g = 5, six terms) with the reflection formula.
#pragma once

#include "numeric/complex.h"

// Pops an integer (a real is rounded) and pushes its factorial: an integer
// up to 12!, a real beyond, +-infinity by parity for negative integers.
void FactorialInt();
double Gamma(double x);
cx cGamma(cx z);
// Replaces the top scalar by its factorial, Gamma(x + 1) for reals and
// complex values.
void FactStack();
