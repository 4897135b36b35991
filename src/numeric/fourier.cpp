#include "numeric/fourier.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/breath.h"
#include "base/memory.h"
#include "numeric/tablebuild.h"

namespace {
constexpr double kTwoPi = 6.28318530717959;
constexpr double kNegligibleImaginary = 1e-13;
// A transform breathes every so many values of its array.
constexpr int64_t kBreathMask = 0x3FFF;

// A block of doubles from the memory the program watches, freed on every
// way out.
struct WorkArray {
  double* data;
  explicit WorkArray(int64_t count)
      : data(static_cast<double*>(oAllocMem(static_cast<int32_t>(count * sizeof(double))))) {}
  ~WorkArray() { oDisposeMem(data); }
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;
};

void bitReverse(double* data, int64_t n) {
  int64_t j = 1;
  for (int64_t i = 1; i < n; i += 2) {
    if (j > i) {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    int64_t m = n / 2;
    while (m >= 2 && j > m) {
      j -= m;
      m /= 2;
    }
    j += m;
    if ((i & 0x3FF) == 1) oTakeABreath();
  }
}

// The twiddle factors w_m of a stage of width mmax, for m = 1, 3, ...,
// mmax - 1, as pairs (real, imaginary) from index 0: the trigonometric
// recurrence that steps from one to the next, so that each is the same to
// the last bit whatever order the butterflies take.
void stageTwiddles(double theta, int64_t mmax, std::vector<double>* twiddles) {
  const double wtemp0 = std::sin(0.5 * theta);
  const double wpr = -2.0 * wtemp0 * wtemp0;
  const double wpi = std::sin(theta);
  twiddles->resize(static_cast<size_t>(mmax));
  double wr = 1.0, wi = 0.0;
  for (int64_t m = 1; m < mmax; m += 2) {
    (*twiddles)[m - 1] = wr;
    (*twiddles)[m] = wi;
    const double wtemp = wr;
    wr = wr * wpr - wi * wpi + wr;
    wi = wi * wpr + wtemp * wpi + wi;
  }
}

// The values of the table into the work array from index 1, each part
// multiplied by scale, zeros after them up to N.
void loadValues(Obj** table, double* data, int32_t N, double scale) {
  const int32_t n = TableOf(table)->domain1.nvalues;
  const bool complex = TableOf(table)->iscomplex;
  const double* values = TableValues(table);
  for (int32_t k = 0; k < n; ++k) {
    data[2 * k + 1] = (complex ? values[2 * k] : values[k]) * scale;
    data[2 * k + 2] = complex ? values[2 * k + 1] * scale : 0.0;
  }
  for (int64_t i = 2 * int64_t{n} + 1; i <= 2 * int64_t{N}; ++i) data[i] = 0.0;
}

bool hasImaginaryPart(const double* data, int32_t N, double s) {
  for (int32_t k = 1; k <= N; ++k)
    if (std::fabs(data[2 * k] * s) > kNegligibleImaginary) return true;
  return false;
}

// The transformed values scaled by s into a new table of N values.
Obj** tableOfResult(double* data, int32_t N, double s, double incr) {
  const double step = 1.0 / (N * incr);
  if (!hasImaginaryPart(data, N, s)) {
    Obj** table = NewR1Table(0, step, N, nullptr);
    for (int32_t k = 0; k < N; ++k) TableValues(table)[k] = data[2 * k + 1] * s;
    return table;
  }
  Obj** table = NewC1Table(0, step, N, nullptr);
  for (int64_t i = 0; i < 2 * int64_t{N}; ++i) TableValues(table)[i] = data[i + 1] * s;
  return table;
}
}  // namespace

void Fourier1(double* data, int32_t nn, int isign) {
  const int64_t n = 2 * int64_t{nn};
  bitReverse(data, n);
  std::vector<double> twiddles;
  for (int64_t mmax = 2; n > mmax;) {
    const int64_t istep = 2 * mmax;
    stageTwiddles(kTwoPi / (isign * static_cast<double>(mmax)), mmax, &twiddles);
    // Each block of the stage in turn, its butterflies in memory order: each
    // pair of values meets once in a stage, so the order changes no value.
    for (int64_t block = 1; block <= n - istep + 1; block += istep) {
      for (int64_t m = 1; m < mmax; m += 2) {
        const double wr = twiddles[m - 1], wi = twiddles[m];
        const int64_t i = block + m - 1;
        const int64_t j = i + mmax;
        const double tempr = wr * data[j] - wi * data[j + 1];
        const double tempi = wr * data[j + 1] + wi * data[j];
        data[j] = data[i] - tempr;
        data[j + 1] = data[i + 1] - tempi;
        data[i] += tempr;
        data[i + 1] += tempi;
      }
      if ((block & kBreathMask) == 1) oTakeABreath();
    }
    mmax = istep;
    oTakeABreath();
  }
}

void IsPowerOfTwo(int32_t n, uint8_t* ans, int32_t* nextN) {
  int32_t p = 2;
  while (p < n && p < kLongestPowerOfTwo) p *= 2;
  *ans = p == n ? 1 : 0;
  *nextN = p;
}

int32_t FourierLength(int32_t n) {
  uint8_t whole = 0;
  int32_t p = 2;
  IsPowerOfTwo(n, &whole, &p);
  while (p < n) p *= 2;
  return p;
}

Obj** FourierOfTable(Obj** table, bool inverse) {
  const int32_t N = FourierLength(TableOf(table)->domain1.nvalues);
  const double incr = TableOf(table)->domain1.incr;
  const WorkArray work(2 * int64_t{N} + 2);
  work.data[0] = 0.0;
  loadValues(table, work.data, N, inverse ? N : 1.0);
  Fourier1(work.data, N, inverse ? -1 : 1);
  return tableOfResult(work.data, N, 1.0 / N, incr);
}
