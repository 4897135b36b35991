// Numeric integration of an integral node. So far the entry point only:
// integration comes with the integrator.
#pragma once

struct Obj;

// Raises 13245 showing the node until the integrator exists, so that
// Calculate keeps the integral as written.
void CalcIntegral(Obj** node);
