// Wildcard matching: the modes that every comparison of two trees reads,
// the bindings a match leaves, and the matching steps the equivalence test
// hands over to.
#pragma once

#include <cstdint>

struct Obj;

// Wildcards of the second tree bind.
extern uint8_t UseWild;
// An integer and a real of equal value, and two empty slots, are the same.
extern uint8_t SameThing;
// An unbound wildcard only checks its letter class and binds nothing (while
// the n-ary matcher surveys which operands could match).
extern uint8_t CheckPlausible;
// Depth of the node pair under comparison below the first pair; -1 before it.
extern int32_t levelfromtop;

// Slots 0-25 bind the letters a-z; 26 and 27 hold the operands a top-level
// n-ary match left over on the left and on the right. Each binding is a
// private copy; null when empty.
constexpr int kLetterSlots = 26;
constexpr int kLeftLeftovers = 26;
constexpr int kRightLeftovers = 27;
constexpr int kWildSlots = 28;
// The side codes of ProcessLEFTover: the slot is side + 10.
constexpr int kLeftSide = 16;
constexpr int kRightSide = 17;
extern Obj** WildArgs[kWildSlots];
// Every slot is known to be empty.
extern uint8_t WildcardsFree;
// The operators ('+' or '*') of the leftovers of the last top-level n-ary
// match; 0 when none.
extern uint8_t TopLeftOverOpL;
extern uint8_t TopLeftOverOpR;

// Matches e against pattern, binding the pattern's wildcards; the bindings
// of the previous match are dropped first.
int EqWild(Obj** e, Obj** pattern);
// Whether e belongs to the class of w's letter: a-h constant, i-n an
// integer node, o-r anything, s-z constant or of commutativity class 2.
int WildcardsType(Obj** e, Obj** w);
// Binds the wildcard w to e, or compares e with its binding. A letter
// outside a-z binds nothing and matches only the same wildcard.
int ProcessWild(Obj** e, Obj** w);
// Binds the leftover slot of side (kLeftSide or kRightSide) to a copy of
// e, or compares e with its binding.
int ProcessLEFTover(Obj** e, int side);
// Disposes of every binding.
void FreeWildcards();
// Consumes the template t: bound wildcards become copies of their
// bindings, and the leftovers of the last match are attached around it.
Obj** PlugInWildcards(Obj** t);

// Matches two sums or two products of at most 16 operands out of order,
// with operands of e left over (bound at the top, identities below).
int WildNary(Obj** e, Obj** p);
