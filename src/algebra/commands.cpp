#include "algebra/commands.h"

#include "algebra/factor.h"
#include "algebra/guess.h"
#include "expr/settings.h"
#include "rewrite/manipulationhooks.h"

namespace {
enum : int16_t { kOpFactor = 7, kOpUnCalculate = 14, kOpFactorNice = 18, kOpFactorOverReal = 21 };

// Factoring works on the unsimplified form: auto-simplify is off for the
// step (and recorded so, for its replay).
struct AutoSimplifyOff {
  AutoSimplifyOff() : saved(AutoSimplifyMode) { AutoSimplifyMode = 0; }
  ~AutoSimplifyOff() { AutoSimplifyMode = saved; }
  uint8_t saved;
};
}  // namespace

void DoUnCalculate() { ManipHooks().singleManipulate(UnCalculate, kOpUnCalculate); }
void DoFactor() {
  AutoSimplifyOff off;
  ManipHooks().singleManipulate(Factor, kOpFactor);
}
void DoFactorNice() { ManipHooks().singleManipulate(FactorNice, kOpFactorNice); }
void DoFactorOverReal() { ManipHooks().singleManipulate(FactorOverReal, kOpFactorOverReal); }
