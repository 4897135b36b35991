// The expand handlers of absolute values, sums and negations, and of dot,
// cross and adjoint products: carried out element by element when their
// operands are matrices.
#pragma once

struct Obj;

void exAbs(Obj** obj, Obj*** pobj);
void exAddSub(Obj** obj, Obj*** pobj);
void exDotProd(Obj** obj, Obj*** pobj);
void exCrossProd(Obj** obj, Obj*** pobj);
void exAdjoint(Obj** obj, Obj*** pobj);
