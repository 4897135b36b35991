// The expand handlers of powers and roots. A power of a commuting product
// becomes the product of the factors' powers, an integer power of a
// non-commuting product repeated factors (reversed inverses for a negative
// one), a power of a quotient the quotient of the powers; an integer power
// of a sum, a matrix or a constant is multiplied out, after asking when the
// result looks large. A root of a commuting product becomes the product of
// the roots of its factors.
#pragma once

#include <cstdint>

struct Obj;

void exPow(Obj** obj, Obj*** pobj);
void exSqrt(Obj** obj, Obj*** pobj);
void exRoot(Obj** obj, Obj*** pobj);

// base^n multiplied out (the power node obj is only shown when asking;
// obj and base are kept); declined, a new power base^n.
Obj** UnravelPower(Obj** obj, Obj** base, int32_t n);
// A power of a product or negation (consumed).
Obj** ExpandPowerOfProduct(Obj** obj);
// A power of a product or negation with the integer exponent n (consumed).
Obj** StretchOutPowProdOps(Obj** obj, int32_t n);
// A square root or root of a product (consumed).
Obj** ExpandRootsOfProduct(Obj** obj);
