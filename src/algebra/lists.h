// The list commands. A list is a one-row matrix, usually the right side of
// a line name = (a, b, c). Union, intersection, x given y, join and select
// in combine the selected lists into a new line (a selected variable names
// where the result goes: target = result) and record the lines they took
// as contingencies; removing repeats of one list, flattening and sorting
// are manipulations of one list; a table becomes an assumption holding its
// values as a list.
#pragma once

#include <cstdint>

struct Obj;
struct Sel;

enum : int16_t { kErrNotAList = 13377, kErrCannotSelectIn = 13378, kErrNoTableSelected = 13400 };
enum : int16_t {
  kOpUnionList = 47,
  kOpSortList = 48,
  kOpTableToList = 49,
  kOpIntersectList = 50,
  kOpXGivenYList = 51,
  kOpJoinList = 52,
  kOpFlattenList = 53,
  kOpSelectInList = 54,
};

// Combines the accumulated A (null at first) with the next item B by the
// step code; null when the items do not fit, ? when the result is empty.
Obj** ProcessList(Obj** A, Obj** B, int code);
Obj** UnionList(Obj** obj);
Obj** FlattenList(Obj** obj);
Obj** SortList(Obj** obj);
Obj** ConvertTableToList(Obj** obj);
// Replay of a combining step from its words after the recorded place.
void ReProcessList(Obj** conc, const Sel* place, const int32_t* data, int32_t nwords, int opcode);
