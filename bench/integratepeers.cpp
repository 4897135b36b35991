/*
 * Builds a timing script for one of three outside integrators, runs it through a shell pipe and
 * collects the rows it prints. RunIntegralPeer joins the steps: script picks the text, ScriptFile
 * puts it in a temporary file, command forms the shell line and readRow picks results out of the
 * output. The language number 0, 1 or 2 indexes the bound tables and must fit the script it is
 * used in. A peer that cannot run leaves the map empty.
 */
#include "integratepeers.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// Index 0 Maxima, 1 giac, 2 mpmath.
constexpr const char* kZero[3] = {"0", "0", "0"};
constexpr const char* kOne[3] = {"1", "1", "1"};
constexpr const char* kPi[3] = {"%pi", "pi", "mpmath.pi"};
constexpr const char* kMinusInfinity[3] = {"minf", "-inf", "-mpmath.inf"};
constexpr const char* kInfinity[3] = {"inf", "inf", "mpmath.inf"};

std::string range(const char* const bound[3], int language) { return bound[language]; }

// A scalar of the tolerance for the scripts.
std::string number(double value) {
  // Seventeen significant digits let a double read back unchanged, so 0.1 is written
  // 0.10000000000000001. The longest such text, with signs and exponent, has 24 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The calls bench(k, f, a, b, exact) of every integrand in the language
// (0 Maxima, 1 giac, 2 mpmath, where f is a function of x), each ended.
std::string calls(int language, const char* end) {
  std::string s;
  for (int k = 0; k < 7; ++k) {
    const PeerIntegrand& i = kPeerIntegrands[k];
    // mpmath's quad takes a callable, so the expression is wrapped and the first call reads
    // bench(0, lambda x: x**2, 0, 1, 0.33333333333333333).
    const std::string f = language == 0 ? i.maxima : language == 1 ? i.giac : std::string("lambda x: ") + i.mpmath;
    s += "bench(" + std::to_string(k) + ", " + f + ", " + range(i.lower, language) + ", " +
         range(i.upper, language) + ", " + i.exact + ")" + end + "\n";
  }
  return s;
}

// Each script defines bench(index, f, a, b, exact), which prints
// "ROW index microseconds error", then calls it for every integrand.
std::string maximaScript(double tolerance) {
  // n doubles before each trial, so at least two integrals are timed. If 1024 of them are the
  // first to last 0.2 s, the row gives 0.2/1024*1e6, about 195 microseconds. A lower bound of minf
  // selects quad_qagi over the whole line, whatever the upper bound is.
  std::string s =
      "display2d:false$\n"
      "bench(k, f, a, b, exact) := block([n:1, t:0, r, t0],\n"
      "  while t < 0.2 do (n:2*n, t0:elapsed_real_time(),\n"
      "    for i:1 thru n do r: if a = minf then quad_qagi(f, x, minf, inf, 'epsrel=" +
      number(tolerance) +
      ")\n"
      "      else quad_qags(f, x, a, b, 'epsrel=" +
      number(tolerance) +
      "),\n"
      "    t: elapsed_real_time() - t0),\n"
      "  print(\"ROW\", k, float(t/n*1e6), float(r[1] - exact)))$\n";
  return s + calls(0, "$");
}

std::string giacScript(double tolerance) {
  // nInt is called without a tolerance, so giac's epsilon carries it.
  std::string s = "epsilon:=" + number(tolerance) +
                  ";\n"
                  "bench(k,f,a,b,truth):={ local n,t,r,j; n:=1; t:=0; while (t<0.2) { n:=2*n; "
                  "t:=time(for j from 1 to n do r:=nInt(f,x,a,b); od)[1]; } "
                  "print(\"ROW \"+string(k)+\" \"+string(t/n*1e6)+\" \"+string(r-truth)); return 0; };\n";
  return s + calls(1, ";");
}

std::string mpmathScript(double tolerance) {
  // The precision is set in decimal digits: a tolerance of 1e-10 becomes 10. The tolerance must be
  // above zero for its logarithm to be finite.
  std::string s =
      "import time, mpmath\n"
      "mpmath.mp.dps = " +
      std::to_string(static_cast<int>(std::lround(-std::log10(tolerance)))) +
      "\n"
      "def bench(k, f, a, b, exact):\n"
      "    n, t = 1, 0.0\n"
      "    while t < 0.2:\n"
      "        n *= 2\n"
      "        t0 = time.perf_counter()\n"
      "        for _ in range(n): r = mpmath.quad(f, [a, b])\n"
      "        t = time.perf_counter() - t0\n"
      "    print('ROW', k, t / n * 1e6, float(r) - exact)\n";
  return s + calls(2, "");
}

// The command that runs the script file: fixed text around a path made by
// mkstemp.
std::string command(IntegralPeer peer, const std::string& path) {
  switch (peer) {
    case IntegralPeer::maxima: return "maxima --very-quiet --batch=" + path + " 2>/dev/null";
    case IntegralPeer::giac: return "giac < " + path + " 2>&1";  // it prints to standard error
    case IntegralPeer::mpmath: return "/usr/bin/python3 " + path + " 2>/dev/null";
  }
  return "";
}

std::string script(IntegralPeer peer, double tolerance) {
  switch (peer) {
    case IntegralPeer::maxima: return maximaScript(tolerance);
    case IntegralPeer::giac: return giacScript(tolerance);
    case IntegralPeer::mpmath: return mpmathScript(tolerance);
  }
  return "";
}

// A script file of its own, removed when done.
struct ScriptFile {
  // The stream is a temporary that closes at the end of its statement, so the text is written out
  // before a peer opens the file. If mkstemp fails, path stays empty; the caller has to check for
  // that, and the destructor then removes nothing.
  explicit ScriptFile(const std::string& text) {
    char name[] = "/tmp/zelkovar-peer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    close(fd);
    path = name;
    std::ofstream(path) << text;
  }
  ~ScriptFile() {
    if (!path.empty()) unlink(path.c_str());
  }
  std::string path;
};

// "ROW k microseconds error" anywhere in a line (giac echoes its input
// first, and prints within quotes).
void readRow(const std::string& line, std::map<int, PeerRow>* rows) {
  const size_t at = line.find("ROW ");
  if (at == std::string::npos || line.find("print(") != std::string::npos) return;
  std::istringstream in(line.substr(at + 4));
  int k = -1;
  PeerRow row;
  // A row with a field that does not parse, or an index outside 0 to 6, is dropped; a repeated
  // index keeps the last row.
  if (in >> k >> row.microseconds >> row.error && k >= 0 && k < 7) (*rows)[k] = row;
}
}  // namespace

