// Predefined functions and constants: variables whose definition behaves
// as a predefined id (1 pi, 2 e, 3 infinity, 4 i, ...).
#pragma once

#include <cstdint>

struct Obj;

enum : int32_t {
  kPredefPi = 1,
  kPredefE = 2,
  kPredefInfinity = 3,
  kPredefI = 4,
  kPredefD = 16,
};

// A new reference to the variable that behaves as id.
Obj** NewPredef(int32_t id);

// The predefined id a variable reference behaves as; 0 for none.
int32_t PredefID(Obj** obj);
// The differential d.
bool IsD(Obj** obj);
