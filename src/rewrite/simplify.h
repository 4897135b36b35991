// The simplifier: one pass, the fixed-point loop and the light pass used
// after a rule transformation. Every operation consumes the tree it is
// given and returns the result.
#pragma once

struct Obj;

// One simplify pass over the tree.
Obj** SimpOne(Obj** obj);
// The same as SimpOne; the name other subsystems call.
Obj** Simplify(Obj** obj);
// With auto-simplify on, passes until nothing changes (at most 11); with it
// off, the tree untouched.
Obj** DoAutoSimplify(Obj** obj);
// The light pass: the tree rebuilt as a product without sorting or
// combining.
Obj** SimpNiceOne(Obj** obj);
// The fixed-point loop of DoAutoSimplify with SimpNiceOne as the pass.
Obj** DoNiceAutoSimplify(Obj** obj);