// The bounds are copied element by element because an array member cannot be initialised from
// another array. The position here is the index k in the rows, and the count 7 is repeated in
// calls and readRow.
const PeerIntegrand kPeerIntegrands[7] = {
    {"x^2", "x^2", "x**2", {kZero[0], kZero[1], kZero[2]}, {kOne[0], kOne[1], kOne[2]}, "0.33333333333333333"},
    {"sin(x)", "sin(x)", "mpmath.sin(x)", {kZero[0], kZero[1], kZero[2]}, {kPi[0], kPi[1], kPi[2]}, "2"},
    {"exp(x)", "exp(x)", "mpmath.exp(x)", {kZero[0], kZero[1], kZero[2]}, {kOne[0], kOne[1], kOne[2]},
     "1.7182818284590452354"},
    {"1/(1+x^2)", "1/(1+x^2)", "1/(1+x**2)", {kZero[0], kZero[1], kZero[2]}, {kOne[0], kOne[1], kOne[2]},
     "0.78539816339744830962"},
    {"sqrt(x)", "sqrt(x)", "mpmath.sqrt(x)", {kZero[0], kZero[1], kZero[2]}, {kOne[0], kOne[1], kOne[2]},
     "0.66666666666666666667"},
    {"1/sqrt(x)", "1/sqrt(x)", "1/mpmath.sqrt(x)", {kZero[0], kZero[1], kZero[2]}, {kOne[0], kOne[1], kOne[2]}, "2"},
    {"exp(-x^2)", "exp(-x^2)", "mpmath.exp(-x**2)", {kMinusInfinity[0], kMinusInfinity[1], kMinusInfinity[2]},
     {kInfinity[0], kInfinity[1], kInfinity[2]}, "1.7724538509055160273"},
};

const char* PeerName(IntegralPeer peer) {
  switch (peer) {
    case IntegralPeer::maxima: return "Maxima";
    case IntegralPeer::giac: return "giac";
    case IntegralPeer::mpmath: return "mpmath";
  }
  return "";
}

std::map<int, PeerRow> RunIntegralPeer(IntegralPeer peer, double tolerance) {
  std::map<int, PeerRow> rows;
  // Lives until the function returns, so the script stays on disk while the peer reads it.
  const ScriptFile file(script(peer, tolerance));
  if (file.path.empty()) return rows;
  FILE* out = popen(command(peer, file.path).c_str(), "r");
  if (!out) return rows;
  char line[4096];
  while (std::fgets(line, sizeof line, out)) readRow(line, &rows);
  pclose(out);
  return rows;
}
