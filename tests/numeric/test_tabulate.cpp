#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "eval_fixture.h"
#include "numeric/calc.h"
#include "numeric/fcall.h"
#include "numeric/stack.h"
#include "numeric/table.h"
#include "numeric/tabulate.h"
#include "support/trees.h"

namespace {
constexpr double kNaN = NAN;
constexpr double kInf = INFINITY;

struct Grid {
  double start;
  double incr;
};

// A table node named by the tree name on the grid, with one double per
// value (two for a complex table) in use and the spare doubles after
// them left in the value area beyond the count.
Obj** NewTestTable(const char* name, Grid grid, const std::vector<double>& values, bool complex = false,
                   const std::vector<double>& spare = {}) {
  const int32_t width = complex ? 2 : 1;
  const auto nvalues = static_cast<int32_t>(values.size()) / width;
  const auto allocation = static_cast<int32_t>(values.size() + spare.size()) / width;
  Obj** table = NewObj('N', TableNodeSize(complex, allocation));
  std::memset(&(*table)->data, 0, TableNodeSize(complex, allocation));
  (*table)->count = 2;
  Table* t = TableOf(table);
  t->editval = -1;
  t->iscomplex = complex;
  t->ndims = 1;
  t->allocation = allocation;
  t->mini = t->maxi = kNaN;
  t->domain1 = {grid.start, grid.incr, nvalues};
  double* v = TableValues(table);
  for (const double d : values) *v++ = d;
  for (const double d : spare) *v++ = d;
  SetObj0(table, Tree(name));
  SetObj1(table, NewNum("0"));
  return table;
}

class Tabulation : public EvalTest {
 protected:
  // The table's value at x, as PopDescribed prints it.
  std::string describedAt(Obj** table, double x) {
    std::string text;
    Obj** arg = NewReal(x);
    const int16_t code = oPROTECT({
      StartCalc(1);
      CalcTabulation(arg, table);
      text = PopDescribed();
      EndCalc();
    });
    DispObj(arg);
    if (code) {
      oDropError();
      return "error " + std::to_string(code);
    }
    return text;
  }

  // The real value of a real table at x.
  double at(Obj** table, double x) {
    double value = kNaN;
    Obj** arg = NewReal(x);
    EXPECT_EQ(oPROTECT({
                StartCalc(1);
                CalcTabulation(arg, table);
                value = PopReal();
                EndCalc();
              }),
              0);
    DispObj(arg);
    return value;
  }

