// Complex numbers of the numeric evaluator and the primitives on them that
// the stack arithmetic, the special functions and integration share. No
// operation scales its operands: a zero divisor gives NaN or infinities.
#pragma once

struct cx {
  double re;
  double im;
};
using oComplex = cx;

cx RealToComplex(double x);
inline cx cAdd(cx a, cx b) { return {a.re + b.re, a.im + b.im}; }
inline cx cSub(cx a, cx b) { return {a.re - b.re, a.im - b.im}; }
cx cMult(cx a, cx b);
cx cDiv(cx a, cx b);
cx cRecip(cx a);
cx cAddReal(cx a, double x);
double cAbs(cx a);
// Principal branch, cut along the negative real axis. Yields to events
// afterwards (may raise the user's interruption).
cx cLog(cx a);
// e to the power a; an overflow of the magnitude gives NaN parts. Yields to
// events afterwards.
cx cExp(cx a);
// The root with a non-negative real part; for a negative real part a zero
// imaginary part counts as negative, so sqrt({-4, 0}) is {0, -2}.
cx cSqrt(cx a);

// Flags of cSqrt1PMXSq: the root of 1 + z^2, of 1 - z^2 (kNegateSquare),
// of z^2 - 1 (kSubtractOne) or of -z^2 - 1 (both).
enum : int { kNegateSquare = 1, kSubtractOne = 2 };
cx cSqrt1PMXSq(cx z, int flags);
