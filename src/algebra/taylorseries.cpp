/*
 * Computes Taylor coefficients by arithmetic on truncated power series, without differentiating.
 * Element k of a series is the coefficient of (x − p)^k, and seriesOf builds the series of a tree
 * from those of its parts. The same templates run first on exact rationals and, if a value is not
 * rational or the point not whole, again on doubles. A result of false means that this kind of
 * number cannot do it and the caller may try another way, while an error for a function that is
 * not finite at the point ends the attempt altogether. Nodes are made only once the whole series
 * is known.
 */
#include "algebra/taylorseries.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "algebra/guess.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"

namespace {
constexpr int32_t kPredefSin = 256, kPredefCos = 257, kPredefTan = 258, kPredefExp = 291;
constexpr int32_t kPredefArcSin = 272, kPredefArcCos = 273, kPredefArcTan = 274;
constexpr int32_t kPredefSinh = 288, kPredefCosh = 289, kPredefTanh = 290;
constexpr int32_t kPredefArSinh = 304, kPredefArTanh = 306;
// A denominator whose series vanishes this far is looked at no further.
constexpr int32_t kMostLeadingZeros = 100;
// Whole exponents of exact constants up to this size are raised exactly.
constexpr long kMostExactExponent = 64;
// Below this a real coefficient is kept as it is: Un-calculate would make
// it 0.
constexpr double kUnCalcFloor = 1e-13;
// A real coefficient this much smaller than a neighbour is rounding.
constexpr double kRoundingOfZero = 1e-13;
constexpr int kDoubleBits = 53;
// Whole points up to this size are taken exactly.
constexpr double kMostExactPoint = 1e15;

template <class T>
using Series = std::vector<T>;

// ---- What each kind of number knows: the value of a function at the
// point. Reals take it from the C library; exact rationals only where it
// is rational.

bool startExp(double u, double* r) {
  *r = std::exp(u);
  return true;
}
bool startExp(const mpq_class& u, mpq_class* r) {
  // For a rational u other than 0, e^u is irrational, so the exact run gives up and doubles take
  // over: e^x is exact about 0 but not about 1.
  if (u != 0) return false;
  *r = 1;
  return true;
}
bool startLn(double u, double* r) {
  *r = std::log(u);
  return true;
}
bool startLn(const mpq_class& u, mpq_class* r) {
  if (u != 1) return false;
  *r = 0;
  return true;
}
bool startSinCos(double u, double* s, double* c) {
  *s = std::sin(u);
  *c = std::cos(u);
  return true;
}
bool startSinCos(const mpq_class& u, mpq_class* s, mpq_class* c) {
  if (u != 0) return false;
  *s = 0;
  *c = 1;
  return true;
}

// The inverse functions at the point: each is 0 at 0, the only rational
// value they take at a rational point (arccos has none).
bool startInverse(int32_t id, double u, double* r) {
  switch (id) {
    case kPredefArcSin: *r = std::asin(u); break;
    case kPredefArcCos: *r = std::acos(u); break;
    case kPredefArcTan: *r = std::atan(u); break;
    case kPredefArSinh: *r = std::asinh(u); break;
    default: *r = std::atanh(u); break;
  }
  // The C library gives NaN outside the domain, as for arcsin 2, and infinity for artanh 1; both
  // count as no value.
  return std::isfinite(*r);
}
bool startInverse(int32_t id, const mpq_class& u, mpq_class* r) {
  if (u != 0 || id == kPredefArcCos) return false;
  *r = 0;
  return true;
}

bool whole(double a) { return a == std::floor(a); }
bool whole(const mpq_class& a) { return a.get_den() == 1; }

bool startPower(double u, double alpha, double* r) {
  *r = std::pow(u, alpha);
  return true;
}
// u^alpha exactly: 1 for u = 1, else a whole exponent of moderate size.
bool startPower(const mpq_class& u, const mpq_class& alpha, mpq_class* r) {
  if (u == 1) return *r = 1, true;
  // The size must be tested before get_si, which would cut off a larger number.
  if (!whole(alpha) || !alpha.get_num().fits_slong_p()) return false;
  const long n = alpha.get_num().get_si();
  if (std::labs(n) > kMostExactExponent) return false;
  mpz_class num, den;
  // Numerator and denominator are raised by |n| and change places for a negative n, so u must not
  // be 0; both callers rule that out.
  mpz_pow_ui(num.get_mpz_t(), u.get_num().get_mpz_t(), static_cast<unsigned long>(std::labs(n)));
  mpz_pow_ui(den.get_mpz_t(), u.get_den().get_mpz_t(), static_cast<unsigned long>(std::labs(n)));
  *r = n >= 0 ? mpq_class(num, den) : mpq_class(den, num);
  // The constructor does not reduce, and an inverted negative number has its sign below: (−2)^−3
  // arrives as 1/−8 and becomes −1/8.
  r->canonicalize();
  return true;
}

// The value of a constant subexpression.
bool constantOf(Obj** e, double* value) {
  if (oPROTECT(*value = CalcToReal(e)) == 0) return std::isfinite(*value);
  // The failed calculation leaves an error pending, which must be dropped because false is an
  // ordinary answer here.
  oDropError();
  return false;
}

bool exactPower(Obj** e, mpq_class* value);

// Exact values of integers and of sums, products, quotients and whole
// powers of them.
bool constantOf(Obj** e, mpq_class* value) {
  mpq_class other;
  switch ((*e)->type) {
    case '(': return constantOf(Slot(e, 0), value);
    case '-':
      if ((*e)->count != 1 || !constantOf(Slot(e, 0), value)) return false;
      *value = -*value;
      return true;
    case '+':
    case '*':
      *value = (*e)->type == '+' ? 0 : 1;
      for (int32_t i = 0; i < (*e)->count; ++i) {
        if (!constantOf(Slot(e, i), &other)) return false;
        if ((*e)->type == '+') {
          *value += other;
        } else {
          *value *= other;
        }
      }
      return true;
    case '/':
      // A zero divisor is refused before the division, which GMP would not survive.
      if (!constantOf(Slot(e, 0), value) || !constantOf(Slot(e, 1), &other) || other == 0) return false;
      *value /= other;
      return true;
    case '^': return exactPower(e, value);
    default:
      // A leaf other than an integer has no exact value here, so 3/4 + 1 gives 7/4 but a sum with
      // π is left to the doubles.
      if (!IsInt(e)) return false;
      *value = GetInt(e);
      return true;
  }
}

bool exactPower(Obj** e, mpq_class* value) {
  mpq_class base, exponent;
  if (!constantOf(Slot(e, 0), &base) || !constantOf(Slot(e, 1), &exponent)) return false;
  // Base 0 is refused, so a negative exponent cannot invert it and 0^0 is not decided here.
  if (base == 0) return false;
  return startPower(base, exponent, value);
}

bool isZero(double v) { return v == 0; }
bool isZero(const mpq_class& v) { return sgn(v) == 0; }

// ---- The arithmetic of truncated series, the same for both kinds.

template <class T>
Series<T> constantSeries(const T& value, int32_t n) {
  Series<T> s(n, T(0));
  // This needs n to be at least 1.
  s[0] = value;
  return s;
}

template <class T>
Series<T> product(const Series<T>& a, const Series<T>& b) {
  // Both factors must have the same length; powers beyond it are dropped. (1 + x)·(1 + x) gets 1·1
  // + 1·1 = 2 as its coefficient of x.
  Series<T> r(a.size(), T(0));
  for (size_t k = 0; k < r.size(); ++k)
    for (size_t j = 0; j <= k; ++j) r[k] += a[j] * b[k - j];
  return r;
}

// a/b for b0 ≠ 0.
template <class T>
Series<T> quotient(const Series<T>& a, const Series<T>& b) {
  Series<T> r(a.size(), T(0));
  for (size_t k = 0; k < a.size(); ++k) {
    T v = a[k];
    // Comparing coefficients in r·b = a gives each r[k] from the earlier ones, so k must ascend.
    // For 1/(1 − x), b is 1, −1, 0, … and each r[k] equals r[k − 1], which gives 1, 1, 1, ….
    for (size_t j = 1; j <= k; ++j) v -= b[j] * r[k - j];
    r[k] = v / b[0];
  }
  return r;
}

template <class T>
int32_t leadingZeros(const Series<T>& s) {
  // The result is the order to which the series vanishes, or its full length when no other term is
  // in sight.
  int32_t m = 0;
  while (m < static_cast<int32_t>(s.size()) && isZero(s[m])) ++m;
  return m;
}

// u^alpha for a constant alpha.
template <class T>
bool powerSeries(const Series<T>& u, const T& alpha, Series<T>* r) {
  const bool isWhole = whole(alpha);
  if (isZero(u[0])) {
    // A root or a negative power of something that vanishes at the point has no Taylor series
    // there, as √x at 0.
    if (!isWhole || alpha < 0) oError(kErrTaylorNotFinite);
    // u vanishes at the point, so u^alpha does to the order alpha at least.
    if (alpha >= T(static_cast<long>(u.size()))) return *r = Series<T>(u.size(), T(0)), true;
    // The recurrence further down divides by u[0], so a base that vanishes is multiplied out
    // instead. The exponent is below the length here, which bounds the loop, and exponent 0 gives
    // 1.
    Series<T> p = constantSeries(T(1), static_cast<int32_t>(u.size()));
    for (T i = 0; i < alpha; i += 1) p = product(p, u);
    *r = p;
    return true;
  }
  // A negative number to a fractional power is not real.
  if (u[0] < 0 && !isWhole) return false;
  r->assign(u.size(), T(0));
  if (!startPower(u[0], alpha, &(*r)[0])) return false;
  // From u·r' = alpha·u'·r follows k·u[0]·r[k] = Σ (alpha·j − (k − j))·u[j]·r[k − j]. For √(1 +
  // x), r[1] = 1/2 and r[2] = (1/2 − 1)·1/2 / 2 = −1/8.
  for (size_t k = 1; k < u.size(); ++k) {
    T v = 0;
    for (size_t j = 1; j <= k; ++j) v += (alpha * T(static_cast<long>(j)) - T(static_cast<long>(k - j))) * u[j] * (*r)[k - j];
    (*r)[k] = v / (T(static_cast<long>(k)) * u[0]);
  }
  return true;
}

template <class T>
bool expSeries(const Series<T>& u, Series<T>* r) {
  r->assign(u.size(), T(0));
  if (!startExp(u[0], &(*r)[0])) return false;
  // From r' = u'·r follows k·r[k] = Σ j·u[j]·r[k − j]. With u = x about 0 this gives 1, 1, 1/2,
  // 1/6.
  for (size_t k = 1; k < u.size(); ++k) {
    T v = 0;
    for (size_t j = 1; j <= k; ++j) v += T(static_cast<long>(j)) * u[j] * (*r)[k - j];
    (*r)[k] = v / T(static_cast<long>(k));
  }
  return true;
}

template <class T>
bool lnSeries(const Series<T>& u, Series<T>* r) {
  // The logarithm has a pole where its argument is 0, while a negative argument only means no real
  // value, hence an error in one case and false in the other.
  if (isZero(u[0])) oError(kErrTaylorNotFinite);
  if (u[0] < 0) return false;
  r->assign(u.size(), T(0));
  if (!startLn(u[0], &(*r)[0])) return false;
  // From u·r' = u'. For ln(1 + x), r[1] = 1 and r[2] = (0 − 1/2·1·1)/1 = −1/2.
  for (size_t k = 1; k < u.size(); ++k) {
    T v = u[k];
    for (size_t j = 1; j < k; ++j) v -= T(static_cast<long>(j)) / T(static_cast<long>(k)) * (*r)[j] * u[k - j];
    (*r)[k] = v / u[0];
  }
  return true;
}

template <class T>
bool sinCosSeries(const Series<T>& u, Series<T>* sn, Series<T>* cs) {
  sn->assign(u.size(), T(0));
  cs->assign(u.size(), T(0));
  if (!startSinCos(u[0], &(*sn)[0], &(*cs)[0])) return false;
  // Sine and cosine advance together, since s' = u'·c and c' = −u'·s: order k of one needs the
  // lower orders of the other. With u = x about 0 the sine comes out as 0, 1, 0, −1/6.
  for (size_t k = 1; k < u.size(); ++k) {
    T a = 0;
    T b = 0;
    for (size_t j = 1; j <= k; ++j) {
      a += T(static_cast<long>(j)) * u[j] * (*cs)[k - j];
      b += T(static_cast<long>(j)) * u[j] * (*sn)[k - j];
    }
    (*sn)[k] = a / T(static_cast<long>(k));
    (*cs)[k] = -b / T(static_cast<long>(k));
  }
  return true;
}

// The hyperbolic functions from e^u and e^−u.
template <class T>
bool hyperbolicSeries(int32_t id, const Series<T>& u, Series<T>* r) {
  Series<T> up, down, minusU = u;
  for (T& v : minusU) v = -v;
  // A large argument can overflow the doubles; the infinities or NaNs this leaves are turned away
  // later by finite. The cosine is at least 1, so the quotient for tanh has no zero divisor.
  if (!expSeries(u, &up) || !expSeries(minusU, &down)) return false;
  Series<T> sinh(u.size(), T(0)), cosh(u.size(), T(0));
  for (size_t k = 0; k < u.size(); ++k) {
    sinh[k] = (up[k] - down[k]) / T(2);
    cosh[k] = (up[k] + down[k]) / T(2);
  }
  *r = id == kPredefSinh ? sinh : id == kPredefCosh ? cosh : quotient(sinh, cosh);
  return true;
}

// An inverse function f whose derivative is sign·(1 + s·u²)^alpha: f(u)' =
// u'·sign·(1 + s·u²)^alpha, integrated term by term from f at the point.
template <class T>
bool inverseSeries(int32_t id, const Series<T>& u, Series<T>* r) {
  // The two flags pick the derivative: 1 − u² or 1 + u², and its root or itself, always under 1.
  // arctan is neither, so it has 1/(1 + u²).
  const bool minusSquare = id == kPredefArcSin || id == kPredefArcCos || id == kPredefArTanh;
  const bool root = id == kPredefArcSin || id == kPredefArcCos || id == kPredefArSinh;
  Series<T> w = product(u, u);
  for (T& v : w) v = minusSquare ? -v : v;
  w[0] += T(1);
  Series<T> g;
  // Where w is 0 at the point, as for arcsin at 1, the negative exponent makes powerSeries raise
  // the error for a function that is not finite.
  if (!powerSeries(w, root ? T(T(-1) / T(2)) : T(-1), &g)) return false;
  Series<T> du(u.size(), T(0));
  // The last element stays 0, as it would need a term beyond the end of u. The integration below
  // reads q only up to the element before it.
  for (size_t k = 0; k + 1 < u.size(); ++k) du[k] = T(static_cast<long>(k + 1)) * u[k + 1];
  const Series<T> q = product(du, g);
  r->assign(u.size(), T(0));
  if (!startInverse(id, u[0], &(*r)[0])) return false;
  // Term k of the integral is term k − 1 of q over k. For arctan x about 0, q is 1, 0, −1, …,
  // which gives x − x³/3.
  for (size_t k = 1; k < u.size(); ++k) (*r)[k] = q[k - 1] / T(static_cast<long>(k));
  // The derivative of arccos is that of arcsin negated. The value at the point is already right,
  // so the change of sign starts at 1.
  if (id == kPredefArcCos) {
    for (size_t k = 1; k < u.size(); ++k) (*r)[k] = -(*r)[k];
  }
  return true;
}

template <class T>
struct Context {
  // The length travels with each call, because quotientSeries asks for longer series of its parts
  // than its caller wants.
  Obj** variable;
  T point;
  int32_t n;
};

template <class T>
bool seriesOf(Obj** e, const Context<T>& c, Series<T>* out);

// a/b where both vanish at the point to the same order or a to a higher
// one: the common power of (x − p) is divided out. A denominator of lower
// order is a pole.
template <class T>
bool quotientSeries(Obj** e, const Context<T>& c, Series<T>* out) {
  Series<T> a, b;
  if (!seriesOf(Slot(e, 1), c, &b)) return false;
  int32_t zeros = leadingZeros(b);
  // A denominator that does not vanish at the point needs no extra terms.
  if (zeros == 0) return seriesOf(Slot(e, 0), c, &a) && (*out = quotient(a, b), true);
  Context<T> longer = c;
  // While every known term of the denominator is 0, its order is still open, so the length is
  // doubled until a term shows or the limit is passed. x^5 with 4 terms needs 8 to show its order
  // 5.
  while (zeros == longer.n) {
    if (longer.n > c.n + kMostLeadingZeros) oError(kErrTaylorNotFinite);
    longer.n *= 2;
    if (!seriesOf(Slot(e, 1), longer, &b)) return false;
    zeros = leadingZeros(b);
  }
  // Dividing out the common power costs that many terms, so both series are built again that much
  // longer. For (1 − cos x)/x² with 4 terms, 6 are taken: 0, 0, 1/2, 0, −1/24, 0 loses its first
  // two and leaves exactly 4.
  longer.n = c.n + zeros;
  if (!seriesOf(Slot(e, 1), longer, &b) || !seriesOf(Slot(e, 0), longer, &a)) return false;
  // A numerator that vanishes to a lower order leaves a pole, as in (cos x)/x at 0.
  if (leadingZeros(a) < zeros) oError(kErrTaylorNotFinite);
  a.erase(a.begin(), a.begin() + zeros);
  b.erase(b.begin(), b.begin() + zeros);
  *out = quotient(a, b);
  return true;
}

template <class T>
bool functionSeries(int32_t id, const Series<T>& u, Series<T>* r) {
  Series<T> sn, cs;
  switch (id) {
    case kPredefSin: return sinCosSeries(u, r, &cs);
    case kPredefCos: return sinCosSeries(u, &sn, r);
    case kPredefTan:
      if (!sinCosSeries(u, &sn, &cs)) return false;
      // The tangent has a pole where the cosine is 0.
      if (isZero(cs[0])) oError(kErrTaylorNotFinite);
      *r = quotient(sn, cs);
      return true;
    case kPredefExp: return expSeries(u, r);
    case kPredefLn: return lnSeries(u, r);
    case kPredefSinh:
    case kPredefCosh:
    case kPredefTanh: return hyperbolicSeries(id, u, r);
    case kPredefArcSin:
    case kPredefArcCos:
    case kPredefArcTan:
    case kPredefArSinh:
    case kPredefArTanh: return inverseSeries(id, u, r);
    // With a function not listed here the whole attempt returns false, and taylor.cpp goes on to
    // its derivatives.
    default: return false;
  }
}

// b^u for a constant base b > 0: exp(u·ln b), exp(u) for the constant e.
template <class T>
bool exponentialSeries(Obj** e, const Context<T>& c, Series<T>* out) {
  // The base e needs no logarithm, which keeps e^x about 0 within the exact run.
  if (PredefID(Slot(e, 0)) == kPredefE) {
    Series<T> u;
    return seriesOf(Slot(e, 1), c, &u) && expSeries(u, out);
  }
  T base;
  // Written this way the test also turns away NaN.
  if (!constantOf(Slot(e, 0), &base) || !(base > 0)) return false;
  Series<T> u, lnBase;
  if (!seriesOf(Slot(e, 1), c, &u)) return false;
  // A series of length 1 is enough to get ln b. The exact run passes this only for base 1, so 2^x
  // is done in doubles, as 1, ln 2, (ln 2)²/2, ….
  if (!lnSeries(constantSeries(base, 1), &lnBase)) return false;
  for (T& v : u) v *= lnBase[0];
  return expSeries(u, out);
}

template <class T>
bool sumOrProductSeries(Obj** e, const Context<T>& c, Series<T>* out) {
  const bool sum = (*e)->type == '+';
  *out = constantSeries(T(sum ? 0 : 1), c.n);
  Series<T> a;
  for (int32_t i = 0; i < (*e)->count; ++i) {
    if (!seriesOf(Slot(e, i), c, &a)) return false;
    if (sum) {
      for (int32_t k = 0; k < c.n; ++k) (*out)[k] += a[k];
    } else {
      *out = product(*out, a);
    }
  }
  return true;
}

template <class T>
bool seriesOf(Obj** e, const Context<T>& c, Series<T>* out) {
  // The variable is p + 1·(x − p), so its series is p, 1, 0, …; with a single term there is no
  // place for the 1.
  if (Equivalent(e, c.variable)) {
    *out = constantSeries(c.point, c.n);
    if (c.n > 1) (*out)[1] = 1;
    return true;
  }
  // A part without the variable is valued as a whole, so its own structure needs no case below.
  if (IsConstant(e, c.variable)) {
    T value;
    if (!constantOf(e, &value)) return false;
    *out = constantSeries(value, c.n);
    return true;
  }
  Series<T> a;
  switch ((*e)->type) {
    case '(': return seriesOf(Slot(e, 0), c, out);
    case '-':
      if (!seriesOf(Slot(e, 0), c, out)) return false;
      for (T& v : *out) v = -v;
      return true;
    case '+':
    case '*': return sumOrProductSeries(e, c, out);
    case '/': return quotientSeries(e, c, out);
    // The root is taken as the power 1/2, so it shares the rules for zero and negative arguments.
    case '%': return seriesOf(Slot(e, 0), c, &a) && powerSeries(a, T(T(1) / T(2)), out);
    case '^': {
      // When the exponent holds the variable the base has to be constant, so x^x is not expanded
      // as a series.
      if (!IsConstant(Slot(e, 1), c.variable)) return exponentialSeries(e, c, out);
      T exponent;
      return constantOf(Slot(e, 1), &exponent) && seriesOf(Slot(e, 0), c, &a) && powerSeries(a, exponent, out);
    }
    case ';': {
      const int32_t id = PredefID(Slot(e, 0));
      return id > 0 && seriesOf(Slot(e, 1), c, &a) && functionSeries(id, a, out);
    }
    default: return false;
  }
}

// ---- Coefficient nodes.

Obj** withSign(Obj** magnitude, bool negative) { return negative ? nNegate(magnitude) : magnitude; }

// The double nearest to q > 0, ties to even.
double nearestDouble(const mpq_class& q) {
  mpz_class a = q.get_num();
  mpz_class b = q.get_den();
  // The scaling makes the integer quotient m 55 or 56 bits long, so at least two bits lie below
  // the 53 that are kept. For 1/3 the shift is 55 − (1 − 2) = 56 and m has 55 bits.
  const long shift = kDoubleBits + 2 - (static_cast<long>(mpz_sizeinbase(a.get_mpz_t(), 2)) -
                                        static_cast<long>(mpz_sizeinbase(b.get_mpz_t(), 2)));
  if (shift > 0) a <<= shift; else b <<= -shift;
  mpz_class m, rest;
  mpz_fdiv_qr(m.get_mpz_t(), rest.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  const long drop = static_cast<long>(mpz_sizeinbase(m.get_mpz_t(), 2)) - kDoubleBits;
  const mpz_class half = mpz_class(1) << (drop - 1);
  const mpz_class low = m & ((mpz_class(1) << drop) - 1);
  m >>= drop;
  // The remainder of the division counts as well: low bits of exactly half are a true tie only
  // when nothing is left over, and a tie rounds to the even number.
  const bool up = low > half || (low == half && (rest != 0 || mpz_odd_p(m.get_mpz_t())));
  if (up) m += 1;
  // m now fits a double exactly, so the rounding has been done once, and ldexp only undoes the
  // scaling.
  return std::ldexp(m.get_d(), static_cast<int>(drop - shift));
}

bool fitsInt32(const mpz_class& z) { return z.fits_sint_p(); }

Obj** coefficientNode(const mpq_class& q) {
  const mpq_class magnitude = abs(q);
  const mpz_class& num = magnitude.get_num();
  const mpz_class& den = magnitude.get_den();
  if (sgn(q) == 0) return nZero();
  // Integer nodes hold 32 bits, so a larger numerator or denominator makes the coefficient a
  // decimal: 1/12! stays a quotient, while 1/13! with 6227020800 below becomes a real number.
  if (!fitsInt32(num) || !fitsInt32(den)) return withSign(NewReal(nearestDouble(magnitude)), sgn(q) < 0);
  Obj** n = NewInt(static_cast<int32_t>(num.get_si()));
  if (den == 1) return withSign(n, sgn(q) < 0);
  return withSign(nDiv(n, NewInt(static_cast<int32_t>(den.get_si()))), sgn(q) < 0);
}

Obj** coefficientNode(const Series<mpq_class>& s, size_t k) { return coefficientNode(s[k]); }

// A real coefficient far below both its neighbours is the rounding left of
// a 0 (as sin π leaves about 1e-16), not a term.
bool roundingOfZero(const Series<double>& s, size_t k) {
  const double before = k > 0 ? std::fabs(s[k - 1]) : 0;
  const double after = k + 1 < s.size() ? std::fabs(s[k + 1]) : 0;
  // The larger neighbour sets the measure, and one beyond the end counts as 0. For sin x about π
  // the first value is about 1.2e-16 beside −1 and becomes 0. A value whose neighbours are both 0
  // is kept.
  return std::fabs(s[k]) <= kRoundingOfZero * std::max(before, after);
}

Obj** coefficientNode(const Series<double>& s, size_t k) {
  const double v = s[k];
  if (roundingOfZero(s, k)) return nZero();
  if (v != 0 && std::fabs(v) < kUnCalcFloor) return withSign(NewReal(std::fabs(v)), v < 0);
  return UnCalculate(NewReal(v));
}

bool finite(const Series<mpq_class>&) { return true; }
bool finite(const Series<double>& s) {
  for (double v : s) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

template <class T>
bool nodesOf(Obj** function, const Context<T>& c, std::vector<Obj**>* nodes) {
  Series<T> s;
  // Nothing is added to nodes before the series is complete and finite, so a failed exact run
  // leaves the list as it was for the run with doubles.
  if (!seriesOf(function, c, &s) || !finite(s)) return false;
  for (size_t k = 0; k < s.size(); ++k) nodes->push_back(coefficientNode(s, k));
  return true;
}

// A whole point is exact; a real one of another value is not.
bool exactPoint(double point, mpq_class* exact) {
  if (point != std::floor(point) || std::fabs(point) > kMostExactPoint) return false;
  *exact = mpq_class(point);
  return true;
}
}  // namespace

bool SeriesCoefficientNodes(Obj** function, Obj** variable, Obj** point, int32_t nterms,
                            std::vector<Obj**>* nodes) {
  double at = 0;
  if (point) {
    const OwnedTree value{Calculate(DupObj(point))};
    // A point without a finite real value, such as a free variable, ends the attempt before either
    // run.
    if (!constantOf(value.tree, &at)) return false;
  }
  mpq_class exact;
  // Only a result of false leads on to the doubles; an error raised in the exact run goes straight
  // to the caller.
  if (exactPoint(at, &exact) && nodesOf(function, Context<mpq_class>{variable, exact, nterms}, nodes)) return true;
  return nodesOf(function, Context<double>{variable, at, nterms}, nodes);
}
