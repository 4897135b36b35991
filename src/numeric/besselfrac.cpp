#include "numeric/besselfrac.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "base/integers.h"
#include "base/breath.h"

namespace {
constexpr double kTolerance = 1e-10;  // convergence of every loop
constexpr double kFloor = 1e-30;      // smallest magnitude in Lentz's method
constexpr int kMaxSteps = 10000;      // most steps of every loop
constexpr double kSwitchPoint = 2.0;  // Temme's series below, CF2 from here on
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Chebyshev expansions of gam1 and gam2 in 8x² − 1.
constexpr double c1[7] = {-1.142022680371172, 0.006516511267076, 0.000308709017308,
                          -3.4706269649e-6,   6.943764e-9,       3.678e-11,
                          -1.36e-13};
constexpr double c2[8] = {1.843740587300906, -0.076852840844786, 0.001271927136655, -4.971736704e-6,
                          -3.312612e-8,      2.4231e-10,         -1.7e-13,          -1e-15};

bool outsideDomain(double x, double xnu) {
  return !(x > 0.0) || !(xnu >= 0.0) || xnu > kMaxBesselOrder;
}

void storeNaN(double* a, double* b, double* c, double* d) { *a = *b = *c = *d = kNaN; }

// Below this magnitude z/sin z, sinh z/z and sin z/z are taken as 1.
bool tiny(double z) { return std::fabs(z) < kTolerance; }

// What both Temme series start from at order mu and x < 2.
struct TemmeStart {
  double ff;     // fact·(gam1·cosh e + gam2·fact2·d), before the J/Y scaling
  double expe;   // exp(μ·(−ln(x/2)))
  double gampl;  // 1/Γ(1 + μ)
  double gammi;  // 1/Γ(1 − μ)
};

TemmeStart temmeStart(double x, double mu) {
  const double pimu = kPi * mu;
  const double fact = tiny(pimu) ? 1.0 : pimu / std::sin(pimu);
  const double d = -std::log(0.5 * x);
  const double e = mu * d;
  const double fact2 = tiny(e) ? 1.0 : std::sinh(e) / e;
  double gam1, gam2, gampl, gammi;
  cheb(mu, &gam1, &gam2, &gampl, &gammi);
  return {fact * (gam1 * std::cosh(e) + gam2 * fact2 * d), std::exp(e), gampl, gammi};
}

// ---- J and Y ----

// CF1 for Jν′/Jν by the modified Lentz method; isign ends as the sign of the
// unnormalised Jν. False when it does not converge.
bool cf1JY(double xnu, double xi, double* h, int* isign) {
  const double xi2 = 2.0 * xi;
  *isign = 1;
  *h = std::fmax(xnu * xi, kFloor);
  double b = xi2 * xnu;
  double d = 0.0;
  double c = *h;
  for (int i = 1; i <= kMaxSteps; ++i) {
    b += xi2;
    d = b - d;
    if (std::fabs(d) < kFloor) d = kFloor;
    c = b - 1.0 / c;
    if (std::fabs(c) < kFloor) c = kFloor;
    d = 1.0 / d;
    const double del = c * d;
    *h *= del;
    if (d < 0.0) *isign = -*isign;
    if (std::fabs(del - 1.0) < kTolerance) return true;
    oTakeABreath();
  }
  return false;
}

// Yμ and Yμ+1 by Temme's series (x < 2). False when it does not converge.
bool temmeY(double x, double mu, double* rymu, double* ry1) {
  const TemmeStart start = temmeStart(x, mu);
  const double x2 = 0.5 * x;
  const double pimu2 = 0.5 * kPi * mu;
  const double fact3 = tiny(pimu2) ? 1.0 : std::sin(pimu2) / pimu2;
  const double r = kPi * pimu2 * fact3 * fact3;
  double ff = 2.0 / kPi * start.ff;
  double p = start.expe / (start.gampl * kPi);
  double q = 1.0 / (start.expe * kPi * start.gammi);
  double c = 1.0;
  const double d = -x2 * x2;
  double sum = ff + r * q;
  double sum1 = p;
  for (int i = 1; i <= kMaxSteps; ++i) {
    ff = (i * ff + p + q) / (i * i - mu * mu);
    c *= d / i;
    p /= i - mu;
    q /= i + mu;
    const double del = c * (ff + r * q);
    sum += del;
    sum1 += c * p - i * del;
    if (std::fabs(del) < (1.0 + std::fabs(sum)) * kTolerance) {
      *rymu = -sum;
      *ry1 = -sum1 * (2.0 / x);
      return true;
    }
    oTakeABreath();
  }
  return false;
}

// One step of the complex continued fraction: (p, q) times (cr, ci)·(dr, di).
// Returns |dl − 1| for the convergence test.
double multiplyPQ(double cr, double ci, double dr, double di, double* p, double* q) {
  const double dlr = cr * dr - ci * di;
  const double dli = cr * di + ci * dr;
  const double temp = *p * dlr - *q * dli;
  *q = *p * dli + *q * dlr;
  *p = temp;
  return std::fabs(dlr - 1.0) + std::fabs(dli);
}

// p + iq = (Jμ′ + iYμ′)/(Jμ + iYμ) by Steed's method (x ≥ 2). False when it
// does not converge.
bool cf2Steed(double x, double mu, double* p, double* q) {
  const double xi = 1.0 / x;
  double a = 0.25 - mu * mu;
  *p = -0.5 * xi;
  *q = 1.0;
  const double br = 2.0 * x;
  double bi = 2.0;
  const double fact = a * xi / (*p * *p + *q * *q);
  double cr = br + *q * fact;
  double ci = bi + *p * fact;
  const double den = br * br + bi * bi;
  double dr = br / den;
  double di = -bi / den;
  multiplyPQ(cr, ci, dr, di, p, q);
  for (int i = 2; i <= kMaxSteps; ++i) {
    a += 2 * (i - 1);
    bi += 2.0;
    dr = a * dr + br;
    di = a * di + bi;
    if (std::fabs(dr) + std::fabs(di) < kFloor) dr = kFloor;
    const double factor = a / (cr * cr + ci * ci);
    cr = br + cr * factor;
    ci = bi - ci * factor;
    if (std::fabs(cr) + std::fabs(ci) < kFloor) cr = kFloor;
    const double square = dr * dr + di * di;
    dr /= square;
    di /= -square;
    if (multiplyPQ(cr, ci, dr, di, p, q) < kTolerance) return true;
    oTakeABreath();
  }
  return false;
}

// Jμ, Yμ and Yμ+1 at the small order from Temme's series or CF2, given
// f = Jμ′/Jμ and the unnormalised Jμ (for its sign). False when the loop
// does not converge.
bool smallOrderJY(double x, double mu, double f, double rjl, double* rjmu, double* rymu,
                  double* ry1) {
  const double xi = 1.0 / x;
  const double w = 2.0 * xi / kPi;
  if (x < kSwitchPoint) {
    if (!temmeY(x, mu, rymu, ry1)) return false;
    const double rymup = mu * xi * *rymu - *ry1;
    *rjmu = w / (rymup - f * *rymu);
    return true;
  }
  double p, q;
  if (!cf2Steed(x, mu, &p, &q)) return false;
  const double gam = (p - f) / q;
  *rjmu = std::copysign(std::sqrt(w / ((p - f) * gam + q)), rjl);
  *rymu = *rjmu * gam;
  const double rymup = *rymu * (p + q / gam);
  *ry1 = mu * xi * *rymu - rymup;
  return true;
}

// ---- I and K ----

// CF1 for Iν′/Iν by the modified Lentz method. False when it does not
// converge.
bool cf1IK(double xnu, double xi, double* h) {
  const double xi2 = 2.0 * xi;
  *h = std::fmax(xnu * xi, kFloor);
  double b = xi2 * xnu;
  double d = 0.0;
  double c = *h;
  for (int i = 1; i <= kMaxSteps; ++i) {
    b += xi2;
    d = 1.0 / (b + d);
    c = b + 1.0 / c;
    const double del = c * d;
    *h *= del;
    if (std::fabs(del - 1.0) < kTolerance) return true;
    oTakeABreath();
  }
  return false;
}

// Kμ and Kμ+1 by Temme's series (x < 2). False when it does not converge.
bool temmeK(double x, double mu, double* rkmu, double* rk1) {
  const TemmeStart start = temmeStart(x, mu);
  const double x2 = 0.5 * x;
  double ff = start.ff;
  double sum = ff;
  double p = 0.5 * start.expe / start.gampl;
  double q = 0.5 / (start.expe * start.gammi);
  double c = 1.0;
  const double d = x2 * x2;
  double sum1 = p;
  for (int i = 1; i <= kMaxSteps; ++i) {
    ff = (i * ff + p + q) / (i * i - mu * mu);
    c *= d / i;
    p /= i - mu;
    q /= i + mu;
    const double del = c * ff;
    sum += del;
    sum1 += c * (p - i * ff);
    if (std::fabs(del) < std::fabs(sum) * kTolerance) {
      *rkmu = sum;
      *rk1 = sum1 * (2.0 / x);
      return true;
    }
    oTakeABreath();
  }
  return false;
}

// Kμ and Kμ+1 by the Steed–Temme continued fraction (x ≥ 2). False when it
// does not converge.
bool cf2Temme(double x, double mu, double* rkmu, double* rk1) {
  double b = 2.0 * (1.0 + x);
  double d = 1.0 / b;
  double h = d;
  double delh = d;
  double q1 = 0.0;
  double q2 = 1.0;
  const double a1 = 0.25 - mu * mu;
  double q = a1;
  double c = a1;
  double a = -a1;
  double s = 1.0 + q * delh;
  for (int i = 2; i <= kMaxSteps; ++i) {
    a -= 2 * (i - 1);
    c = -a * c / i;
    const double qnew = (q1 - b * q2) / a;
    q1 = q2;
    q2 = qnew;
    q += c * qnew;
    b += 2.0;
    d = 1.0 / (b + a * d);
    delh = (b * d - 1.0) * delh;
    h += delh;
    const double dels = q * delh;
    s += dels;
    if (std::fabs(dels / s) < kTolerance) {
      h *= a1;
      *rkmu = std::sqrt(kPi / (2.0 * x)) * std::exp(-x) / s;
      *rk1 = *rkmu * (mu + x + 0.5 - h) * (1.0 / x);
      return true;
    }
    oTakeABreath();
  }
  return false;
}
}  // namespace

