// Function calls and predefined constants. So far: the constants by id,
// and calls, which only report why they cannot be evaluated yet.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrBadConstant = 13182,
  kErrNotAVariable = 13201,
  kErrNotAFunction = 13223,
};

// Calls come with the function evaluator; until then a call of a name
// that is no variable raises 13201 and every other call 13223, showing
// the call.
void caFcall(Obj** obj);
// Pushes the predefined constant of an id: pi, e, infinity, i, the degree;
// the limits of the enclosing graph (ids 64 to 72) are NaN until graphs
// have limits; 13182 for any other id.
void EvIntConstant(int32_t id);
