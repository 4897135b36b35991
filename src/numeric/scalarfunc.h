// The predefined functions of one number, evaluated by their predefined id:
// the elementary family (256 + base, the bit of value 16 marking the
// inverse and the bit of value 4 the reciprocal), the codes 32 to 53 (the
// common logarithm, parts, Gamma, floor, ceiling, round, unit step, delta,
// conjugate, Bessel functions of order 0, Airy functions), and the
// pseudo-random generator of the random-number function.
//
// A real routine answers NaN when there is no real value; the caller then
// asks the complex routine. Domain problems never raise errors; an id that
// names no function raises 13182.
#pragma once

#include <cstdint>

#include "numeric/complex.h"

enum : int16_t { kErrBadFunctionCode = 13182 };

// The flags of the elementary family within an id.
enum : int32_t { kRecipFlag = 4, kArcFlag = 16, kElementaryFlag = 256 };

// Ids of the codes 32 to 53 that the evaluator's callers name.
enum : int32_t {
  kPredefRealPart = 33,
  kPredefImagPart = 34,
  kPredefGamma = 35,
  kPredefFloor = 36,
  kPredefCeiling = 37,
  kPredefRound = 38,
  kPredefUnitStep = 40,
  kPredefDelta = 41,
  kPredefConjugate = 42,
  kPredefBesselJ = 48,
  kPredefBesselY = 49,
  kPredefBesselI = 50,
  kPredefBesselK = 51,
  kPredefAiryAi = 52,
  kPredefAiryBi = 53,
};

// The Gamma code of an integral argument passes it through the value stack
// (the factorial table); an integral argument beyond the 32-bit range
// raises 13247 there.
double EvRealFunction(int32_t id, double value);
// The function that gives EvRealFunction(id, x) wherever that is not NaN,
// for an elementary id without the reciprocal: called directly, it is
// spared the dispatch on the id and the look at errno (a domain error
// gives NaN either way). Null for the other ids.
using RealFunction = double (*)(double);
RealFunction PlainRealFunction(int32_t id);
cx EvComplexFunction(int32_t id, cx value);

// The next draw between xmin and xmax (either may be the larger). Every run
// of the program draws the same sequence.
double ProduceRandom(double xmin, double xmax);
