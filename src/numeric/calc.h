// Entry points of numeric evaluation that other subsystems call.
#pragma once

#include <cstdint>

struct Obj;

// Set while the evaluator asks for a variable's value only to learn the
// shape of a matrix: an undefined variable's value is then an empty slot.
extern uint8_t CalcHack;

// For the kinds '=', 'f' and 'd': false only when evaluating the variable
// fails because its definition recurses without end.
bool NotRecursive(Obj** var, char relop);
