// The simplifier.
#pragma once

struct Obj;

// One simplify pass over the tree (consumed); returns the result. The
// passes come with the simplifier; so far the tree is returned as it is.
Obj** SimpOne(Obj** obj);
