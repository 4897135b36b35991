// Numeric integration of five smooth integrands through the evaluator
// (StartCalc, CalcObj of the integral node, PopReal, EndCalc): x² on 0..1,
// sin x on 0..π, eˣ on 0..1, 1/(1 + x²) on 0..1 and √x on 0..1, at the
// default tolerance. Prints the median of each.
#include <benchmark/benchmark.h>

#include "benchmodel.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/calc.h"
#include "numeric/stack.h"

namespace {
struct Integrand {
  const char* name;
  Obj** integral;
};
std::vector<Integrand> Integrands;

Obj** x() { return NewSym("x"); }

// The integral of body d x from lower to upper.
Obj** integral(Obj** body, Obj** lower, Obj** upper) {
  Obj** node = NewNary('j', 3);
  SetObj(node, 0, nTimes(body, NewPredef(kPredefD), x()));
  SetObj(node, 1, lower);
  SetObj(node, 2, upper);
  (*node)->count = 3;
  EncodeObj(node);
  return node;
}

void buildIntegrals() {
  Integrands = {
      {"x^2", integral(nPower(x(), NewInt(2)), NewInt(0), NewInt(1))},
      {"sin x", integral(nFFcall(NewSym("sin"), x()), NewInt(0), NewPredef(kPredefPi))},
      {"e^x", integral(nPower(NewPredef(kPredefE), x()), NewInt(0), NewInt(1))},
      {"1/(1+x^2)", integral(nDiv(NewInt(1), nPlus(NewInt(1), nPower(x(), NewInt(2)))), NewInt(0), NewInt(1))},
      {"sqrt x", integral(nSqrt(x()), NewInt(0), NewInt(1))},
  };
}

bool setUp() {
  if (!StartBenchModel({"x"}, {{"pi", kPredefPi}, {"e", kPredefE}, {"d", kPredefD}, {"sin", 256}})) return false;
  buildIntegrals();
  return true;
}

void tearDown() {
  for (const Integrand& i : Integrands) DispObj(i.integral);
  StopBenchModel();
}

void integrate(benchmark::State& state) {
  Obj** node = Integrands[state.range(0)].integral;
  state.SetLabel(Integrands[state.range(0)].name);
  for (auto _ : state) {
    double value = 0;
    const int16_t code = oPROTECT({
      StartCalc(1);
      CalcObj(node);
      value = PopReal();
      EndCalc();
    });
    if (code) state.SkipWithError(("error " + std::to_string(code)).c_str());
    benchmark::DoNotOptimize(value);
  }
}

// The console report, keeping the median of every integrand.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") medians[run.report_label] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};
}  // namespace

BENCHMARK(integrate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!setUp()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Integrand& i : Integrands) {
    const auto median = reporter.medians.find(i.name);
    if (median != reporter.medians.end()) std::printf("median %-10s %8.1f us\n", i.name, median->second);
  }
  tearDown();
  return 0;
}
