#include "algebra/guess.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "base/assert.h"
#include "base/integers.h"
#include "base/rational.h"
#include "base/reals.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "base/breath.h"

namespace {
constexpr int kMaxQuotients = 24;
constexpr double kFloorNudge = 1e-13;  // a ratio a hair below an integer counts as that integer
constexpr double kMaxQuotient = 1e6;
constexpr double kExactEnd = 2e-12;  // a remainder this small ends the expansion
constexpr int32_t kMaxRationalPart = 65535;
constexpr int kMaxPeriod = 17;
constexpr int kPeriodEvidence = 8;  // consecutive positions equal to the one a period later
constexpr double kNearZero = 1e-13;
constexpr double kNegligibleRatio = 1e-8;
// A surd found from a repeating period must give the value back this
// closely: quotients that repeat for a while can still belong to another
// number.
constexpr double kSurdTolerance = 1e-10;

// The partial quotients of the continued fraction of 1/input.
struct Quotients {
  int32_t q[kMaxQuotients];
  int count = 0;
};

// Where the quotients start repeating, and how many make one period.
struct Period {
  int start;
  int length;
};

// rat + sqrt(sq), or rat - sqrt(sq) when minus is set.
struct Radicalish {
  rt rat;
  rt sq;
  bool minus;
};

// The map y -> (p·y + q) / (r·y + s).
struct LF {
  int32_t p, q, r, s;
};

Obj** fNewRational(rt v) {
  if (v.denom == 1) return NewInt(v.num);
  return nDiv(NewInt(v.num), NewInt(v.denom));
}

// The rational 1/(q0 + 1/(q1 + ...)) of the quotients, when both its parts
// are within the 16-bit limits.
Obj** RationalAns(const Quotients& quoz) {
  rt value = raRational(0);
  for (int i = quoz.count - 1; i >= 0; --i) {
    rt sum;
    if (!raAdd(raRational(quoz.q[i]), value, &sum)) return nullptr;
    value = raRecip(sum);
  }
  // A zero denominator would be a division by zero, not a guess.
  if (value.num < -kMaxRationalPart || value.num > kMaxRationalPart || value.denom <= 0 ||
      value.denom > kMaxRationalPart) {
    return nullptr;
  }
  return fNewRational(value);
}

// The shortest period whose last kPeriodEvidence positions (the last
// quotient, the least accurate, left out) each equal the quotient one
// period later.
std::optional<Period> Repeats(const Quotients& quoz) {
  for (int length = 1; length <= kMaxPeriod; ++length) {
    int start = 0;
    for (int i = 0; i < quoz.count - length - 1; ++i) {
      if (quoz.q[i] != quoz.q[i + length]) start = i + 1;
      if (i - start + 1 >= kPeriodEvidence) return Period{start, length};
    }
  }
  return std::nullopt;
}

// The map y -> 1/(b + m(y)).
bool lfCycle(LF m, int32_t b, LF* out) {
  int32_t br, bs;
  LF next{m.r, m.s, 0, 0};
  if (!intMult(b, m.r, &br) || !intAdd(br, m.p, &next.r) || !intMult(b, m.s, &bs) || !intAdd(bs, m.q, &next.s)) {
    return false;
  }
  *out = next;
  return true;
}

// The roots rat ± sqrt(sq) of y = m(y), that is r·y² + (s - p)·y - q = 0.
bool fixedPoints(LF m, Radicalish* roots) {
  int32_t diff, diffSquared, qr, fourQR, disc, twoR, rSquared, fourRSquared;
  if (m.r == 0 || !oCheckedSub(m.p, m.s, &diff) || !intMult(diff, diff, &diffSquared) || !intMult(m.q, m.r, &qr) ||
      !intMult(4, qr, &fourQR) || !intAdd(diffSquared, fourQR, &disc) || !intMult(2, m.r, &twoR) ||
      !intMult(m.r, m.r, &rSquared) || !intMult(4, rSquared, &fourRSquared)) {
    return false;
  }
  return raDiv(raRational(diff), raRational(twoR), &roots->rat) &&
         raDiv(raRational(disc), raRational(fourRSquared), &roots->sq);
}

bool rshAddRational(Radicalish v, rt a, Radicalish* out) {
  *out = v;
  return raAdd(v.rat, a, &out->rat);
}

// 1/(rat ± sqrt(sq)) = (rat ∓ sqrt(sq))/D with D = rat² - sq: the rational
// part rat/D and the radicand sq/D².
bool rshRecip(Radicalish v, Radicalish* out) {
  rt ratSquared, d, dSquared;
  if (!raMult(v.rat, v.rat, &ratSquared) || !raSub(ratSquared, v.sq, &d) || d.num == 0 ||
      !raMult(d, d, &dSquared)) {
    return false;
  }
  out->minus = d.num > 0 ? !v.minus : v.minus;
  return raDiv(v.rat, d, &out->rat) && raDiv(v.sq, dSquared, &out->sq);
}

// Carries a root of the periodic tail back through the quotients before
// the period: y -> 1/(q + y) for each, from the last to the first.
bool IterateNonPer(Radicalish* v, const Quotients& quoz, int start) {
  for (int i = start - 1; i >= 0; --i) {
    Radicalish sum;
    if (!rshAddRational(*v, raRational(quoz.q[i]), &sum) || !rshRecip(sum, v)) return false;
  }
  return true;
}

double toDouble(rt v) { return static_cast<double>(v.num) / v.denom; }

double valueOf(Radicalish v) {
  const double root = std::sqrt(toDouble(v.sq));
  return toDouble(v.rat) + (v.minus ? -root : root);
}

// sqrt(num·denom)/denom of a radicand num/denom.
Obj** rootPart(rt sq) {
  int32_t product;
  if (sq.denom == 1) return nSqrt(NewInt(sq.num));
  if (intMult(sq.num, sq.denom, &product)) return nDiv(nSqrt(NewInt(product)), NewInt(sq.denom));
  return nSqrt(fNewRational(sq));
}

Obj** NewRadicalish(Radicalish v) {
  if (v.sq.num == 0) return fNewRational(v.rat);
  Obj** root = rootPart(v.sq);
  if (v.minus) root = nNegate(root);
  if (v.rat.num == 0) return root;
  return nPlus(fNewRational(v.rat), root);
}

// The quadratic surd whose continued fraction repeats the period for ever
// after the quotients before it: of the two roots of the periodic tail,
// carried back (they stay conjugate), the one nearer v; none when that
// one is not v.
Obj** QuadradicAns(const Quotients& quoz, Period period, double v) {
  LF m{1, 0, 0, 1};
  for (int i = period.start + period.length - 1; i >= period.start; --i) {
    if (!lfCycle(m, quoz.q[i], &m)) return nullptr;
  }
  Radicalish first{};
  if (!fixedPoints(m, &first)) return nullptr;
  Radicalish second = first;
  second.minus = true;
  if (!IterateNonPer(&first, quoz, period.start) || !IterateNonPer(&second, quoz, period.start)) return nullptr;
  const double r1 = valueOf(first);
  const double r2 = valueOf(second);
  const bool nearerSecond = (v - r1) / (r2 - r1) > 0.5;
  if (!(std::fabs((nearerSecond ? r2 : r1) - v) <= kSurdTolerance * std::fabs(v))) return nullptr;
  return NewRadicalish(nearerSecond ? second : first);
}

// A guess from a value derived from the one being guessed; none when the
// derivation left no number to guess from (an overflow, an underflow to 0,
// the logarithm of a negative value).
Obj** guessFrom(double derived) {
  if (!std::isfinite(derived) || derived == 0) return nullptr;
  return GetRationalGuess(derived, false);
}

// A reference to the predefined constant; pending, the part of the answer
// built so far, is disposed when naming the constant is cancelled.
Obj** predefFor(int32_t id, Obj** pending) {
  return MakeAfter(pending, [id] { return NewPredef(id); });
}

Obj** timesPredef(Obj** guess, int32_t id) { return nTimes(guess, predefFor(id, guess)); }

// The numerator and the denominator of the quotient each replaced by f of it.
Obj** eachPart(Obj** quotient, Obj** (*f)(Obj**)) {
  SetObj0(quotient, f(TakeObj0(quotient)));
  SetObj1(quotient, f(TakeObj1(quotient)));
  return quotient;
}

// sqrt(a); the fourth root of b for a = sqrt(b).
Obj** mySqrt(Obj** a) {
  if ((*a)->type != '%') return nSqrt(a);
  Obj** radicand = TakeObj0(a);
  DispObj(a);
  return nPower(radicand, nDiv(nOne(), NewInt(4)));
}

bool isQuotient(Obj** obj) { return (*obj)->type == '/'; }

// The square root of a guess: sqrt(n·d)/d for a quotient n/d of integers.
Obj** squareRootOf(Obj** guess) {
  if (!isQuotient(guess)) return mySqrt(guess);
  Obj** n = Slot(guess, 0);
  Obj** d = Slot(guess, 1);
  int32_t product;
  if ((*n)->type == 'i' && (*d)->type == 'i' && intMult((*n)->data.intval, (*d)->data.intval, &product)) {
    SetObj0(guess, nSqrt(NewInt(product)));
    return guess;
  }
  return eachPart(guess, mySqrt);
}

Obj** cubeRootOf(Obj** guess) { return isQuotient(guess) ? eachPart(guess, nCubeRoot) : nCubeRoot(guess); }

// The guess of the imaginary part times i, or null.
Obj** imaginaryGuess(double im) {
  Obj** guess = GuessRoundNumber(im, false);
  return guess ? timesPredef(guess, kPredefI) : nullptr;
}

bool isDecimal(Obj** obj) { return (*obj)->type == 'r' || (*obj)->type == 'n'; }

// The exact form of a real or as-typed number, or null. A value within
// kNearZero of zero but not zero makes the node the real 0 instead.
Obj** UnCalcReal(Obj** number) {
  oASSERT(isDecimal(number));
  const double value = (*number)->type == 'r' ? (*number)->data.realval : NumToReal(number);
  if (value != 0 && std::fabs(value) < kNearZero) {
    (*number)->type = 'r';
    (*number)->data.realval = 0.0;
    return nullptr;
  }
  return GuessRoundNumber(value, true);
}

// Un-calculates the children of obj in place, in slot order.
void UnCalcObj(Obj** obj) {
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) {
    Obj** child = Slot(obj, i);
    if (!isDecimal(child)) {
      UnCalcObj(child);
    } else if (Obj** exact = UnCalcReal(child)) {
      SetObj(obj, i, exact);
    }
    oTakeABreath();
  }
}
}  // namespace

