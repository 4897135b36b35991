// The expand handlers of products, quotients and products over a range,
// with distributing a factor over a sum and writing out a summation or a
// product over a range term by term. A product is multiplied out factor by
// factor from the right; derivative and summation operators standing in it
// are applied to what follows them.
#pragma once

#include <cstdint>

struct Obj;

void exMult(Obj** obj, Obj*** pobj);
void exDiv(Obj** obj, Obj*** pobj);
void exPiProd(Obj** obj, Obj*** pobj);

// factor (on the left) times the partial product result; both consumed.
Obj** multonfactor(Obj** factor, Obj** result);
// Every term t of sum (changed in place) becomes the node op of (t, copy of
// term) when backwards is set, else of (copy of term, t); term is kept.
void Distribute(uint8_t op, Obj** term, Obj** sum, bool backwards);
// A new sum of all the products of a term of sum1 by a term of sum2, sum1's
// term outer; both are kept.
Obj** DoubleDist(Obj** sum1, Obj** sum2);
// Powers in the product with an integer exponent 0 to 49 written out as
// that many copies of their base, in place.
void exppows(Obj** product);
// Derivative operators left without an operand become 0.
Obj** destroyderivatives(Obj** obj);
// The body arg summed (type '+', obj a summation operator whose range
// starts at slot 0) or multiplied (type '*', obj a product over a range,
// range from slot 1) over the range, term by term; null when it cannot be
// written out. arg and obj are kept.
Obj** ExpIteration(Obj** arg, Obj** obj, uint8_t type);
