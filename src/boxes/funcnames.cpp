// The names read as function names when text is spoken or generated.
#include <array>
#include <cstring>
#include <string_view>

#include "boxes/word.h"

namespace {
// In their declared order, which numbers them.
constexpr std::array<std::string_view, 28> kFunctionNames = {
    "lim",    "ln",     "log",    "exp",     "sin",     "cos",     "tan",     "sec",     "csc",    "cot",
    "sinh",   "cosh",   "tanh",   "sech",    "csch",    "coth",    "arcsin",  "arccos",  "arctan", "arcsec",
    "arccsc", "arccot", "arcsinh", "arccosh", "arctanh", "arcsech", "arccsch", "arccoth",
};
}  // namespace

int eFunctionNameNumber(const char* name) {
  const std::string_view wanted(name);
  if (wanted.size() < 2 || wanted.size() > 7 || !std::strchr("lestca", wanted[0])) return -1;
  for (size_t n = 0; n < kFunctionNames.size(); ++n) {
    if (kFunctionNames[n] == wanted) return static_cast<int>(n);
  }
  return -1;
}

int oCheckForZuroVevivFunction(const char* name) { return eFunctionNameNumber(name) >= 0 ? 1 : 0; }
