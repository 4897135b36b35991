#include "algebra/factor.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "algebra/guess.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "rewrite/equiv.h"
#include "shell/breath.h"

namespace {
constexpr int64_t kLastTrialDivisor = 32767;
constexpr double kLargestFactoredReal = 1e18;
constexpr int kDivisorsPerBreath = 16;

struct PrimePower {
  Obj** factor;
  int32_t power;
};

// Equal factors come one after another: the last one's power grows.
void addfactor(std::vector<PrimePower>* list, Obj** factor) {
  if (!list->empty() && Equivalent(list->back().factor, factor)) {
    DispObj(factor);
    ++list->back().power;
    return;
  }
  list->push_back({factor, 1});
}

Obj** productOfPowers(const std::vector<PrimePower>& list) {
  Obj** product = NewNary('*', static_cast<int32_t>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    const PrimePower& p = list[i];
    SetObj(product, static_cast<int32_t>(i), p.power == 1 ? p.factor : nPower(p.factor, NewInt(p.power)));
  }
  return SmoothObj(product);
}

void divideOut(int64_t* n, int64_t d, std::vector<PrimePower>* list) {
  while (*n % d == 0) {
    addfactor(list, NewInt(static_cast<int32_t>(d)));
    *n /= d;
  }
}

Obj** factorInteger(int64_t n) {
  if (n == 0) return NewInt(0);
  std::vector<PrimePower> list;
  if (n < 0) {
    list.push_back({nMOne(), 1});
    n = -n;
  }
  divideOut(&n, 2, &list);
  divideOut(&n, 3, &list);
  for (int64_t d = 5; n >= 2 && d * d <= n && d <= kLastTrialDivisor; d += 6) {
    divideOut(&n, d, &list);
    divideOut(&n, d + 2, &list);
  }
  if (n != 1) addfactor(&list, NewInt(static_cast<int32_t>(n)));
  return productOfPowers(list);
}

void divideOutReal(double* x, double d, std::vector<PrimePower>* list) {
  while (std::floor(*x / d) * d == *x) {
    addfactor(list, NewReal(d));
    *x /= d;
  }
}

Obj** factorIntegralReal(double x) {
  oTakeABreath();
  std::vector<PrimePower> list;
  try {
    divideOutReal(&x, 2.0, &list);
    int divisors = 0;
    for (double d = 3.0; x > 1.0 && d * d <= x; d += 2.0) {
      if (divisors++ % kDivisorsPerBreath == 0) oTakeABreath();
      divideOutReal(&x, d, &list);
    }
  } catch (...) {
    for (PrimePower& p : list) DispObj(p.factor);
    throw;
  }
  if (x != 1.0) addfactor(&list, NewReal(x));
  return productOfPowers(list);
}

Obj** factorGuess(Obj** real, double x) {
  Obj** guess = GetRationalGuess(x, true);
  if (!guess) return real;
  DispObj(real);
  if ((*guess)->type == 'i') return FactorInt(guess);
  if ((*guess)->type == '/' && (*Slot(guess, 0))->type == 'i' && (*Slot(guess, 1))->type == 'i') {
    SetObj(guess, 0, FactorInt(TakeObj(guess, 0)));
    SetObj(guess, 1, FactorInt(TakeObj(guess, 1)));
  }
  return guess;
}
}  // namespace

Obj** FactorInt(Obj** obj) {
  const int64_t n = (*obj)->data.intval;
  DispObj(obj);
  return factorInteger(n);
}

Obj** FactorReal(Obj** obj) {
  const double x = (*obj)->data.realval;
  if (x == 0.0) {
    DispObj(obj);
    return NewInt(0);
  }
  if (std::fabs(x) > kLargestFactoredReal) return obj;
  if (std::floor(x) != x) return factorGuess(obj, x);
  Obj** factors = factorIntegralReal(x);
  DispObj(obj);
  return factors;
}
