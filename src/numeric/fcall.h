// Function calls and predefined constants: a call node (child 0 the name,
// child 1 the argument or the list of arguments) evaluates a predefined
// function by its id, a logarithm to a base or a Bessel function of an
// order, a user-defined function f(parameters) = body, or a table used as
// a function.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrBadConstant = 13182,
  kErrFormalNotWildcard = 13189,
  kErrNotAVariable = 13201,
  kErrNotAFunction = 13223,
  kErrArgumentCount = 13228,
  kErrTooManyArguments = 13229,
};

// The most arguments a user-defined function takes.
constexpr int32_t kMaxArguments = 16;

void caFcall(Obj** obj);
// A call of the predefined function id: non-scalar ids (128 to 191) by
// their handlers, the others by code in real arithmetic and, when that has
// no value, in complex arithmetic.
void EvalPredefFunc(int32_t id, Obj** obj);
// A call whose name firstson is subscripted: a logarithm to a base, a
// Bessel function of an order. False, with nothing evaluated, for any
// other subscripted name.
bool EvalSubscriptedPredef(Obj** firstson, Obj** obj);
// A call of a variable defined as a function or by a table; the
// definition becomes a contingency of the conclusion being derived.
void EvalUserDef(Obj** firstson, Obj** obj);
// Binds the evaluated arguments to the formal parameters of the definition
// equation (evaluated with the caller's bindings), evaluates its body and
// leaves the result alone in place of the arguments. The bindings are
// restored however the evaluation ends.
void CalcFunc(Obj** args, Obj** definition);

// Pushes the predefined constant of an id: pi, e, infinity, i, the degree,
// the ends of the axis ranges of the enclosing graph (ids 64 to 72, NaN
// outside a graph); 13182 for any other id.
void EvIntConstant(int32_t id);
// Pushes end which of the range child offset2d of the enclosing 2D graph
// or offset3d of the enclosing 3D graph; NaN outside a graph or for a
// negative offset.
void PushGVar(int32_t offset2d, int32_t offset3d, int32_t which);
