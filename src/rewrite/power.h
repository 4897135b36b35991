// Simplifying powers, square roots and roots of two operands: numeric
// powers computed, nested powers flattened into one exponent, roots turned
// into powers with rational exponents and written back in one canonical
// root form; and rationalising a denominator.
#pragma once

struct Obj;

// Simplify handlers of '^', '%' and '$'.
void siPow(Obj** obj, Obj*** pobj);
void siSqrt(Obj** obj, Obj*** pobj);
void siRoot(Obj** obj, Obj*** pobj);

// The rules of a power with a simplified base and exponent. Each answers 0
// when it stored a result through pobj (base and exponent consumed) and 1,
// leaving both, when it does not apply.
// A negated base -u, u a number, variable, power, quotient, root, or a
// product without the imaginary unit.
int SNegtype(Obj** base, Obj** expon, Obj*** pobj);
// Numeric bases 1, 0 and infinity.
int Sbaseintreal(Obj** base, Obj** expon, Obj*** pobj);
// Numeric exponents 1 and 0.
int Sexponintreal(Obj** base, Obj** expon, Obj*** pobj);
// The value of a power of two constants, by evaluate-and-guess.
int powPrecalc(Obj** base, Obj** expon, Obj*** pobj);
// A power of the imaginary unit with an integer exponent; always stores.
void Sbasei(Obj** base, Obj** expon, Obj*** pobj);

// Rationalises the denominator of a quotient: multiplies above and below
// by the conjugate of a sum holding square roots, or by a square root.
// Consumes obj; anything else comes back unchanged.
Obj** MultiplyByOne(Obj** obj);
