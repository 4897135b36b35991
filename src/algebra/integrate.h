// Symbolic integration. So far: the variable of integration.
#pragma once

struct Obj;

// The variable of an integral's body: the factor after the differential d
// in the rightmost d x pair of the product; null when there is none.
Obj** GetIntegralVar(Obj** body);