Obj** GetRationalGuess(double input, bool /*tryhard*/) {
  if (input == 0) return nZero();
  if (oIsWicked(input)) return NewReal(input);
  Quotients quoz;
  double a = 1.0;
  double b = input;
  while (quoz.count < kMaxQuotients) {
    const double q = std::floor(a / b + kFloorNudge);
    if (q < -kMaxQuotient || q > kMaxQuotient) return nullptr;
    const double rem = a - b * q;
    quoz.q[quoz.count++] = static_cast<int32_t>(q);
    a = b;
    b = rem;
    if (std::fabs(b) < kExactEnd) {
      if (Obj** rational = RationalAns(quoz)) return rational;
      break;
    }
  }
  const std::optional<Period> period = Repeats(quoz);
  return period ? QuadradicAns(quoz, *period, input) : nullptr;
}

Obj** GuessRoundNumber(double value, bool tryhard) {
  if (value == 0) return nZero();
  if (Obj** guess = guessFrom(value / std::numbers::pi)) return timesPredef(guess, kPredefPi);
  if (Obj** guess = guessFrom(value)) return guess;
  if (Obj** guess = guessFrom(value / std::numbers::e)) return timesPredef(guess, kPredefE);
  if (Obj** guess = guessFrom(value * value)) {
    Obj** root = squareRootOf(guess);
    return value < 0 ? nNegate(root) : root;
  }
  if (!tryhard) return nullptr;
  if (Obj** guess = guessFrom(value * (1 / (std::numbers::pi * std::numbers::pi)))) {
    return nTimes(guess, nSquare(predefFor(kPredefPi, guess)));
  }
  if (Obj** guess = guessFrom(std::log(value))) return nPower(predefFor(kPredefE, guess), guess);
  if (Obj** guess = guessFrom(value * value * value)) return cubeRootOf(guess);
  return nullptr;
}

Obj** GuessRoundComplex(cx cvalue) {
  if (std::fabs(cvalue.im / cvalue.re) < kNegligibleRatio) return GuessRoundNumber(cvalue.re, false);
  if (std::fabs(cvalue.re / cvalue.im) < kNegligibleRatio) return imaginaryGuess(cvalue.im);
  Obj** re = GuessRoundNumber(cvalue.re, false);
  if (!re) return nullptr;
  Obj** im = MakeAfter(re, [&] { return imaginaryGuess(cvalue.im); });
  if (!im) {
    DispObj(re);
    return nullptr;
  }
  return nPlus(re, im);
}

Obj** UnCalculate(Obj** obj) {
  if (!isDecimal(obj)) {
    UnCalcObj(obj);
    return obj;
  }
  Obj** exact = UnCalcReal(obj);
  if (!exact) return obj;
  DispObj(obj);
  return exact;
}
