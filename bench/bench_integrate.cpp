// Numeric integration through the evaluator (StartCalc, CalcObj of the
// integral node, PopReal, EndCalc) at the default relative tolerance 1e-8
// and at 1e-12, beside GSL's adaptive Gauss-Kronrod integrator
// (gsl_integration_qags, gsl_integration_qagi on the real line) at the same
// relative tolerance: x² on 0..1, sin x on 0..π, eˣ on 0..1, 1/(1 + x²) on
// 0..1, √x and 1/√x on 0..1 and exp(−x²) on the real line; and, in the
// same run at the same tolerance, the integrators a person would use
// instead in a notebook (integratepeers.h): Maxima, giac and mpmath. Prints
// for each tolerance the median time of each with the error of its result
// against the exact value, the ratio of ours to each, and the samples ours
// took.
#include <benchmark/benchmark.h>

#include "benchmodel.h"
#include "integratepeers.h"
#include "medianreporter.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "numeric/calc.h"
#include "numeric/integral.h"
#include "numeric/stack.h"

namespace {
// The relative tolerances measured: the default, then a tight one.
constexpr double kTolerances[] = {1e-8, 1e-12};
constexpr size_t kGslIntervals = 1000;
const double kInf = INFINITY;

struct Integrand {
  const char* name;
  Obj** integral;
  double (*f)(double, void*);  // the same integrand for GSL
  double lower, upper;
  double exact;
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

Obj** minusInfinity() { return nNegate(NewPredef(kPredefInfinity)); }

void buildIntegrals() {
  Integrands = {
      {"x^2", integral(nPower(x(), NewInt(2)), NewInt(0), NewInt(1)), [](double t, void*) { return t * t; }, 0, 1,
       0.33333333333333333},
      {"sin x", integral(nFFcall(NewSym("sin"), x()), NewInt(0), NewPredef(kPredefPi)),
       [](double t, void*) { return std::sin(t); }, 0, M_PI, 2},
      {"e^x", integral(nPower(NewPredef(kPredefE), x()), NewInt(0), NewInt(1)),
       [](double t, void*) { return std::exp(t); }, 0, 1, 1.7182818284590452354},
      {"1/(1+x^2)", integral(nDiv(NewInt(1), nPlus(NewInt(1), nPower(x(), NewInt(2)))), NewInt(0), NewInt(1)),
       [](double t, void*) { return 1 / (1 + t * t); }, 0, 1, 0.78539816339744830962},
      {"sqrt x", integral(nSqrt(x()), NewInt(0), NewInt(1)), [](double t, void*) { return std::sqrt(t); }, 0, 1,
       0.66666666666666666667},
      {"1/sqrt x", integral(nDiv(NewInt(1), nSqrt(x())), NewInt(0), NewInt(1)),
       [](double t, void*) { return 1 / std::sqrt(t); }, 0, 1, 2},
      {"exp(-x^2)", integral(nPower(NewPredef(kPredefE), nNegate(nPower(x(), NewInt(2)))), minusInfinity(),
                             NewPredef(kPredefInfinity)),
       [](double t, void*) { return std::exp(-t * t); }, -kInf, kInf, 1.7724538509055160273},
  };
}

double ours(const Integrand& i, double tolerance) {
  TheEngineSettings->cIntEpsilon1 = tolerance;
  double value = NAN;
  if (oPROTECT({
        StartCalc(1);
        CalcObj(i.integral);
        value = PopReal();
        EndCalc();
      }))
    oDropError();
  return value;
}

double gsl(const Integrand& i, double tolerance, gsl_integration_workspace* w) {
  gsl_function f{i.f, nullptr};
  double value = NAN, error = 0;
  if (std::isinf(i.lower))
    gsl_integration_qagi(&f, 0, tolerance, kGslIntervals, w, &value, &error);
  else
    gsl_integration_qags(&f, i.lower, i.upper, 0, tolerance, kGslIntervals, w, &value, &error);
  return value;
}

bool setUp() {
  gsl_set_error_handler_off();
  if (!StartBenchModel({"x"}, {{"pi", kPredefPi}, {"e", kPredefE}, {"d", kPredefD}, {"inf", kPredefInfinity}, {"sin", 256}}))
    return false;
  buildIntegrals();
  return true;
}

void tearDown() {
  for (const Integrand& i : Integrands) DispObj(i.integral);
  StopBenchModel();
}

// The benchmark's label: the integrand and the tolerance.
std::string label(const Integrand& i, double tolerance) {
  char text[64];
  std::snprintf(text, sizeof text, "%s at %.0e", i.name, tolerance);
  return text;
}

void integrate(benchmark::State& state) {
  const Integrand& i = Integrands[state.range(1)];
  const double tolerance = kTolerances[state.range(0)];
  state.SetLabel(label(i, tolerance));
  if (std::isnan(ours(i, tolerance))) state.SkipWithError("no value");
  for (auto _ : state) benchmark::DoNotOptimize(ours(i, tolerance));
}

void integrateWithGsl(benchmark::State& state) {
  const Integrand& i = Integrands[state.range(1)];
  const double tolerance = kTolerances[state.range(0)];
  state.SetLabel(label(i, tolerance));
  gsl_integration_workspace* w = gsl_integration_workspace_alloc(kGslIntervals);
  for (auto _ : state) benchmark::DoNotOptimize(gsl(i, tolerance, w));
  gsl_integration_workspace_free(w);
}

// A peer's time and error, then the ratio of ours to it; dashes when the
// peer gave no row.
void printPeer(const std::map<int, PeerRow>& rows, int k, double mine) {
  const auto row = rows.find(k);
  if (row == rows.end()) {
    std::printf(" %26s", "-");
    return;
  }
  std::printf(" %10.2f (%7.1e) %6.4f", row->second.microseconds, row->second.error, mine / row->second.microseconds);
}
}  // namespace

BENCHMARK(integrate)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, 6, 1)})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(integrateWithGsl)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, 6, 1)})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!setUp()) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  gsl_integration_workspace* w = gsl_integration_workspace_alloc(kGslIntervals);
  for (const double tolerance : kTolerances) {
    std::map<int, PeerRow> peers[std::size(kIntegralPeers)];
    for (size_t p = 0; p < std::size(kIntegralPeers); ++p) peers[p] = RunIntegralPeer(kIntegralPeers[p], tolerance);
    std::printf("relative tolerance %.0e: time in us (error), ratio ours/peer\n", tolerance);
    std::printf("%-10s %20s %20s", "integrand", "ours", "GSL");
    for (const IntegralPeer peer : kIntegralPeers) std::printf(" %26s", PeerName(peer));
    std::printf("\n");
    for (size_t k = 0; k < Integrands.size(); ++k) {
      const Integrand& i = Integrands[k];
      const double mine = reporter.median("integrate " + label(i, tolerance));
      const double gslTime = reporter.median("integrateWithGsl " + label(i, tolerance));
      const uint64_t before = IntegrandSamples;
      const double error = ours(i, tolerance) - i.exact;
      const uint64_t samples = IntegrandSamples - before;
      std::printf("%-10s %10.2f (%7.1e) %10.2f (%7.1e)", i.name, mine, error, gslTime, gsl(i, tolerance, w) - i.exact);
      for (const auto& rows : peers) printPeer(rows, static_cast<int>(k), mine);
      std::printf("  %.1fx GSL, %llu samples\n", mine / gslTime, static_cast<unsigned long long>(samples));
    }
  }
  gsl_integration_workspace_free(w);
  tearDown();
  return reporter.exitStatus();
}
