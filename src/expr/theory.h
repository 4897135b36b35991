// The current theory: the theory whose compiled knowledge variable lookups
// use while work inside it is bracketed by SetTheory and ResetTheory.
#pragma once

struct Obj;

extern Obj** TheTheory;

void SetTheory(Obj** theory);
void ResetTheory();
