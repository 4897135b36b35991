// Equivalence of two trees: whether they stand for the same expression or
// the same notebook object. Parentheses are skipped and leaves encoded
// (which changes the leaves of both trees); the operands of sums and
// products must stand in the same order.
#pragma once

#include <cstdint>

#include "expr/typetable.h"
#include "expr/popup.h"

struct Obj;

// The test in the modes UseWild and SameThing hold (rewrite/wild.h).
int Equiv(Obj** a, Obj** b);
// Structural identity; reals agree to a relative 1e-13.
int Equivalent(Obj** a, Obj** b);
// As Equivalent, and an integer and a real of exactly the same value, and
// two empty slots, are the same thing.
int IsSameThing(Obj** a, Obj** b);
// The sequence flag of the equivalence test, which the self-test clears
// before it compares a result with the one expected.
extern int32_t seqDifferentProp;

// Both are sums of as many terms, term i of one the negation of term i of
// the other.
int IsAddInverse(Obj** a, Obj** b);
// Replaces every subtree of obj equivalent to variable by a copy of value;
// consumes obj, returns the new tree. The copies are not searched again.
Obj** SubstAll(Obj** obj, Obj** variable, Obj** value);

// Two popups show the same item of the same menu.
int eqPopup(const popm* p, const popm* q);
// Two single-precision values differ by less than 0.0001.
int close(float x, float y);

// The per-type table: both nodes are of the handler's type; the answer is
// 1 (equivalent) or 0. Kinds that are never compared fail a consistency
// check.
using EquivHandler = void (*)(Obj** a, Obj** b, uint8_t* flag);
extern MsgTable<EquivHandler> EquivalentMsg;

void eqUnk(Obj** a, Obj** b, uint8_t* flag);
void eqInt(Obj** a, Obj** b, uint8_t* flag);
void eqWild(Obj** a, Obj** b, uint8_t* flag);
void eqSym(Obj** a, Obj** b, uint8_t* flag);
void eqReal(Obj** a, Obj** b, uint8_t* flag);
void eqVarRef(Obj** a, Obj** b, uint8_t* flag);
void eqVarDef(Obj** a, Obj** b, uint8_t* flag);
void eqProp(Obj** a, Obj** b, uint8_t* flag);
void eqOther(Obj** a, Obj** b, uint8_t* flag);
void eqMat(Obj** a, Obj** b, uint8_t* flag);
void eqLimit(Obj** a, Obj** b, uint8_t* flag);
void eqInteg(Obj** a, Obj** b, uint8_t* flag);
void eqNary(Obj** a, Obj** b, uint8_t* flag);
