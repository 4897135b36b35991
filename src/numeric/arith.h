// Arithmetic on the value stack. Each operator pops its operands (a the
// entry beneath, pushed first; b the top) and pushes one result. Integers
// stay integers while the exact result fits in 32 bits; mixed kinds widen;
// a complex result with an imaginary part of exactly 0 is pushed as a real.
// Numeric exceptions give NaN or infinities, never errors.
#pragma once

#include <cstdint>

void AddStack();
// For matrices the top is the left factor: b times a.
void MultStack();
// a / b; with a matrix involved, the inverse of b times a.
void DivStack();
void PowStack();
// The top entry an integer exponent over any base.
void PowInt();
// Real or integer base, real exponent.
void PowFloat();
void SqrtStack();
// The reciprocal of a scalar, the inverse of a square matrix.
void RecipStack();
// The absolute value of a scalar, the norm of a vector, the determinant of
// a square matrix.
void AbsStack();
void NegStack();
void NotStack();
void AddStackMatrix();

// Value-level steps on values of a kind at any address: the sum written in
// kind tr at pr (false only for integer overflow), a conversion to a wider
// kind, and negation in place.
bool AddValue(uint8_t ta, const uint8_t* pa, uint8_t tb, const uint8_t* pb, uint8_t tr, uint8_t* pr);
void CopyValue(uint8_t tf, const uint8_t* pf, uint8_t tt, uint8_t* pt);
void NegValue(uint8_t t, uint8_t* p);
