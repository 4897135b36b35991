// Evaluate-and-guess: a constant part of an expression computed on the
// value stack and replaced by an exact number where one is recognised.
#pragma once

#include <initializer_list>

struct Obj;

// Evaluates the operands onto the value stack in order, variables not
// followed, and combines them with stackop (null: one operand, its value
// stands). Returns an exact form of the value (GuessRoundComplex for a
// complex value, else GuessRoundNumber), or null when none is recognised
// or the evaluation fails; the error is dropped. The operands are not
// consumed.
Obj** CalcAndGuess(std::initializer_list<Obj**> operands, void (*stackop)());
// The same, the value taken back as a number node without guessing.
Obj** CalcToNumber(std::initializer_list<Obj**> operands, void (*stackop)());
