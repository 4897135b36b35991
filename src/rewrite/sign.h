// What the compiled knowledge proves about the value of an expression:
// that it is real, non-negative or positive. Scalar variables are taken as
// real; a variable's sign comes from its lower bound, a constant's from
// its value. An answer of false means "not proved", never "proved false".
// The rules of powers, roots and logarithms that hold only for some signs
// ask these before they apply.
#pragma once

#include "base/rational.h"

struct Obj;

bool IsKnownReal(Obj** e);
bool IsKnownNonNegative(Obj** e);
bool IsKnownPositive(Obj** e);

// The exact rational value of an exponent written with integers,
// negations, quotients, products and parentheses; false for any other.
bool ExponentRational(Obj** e, rt* value);

// Whether (u^a)^b is u^(a·b) for every value of u the knowledge allows,
// with the evaluator's powers: a real odd root of a negative number, the
// principal value otherwise. It is when u is non-negative; when b is an
// integer, unless a has an even denominator and a·b an odd one above 1;
// and for a real u when a and b both have odd denominators.
bool PowersCombine(Obj** u, Obj** a, Obj** b);
// Whether u^a is |u|^a: u real and a a rational with an even numerator.
bool IsEvenPowerOfReal(Obj** u, Obj** a);
// Whether (u1·...·un)^b is u1^b·...·un^b: b an integer; all but one
// factor non-negative; or every factor real and b a rational with an odd
// denominator.
bool PowerSplitsOverFactors(Obj** const* factors, int32_t count, Obj** b);
// Whether (-u)^b is (-1)^b·u^b: the factors -1 and u split.
bool PowerSplitsOverNegation(Obj** u, Obj** b);
// Whether (n/d)^b is n^b/d^b: b an integer; d non-negative; or n and d
// real and b a rational with an odd denominator.
bool PowerSplitsOverQuotient(Obj** n, Obj** d, Obj** b);
