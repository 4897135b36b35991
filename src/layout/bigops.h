// Layouts of the operators with limits: summation, product over a range,
// integral, evaluate-at and limit. Their limits stand in small rows above
// and below a large sign, the operand (where the node holds it) to the
// right on the node's axis.
#pragma once

struct Obj;

void sSum(Obj** obj);
void dSum(Obj** obj);
void sProd(Obj** obj);
void dProd(Obj** obj);
void sInteg(Obj** obj);
void dInteg(Obj** obj);
void sEvalAt(Obj** obj);
void dEvalAt(Obj** obj);
void sLimit(Obj** obj);
void dLimit(Obj** obj);
