// Variables: occurrences of a declared name are bound to its variable
// definition V by turning the symbol into a variable reference v.
#pragma once

#include <cstdint>

struct Obj;

// Binds a symbol to its definition in place; returns the resulting type
// code ('\'' or 'v').
uint8_t EncodeVar(Obj** sym);
// Turns a reference back into the symbol of its definition's name (an
// empty slot when the name is not a symbol).
void DecodeVar(Obj** ref);
// Whether two variables are declared independent of each other.
bool IsIndependent(Obj** a, Obj** b);