double chebev(double a, double b, const double* c, int m, double x) {
  if ((x - a) * (x - b) > 0.0) return kNaN;
  const double y = (2.0 * x - a - b) / (b - a);
  const double y2 = 2.0 * y;
  double d = 0.0;
  double dd = 0.0;
  for (int j = m - 1; j >= 1; --j) {
    const double sv = d;
    d = y2 * d - dd + c[j];
    dd = sv;
  }
  return y * d - dd + 0.5 * c[0];
}

void cheb(double x, double* gam1, double* gam2, double* gampl, double* gammi) {
  const double xx = 8.0 * x * x - 1.0;
  *gam1 = chebev(-1.0, 1.0, c1, 7, xx);
  *gam2 = chebev(-1.0, 1.0, c2, 8, xx);
  *gampl = *gam2 - x * *gam1;
  *gammi = *gam2 + x * *gam1;
}

void BesselJY(double x, double xnu, double* rj, double* ry, double* rjp, double* ryp) {
  if (outsideDomain(x, xnu)) return storeNaN(rj, ry, rjp, ryp);
  const int32_t nl =
      x < kSwitchPoint ? oSaturateToInt32(xnu + 0.5) : std::max(0, oSaturateToInt32(xnu - x + 1.5));
  const double mu = xnu - nl;
  const double xi = 1.0 / x;
  double h;
  int isign;
  if (!cf1JY(xnu, xi, &h, &isign)) return storeNaN(rj, ry, rjp, ryp);

  // Recur the unnormalised Jν and Jν′ down to order μ.
  double rjl = isign * kFloor;
  double rjpl = h * rjl;
  const double rjl1 = rjl;
  const double rjp1 = rjpl;
  double fact = xnu * xi;
  for (int32_t l = nl; l >= 1; --l) {
    const double t = fact * rjl + rjpl;
    fact -= xi;
    rjpl = fact * t - rjl;
    rjl = t;
    oTakeABreath();
  }
  if (rjl == 0.0) rjl = kTolerance;
  const double f = rjpl / rjl;

  double rjmu, rymu, ry1;
  if (!smallOrderJY(x, mu, f, rjl, &rjmu, &rymu, &ry1)) return storeNaN(rj, ry, rjp, ryp);

  const double scale = rjmu / rjl;
  *rj = rjl1 * scale;
  *rjp = rjp1 * scale;
  for (int64_t i = 1; i <= nl; ++i) {
    const double next = (mu + i) * (2.0 * xi) * ry1 - rymu;
    rymu = ry1;
    ry1 = next;
    oTakeABreath();
  }
  *ry = rymu;
  *ryp = xnu * xi * rymu - ry1;
}

