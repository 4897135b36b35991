#include "rewrite/expand.h"

// Expanding comes with its handlers; until then every tree stays as it is.
Obj** Expand(Obj** obj) { return obj; }
Obj** ExpandShallow(Obj** obj) { return obj; }
Obj** ExpandOne(Obj** obj) { return obj; }
