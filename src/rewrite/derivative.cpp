#include "rewrite/derivative.h"

Obj** sDerivative(Obj** obj) { return obj; }
