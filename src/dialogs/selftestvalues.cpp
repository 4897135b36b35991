// The self-test's random values: its own generator, the random integers,
// reals, rationals and polynomials drawn from it, and the values put in
// place of the selection.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "dialogs/selftest.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "rewrite/simplify.h"

namespace {
constexpr double kStartSeed = 0.234567374;
double seed = kStartSeed;
std::function<int()> testDraws;

int draw() { return testDraws ? testDraws() : RandomZ(); }

// Its lowest bits, which decide the generators' choices.
bool lowBits(int value, int mask) { return (value & mask) != 0; }

// A random 32-bit value, shifted on while its oldest bits fall off the
// top; negated as an unsigned number, so the most negative value stays
// itself.
uint32_t randomBits() {
  uint32_t value = draw() & 1;
  while (lowBits(draw(), 3)) value = value << 1 | (draw() & 1);
  if (lowBits(draw(), 1)) value = 0u - value;
  return value;
}

Obj** powerOfX(int32_t k) { return nPower(NewSym("x"), NewInt(k)); }
}  // namespace

int RandomZ() {
  // Each product and sum rounds on its own (the build keeps fused
  // multiply-adds off), so every machine draws the same sequence.
  seed = (seed * 987.6541 + 76.59876) * seed + 3456.782145;
  seed -= std::floor(seed);
  return static_cast<int>(seed * 65535.0 - 32768.0);
}

void SetTestDraws(std::function<int()> draws) { testDraws = std::move(draws); }

Obj** nuint() { return NewInt(static_cast<int32_t>(randomBits())); }

Obj** nureal() {
  const double first = draw();
  double r = first / std::sqrt(std::abs(static_cast<double>(draw())));
  while (lowBits(draw(), 7)) {
    const double numerator = draw();
    r *= numerator / draw();
  }
  return NewReal(r);
}

Obj** nurat() {
  Obj** value = nuint();
  if (lowBits(draw(), 1)) {
    Obj** denominator = MakeAfter(value, nuint);
    if (IsZero(denominator)) {
      DispObj(denominator);
      denominator = MakeAfter(value, nuint);
    }
    value = nDiv(value, denominator);
  }
  return Simplify(value);
}

Obj** nupoly() {
  Obj** value = nurat();
  for (int32_t k = 1; lowBits(draw(), 3); ++k) {
    Obj** term = MakeAfter(value, [k] {
      Obj** coefficient = nurat();
      return nTimes(coefficient, MakeAfter(coefficient, [k] { return powerOfX(k); }));
    });
    value = nPlus(value, term);
  }
  return Simplify(value);
}

void insertit(Obj** (*generator)()) {
  SetTheory(MainTheory);
  struct Shown {
    ~Shown() {
      HiliteSel(1);
      ResetTheory();
    }
  } shown;
  HiliteSel(0);
  std::vector<Sel> saved(kMaxSelItems + 1);
  SaveSel(saved.data());
  ZeroTheSel();
  for (const Sel* s = saved.data(); s->obj; ++s) {
    Obj** value = generator();
    SetMe(s->obj, value);
    DeSizeObj(value);
    Select(value, kSelWhole);
  }
}

void ResetTestDraws() {
  seed = kStartSeed;
  testDraws = nullptr;
}
