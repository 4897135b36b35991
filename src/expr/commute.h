// Commutativity classes. Products keep their order unless their factors
// commute; every expression has a class from 1 to 5:
//   1 numbers, empty slots and constants;
//   2 scalar variables (the usual class of a declared variable);
//   3 matrices and vectors;
//   4 non-commuting objects: undeclared names, ranges, partial
//     derivatives, summations;
//   5 the names of functions.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;

using CommuHandler = void (*)(Obj** obj, unsigned char* cls);
extern MsgTable<CommuHandler> CommuMsg;

// The class of an expression (binding its names to their definitions).
uint8_t GetClass(Obj** obj);

// Whether a and b may change places in a product: by their classes, when
// they are the same expression, or by what they are (an operator commutes
// with what is constant in its variable, independent variables commute, a
// compound commutes when each of its parts does).
bool CommutesWith(Obj** a, Obj** b);
// CommutesWith(a, c) for every child c of b.
bool allCommuteWith(Obj** a, Obj** b);
// allCommuteWith(a, b) when b is a matrix, else CommutesWith(a, b).
bool commutesWithMaybeMatrix(Obj** a, Obj** b);
