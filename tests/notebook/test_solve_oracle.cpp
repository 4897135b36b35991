/*
 * Solves polynomial equations by factoring and compares the solutions, as complex numbers, with
 * roots known beforehand. Each equation is added behind the lines of the one before, so the lines
 * after its index are those the command derived from it. The comparison runs both ways and then by
 * count, which together catch wrong, missing and repeated roots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "algebra/commands.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
using Roots = std::vector<std::complex<double>>;

// Solve by Factoring of polynomials whose roots are known exactly: the
// solutions of each equation, by value, each root in one line whose
// unknown is the declared variable.
struct OracleCase {
  const char* polynomial;
  // Used in failure messages alone; the equation is built from polynomial.
  const char* written;
  Roots roots;
};
// Defined ahead of the table because objects of one source file are initialized in order and the
// table copies this value.
const double kRoot2 = std::sqrt(2.0);
const OracleCase kOracleCases[] = {
    {"(+ (^ x 2) (- (* 5 x)) 6)", "x^2 - 5x + 6", {2, 3}},
    {"(+ (* 2 (^ x 2)) (- (* 3 x)) 1)", "2x^2 - 3x + 1", {1, 0.5}},
    {"(+ (^ x 2) (- 2))", "x^2 - 2", {kRoot2, -kRoot2}},
    {"(+ (^ x 2) 1)", "x^2 + 1", {{0, 1}, {0, -1}}},
    {"(+ (^ x 3) (- (* 6 (^ x 2))) (* 11 x) (- 6))", "x^3 - 6x^2 + 11x - 6", {1, 2, 3}},
    {"(+ (^ x 3) (- x))", "x^3 - x", {-1, 0, 1}},
    {"(+ (^ x 4) (- (* 5 (^ x 2))) 4)", "x^4 - 5x^2 + 4", {-2, -1, 1, 2}},
    {"(+ (* 4 (^ x 4)) (- (* 17 (^ x 2))) 4)", "4x^4 - 17x^2 + 4", {-2, -0.5, 0.5, 2}},
    {"(+ (^ x 5) (- (* 5 (^ x 3))) (* 4 x))", "x^5 - 5x^3 + 4x", {-2, -1, 0, 1, 2}},
    {"(+ (^ x 6) (- (* 14 (^ x 4))) (* 49 (^ x 2)) (- 36))", "x^6 - 14x^4 + 49x^2 - 36", {-3, -2, -1, 1, 2, 3}},
};

bool holds(const Roots& roots, std::complex<double> value) {
  for (const auto& r : roots) {
    // The tolerance is 1e-9 for roots up to size 1 and grows with larger ones, so that a root of 0
    // can be matched too: 3 allows 3e-9.
    if (std::abs(r - value) <= 1e-9 * std::max(1.0, std::abs(r))) return true;
  }
  return false;
}

class SolveOracle : public AlgebraLines {};

TEST_F(SolveOracle, TheSolutionsAreThePolynomialsKnownRoots) {
  for (const OracleCase& c : kOracleCases) {
    given(std::string("(A (= ") + c.polynomial + " 0))");
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(expr(source));
    ASSERT_EQ(run(DoSolveByFactoring), 0) << c.written;
    Roots found;
    for (int32_t i = source + 1; i < lineCount(); ++i) {
      Obj** e = expr(i);
      // Intermediate lines, such as a factored equation, are passed over; a solution has a
      // variable alone on the left and a constant on the right.
      if ((*e)->type != '=' || (*Slot(e, 0))->type != 'v' || !IsConstant(Slot(e, 1), nullptr)) continue;
      const cx value = CalcToComplex(Slot(e, 1));
      found.emplace_back(value.re, value.im);
    }
    for (const auto& value : found) EXPECT_TRUE(holds(c.roots, value)) << c.written << ": " << value.real() << " " << value.imag();
    for (const auto& root : c.roots) EXPECT_TRUE(holds(found, root)) << c.written << ": missing " << root.real() << " " << root.imag() << "\n" << linesFrom(source);
    EXPECT_EQ(found.size(), c.roots.size()) << c.written << ": each root is solved by one line\n" << linesFrom(source);
  }
}
}  // namespace
