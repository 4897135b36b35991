// The simplify handlers of sums, negations, products and quotients, and the
// rebuilding of a sorted and combined term list into a tree: the numeric
// coefficient last in a sum and first in a product, products split into
// numerator and denominator.
#pragma once

#include <cstdint>

struct Obj;
struct TermList;

// 1 when the numerator the last run rebuild returned is a product it made
// of several factors.
extern uint8_t newmadeproduct;

void siAdd(Obj** obj, Obj*** pobj);
void siMult(Obj** obj, Obj*** pobj);
void siDiv(Obj** obj, Obj*** pobj);
// The product rebuild without sorting or combining.
void siNiceMult(Obj** obj, Obj*** pobj);

// Both consume the list.
Obj** RecoverAdd(TermList* tl);
Obj** RecoverMult(TermList* tl);
// Constants to the front; runs between factors of a class above 2 sorted
// with MultOrder, those factors staying in place.
void FactorSort(TermList* tl);
// A sum holding one range: the terms of no higher class than the range's
// ends are added to both ends.
Obj** MergeToRange(Obj** insum);
// The constant put before a last term ending in the imaginary unit.
void FlipForI(Obj** obj, int32_t count);
// Factor i times one simplify pass over the product of the factors after
// it; null when i is the last factor.
Obj** ReShuffle(Obj** obj, int32_t i);
Obj** NewRatProd(Obj** terms, int32_t num, int32_t denom);
Obj** NewRatPower(Obj** base, int32_t num, int32_t denom);
// Product and quotient in which a null operand is absent.
Obj** FunnyMult(Obj** a, Obj** b);
Obj** FunnyDiv(Obj** a, Obj** b);
// A summation, or a product with a summation among its factors.
int IsSummation(Obj** obj);
