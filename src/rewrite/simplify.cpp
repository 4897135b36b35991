#include "rewrite/simplify.h"

Obj** SimpOne(Obj** obj) { return obj; }
