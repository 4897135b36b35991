#include "base/rational.h"

#include "base/integers.h"

namespace {

// |v| without overflow: the magnitude of INT32_MIN is 2^31.
uint32_t magnitude(int32_t v) {
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// Euclid's algorithm on magnitudes; 0 when y is 0.
uint32_t gcdOfMagnitudes(uint32_t x, uint32_t y) {
  if (y == 0) return 0;
  while (uint32_t r = x % y) {
    x = y;
    y = r;
  }
  return y;
}

// Stores the normal form of v in *out, or returns false, *out untouched, when
// a part of it does not fit. Reducing before moving the sign gives the same
// result as the other order and lets INT32_MIN/2 and the like through.
bool storeNormalForm(rt v, rt* out) {
  if (v.denom == 0) {
    *out = {(v.num > 0) - (v.num < 0), 0};
    return true;
  }
  const bool negative = (v.num < 0) != (v.denom < 0);
  const uint32_t g = gcdOfMagnitudes(magnitude(v.num), magnitude(v.denom));
  const uint32_t num = magnitude(v.num) / g;
  const uint32_t denom = magnitude(v.denom) / g;
  const uint32_t numLimit = negative ? 2147483648u : INT32_MAX;
  if (denom > INT32_MAX || num > numLimit) return false;
  *out = {negative ? static_cast<int32_t>(0u - num) : static_cast<int32_t>(num),
          static_cast<int32_t>(denom)};
  return true;
}

}  // namespace

int32_t intGCD(int32_t num, int32_t denom) {
  return static_cast<int32_t>(gcdOfMagnitudes(magnitude(num), magnitude(denom)));
}

bool intAdd(int32_t a, int32_t b, int32_t* dest) {
  return oCheckedAdd(a, b, dest) && *dest != INT32_MAX;
}

bool okToMult(int32_t a, int32_t b) {
  int32_t product;
  return a != INT32_MIN && b != INT32_MIN && oCheckedMul(a, b, &product);
}

bool intMult(int32_t a, int32_t b, int32_t* dest) {
  if (!okToMult(a, b)) return false;
  *dest = a * b;
  return true;
}

void raNormalize(rt* val) { storeNormalForm(*val, val); }

rt raRational(int32_t c) { return {c, 1}; }

bool raAdd(rt a, rt b, rt* dest) {
  if (a.denom == 1 && b.denom == 1) {
    int32_t sum;
    if (!intAdd(a.num, b.num, &sum)) return false;
    *dest = {sum, 1};
    return true;
  }
  int32_t p, q, sum, denom;
  return intMult(a.num, b.denom, &p) && intMult(a.denom, b.num, &q) &&
         intAdd(p, q, &sum) && intMult(a.denom, b.denom, &denom) &&
         storeNormalForm({sum, denom}, dest);
}

bool raSub(rt a, rt b, rt* dest) {
  int32_t negated;
  return oCheckedSub(0, b.num, &negated) && raAdd(a, {negated, b.denom}, dest);
}

bool raMult(rt a, rt b, rt* dest) {
  return intMult(a.num, b.num, &dest->num) && intMult(a.denom, b.denom, &dest->denom) &&
         storeNormalForm(*dest, dest);
}

// Cross multiplication is the product with the divisor turned over.
bool raDiv(rt a, rt b, rt* dest) { return raMult(a, {b.denom, b.num}, dest); }

rt raRecip(rt a) {
  rt r{a.denom, a.num};
  int32_t num, denom;
  if (r.denom < 0 && oCheckedSub(0, r.num, &num) && oCheckedSub(0, r.denom, &denom)) {
    r = {num, denom};
  }
  return r;
}
