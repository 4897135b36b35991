// Layout of the leaves of expressions: names (with their accent marks,
// layout/marks.h), variable references, numbers, empty slots and
// wildcards.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct Obj;

// The space before a name's first glyph at the size step, and before the
// name a variable reference shows (twice as much for a name of the
// undeclared class, which stands a little apart).
int32_t NameLead(int step);
int32_t ReferenceLead(Obj** ref, int step);

void sSym(Obj** obj);
void dSym(Obj** obj);
void sVarRef(Obj** obj);
void dVarRef(Obj** obj);
void sNum(Obj** obj);
void dNum(Obj** obj);
void sInt(Obj** obj);
void dInt(Obj** obj);
void sReal(Obj** obj);
void dReal(Obj** obj);
void sUnk(Obj** obj);
void dUnk(Obj** obj);
// A wildcard letter from zone.left, its maths axis at zone.top + zone.math,
// in the wildcard font of the size step.
void DrawWildCard(const char* letter, const oZone* zone, int step);
void sWildCard(Obj** obj);
void dWildCard(Obj** obj);
