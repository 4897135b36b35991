#include "algebra/polynomial.h"

Obj** PartialFractions(Obj**, Obj**) { return nullptr; }
