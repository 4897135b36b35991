// Symbolic differentiation: derivative operators applied to what follows
// them in a product.
#pragma once

struct Obj;

// Carries out the application (operator, operand), a two-factor product
// (consumed); returns the result. The rules by kind come with the
// derivative; so far the application is left unevaluated.
Obj** sDerivative(Obj** obj);

// A derivative operator: a partial-derivative node or the differential d.
bool IsDerivative(Obj** obj);
