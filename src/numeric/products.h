// Products, in which a summation sign, a partial-derivative operator or
// the differential acts on the factors after it, and products over a
// range.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrNotDerivVariable = 13212,
  kErrNotIndexVariable = 13225,
};

// The form codes of a partial-derivative node, after its child slots:
// operator forms stand before what they act on; fraction forms hold the
// variable (child 0) and the expression (child 1).
enum : int32_t { kDerivOperator = 'p', kDerivOperatorD = 'd', kDerivFraction = 'u', kPartialFraction = 'v' };
// True for a partial-derivative node in a fraction form.
bool IsDerivFraction(Obj** obj);
void SetDerivForm(Obj** partial, int32_t form);

void caMult(Obj** obj);
void caPiProd(Obj** prod);
// Pushes the product of the factors index to the last.
void EvOpFromHere(Obj** obj, int32_t index);
// Pushes the sum over the summation sign sumobj (factor index of opobj) of
// the product of the factors after it.
void EvSumProd(Obj** opobj, int32_t index, Obj** sumobj);
// Pushes the central difference of the factors after index with respect
// to the variable of the operator partial, over the variable's step.
void EvPartial(Obj** product, int32_t index, Obj** partial);
