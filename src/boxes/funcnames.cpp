// The names read as function names when text is spoken or generated.
#include <array>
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
  for (size_t n = 0; n < kFunctionNames.size(); ++n) {
    if (kFunctionNames[n] == name) return static_cast<int>(n);
  }
  return -1;
}

int oCheckForZuroVevivFunction(const char* name) { return eFunctionNameNumber(name) >= 0 ? 1 : 0; }
