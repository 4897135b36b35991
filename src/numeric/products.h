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
// Pushes the product of the factors index to end - 1, the operators among
// them acting on the factors after them up to there; 1 when index is end.
// The differential d makes the step of the variable after it only as the
// product's own second-to-last factor.
void EvOpBefore(Obj** obj, int32_t index, int32_t end);
// Pushes the sum over the summation sign sumobj (factor index of opobj) of
// the product of the factors after it, up to end - 1.
void EvSumProd(Obj** opobj, int32_t index, Obj** sumobj, int32_t end);
// Pushes the central difference of the factors after index, up to end - 1,
// with respect to the variable of the operator partial, over the
// variable's step.
void EvPartial(Obj** product, int32_t index, Obj** partial, int32_t end);
