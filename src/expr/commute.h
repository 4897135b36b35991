// Commutativity classes: every expression has a class from 1 to 5 that
// says which factors it may change places with in a product.
#pragma once

#include <cstdint>

struct Obj;

// The class, 1 to 5, of an expression (not null).
uint8_t GetClass(Obj** obj);
