// Partial fractions, beside the polynomials in one variable they work on.
// Least form until partial fractions are built: there are none.
#pragma once

#include "algebra/poly.h"

struct Obj;

// The partial fractions of num / denom as a new tree, or null, leaving
// both arguments to the caller.
Obj** PartialFractions(Obj** num, Obj** denom);
