// Layout of the leaves of expressions: names (with their accent marks,
// layout/marks.h), variable references, numbers, empty slots and
// wildcards.
#pragma once

struct Obj;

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
void sWildCard(Obj** obj);
void dWildCard(Obj** obj);
