// Wildcard matching: the modes that every comparison of two trees reads,
// and the matching steps the equivalence test hands over to.
#pragma once

#include <cstdint>

struct Obj;

// Wildcards of the second tree bind.
extern uint8_t UseWild;
// An integer and a real of equal value, and two empty slots, are the same.
extern uint8_t SameThing;
// Depth of the node pair under comparison below the first pair; -1 before it.
extern int32_t levelfromtop;

// Binds the wildcard w to e, or compares e with its binding.
int ProcessWild(Obj** e, Obj** w);
// Matches two sums or two products of at most 16 operands out of order,
// with operands of e left over.
int WildNary(Obj** e, Obj** p);
