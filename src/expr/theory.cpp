#include "expr/theory.h"

Obj** TheTheory = nullptr;

void SetTheory(Obj** theory) { TheTheory = theory; }

void ResetTheory() { TheTheory = nullptr; }
