// Simplifying function calls, absolute values, factorials, conditionals,
// evaluate-at nodes, subscripts, adjoints, partial derivatives and
// integrals. Each handler simplifies the node's operands with one pass
// each and then decides what can be decided now.
#pragma once

#include <cstdint>

struct Obj;

// The conditional's and evaluate-at's errors are those of numeric
// evaluation (numeric/calc.h), a subscript of the wrong shape that of the
// stack's matrices (numeric/stackmatrix.h).
enum : int16_t {
  kErrIndexAboveBound = 13226,
  kErrIndexBelowStart = 13227,
};

void siFcall(Obj** obj, Obj*** pobj);
// A constant call replaced by an exact form of its value (consumed);
// unchanged when none is recognised.
Obj** SimpIntFunction(Obj** obj);
void siAbs(Obj** obj, Obj*** pobj);
void siFact(Obj** obj, Obj*** pobj);
void siConditional(Obj** obj, Obj*** pobj);
void siEvalAt(Obj** obj, Obj*** pobj);
// No integral or partial derivative in obj depends on var.
int eaOK(Obj** obj, Obj** var);
void siIndex(Obj** obj, Obj*** pobj);
// The index counted from 0; raises 13227 below the first index and 13226
// above max, showing the index.
int getIntIndex(Obj** obj, int max);
// The first and last index of an index or a range i:j, counted from 0.
void getIndexRange(Obj** obj, int max, int& lo, int& hi);
void siAdjoint(Obj** obj, Obj*** pobj);
// A partial derivative written over its operand is carried out; other
// forms only have their operands simplified.
void siPartial(Obj** obj, Obj*** pobj);
// A product holding a bare derivative operator turned back into the
// operator written over the rest of the product; any other node unchanged.
Obj** ToOperatorOverOperand(Obj** obj);
// The bounds simplified, then the integral worked out
// (algebra/integrate.h).
void siIntegral(Obj** obj, Obj*** pobj);