  // Appends the table to the theory as the definition of its name and
  // compiles.
  void defineBy(Obj** table) {
    TableOf(table)->definition = 1;
    AppendProp(table, document->theory);
    ReCompile = 1;
    ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
    SetTheory(document->theory);
  }
};

TEST_F(Tabulation, EveryFormulaReproducesAParabola) {
  // x^2 on three grids, one running downward. The cubic serves inside, the
  // right parabola in the first interval, the left one in the last, and a
  // NaN or infinity beside an interval lowers the cubic to a parabola.
  const struct {
    Grid grid;
    std::vector<double> xs;  // the abscissas of the values
    std::vector<double> probes;
    const char* formulas;
  } cases[] = {
      {{0, 1}, {0, 1, 2, 3, 4, 5}, {0.5, 0.25, 2.5, 3.75, 4.5, 4.875}, "right, cubic, left"},
      {{-1, 0.5}, {-1, -0.5, 0, 0.5, 1}, {-0.875, -0.25, 0.125, 0.75, 0.9375}, "right, cubic, left"},
      {{2, -0.5}, {2, 1.5, 1, 0.5, 0}, {2, 1.75, 1.125, 0.625, 0.25, 0}, "right, cubic, left, downward"},
  };
  for (const auto& c : cases) {
    std::vector<double> squares;
    for (const double x : c.xs) squares.push_back(x * x);
    Obj** table = NewTestTable("?", c.grid, squares);
    for (const double x : c.probes) EXPECT_EQ(at(table, x), x * x) << c.formulas << " at " << x;
    DispObj(table);
  }
  const struct {
    std::vector<double> values;
    double x;
    const char* formula;
  } lowered[] = {
      {{kInf, 1, 4, 9, 16}, 1.5, "left point infinite: right parabola"},
      {{0, 1, 4, kNaN, 16}, 1.5, "right point NaN: left parabola"},
  };
  for (const auto& c : lowered) {
    Obj** table = NewTestTable("?", {0, 1}, c.values);
    EXPECT_EQ(at(table, c.x), c.x * c.x) << c.formula;
    DispObj(table);
  }
}

TEST_F(Tabulation, TwoValuesGiveTheStraightLine) {
  Obj** table = NewTestTable("?", {1, 2}, {5, 9});
  const struct {
    double x;
    double want;
  } cases[] = {{1, 5}, {1.5, 6}, {2, 7}, {3, 9}};
  for (const auto& c : cases) EXPECT_EQ(at(table, c.x), c.want) << c.x;
  DispObj(table);
}

TEST_F(Tabulation, TheCubicIsTheCatmullRomSpline) {
  // Values 0, 1, 0, 1: the spline is flat at both ends of the interval
  // from 1 to 0, so it follows the smooth step between them: 1/2 half way,
  // 27/32 a quarter of the way.
  Obj** table = NewTestTable("?", {0, 1}, {0, 1, 0, 1});
  EXPECT_EQ(at(table, 1.5), 0.5);
  EXPECT_EQ(at(table, 1.25), 27.0 / 32);
  DispObj(table);
}

TEST_F(Tabulation, TheEndsOfTheGrid) {
  // Spare values beyond the count must never be read.
  Obj** table = NewTestTable("?", {10, 1}, {3, 5, 8, 13}, false, {1000, 1000});
  const struct {
    double x;
    const char* want;
  } cases[] = {
      {10, "r 3"},
      {13, "r 13"},
      {13 + 1e-9, "r nan"},
      {14, "r nan"},
      {10 - 1e-12, "r nan"},
      {9, "r nan"},
      {1e300, "r nan"},
      {-1e300, "r nan"},
      {kNaN, "r nan"},
      {kInf, "r nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(describedAt(table, c.x), c.want) << c.x;
  EXPECT_NEAR(at(table, 13 + 5e-11), 13, 1e-8) << "within the tolerance past the end";
  DispObj(table);
}

TEST_F(Tabulation, ALastAbscissaBelowTheStartGivesTheLastValue) {
  Obj** table = NewTestTable("?", {1, -0.5}, {1, 2, 3, 4, 5});
  const struct {
    double x;
    const char* want;
  } cases[] = {
      {1, "r 1"}, {-1, "r 5"}, {-0.75, "r 4.5"}, {-1.25, "r nan"}, {1.25, "r nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(describedAt(table, c.x), c.want) << c.x;
  DispObj(table);
}

TEST_F(Tabulation, BadGridsAndValuesGiveNaN) {
  const struct {
    Grid grid;
    std::vector<double> values;
    double x;
    const char* why;
  } cases[] = {
      {{0, 0}, {1, 2, 3}, 0, "zero step at the start"},
      {{0, 0}, {1, 2, 3}, 1, "zero step beside the start"},
      {{0, kNaN}, {1, 2, 3}, 0, "NaN step"},
      {{kNaN, 1}, {1, 2, 3}, 0, "NaN start"},
      {{0, 1}, {}, 0, "no values"},
      {{0, 1}, {1, kNaN, 3, 4}, 0.5, "NaN at the right of the interval"},
      {{0, 1}, {1, kNaN, 3, 4}, 1.5, "NaN at the left of the interval"},
  };
  for (const auto& c : cases) {
    Obj** table = NewTestTable("?", c.grid, c.values);
    EXPECT_EQ(describedAt(table, c.x), "r nan") << c.why;
    DispObj(table);
  }
}

TEST_F(Tabulation, OneValueLiesAtItsOwnAbscissaOnly) {
  Obj** real = NewTestTable("?", {2, 1}, {7}, false, {1000});
  Obj** complex = NewTestTable("?", {2, 1}, {7, -1}, true, {1000, 1000});
  const struct {
    Obj** table;
    double x;
    const char* want;
  } cases[] = {
      {real, 2, "r 7"},          {real, 2.5, "r nan"},    {real, 1.5, "r nan"},
      {complex, 2, "c (7, -1)"}, {complex, 3, "r nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(describedAt(c.table, c.x), c.want) << c.x;
  DispObj(real);
  DispObj(complex);
}

TEST_F(Tabulation, ComplexTables) {
  // (x^2, 2x) on 0 .. 4: both parts come out of the same formula.
  Obj** parabola = NewTestTable("?", {0, 1}, {0, 0, 1, 2, 4, 4, 9, 6, 16, 8}, true);
  // The left neighbour's imaginary part is NaN, so neither part uses it:
  // the right parabola through 1, 4, 10 gives 2.125 where the cubic
  // through 0, 1, 4, 10 would give 2.1875.
  Obj** halfBad = NewTestTable("?", {0, 1}, {0, kNaN, 1, 2, 4, 4, 10, 6}, true);
  // Imaginary parts that cancel out to 0 push a real.
  Obj** realValued = NewTestTable("?", {0, 1}, {1, 1, 2, -1}, true);
  const struct {
    Obj** table;
    double x;
    const char* want;
  } cases[] = {
      {parabola, 0, "r 0"},
      {parabola, 1, "c (1, 2)"},
      {parabola, 0.5, "c (0.25, 1)"},
      {parabola, 2.5, "c (6.25, 5)"},
      {parabola, 3.5, "c (12.25, 7)"},
      {parabola, 4, "c (16, 8)"},
      {halfBad, 1.5, "c (2.125, 3)"},
      {realValued, 0.5, "r 1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(describedAt(c.table, c.x), c.want) << c.x;
  DispObj(parabola);
  DispObj(halfBad);
  DispObj(realValued);
}

TEST_F(Tabulation, AVariableDefinedByATable) {
  given("(V y) (V x)");
  defineBy(NewTestTable("(; y x)", {0, 1}, {0, 1, 4, 9, 16}));
  Obj** x = var("x");
  SetTempValue(x, 2.5);
  const struct {
    const char* tree;
    const char* want;
  } cases[] = {
      {"y", "r 6.25"},
      {"(; y 1.5)", "r 2.25"},
      {"(+ (; y 3) 1)", "r 10"},
      {"(; y (m 1 2 1 2))", "error 13228"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.tree), c.want) << c.tree;
  SetTempValue(x, cx{1, 2});
  EXPECT_EQ(evaluated("y"), "r nan") << "a complex argument has no real value";
  ResetTempValue(x);
  DispObj(x);
}

TEST_F(Tabulation, AFunctionDefinedByATableIsCalledOnly) {
  given("(V f 5)");
  defineBy(NewTestTable("f", {0, 1}, {0, 1, 4}));
  EXPECT_EQ(evaluated("(; f 0.5)"), "r 0.25");
  EXPECT_EQ(Printed(failure("f")), "13293 (N $f #0)") << "the error shows the table";
}

TEST_F(Tabulation, ANonScalarArgumentShowsTheCall) {
  given("(V y) (V x) (A (= x (m 1 2 1 2)))");
  defineBy(NewTestTable("(; y x)", {0, 1}, {0, 1}));
  EXPECT_EQ(Printed(failure("y")), "13228 (; $y $x)");
}
}  // namespace
