// The style words some kinds keep after their operand slots: the form of a
// partial derivative and the direction of a limit.
#pragma once

#include <cstdint>

struct Obj;

// The word after the operand slots as a character; 0 when the node's block
// holds no such word.
uint8_t StyleWord(Obj** node);
// The partial derivative's forms of a function over a variable: 'u' with
// d, 'v' with the partial sign.
bool IsFractionPartial(Obj** partial);
