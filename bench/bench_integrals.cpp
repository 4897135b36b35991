// The integral table: reading its rows file at start, today's file and one
// with a rule for every one of the 1,354 numbers (today's rules repeated;
// goal: median under 50 ms each), one lookup of an integral that no rule
// matches, over the rows of today's file (goal: median under 0.5 ms) and
// over 1,354 rules (under 1 ms), and the integrals of a first-year text
// and six others that rules of the table answer, through Simplify, against
// giac's integrate of the same in the same run (goal: ours no slower), and
// sympy's integrate (/usr/bin/python3, timed inside its own loop, reported
// with no goal); and the 321 integrals of a first-year text's techniques of
// integration (tests/algebra/data/first_year_integrals.txt) through
// Simplify and through giac's integrate in the same run: the share each
// answers, and the median and the worst time per integral (goal: ours
// faster than giac at the median). Run with --benchmark_repetitions=5.
#include <benchmark/benchmark.h>

#include "medianreporter.h"
#include "pythonpeer.h"

#include "benchmodel.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "algebra/inttable.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"
#include "rewrite/simplify.h"
#include "first_year_integrals.h"
#include "template_predefs.h"

#ifdef ZK_GIAC_PEER
#include "giacpeer.h"
#endif

namespace {
std::string fullTablePath;
std::vector<int32_t> ruleNumbers;  // the numbers of today's rules

// Today's rows again under every number from 1 to 1354, and the marker.
void writeFullTable() {
  std::ifstream today(IntegralRowsPath());
  std::vector<std::string> rows;
  for (std::string line; std::getline(today, line);) {
    const size_t tab = line.find('\t');
    if (line.find('\t', tab + 1) == std::string::npos) continue;
    rows.push_back(line.substr(tab));
    ruleNumbers.push_back(std::stoi(line));
  }
  char path[] = "/tmp/zelkovar-bench-integrals-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  fullTablePath = path;
  std::ofstream full(fullTablePath);
  for (int32_t n = 1; n < intrulecount; ++n) full << n << rows[(n - 1) % rows.size()] << '\n';
  full << intrulecount << "\tmarker\n";
}

Obj** everyNumberARule(int32_t n) {
  if (n >= intrulecount) return nZero();
  return GimmeRuleNumber(ruleNumbers[(n - 1) % ruleNumbers.size()]);
}

bool yes() { return true; }
constexpr IntegralTableQuestions kAlwaysLoad = {yes, yes};

void readRows(benchmark::State& state, const std::string& path) {
  std::string error;
  for (auto _ : state)
    if (!ReadIntegralRows(path, &error)) state.SkipWithError(error.c_str());
  ReadIntegralRows(IntegralRowsPath(), &error);
}
void BM_ReadTodaysRows(benchmark::State& state) { readRows(state, IntegralRowsPath()); }
void BM_ReadRowsOfEveryNumber(benchmark::State& state) { readRows(state, fullTablePath); }

// Looks up x·sin(x^2), which no rule matches, over the rows of the file
// at path built by the rule source.
void lookUpWithoutAMatch(benchmark::State& state, const std::string& path, Obj** (*source)(int32_t)) {
  std::string error;
  ReadIntegralRows(path, &error);
  InstallIntegralTableQuestions(&kAlwaysLoad);
  UseIntegralRuleSource(source);
  auto integral = [] {
    Obj** e = NewUn('j', nTimes(NewSym("x"), nFFcall(NewSym("sin"), nPower(NewSym("x"), NewInt(2))),
                                NewPredef(kPredefD), NewSym("x")));
    EncodeObj(e);
    return e;
  };
  DispObj(LookUpIntegral(integral()));  // loads the table and its working copy
  for (auto _ : state) {
    state.PauseTiming();
    Obj** e = integral();
    state.ResumeTiming();
    DispObj(LookUpIntegral(e));
  }
  UseIntegralRuleSource(nullptr);
  InstallIntegralTableQuestions(nullptr);
  ReadIntegralRows(IntegralRowsPath(), &error);
}
void BM_LookUpWithoutAMatch(benchmark::State& state) { lookUpWithoutAMatch(state, fullTablePath, everyNumberARule); }
void BM_LookUpWithoutAMatchOverTheRows(benchmark::State& state) {
  lookUpWithoutAMatch(state, IntegralRowsPath(), nullptr);
}

Obj** x() { return NewSym("x"); }
Obj** n(int32_t k) { return NewInt(k); }
Obj** call(const char* f, Obj** u) { return nFFcall(NewSym(f), u); }
Obj** quadratic(Obj** middle, int32_t c) { return nPlus(nPower(x(), n(2)), middle, n(c)); }

Obj** e(Obj** exponent) { return nPower(NewPredef(kPredefE), exponent); }
Obj** times(int32_t k, Obj** u) { return nTimes(n(k), u); }

// An integral that a rule of the table answers, as built and as giac and
// sympy read it.
struct TableIntegral {
  const char* rule;
  Obj** (*integrand)();
  const char* giac;
};
const TableIntegral kTableIntegrals[] = {
    {"126", [] { return nDiv(n(1), quadratic(nTimes(n(3), x()), 5)); }, "1/(x^2+3*x+5)"},
    {"127", [] { return nDiv(n(1), quadratic(nNegate(nTimes(n(3), x())), 5)); }, "1/(x^2-3*x+5)"},
    {"135 then 129", [] { return nDiv(x(), quadratic(x(), 3)); }, "x/(x^2+x+3)"},
    {"249", [] { return nDiv(n(1), nSqrt(nPlus(n(3), nNegate(nPower(x(), n(2)))))); }, "1/sqrt(3-x^2)"},
    {"290", [] { return nDiv(n(1), call("cos", x())); }, "1/cos(x)"},
    {"403",
     [] { return nDiv(n(1), nTimes(call("sin", nTimes(n(2), x())), nPower(call("cos", nTimes(n(2), x())), n(3)))); },
     "1/(sin(2*x)*cos(2*x)^3)"},
    // A first-year text's twenty.
    {"545", [] { return nTimes(x(), e(x())); }, "x*exp(x)"},
    {"550, 545", [] { return nTimes(nPower(x(), n(2)), e(x())); }, "x^2*exp(x)"},
    {"552, 547", [] { return nTimes(nPower(x(), n(3)), e(times(2, x()))); }, "x^3*exp(2*x)"},
    {"515", [] { return nTimes(e(x()), call("sin", x())); }, "exp(x)*sin(x)"},
    {"526", [] { return nTimes(e(times(2, x())), call("cos", times(3, x()))); }, "exp(2*x)*cos(3*x)"},
    {"535", [] { return nTimes(x(), call("sin", x())); }, "x*sin(x)"},
    {"541, 535", [] { return nTimes(nPower(x(), n(2)), call("cos", x())); }, "x^2*cos(x)"},
    {"543", [] { return nPower(call("sin", x()), n(2)); }, "sin(x)^2"},
    {"544", [] { return nPower(call("cos", x()), n(3)); }, "cos(x)^3"},
    {"1068", [] { return nTimes(nPower(call("sin", x()), n(2)), nPower(call("cos", x()), n(3))); },
     "sin(x)^2*cos(x)^3"},
    {"1048", [] { return nPower(call("tan", x()), n(2)); }, "tan(x)^2"},
    {"1123", [] { return nPower(call("sec", x()), n(3)); }, "1/cos(x)^3"},
    {"126", [] { return nDiv(n(1), quadratic(times(2, x()), 5)); }, "1/(x^2+2*x+5)"},
    {"135, 129", [] { return nDiv(x(), quadratic(x(), 1)); }, "x/(x^2+x+1)"},
    {"127", [] { return nDiv(n(1), quadratic(nNegate(times(3, x())), 2)); }, "1/(x^2-3*x+2)"},
    {"1086", [] { return nDiv(n(1), nPower(nPlus(nPower(x(), n(2)), n(1)), n(2))); }, "1/(x^2+1)^2"},
    {"512", [] { return nSqrt(nPlus(n(4), nNegate(nPower(x(), n(2))))); }, "sqrt(4-x^2)"},
    {"249", [] { return nDiv(n(1), nSqrt(nPlus(n(4), nNegate(nPower(x(), n(2)))))); }, "1/sqrt(4-x^2)"},
    {"502", [] { return nDiv(n(1), nTimes(x(), nSqrt(nPlus(x(), n(1))))); }, "1/(x*sqrt(x+1))"},
    {"1115", [] { return nDiv(n(1), nPlus(n(1), call("cos", x()))); }, "1/(1+cos(x))"},
};
constexpr int kTableIntegralCount = sizeof kTableIntegrals / sizeof kTableIntegrals[0];

Obj** tableIntegral(const TableIntegral& integral) {
  Obj** e = NewUn('j', nTimes(integral.integrand(), NewPredef(kPredefD), x()));
  EncodeObj(e);
  return e;
}

// Whether a node of the type is left in the tree.
bool holdsType(Obj** t, uint8_t type) {
  if ((*t)->type == type) return true;
  for (int32_t i = 0; i < (*t)->count && !IsLeaf(t); ++i)
    if (holdsType(Slot(t, i), type)) return true;
  return false;
}
// Whether an integral is left in the tree.
bool holdsAnIntegral(Obj** t) { return holdsType(t, 'j'); }

void BM_SimplifyATableIntegral(benchmark::State& state) {
  const TableIntegral& integral = kTableIntegrals[state.range(0)];
  state.SetLabel(std::string("rule ") + integral.rule);
  std::string error;
  ReadIntegralRows(IntegralRowsPath(), &error);
  InstallIntegralTableQuestions(&kAlwaysLoad);
  // The first answer loads the table and its working copy.
  Obj** first = DoAutoSimplify(tableIntegral(integral));
  const bool answered = !holdsAnIntegral(first);
  DispObj(first);
  if (answered == (std::string(integral.rule) == "none")) state.SkipWithError("not answered as the label says");
  for (auto _ : state) {
    state.PauseTiming();
    Obj** e = tableIntegral(integral);
    state.ResumeTiming();
    Obj** answer = DoAutoSimplify(e);
    state.PauseTiming();
    DispObj(answer);
    state.ResumeTiming();
  }
  InstallIntegralTableQuestions(nullptr);
}

#ifdef ZK_GIAC_PEER
void BM_GiacIntegrate(benchmark::State& state) {
  const TableIntegral& integral = kTableIntegrals[state.range(0)];
  state.SetLabel(std::string("rule ") + integral.rule);
  const GiacIntegral peer(integral.giac);
  for (auto _ : state) benchmark::DoNotOptimize(peer.integrate());
}
#endif

// sympy's integrate of each integral, one run of /usr/bin/python3 timing a
// loop inside itself (start-up left out): microseconds by index.
std::map<int, double> sympyTimes() {
  std::string script =
      "import time, sympy\n"
      "x = sympy.Symbol('x')\n"
      "for k, text in enumerate([";
  for (const TableIntegral& integral : kTableIntegrals) script += std::string("'") + integral.giac + "', ";
  script +=
      "]):\n"
      "    f = sympy.sympify(text.replace('^', '**'), locals={'x': x})\n"
      "    times = []\n"
      "    for _ in range(5):\n"
      "        sympy.core.cache.clear_cache()\n"
      "        t0 = time.perf_counter(); sympy.integrate(f, x); times.append(time.perf_counter() - t0)\n"
      "    print(k, sorted(times)[2] * 1e6, flush=True)\n";
  return PythonTimes(script);
}

// Reports sympy's median of five as the iteration's time.
void BM_SympyIntegrate(benchmark::State& state) {
  static const std::map<int, double> times = sympyTimes();
  const int k = static_cast<int>(state.range(0));
  state.SetLabel(std::string("rule ") + kTableIntegrals[k].rule);
  ReportPythonTime(state, times, k, "sympy");
}

// The first-year set: each integral timed alone, the median of three
// runs; the counters give the share answered and the median and the worst
// time per integral in microseconds.
const std::vector<FirstYearIntegral>& firstYearSet() {
  static const std::vector<FirstYearIntegral> rows = ReadFirstYearIntegrals(ZK_FIRST_YEAR_INTEGRALS);
  return rows;
}

template <class Run>
double medianOfThree(Run run) {
  double times[3];
  for (double& t : times) {
    const auto start = std::chrono::steady_clock::now();
    run();
    t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  std::sort(times, times + 3);
  return times[1];
}

void reportSet(benchmark::State& state, std::vector<double> times, int answered) {
  std::sort(times.begin(), times.end());
  double total = 0;
  for (double t : times) total += t;
  state.SetIterationTime(total * 1e-6);
  state.counters["answered_pct"] = 100.0 * answered / static_cast<double>(times.size());
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["worst_us"] = times.back();
  state.SetLabel(std::to_string(answered) + " of " + std::to_string(times.size()) + " answered");
}

Obj** firstYearIntegral(const FirstYearIntegral& row) {
  Obj** f = FirstYearTree(row.integrand);
  if (!f) return nullptr;
  Obj** e = NewUn('j', nTimes(f, NewPredef(kPredefD), x()));
  EncodeObj(e);
  return e;
}

void BM_FirstYearSetThroughSimplify(benchmark::State& state) {
  const auto& rows = firstYearSet();
  if (rows.size() < 300) {
    state.SkipWithError("the first-year set is not there");
    return;
  }
  std::string error;
  ReadIntegralRows(IntegralRowsPath(), &error);
  InstallIntegralTableQuestions(&kAlwaysLoad);
  DispObj(DoAutoSimplify(tableIntegral(kTableIntegrals[0])));  // loads the table
  for (auto _ : state) {
    std::vector<double> times;
    int answered = 0;
    for (const FirstYearIntegral& row : rows) {
      bool done = false;
      times.push_back(medianOfThree([&] {
        Obj** answer = nullptr;
        if (oPROTECT(answer = DoAutoSimplify(firstYearIntegral(row)))) oDropError();
        // A series cut off with the empty slot is no antiderivative.
        done = answer && !holdsAnIntegral(answer) && !holdsType(answer, '?');
        DispObj(answer);
      }));
      answered += done;
    }
    reportSet(state, times, answered);
  }
  InstallIntegralTableQuestions(nullptr);
}

#ifdef ZK_GIAC_PEER
void BM_FirstYearSetThroughGiac(benchmark::State& state) {
  const auto& rows = firstYearSet();
  if (rows.size() < 300) {
    state.SkipWithError("the first-year set is not there");
    return;
  }
  for (auto _ : state) {
    std::vector<double> times;
    int answered = 0;
    for (const FirstYearIntegral& row : rows) {
      const GiacIntegral peer(row.giac);
      std::string result;
      times.push_back(medianOfThree([&] { result = peer.integrate(); }));
      answered += result.find("integrate") == std::string::npos && result.find("undef") == std::string::npos;
    }
    reportSet(state, times, answered);
  }
}
#endif

BENCHMARK(BM_ReadTodaysRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowsOfEveryNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpWithoutAMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpWithoutAMatchOverTheRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimplifyATableIntegral)->DenseRange(0, kTableIntegralCount - 1)->Unit(benchmark::kMicrosecond);
#ifdef ZK_GIAC_PEER
BENCHMARK(BM_GiacIntegrate)->DenseRange(0, kTableIntegralCount - 1)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_FirstYearSetThroughSimplify)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef ZK_GIAC_PEER
BENCHMARK(BM_FirstYearSetThroughGiac)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_SympyIntegrate)
    ->DenseRange(0, kTableIntegralCount - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  std::vector<BenchPredef> names;
  for (const auto& n : kPredefNames) names.emplace_back(n.name, n.id);
  if (!StartBenchModel({"x"}, names)) return 1;
  writeFullTable();
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  FreeIntegralTables();
  std::remove(fullTablePath.c_str());
  StopBenchModel();
  return reporter.exitStatus();
}
