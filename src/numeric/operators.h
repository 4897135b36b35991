// Evaluator handlers of the operator nodes: arithmetic, roots, vector and
// matrix operators, relations, the conditional, evaluate-at, element
// access and the nodes that have no value of their own.
#pragma once

struct Obj;

void caAdd(Obj** obj);
void caSub(Obj** obj);
void caDiv(Obj** obj);
void caPow(Obj** obj);
void caRoot(Obj** obj);
void caSqrt(Obj** obj);
void caAbs(Obj** obj);
void caFact(Obj** obj);
void caParen(Obj** obj);
void caDotProd(Obj** obj);
void caCrossProd(Obj** obj);
void caAdjoint(Obj** obj);
void caIntegral(Obj** obj);
void caLt(Obj** obj);
void caGt(Obj** obj);
void caLe(Obj** obj);
void caGe(Obj** obj);
void caEq(Obj** obj);
void caNe(Obj** obj);
void caConditional(Obj** obj);
void caEvalAt(Obj** obj);
void caIndex(Obj** obj);
void caError(Obj** obj);

// Evaluates both sides as reals into pa and pb; false (with NaN pushed)
// when either is NaN.
bool eRelational(Obj** obj, double* pa, double* pb);

// Evaluates arg and clears var's temporary value afterwards, also when the
// evaluation fails.
void CalcAtValue(Obj** var, Obj** arg);
// arg with var given the value of the expression value.
void CalcAtOne(Obj** var, Obj** value, Obj** arg);
// arg with var = value, popped as a real.
double CalcAtOneToReal(Obj** var, double value, Obj** arg);
