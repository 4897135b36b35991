#include "rewrite/simplify.h"

// The passes come with the simplifier; so far every tree is returned as it is.
Obj** SimpOne(Obj** obj) { return obj; }
Obj** Simplify(Obj** obj) { return SimpOne(obj); }
Obj** DoAutoSimplify(Obj** obj) { return obj; }
Obj** SimpNiceOne(Obj** obj) { return obj; }
Obj** DoNiceAutoSimplify(Obj** obj) { return obj; }
