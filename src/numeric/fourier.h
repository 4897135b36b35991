// The discrete Fourier transform of tables: the in-place radix-2 routine
// and the transform of one table into a new one over the padded length.
// The forward transform divides by the length, so the inverse applied to
// its result gives back the values it started from.
#pragma once

#include <cstdint>

struct Obj;

// The longest length IsPowerOfTwo answers for.
constexpr int32_t kLongestPowerOfTwo = 1 << 20;

// Transforms nn complex values (nn a power of two) in place, with the
// kernel exp(isign * 2 pi i j k / nn) and no scaling. data is used from
// index 1: value k (1 .. nn) has its real part at 2k - 1 and its
// imaginary part at 2k.
void Fourier1(double* data, int32_t nn, int isign);
// *ans 1 when n is one of 2, 4, ... 2^20, with *nextN = n; else 0 and
// *nextN the least of them not below n (2^20 beyond it).
void IsPowerOfTwo(int32_t n, uint8_t* ans, int32_t* nextN);
// The length a table of n values is transformed at: the least power of two
// from 2 up not below n.
int32_t FourierLength(int32_t n);
// A new table of the forward (inverse false) or inverse transform of the
// table's values, zero-padded to FourierLength, from 0 by 1 / (N * incr);
// real when no imaginary part of the result exceeds 1e-13, else complex.
Obj** FourierOfTable(Obj** table, bool inverse);
