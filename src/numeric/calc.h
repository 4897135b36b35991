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

// Starts an evaluation: empties the value stack and sets whether variable
// references are followed to their values.
void StartCalc(uint8_t thruVars);
// Evaluates an expression onto the value stack (one entry); raises a
// numbered error when it cannot be evaluated.
void CalcObj(Obj** obj);
// Ends an evaluation; the value stack must be empty again.
void EndCalc();
