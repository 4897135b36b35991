// Constancy tests.
#pragma once

#include <cstdint>

struct Obj;

// Whether e is constant with respect to the variable v (null: to no
// particular variable). The tests by kind come with the rewriting core; so
// far only numbers count as constant.
uint8_t IsConstant(Obj** e, Obj** v);
