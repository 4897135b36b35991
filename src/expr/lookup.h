// Looking up what a theory knows about its variables.
#pragma once

struct Obj;

// Whether the expression is a variable (binding a symbol first).
bool IsKnowable(Obj** obj);