void BesselIK(double x, double xnu, double* ri, double* rk, double* rip, double* rkp) {
  if (outsideDomain(x, xnu)) return storeNaN(ri, rk, rip, rkp);
  const int32_t nl = oSaturateToInt32(xnu + 0.5);
  const double mu = xnu - nl;
  const double xi = 1.0 / x;
  double h;
  if (!cf1IK(xnu, xi, &h)) return storeNaN(ri, rk, rip, rkp);

  // Recur the unnormalised Iν and Iν′ down to order μ.
  double ril = kFloor;
  double ripl = h * ril;
  const double ril1 = ril;
  const double rip1 = ripl;
  double fact = xnu * xi;
  for (int32_t l = nl; l >= 1; --l) {
    const double t = fact * ril + ripl;
    fact -= xi;
    ripl = fact * t + ril;
    ril = t;
    oTakeABreath();
  }
  const double f = ripl / ril;

  double rkmu, rk1;
  const bool converged =
      x < kSwitchPoint ? temmeK(x, mu, &rkmu, &rk1) : cf2Temme(x, mu, &rkmu, &rk1);
  if (!converged) return storeNaN(ri, rk, rip, rkp);

  const double rkmup = mu * xi * rkmu - rk1;
  const double rimu = xi / (f * rkmu - rkmup);
  *ri = rimu * ril1 / ril;
  *rip = rimu * rip1 / ril;
  for (int64_t i = 1; i <= nl; ++i) {
    const double next = (mu + i) * (2.0 * xi) * rk1 + rkmu;
    rkmu = rk1;
    rk1 = next;
    oTakeABreath();
  }
  *rk = rkmu;
  *rkp = xnu * xi * rkmu - rk1;
}
