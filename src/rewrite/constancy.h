// Constancy and linearity of an expression with respect to a variable,
// answered per type through the current theory's compiled knowledge.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;

// A handler takes the expression, the variable (null: no particular
// variable) and writes its answer, 1 or 0, into the flag.
using ConstancyHandler = void (*)(Obj** e, Obj** v, uint8_t* answer);
extern MsgTable<ConstancyHandler> IsConMsg;
extern MsgTable<ConstancyHandler> IsLinMsg;

// The definitions entered by the nested constancy and linearity tests in
// progress, the most recent in slot 1: a guard against definitions that
// refer to each other.
extern Obj** recurCheck[2];

// Whether e does not vary with v (null: with no particular variable). A name
// that is no variable counts as a constant and asks for the knowledge to be
// compiled again.
uint8_t IsConstant(Obj** e, Obj** v);
// Whether e is linear in v: a constant, v times a constant plus a constant
// and the like. A name that is no variable asks for the knowledge to be
// compiled again and raises 13201 showing the name.
uint8_t IsLinear(Obj** e, Obj** v);
