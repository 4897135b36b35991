// What a theory knows about its variables: one record per variable it can
// see, in a table held by the theory's knowledge slot. A theory's table
// starts with its parent's records in the same order, so a variable's
// varid is the same in every theory below its declaration. Subscripted
// elements of a variable have records of their own in an element table.
#pragma once

#include <cstdint>

#include "base/objmem.h"
#include "expr/numbers.h"

struct Obj;

// Marks an item of a record that was not looked up yet.
inline Obj** const kNotLookedUp = reinterpret_cast<Obj**>(static_cast<intptr_t>(-1));

union TempValue {
  cx complexval;
  double realval;
  int32_t intval;
};

struct knowledge {
  Obj** vardef;      // the V prop; in an element table the element's subscript code (0: free)
  ObjHandle elements;  // element table of subscripted elements, or null
  Obj** value;
  Obj** minimum;
  Obj** maximum;
  Obj** increment;
  Obj** independence;
  Obj** order;
  uint8_t mininclusive : 1;
  uint8_t maxinclusive : 1;
  uint8_t usetempval : 1;
  uint8_t temptype;  // '1' integer, '2' real, '3' complex
  TempValue data;
};
using Knowledge = knowledge;

// Back link of an element table: the table and position of the record that
// owns it (both null / -1 in a theory's table), valid when that table grows.
struct kkl {
  ObjHandle list;
  int32_t index;
};

struct knowlist {
  int32_t count;
  kkl base;
  knowledge records[1];  // count records (storage for count + 1)
};

inline knowlist* KnowList(ObjHandle table) { return static_cast<knowlist*>(*table); }

// Raised whenever a temporary value is set or cleared, an item of a record
// is recorded or looked up, and records are made, forgotten or freed: what
// the evaluator keeps of a temporary value holds only while this stays the
// same.
extern uint64_t KnowledgeEpoch;

// An element table of 2 free records owned by record index of table owner.
ObjHandle NewElementsTK(ObjHandle owner, int32_t index);
// The record of an element by its subscript code, taking a free record
// (the table doubles when none is free) for a code not seen yet.
knowledge* LookupElement(ObjHandle list, int32_t code);

// The subscript code an element record holds in its vardef word (0: free).
inline int32_t ElementCode(const knowledge& record) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(record.vardef));
}
inline void SetElementCode(knowledge* record, int32_t code) {
  record->vardef = reinterpret_cast<Obj**>(static_cast<intptr_t>(code));
}
