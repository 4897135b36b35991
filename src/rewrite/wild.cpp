#include "rewrite/wild.h"

#include "base/error.h"

uint8_t UseWild = 0;
uint8_t SameThing = 0;
int32_t levelfromtop = -1;

// Wildcards bind only once patterns are matched; until then no comparison
// runs with UseWild set.
int ProcessWild(Obj**, Obj**) { oUnimplemented(); }
int WildNary(Obj**, Obj**) { oUnimplemented(); }
