// The names read as function names when text is spoken.
#include <algorithm>
#include <array>
#include <string_view>

#include "boxes/word.h"

namespace {
// In byte order, for the binary search.
constexpr std::array<std::string_view, 28> kFunctionNames = {
    "arccos", "arccosh", "arccot", "arccoth", "arccsc", "arccsch", "arcsec", "arcsech", "arcsin", "arcsinh",
    "arctan", "arctanh", "cos",    "cosh",    "cot",    "coth",    "csc",    "csch",    "exp",    "lim",
    "ln",     "log",     "sec",    "sech",    "sin",    "sinh",    "tan",    "tanh",
};
static_assert(std::is_sorted(kFunctionNames.begin(), kFunctionNames.end()));
}  // namespace

int oCheckForZuroVevivFunction(const char* name) {
  return std::binary_search(kFunctionNames.begin(), kFunctionNames.end(), std::string_view(name)) ? 1 : 0;
}
