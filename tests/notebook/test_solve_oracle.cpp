#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "algebra/commands.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
// Solve by Factoring beside another computer algebra system, sympy, run as
// a program: the solutions of each equation, by value.
struct OracleCase {
  const char* polynomial;
  const char* sympy;
};
constexpr OracleCase kOracleCases[] = {
    {"(+ (^ x 2) (- (* 5 x)) 6)", "x**2-5*x+6"},
    {"(+ (* 2 (^ x 2)) (- (* 3 x)) 1)", "2*x**2-3*x+1"},
    {"(+ (^ x 2) (- 2))", "x**2-2"},
    {"(+ (^ x 2) 1)", "x**2+1"},
    {"(+ (^ x 3) (- (* 6 (^ x 2))) (* 11 x) (- 6))", "x**3-6*x**2+11*x-6"},
    {"(+ (^ x 3) (- x))", "x**3-x"},
    {"(+ (^ x 4) (- (* 5 (^ x 2))) 4)", "x**4-5*x**2+4"},
    {"(+ (* 4 (^ x 4)) (- (* 17 (^ x 2))) 4)", "4*x**4-17*x**2+4"},
    {"(+ (^ x 5) (- (* 5 (^ x 3))) (* 4 x))", "x**5-5*x**3+4*x"},
    {"(+ (^ x 6) (- (* 14 (^ x 4))) (* 49 (^ x 2)) (- 36))", "x**6-14*x**4+49*x**2-36"},
};

using Roots = std::vector<std::complex<double>>;

// sympy's roots of each polynomial, one polynomial a line of real and
// imaginary parts.
std::vector<Roots> sympyRoots() {
  std::string script = "from sympy import *\nx = symbols('x')\nfor f in [";
  for (const OracleCase& c : kOracleCases) script += std::string(c.sympy) + ", ";
  script += "]:\n    print(' '.join('%.17g %.17g' % (re(N(r, 30)), im(N(r, 30))) for r in solve(f, x)))\n";
  const std::string path = testing::TempDir() + "zelkovar-solve-oracle.py";
  if (FILE* file = std::fopen(path.c_str(), "w")) {
    std::fputs(script.c_str(), file);
    std::fclose(file);
  }
  std::vector<Roots> all;
  if (FILE* out = popen(("python3 " + path).c_str(), "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
      Roots roots;
      char* at = line;
      for (;;) {
        char* end = nullptr;
        const double re = std::strtod(at, &end);
        if (end == at) break;
        at = end;
        const double im = std::strtod(at, &end);
        at = end;
        roots.emplace_back(re, im);
      }
      all.push_back(roots);
    }
    pclose(out);
  }
  return all;
}

bool holds(const Roots& roots, std::complex<double> value) {
  for (const auto& r : roots) {
    if (std::abs(r - value) <= 1e-9 * std::max(1.0, std::abs(r))) return true;
  }
  return false;
}

class SolveOracle : public AlgebraLines {};

TEST_F(SolveOracle, TheSolutionsAgreeWithAnotherAlgebraSystem) {
  const std::vector<Roots> expected = sympyRoots();
  ASSERT_EQ(expected.size(), std::size(kOracleCases)) << "python3 with sympy answers";
  for (size_t k = 0; k < expected.size(); ++k) {
    const OracleCase& c = kOracleCases[k];
    given(std::string("(A (= ") + c.polynomial + " 0))");
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(expr(source));
    ASSERT_EQ(run(DoSolveByFactoring), 0) << c.sympy;
    Roots found;
    for (int32_t i = source + 1; i < lineCount(); ++i) {
      Obj** e = expr(i);
      if ((*e)->type != '=' || (*Slot(e, 0))->type != 'v' || !IsConstant(Slot(e, 1), nullptr)) continue;
      const cx value = CalcToComplex(Slot(e, 1));
      found.emplace_back(value.re, value.im);
    }
    for (const auto& value : found) EXPECT_TRUE(holds(expected[k], value)) << c.sympy << ": " << value.real() << " " << value.imag();
    for (const auto& root : expected[k]) EXPECT_TRUE(holds(found, root)) << c.sympy << ": missing " << root.real() << " " << root.imag() << "\n" << linesFrom(source);
  }
}
}  // namespace
