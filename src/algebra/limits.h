// Evaluating a selected limit (l: slot 0 the variable, 1 the value
// approached, 2 the body) by substitution, by factoring first, or by
// L'Hopital's rule on a quotient body; each step a recorded line (30 the
// substitution, 31 one L'Hopital round).
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrNoLimit = 13372,
  kErrLimitIndeterminate = 13388,
  kErrLHopitalNoQuotient = 13391,
  kErrLHopitalNoIndeterminateForm = 13392,
  kErrLHopitalNoValue = 13393,
};
enum : int16_t { kOpLimitViaFactor = 30, kOpLimitViaLHopital = 31 };

// The body with the value substituted for the variable; for anything but a
// limit the message 13372 and obj unchanged. A substitution that gives a
// form without a value (0/0, ∞/∞, 0·∞, ∞ − ∞) raises 13388.
Obj** LimitViaFactor(Obj** obj);
// One round of L'Hopital's rule on a quotient body that takes 0/0 or ∞/∞
// (either sign of infinity); anything else unchanged.
Obj** LimitViaLHopital(Obj** obj);
// Whether substituting into the limit's quotient body is meaningful.
bool LimitViaSubIfOK(Obj** obj);
