#include "numeric/calc.h"

uint8_t CalcHack = 0;

// Test evaluation needs the evaluator; until it exists no definition is
// known to recurse.
bool NotRecursive(Obj**, char) { return true; }
