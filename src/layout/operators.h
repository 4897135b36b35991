// Layouts of the operators that are neither rows nor big operators:
// function call, quotient, power, subscript, partial derivative, square
// root, root with an index, conditional brace, absolute value, factorial
// and adjoint.
#pragma once

struct Obj;

// Draws every child the node holds (an empty slot holds none).
void DrawChildren(Obj** obj);
// Sizes a child at a size step, theSize put back afterwards.
void SizeAtStep(Obj** child, int step);
// The step of a script: one smaller, two for a leaf.
int ScriptStep(Obj** script);

void sFcall(Obj** obj);
void dFcall(Obj** obj);
void sDiv(Obj** obj);
void dDiv(Obj** obj);
void sPow(Obj** obj);
void dPow(Obj** obj);
void sIndex(Obj** obj);
void dIndex(Obj** obj);
void sPartial(Obj** obj);
void dPartial(Obj** obj);
void sSqrt(Obj** obj);
void dSqrt(Obj** obj);
void sRoot(Obj** obj);
void dRoot(Obj** obj);
void sConditional(Obj** obj);
void dConditional(Obj** obj);
void sAbs(Obj** obj);
void dAbs(Obj** obj);
void sFact(Obj** obj);
void dFact(Obj** obj);
void sAdjoint(Obj** obj);
void dAdjoint(Obj** obj);
