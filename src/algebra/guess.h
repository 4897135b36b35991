// Exact forms of decimal numbers: rationals, rational multiples of pi, e and
// pi squared, square and cube roots of rationals, quadratic surds a + sqrt(b)
// read off periodic continued fractions, and powers of e. A guess that does
// not fit (a quotient or a rational too large, an exact step that overflows,
// no period) is no guess: these functions never raise for it. Naming a
// predefined constant the answer needs may be cancelled (13091); nothing
// built is left behind then.
#pragma once

struct Obj;
struct cx;

// A rational or a quadratic surd close to the input, or null. 0 gives the
// integer 0; a value that is not finite gives its number node (the infinity
// constant, the empty slot for NaN). tryhard is accepted for the callers'
// sake and changes nothing.
Obj** GetRationalGuess(double input, bool tryhard);

// An exact expression for the value, or null when no form fits. Without
// tryhard only rationals, their products with pi and e and square roots of
// rationals are tried; with it also products with pi squared, powers of e
// and cube roots. A value that is not finite has no guess.
Obj** GuessRoundNumber(double value, bool tryhard);

// The real guess when the imaginary part is negligible (below 1e-8 of the
// real part), a multiple of i when the real part is, else re + im·i; null
// when a part that is needed has no guess.
Obj** GuessRoundComplex(cx cvalue);

// Consumes the expression and returns it with every real and as-typed
// number replaced by its exact form where one fits; a number within 1e-13
// of zero, but not zero, becomes the real 0. Never null. Takes a breath after each child,
// so the walk can be interrupted; the tree is whole whenever it raises.
Obj** UnCalculate(Obj** obj);
