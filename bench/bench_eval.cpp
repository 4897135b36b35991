// Evaluating a 30-node expression of x at 1,000,000 points through the
// evaluator (a temporary value for x, then StartCalc, CalcObj, PopReal,
// EndCalc at each point), against the same expression as a plain C++
// function. Prints the median of each and their ratio.
#include <benchmark/benchmark.h>

#include "benchmodel.h"
#include "medianreporter.h"

#include <cmath>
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

bool setUp() {
  if (!StartBenchModel({"x"})) return false;
  X = x();
  EncodeVar(X);
  Expression = buildExpression();
  EncodeObj(Expression);
  return true;
}

void tearDown() {
  DispObj(Expression);
  DispObj(X);
  StopBenchModel();
}

void evaluator(benchmark::State& state) {
  for (auto _ : state) {
    double total = 0;
    const int16_t code = oPROTECT({
      for (int i = 0; i < kPoints; ++i) {
        SetTempValue(X, i * kStep);
        StartCalc(1);
        CalcObj(Expression);
        total += PopReal();
        EndCalc();
      }
    });
    if (code) state.SkipWithError(("error " + std::to_string(code)).c_str());
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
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
BENCHMARK(native)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!setUp()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double evaluated = reporter.medians["evaluator"];
  const double compiled = reporter.medians["native"];
  if (evaluated > 0 && compiled > 0) {
    std::printf("median evaluator %.1f ms, plain C++ %.2f ms, ratio %.1f\n", evaluated, compiled, evaluated / compiled);
  }
  tearDown();
  return reporter.exitStatus();
}
