/*
 * Checks the discrete Fourier transform at two levels: FourierOfTable, which takes a table and
 * returns a new one, and Fourier1, which works in place on a raw array. The helpers copy a table
 * into plain complex numbers so that results can be compared after the table is disposed. The
 * table transform pads to a power of two and scales by the length; the raw routine does neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "expr/obj.h"
#include "numeric/fourier.h"
#include "numeric/tablebuild.h"
#include "support/runtime.h"

namespace {
class FourierTransform : public ModelTest {};

struct Values {
  bool complex;
  double start, incr;
  std::vector<std::complex<double>> v;
};

Values valuesOf(Obj** table) {
  const Table* t = TableOf(table);
  Values out{t->iscomplex != 0, t->domain1.start, t->domain1.incr, {}};
  for (int32_t k = 0; k < t->domain1.nvalues; ++k) {
    // Complex tables store real and imaginary parts in turn, so value k starts at index 2k; real
    // tables hold it at index k.
    const double* v = TableValues(table) + (t->iscomplex ? 2 * k : k);
    out.v.emplace_back(v[0], t->iscomplex ? v[1] : 0.0);
  }
  return out;
}

// Disposes the result but not the table passed in, which stays with the caller.
Values transformed(Obj** table, bool inverse) {
  Obj** result = FourierOfTable(table, inverse);
  Values v = valuesOf(result);
  DispObj(result);
  return v;
}

void expectNear(const Values& got, const std::vector<std::complex<double>>& want) {
  // A wrong length ends this helper alone, before the loop could read past the shorter vector; the
  // calling test continues.
  ASSERT_EQ(got.v.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got.v[k].real(), want[k].real(), 1e-15) << "value " << k;
    EXPECT_NEAR(got.v[k].imag(), want[k].imag(), 1e-15) << "value " << k;
  }
}

// The suggested length is at least 2 and at most 2^20: 0 and 1 both give 2, 65 gives 128, and 2^20
// + 1 is held at 2^20. The starting value 9 would show that whole was never written.
TEST_F(FourierTransform, PowersOfTwoUpToTwoToTheTwenty) {
  struct Case {
    int32_t n;
    uint8_t whole;
    int32_t next;
  } cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 1, 2}, {3, 0, 4}, {64, 1, 64}, {65, 0, 128},
               {1 << 20, 1, 1 << 20}, {(1 << 20) + 1, 0, 1 << 20}};
  for (const Case& c : cases) {
    uint8_t whole = 9;
    int32_t next = 0;
    IsPowerOfTwo(c.n, &whole, &next);
    EXPECT_EQ(whole, c.whole) << c.n;
    EXPECT_EQ(next, c.next) << c.n;
  }
  EXPECT_EQ(FourierLength((1 << 20) + 1), 1 << 21) << "a longer table is transformed at its own power of two";
}

TEST_F(FourierTransform, AConstantTableGivesItsMeanAtZero) {
  const double ones[] = {1, 1, 1, 1};
  Obj** table = NewR1Table(0, 0.5, 4, ones);
  const Values v = transformed(table, false);
  EXPECT_FALSE(v.complex);
  EXPECT_EQ(v.start, 0);
  EXPECT_EQ(v.incr, 0.5);
  expectNear(v, {1, 0, 0, 0});
  DispObj(table);
}

// A 1 at position 1 transforms to i^k / 4, which fixes two conventions: the forward exponent is
// positive, and the division by the length happens in the forward direction. The inverse therefore
// returns the impulse unscaled, as a real table again.
TEST_F(FourierTransform, AnImpulseGivesPowersOfIAndComesBack) {
  const double impulse[] = {0, 1, 0, 0};
  Obj** table = NewR1Table(0, 1, 4, impulse);
  Obj** forward = FourierOfTable(table, false);
  const Values v = valuesOf(forward);
  EXPECT_TRUE(v.complex);
  expectNear(v, {{0.25, 0}, {0, 0.25}, {-0.25, 0}, {0, -0.25}});
  const Values back = transformed(forward, true);
  EXPECT_FALSE(back.complex);
  expectNear(back, {0, 1, 0, 0});
  DispObj(forward);
  DispObj(table);
}

TEST_F(FourierTransform, ShortTablesArePaddedWithZeros) {
  const cx three[] = {{1, 0}, {2, 0}, {3, 0.5}};
  Obj** table = NewC1Table(0, 1, 3, three);
  const Values v = transformed(table, false);
  ASSERT_EQ(v.v.size(), 4u);
  // With the fourth value 0: X0 = (6 + 0.5i) / 4.
  EXPECT_NEAR(v.v[0].real(), 1.5, 1e-15);
  EXPECT_NEAR(v.v[0].imag(), 0.125, 1e-15) << "the third value's imaginary part is kept";
  DispObj(table);

  const double one[] = {3};
  Obj** single = NewR1Table(0, 1, 1, one);
  // One value is padded to length 2, so both results are 3 / 2.
  expectNear(transformed(single, false), {1.5, 1.5});
  DispObj(single);
}

// The routine against the sum it stands for, in long double.
TEST_F(FourierTransform, SixtyFourValuesMatchTheDirectSum) {
  constexpr int32_t N = 64;
  // The routine counts from 1: value j has its real part at 2j + 1 and its imaginary part at 2j +
  // 2, and element 0 is not used.
  std::vector<double> data(2 * N + 2);
  std::vector<std::complex<long double>> x(N);
  for (int32_t j = 0; j < N; ++j) {
    x[j] = {std::sin(0.3L * j) + 0.1L * j, std::cos(1.7L * j * j)};
    data[2 * j + 1] = static_cast<double>(x[j].real());
    data[2 * j + 2] = static_cast<double>(x[j].imag());
  }
  for (int isign : {1, -1}) {
    std::vector<double> work = data;
    // The pointer passed is to element 0, not to the first value. The work array is a fresh copy
    // for each sign because the transform overwrites it.
    Fourier1(work.data(), N, isign);
    for (int32_t k = 0; k < N; ++k) {
      std::complex<long double> sum = 0;
      for (int32_t j = 0; j < N; ++j) {
        const long double angle = isign * 2 * 3.14159265358979323846264338327950288L * j * k / N;
        sum += x[j] * std::complex<long double>(std::cos(angle), std::sin(angle));
      }
      // Compared with the plain sum, with no division by N.
      EXPECT_NEAR(work[2 * k + 1], static_cast<double>(sum.real()), 1e-12) << isign << " " << k;
      EXPECT_NEAR(work[2 * k + 2], static_cast<double>(sum.imag()), 1e-12) << isign << " " << k;
    }
  }
}
}  // namespace
