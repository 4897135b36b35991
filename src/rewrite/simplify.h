// The simplifier: one pass, the fixed-point loop and the light pass used
// after a rule transformation. Every operation consumes the tree it is
// given and returns the result.
#pragma once

#include "expr/typetable.h"

struct Obj;

// One simplify pass over the tree.
Obj** SimpOne(Obj** obj);
// The same as SimpOne; the name other subsystems call.
Obj** Simplify(Obj** obj);
// With auto-simplify on, passes until nothing changes (at most 11); with it
// off, the tree untouched.
Obj** DoAutoSimplify(Obj** obj);
// The same, the tree released also when the user stops the work before
// the first pass has it (for callers that hand the tree over whatever
// happens).
Obj** DoAutoSimplifyConsuming(Obj** obj);
// The Simplify command's manipulation: DoAutoSimplify with auto-simplify
// on, else one pass.
Obj** SimplifyManip(Obj** obj);
// The light pass: the tree rebuilt as a product without sorting or
// combining.
Obj** SimpNiceOne(Obj** obj);
// The fixed-point loop of DoAutoSimplify with SimpNiceOne as the pass.
Obj** DoNiceAutoSimplify(Obj** obj);
// Pre-order rewriting walk: preproc on the node, then on each child in
// turn; null gives null.
Obj** TravObj2(Obj** obj, Obj** (*preproc)(Obj**));

// A handler consumes obj, a node of its kind, and stores its result through
// pobj (obj itself when it keeps the node).
using SimplifyHandler = void (*)(Obj** obj, Obj*** pobj);
extern MsgTable<SimplifyHandler> SimplifyMsg;

// The handlers of the kinds that only bind their leaves or simplify their
// children.
void siParen(Obj** obj, Obj*** pobj);
void siSym(Obj** obj, Obj*** pobj);
void siNum(Obj** obj, Obj*** pobj);
void siVarInt(Obj** obj, Obj*** pobj);
void siOther(Obj** obj, Obj*** pobj);
void siLimit(Obj** obj, Obj*** pobj);
