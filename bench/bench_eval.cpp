// Evaluating a 30-node expression of x at 1,000,000 points through the
// evaluator (a temporary value for x, then StartCalc, CalcObj, PopReal,
// EndCalc at each point), through the expression compiled into a real
// program (run at one point at a time, and side by side), against the
// same expression as a plain C++ function. Before timing, checks that the
// program gives the evaluator's value to the last bit at every point, and
// fails if not. Prints the median of each and their ratios.
#include <benchmark/benchmark.h>

#include "benchmodel.h"
#include "medianreporter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/realprogram.h"
#include "numeric/stack.h"

namespace {
constexpr int kPoints = 1000000;
constexpr double kStep = 1e-6;

Obj** X = nullptr;
Obj** Expression = nullptr;

Obj** x() { return NewSym("x"); }

// 3x² + x/7 + |x| + x·x·x + (x + 1)³ + (x + -2)/(x·x + 1): 30 nodes.
Obj** buildExpression() {
  Obj** sum = NewNary('+', 6);
  SetObj(sum, 0, nTimes(NewInt(3), nPower(x(), NewInt(2))));
  SetObj(sum, 1, nDiv(x(), NewInt(7)));
  SetObj(sum, 2, nAbs(x()));
  SetObj(sum, 3, nTimes(x(), x(), x()));
  SetObj(sum, 4, nPower(nPlus(x(), NewInt(1)), NewInt(3)));
  SetObj(sum, 5, nDiv(nPlus(x(), nNegate(NewInt(2))), nPlus(nTimes(x(), x()), NewInt(1))));
  return sum;
}

double plain(double v) {
  return 3 * std::pow(v, 2) + v / 7 + std::fabs(v) + v * v * v + std::pow(v + 1, 3) + (v + -2) / (v * v + 1);
}

double point(int i) { return i * kStep; }

// The points from i on, one for each lane, stored as a program run side
// by side reads them.
void lanesFrom(int i, double at[kRealProgramLanes]) {
  for (int k = 0; k < kRealProgramLanes; k += 2) StoreLanePair(at + k, point(i + k), point(i + k + 1));
}

double evaluated(double v) {
  SetTempValue(X, v);
  StartCalc(1);
  CalcObj(Expression);
  const double value = PopReal();
  EndCalc();
  return value;
}

// The expression compiled as an evaluation would compile it, through the
// variables' values.
bool compileExpression(RealProgram* program) {
  StartCalc(1);
  const bool compiled = CompileRealExpression(program, Expression, X);
  EndCalc();
  return compiled;
}

// The program's value at v, or the evaluator's where the program does
// not compute it.
double run(const RealProgram& program, double v) {
  FloatScalar value;
  return RunRealProgram(program, v, &value) ? value.real() : evaluated(v);
}

bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Whether the program gives the evaluator's values bit for bit at every
// point, one at a time and side by side.
bool programMatchesEvaluator(const RealProgram& program) {
  int mismatches = 0;
  const int16_t code = oPROTECT({
    for (int i = 0; i < kPoints; ++i) mismatches += !sameBits(run(program, point(i)), evaluated(point(i)));
    for (int i = 0; i + kRealProgramLanes <= kPoints; i += kRealProgramLanes) {
      double at[kRealProgramLanes], value[kRealProgramLanes];
      lanesFrom(i, at);
      if (!RunRealProgramSideBySide(program, at, value)) continue;
      for (int k = 0; k < kRealProgramLanes; ++k) mismatches += !sameBits(value[k], evaluated(at[k]));
    }
  });
  if (code || mismatches) {
    std::fprintf(stderr, "program differs from the evaluator at %d points (error %d)\n", mismatches, code);
  }
  return !code && mismatches == 0;
}

bool setUp() {
  if (!StartBenchModel({"x"})) return false;
  X = x();
  EncodeVar(X);
  Expression = buildExpression();
  EncodeObj(Expression);
  RealProgram program;
  if (!compileExpression(&program)) {
    std::fprintf(stderr, "the expression does not compile\n");
    return false;
  }
  return programMatchesEvaluator(program);
}

void tearDown() {
  DispObj(Expression);
  DispObj(X);
  StopBenchModel();
}

// The state's iterations, each timing total, the sum of the values at
// every point.
template <class Total>
void timeTotals(benchmark::State& state, Total total) {
  for (auto _ : state) {
    double sum = 0;
    const int16_t code = oPROTECT({ sum = total(); });
    if (code) state.SkipWithError(("error " + std::to_string(code)).c_str());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void evaluator(benchmark::State& state) {
  timeTotals(state, [] {
    double total = 0;
    for (int i = 0; i < kPoints; ++i) total += evaluated(point(i));
    return total;
  });
}

// The expression compiled once, then run at each point by itself.
void program(benchmark::State& state) {
  timeTotals(state, [&] {
    RealProgram compiled;
    if (!compileExpression(&compiled)) state.SkipWithError("no program");
    double total = 0;
    for (int i = 0; i < kPoints; ++i) total += run(compiled, point(i));
    return total;
  });
}

// The values at kRealProgramLanes points side by side; a batch the
// program does not run so (one holding an integer) is run point by point.
void sideBySide(benchmark::State& state) {
  timeTotals(state, [&] {
    RealProgram compiled;
    if (!compileExpression(&compiled)) state.SkipWithError("no program");
    double total = 0;
    int i = 0;
    for (; i + kRealProgramLanes <= kPoints; i += kRealProgramLanes) {
      double at[kRealProgramLanes], value[kRealProgramLanes];
      lanesFrom(i, at);
      if (!RunRealProgramSideBySide(compiled, at, value)) {
        for (int k = 0; k < kRealProgramLanes; ++k) value[k] = run(compiled, at[k]);
      }
      for (int k = 0; k < kRealProgramLanes; ++k) total += value[k];
    }
    for (; i < kPoints; ++i) total += run(compiled, point(i));
    return total;
  });
}

void native(benchmark::State& state) {
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kPoints; ++i) {
      double v = i * kStep;
      benchmark::DoNotOptimize(v);
      total += plain(v);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(evaluator)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(program)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(sideBySide)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(native)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!setUp()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double tree = reporter.medians["evaluator"];
  const double single = reporter.medians["program"];
  const double lanes = reporter.medians["sideBySide"];
  const double plainCpp = reporter.medians["native"];
  if (tree > 0 && single > 0 && lanes > 0 && plainCpp > 0) {
    std::printf("median evaluator %.1f ms, program %.2f ms, side by side %.2f ms, plain C++ %.2f ms\n", tree, single,
                lanes, plainCpp);
    std::printf("ratio to plain C++: evaluator %.1f, program %.1f, side by side %.1f\n", tree / plainCpp,
                single / plainCpp, lanes / plainCpp);
  }
  tearDown();
  return reporter.exitStatus();
}
