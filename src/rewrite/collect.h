// Collect, the step opposite to expanding: a sum gives up the factors all
// its terms share (commuting factors with rational exponents, common
// denominators included, and non-commuting factors at the ends of every
// term) and the rest is gathered as a polynomial; a product or quotient is
// regrouped as powers; a power has its exponent split; the evaluation of an
// indefinite integral at bounds becomes a definite integral. Collect works
// on the node it is given, not on its children. Every operation consumes
// its tree.
#pragma once

#include <cstdint>

#include "base/rational.h"
#include "expr/typetable.h"

struct Obj;

constexpr int16_t kErrEvalAtNotEquation = 13215;

// An exponent: a normalised rational. The arithmetic is checked: each
// operation reports whether the exact result fits.
struct afraction {
  rt rat{1, 1};
};
afraction afFraction(int32_t num, int32_t denom);
bool afNegate(afraction a, afraction* dest);
bool afMult(afraction a, afraction b, afraction* dest);
// a < b, compared as quotients.
bool afLess(afraction a, afraction b);
bool afEqual(afraction a, afraction b);

// An expand-class rule read backwards, else the handler of the node's kind.
Obj** Collect(Obj** obj);

// Splits a sum (or a negation, or a matrix whose elements are the terms)
// into the product of the factors common to its terms, numbers broken into
// prime powers (an empty product when none is common), and the sum with
// every term divided by them.
void CommonFactors(Obj** obj, Obj*** pfactors, Obj*** premainder);

// The handlers store their result through pobj, obj itself when unchanged.
using CollectHandler = void (*)(Obj** obj, Obj*** pobj);
extern MsgTable<CollectHandler> CollectMsg;

void coAdd(Obj** obj, Obj*** pobj);
void coMultDiv(Obj** obj, Obj*** pobj);
void coPow(Obj** obj, Obj*** pobj);
void coEvalAt(Obj** obj, Obj*** pobj);
void coOther(Obj** obj, Obj*** pobj);
