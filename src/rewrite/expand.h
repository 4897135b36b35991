// Expand: multiplying out products, powers and sums, node by node with the
// theory's Expand rules, through the per-type table ExpandMsg. Every
// operation consumes its tree, also when it raises, and returns the result.
//
// While ExpandRecursive is set, a handler also expands the children it
// works on, by ExpandOne, as long as ExpandRecursiveCounter (the ExpandOne
// calls since the last full Expand began) is at most 99; otherwise it only
// rewrites its own node.
#pragma once

#include <cstdint>

#include "expr/obj.h"
#include "expr/typetable.h"

enum : int16_t {
  kErrDotProduct = 13219,
  kErrCrossProduct = 13220,
  kErrMatrixAbs = 13235,
};

// The step budget of the recursion rule, and the bound of exOther.
constexpr int32_t kExpandBudget = 99;
constexpr int32_t kExpandOtherBudget = 100;

extern uint8_t ExpandRecursive;
extern int32_t ExpandRecursiveCounter;
// The remembered answer of the question asked before a large power is
// written out; 0: ask.
extern uint8_t ExpandBigThings;

// Full expand of the tree.
Obj** Expand(Obj** obj);
// Told by the product handler of the tree it gives when a simplify pass
// leaves that tree as it is.
void NoteSimplifiedProduct(Obj** tree);
// One-level expand between two auto-simplify runs.
Obj** ExpandShallow(Obj** obj);
// One expand step on one node, with the theory's rules.
Obj** ExpandOne(Obj** obj);
// ExpandOne with a budget of its own and the recursion flag set, for a
// caller that needs the node multiplied out however much of the budget the
// expand around it has spent; that expand's budget and flag are put back.
Obj** ExpandOneAfresh(Obj** obj);

// The node's type code is type.
inline bool IsKind(Obj** obj, uint8_t type) { return (*obj)->type == type; }

// Whether the recursion rule lets a handler descend (bound: the largest
// counter that still does).
bool ExpandMayDescend(int32_t bound = kExpandBudget);
// ExpandOne of obj when the recursion rule allows, else obj.
Obj** ExpandByRule(Obj** obj);
// Child i of node replaced by ExpandOne of it; an error on the way leaves
// the empty slot there.
void ExpandChild(Obj** node, int32_t i);
// The same when the recursion rule allows.
void ExpandChildByRule(Obj** node, int32_t i);

// A handler consumes obj, a node of its kind, and stores its result
// through pobj (obj itself when it keeps the node). A handler that raises
// has disposed of obj.
using ExpandHandler = void (*)(Obj** obj, Obj*** pobj);
extern MsgTable<ExpandHandler> ExpandMsg;

void exOther(Obj** obj, Obj*** pobj);
void exLimit(Obj** obj, Obj*** pobj);
void exIndex(Obj** obj, Obj*** pobj);
void exNum(Obj** obj, Obj*** pobj);
void exFcall(Obj** obj, Obj*** pobj);
void exIntegral(Obj** obj, Obj*** pobj);
