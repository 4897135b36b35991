#include "numeric/calc.h"

#include "base/error.h"

uint8_t CalcHack = 0;

// Test evaluation needs the evaluator; until it exists no definition is
// known to recurse.
bool NotRecursive(Obj**, char) { return true; }

// Until the evaluator exists nothing evaluates: every expression fails as
// an unknown value would.
void StartCalc(uint8_t) {}
void CalcObj(Obj**) { oError(13248); }
void EndCalc() {}
