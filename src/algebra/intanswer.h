// Whether a rule of the integral table answers an integral: its result,
// with the integral's parts plugged in, may still be decided against by
// the numbers it holds. Only numbers decide; a symbolic constant leaves the
// answer as it is.
#pragma once

struct Obj;

// False when the plugged result gives no value: a conditional none of whose
// cases holds, or whose case that holds is the empty slot ?, a divisor
// that is the number 0, or the square root of a negative number (of -2,
// of 1 - 3): the table never answers a real integral with an imaginary
// part.
bool TableAnswerHolds(Obj** result);
// Whether the numbers of the relation (borrowed) decide it false; a side
// that is not all numbers leaves it undecided.
bool RelationFailsByNumbers(Obj** relation);
