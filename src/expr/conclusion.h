// The payload of assumptions A and conclusions C. The equation is the
// prop's one child (slot 0); the other fields follow it.
#pragma once

#include <cstdint>

#include "expr/obj.h"

struct Conclusion {
  Obj** equation;
  void* contings;     // handle of the props the line depends on (null: none)
  void* steps;        // first recorded step (null: none)
  int16_t errorcode;  // 0 when derived without error
  uint8_t definition : 1;
  uint8_t unfounded : 1;
  uint8_t checkForUnknowns : 1;
};

inline Conclusion* ConclusionOf(Obj** prop) { return reinterpret_cast<Conclusion*>(&(*prop)->data); }

// A new assumption holding the expression as its equation.
Obj** NewAssum(Obj** expr);

// The conclusion line a manipulation is producing (null outside one).
extern Obj** TheConclusion;

// Adds the prop holding obj to the contingencies of the conclusion (null:
// the one being produced; nothing when none is).
void AppendConting(Obj** conclusion, Obj** obj);
// A new contingency list with room for n props, holding none.
void* NewContings(int32_t n);
// The props a conclusion depends on.
int32_t ContingCount(Obj** conclusion);
Obj** ContingAt(Obj** conclusion, int32_t i);

// A contingency list (a conclusion's contings) holds a prop disposed of
// while disposed handles are recognisable (oBeginHandleGrace).
bool ContingsHoldADisposedProp(void* contings);

// Gives the byte copy of a conclusion its own contingency list and chain of
// recorded steps.
void DupConclusion(Obj** copy, Obj** source);
// Frees the conclusion's recorded steps and its contingency list (the
// notebook's queue of lines to derive again is the document's to keep).
void DeFrockConclusion(Obj** conclusion);
