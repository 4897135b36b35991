// Factoring over the rationals into linear and quadratic factors
// (algebra/ratfactor.h).
#include "algebra/ratfactor.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numeric>

namespace {
using Wide = __int128;
constexpr int64_t kLargest = int64_t{1} << 52;
// Candidates p/q of rational roots are taken from divisors up to this size.
constexpr int64_t kLargestDivisor = 100000;

int degreeOf(const IntegerPoly& p) { return static_cast<int>(p.size()) - 1; }

bool fits(Wide v) { return v < kLargest && v > -kLargest; }

// p divided by d exactly into *quotient: false when the division leaves a
// remainder or a coefficient that is no integer.
bool dividesExactly(const IntegerPoly& p, const IntegerPoly& d, IntegerPoly* quotient) {
  const int n = degreeOf(p), m = degreeOf(d);
  if (n < m) return false;
  std::vector<Wide> rest(p.begin(), p.end());
  IntegerPoly q(n - m + 1, 0);
  for (int k = n - m; k >= 0; --k) {
    const Wide top = rest[k + m];
    if (top % d[m] != 0) return false;
    const Wide c = top / d[m];
    if (!fits(c)) return false;
    q[k] = static_cast<int64_t>(c);
    for (int j = 0; j <= m; ++j) {
      rest[k + j] -= c * d[j];
      if (!fits(rest[k + j])) return false;
    }
  }
  for (int j = 0; j < m; ++j)
    if (rest[j] != 0) return false;
  *quotient = q;
  return true;
}

int64_t contentOf(const IntegerPoly& p) {
  int64_t g = 0;
  for (int64_t c : p) g = std::gcd(g, c < 0 ? -c : c);
  return g == 0 ? 1 : g;
}

// The divisors of |v| up to kLargestDivisor (v not 0).
std::vector<int64_t> divisorsOf(int64_t v) {
  v = v < 0 ? -v : v;
  std::vector<int64_t> out;
  for (int64_t d = 1; d <= v && d <= kLargestDivisor; ++d)
    if (v % d == 0) out.push_back(d);
  return out;
}

void addFactor(std::vector<PolyFactor>* factors, const IntegerPoly& f) {
  for (PolyFactor& known : *factors) {
    if (known.factor == f) {
      ++known.power;
      return;
    }
  }
  factors->push_back({f, 1});
}

// Divides every factor f out of *p as often as it goes.
void divideOut(IntegerPoly* p, const IntegerPoly& f, std::vector<PolyFactor>* factors) {
  IntegerPoly q;
  while (degreeOf(*p) >= degreeOf(f) && dividesExactly(*p, f, &q)) {
    *p = q;
    addFactor(factors, f);
  }
}

// The linear factors q·x − r of p for its rational roots r/q.
void takeRationalRoots(IntegerPoly* p, std::vector<PolyFactor>* factors) {
  while (degreeOf(*p) >= 1 && (*p)[0] == 0) {
    p->erase(p->begin());
    addFactor(factors, {0, 1});
  }
  if (degreeOf(*p) < 1) return;
  const std::vector<int64_t> tops = divisorsOf((*p)[0]);
  const std::vector<int64_t> bottoms = divisorsOf(p->back());
  for (int64_t q : bottoms) {
    for (int64_t r : tops) {
      if (std::gcd(q, r) != 1) continue;
      for (int64_t sign : {1, -1}) {
        if (degreeOf(*p) < 1) return;
        divideOut(p, {-sign * r, q}, factors);
      }
    }
  }
}

// The complex roots of p (degree 3 or more) by simultaneous iteration.
std::vector<std::complex<double>> numericRoots(const IntegerPoly& p) {
  const int n = degreeOf(p);
  std::vector<std::complex<double>> monic(n + 1);
  for (int k = 0; k <= n; ++k) monic[k] = static_cast<double>(p[k]) / static_cast<double>(p[n]);
  std::vector<std::complex<double>> z(n);
  const std::complex<double> seed(0.4, 0.9);
  for (int k = 0; k < n; ++k) z[k] = std::pow(seed, k);
  for (int round = 0; round < 2000; ++round) {
    double change = 0;
    for (int k = 0; k < n; ++k) {
      std::complex<double> value = monic[n];
      for (int j = n - 1; j >= 0; --j) value = value * z[k] + monic[j];
      std::complex<double> denominator = 1;
      for (int j = 0; j < n; ++j)
        if (j != k) denominator *= z[k] - z[j];
      if (std::abs(denominator) == 0) denominator = 1e-12;
      const std::complex<double> step = value / denominator;
      z[k] -= step;
      change = std::max(change, std::abs(step));
    }
    if (change < 1e-14) break;
  }
  return z;
}

bool nearInteger(double v, int64_t* out) {
  const double r = std::round(v);
  if (std::fabs(v - r) > 1e-5 * std::max(1.0, std::fabs(v)) || std::fabs(r) > 1e12) return false;
  *out = static_cast<int64_t>(r);
  return true;
}

// A quadratic factor of p over the rationals, from a pair of its roots
// whose sum and product are real; false when there is none.
bool quadraticFactor(const IntegerPoly& p, IntegerPoly* found) {
  const std::vector<std::complex<double>> z = numericRoots(p);
  const std::vector<int64_t> leads = divisorsOf(p.back());
  for (size_t i = 0; i < z.size(); ++i) {
    for (size_t j = i + 1; j < z.size(); ++j) {
      const std::complex<double> s = z[i] + z[j], m = z[i] * z[j];
      if (std::fabs(s.imag()) > 1e-6 || std::fabs(m.imag()) > 1e-6) continue;
      for (int64_t a : leads) {
        int64_t b = 0, c = 0;
        if (!nearInteger(-a * s.real(), &b) || !nearInteger(a * m.real(), &c)) continue;
        IntegerPoly candidate = {c, b, a};
        const int64_t g = contentOf(candidate);
        for (int64_t& k : candidate) k /= g;
        IntegerPoly q;
        if (dividesExactly(p, candidate, &q)) {
          *found = candidate;
          return true;
        }
      }
    }
  }
  return false;
}
}  // namespace

bool FactorOverRationals(const IntegerPoly& p, std::vector<PolyFactor>* factors, int64_t* constant) {
  factors->clear();
  if (degreeOf(p) < 1 || p.back() == 0) return false;
  for (int64_t c : p)
    if (!fits(c)) return false;
  IntegerPoly rest = p;
  const int64_t content = contentOf(rest);
  for (int64_t& c : rest) c /= content;
  if (rest.back() < 0) {
    for (int64_t& c : rest) c = -c;
  }
  takeRationalRoots(&rest, factors);
  while (degreeOf(rest) >= 3) {
    IntegerPoly quadratic;
    if (!quadraticFactor(rest, &quadratic)) return false;
    divideOut(&rest, quadratic, factors);
  }
  if (degreeOf(rest) >= 1) {
    const int64_t g = contentOf(rest);
    IntegerPoly primitive = rest;
    for (int64_t& c : primitive) c /= g;
    addFactor(factors, primitive);
    rest = {g};
  }
  *constant = (p.back() < 0 ? -content : content) * rest[0];
  return true;
}
