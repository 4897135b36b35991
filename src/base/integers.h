// Integer conversions and arithmetic that never overflow silently.
//
// Signed overflow and out-of-range real-to-integer conversion are undefined
// in C++; every conversion of a real to a 32-bit integer goes through
// oSaturateToInt32, and code that must notice overflow uses the checked
// helpers. Where two's-complement wrapping is wanted, the wrapping helpers
// compute it in unsigned arithmetic.
#pragma once

#include <cmath>
#include <cstdint>

// The real truncated toward zero; NaN gives 0 and values beyond the range
// give INT32_MIN or INT32_MAX.
inline int32_t oSaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Each stores the wrapped result in *dest and returns true when the exact
// result fits in 32 bits.
inline bool oCheckedAdd(int32_t a, int32_t b, int32_t* dest) {
  return !__builtin_add_overflow(a, b, dest);
}
inline bool oCheckedSub(int32_t a, int32_t b, int32_t* dest) {
  return !__builtin_sub_overflow(a, b, dest);
}
inline bool oCheckedMul(int32_t a, int32_t b, int32_t* dest) {
  return !__builtin_mul_overflow(a, b, dest);
}

// Two's-complement sum and difference, wrapping at the 32-bit limits.
inline int32_t oWrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t oWrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
