// The predefined functions whose ids lie in 128 to 191: coordinate
// changes, the size of a matrix, modulo, minimum and maximum, the Beta
// function, Newton's method and random numbers. Each handler evaluates what
// it needs of the call's argument and leaves one entry, its result, on the
// value stack. Also the prediction of an expression's dimensions and the
// search for the variable that stops an evaluation.
#pragma once

#include <cstdint>

struct Obj;

enum : int32_t {
  kPredefPolarToRect = 128,
  kPredefRectToPolar = 129,
  kPredefCylToRect = 130,
  kPredefRectToCyl = 131,
  kPredefSphToRect = 132,
  kPredefRectToSph = 133,
  kPredefRows = 144,
  kPredefElements = 145,
  kPredefColumns = 146,
  kPredefModulo = 160,
  kPredefMinimum = 161,
  kPredefMaximum = 162,
  kPredefBeta = 168,
  kPredefNewton = 169,
  kPredefRandom = 170,
  kPredefListInsert = 171,
};

// Set while Newton's method runs.
extern uint8_t inSolveNewton;

// The call obj (a function call node) of the non-scalar function id;
// 13182 for an id no handler takes.
void EvNonScalar(Obj** obj, int32_t id);
void ensCoord(Obj** obj, int32_t id);
void ensMatrix(Obj** obj, int32_t id);
void ensOther(Obj** obj, int32_t id);

// The smallest (id 161) or largest (other ids) of res and the items of arg:
// the children of a list or matrix, searched through nested matrices, or
// those of the expression a variable is defined as. NaN for a variable
// without such a definition.
double MinMax(Obj** arg, int32_t id, double res);

// The rows and columns obj will have when evaluated; -1 by -1 when they
// cannot be told. Trial evaluations leave the stack and the error state as
// they were.
void GetMatDims(Obj** obj, int* prows, int* pcols);

// A copy of the knowable variable that stops the evaluation of expr (with
// variables followed, then without), the caller's to dispose; null when
// there is none. Restarts the evaluator.
Obj** GetIndepVariable(Obj** expr);
