// Symbolic integration. So far: the variable of integration, and the
// expanded form of an integral in its least form.
#pragma once

struct Obj;

// The variable of an integral's body: the factor after the differential d
// in the rightmost d x pair of the product; null when there is none.
Obj** GetIntegralVar(Obj** body);
// The expanded form of an integral node whose children are expanded
// (consumed). Until integration by partial fractions is built, the node
// itself.
Obj** ExpandIntegrate(Obj** obj);
