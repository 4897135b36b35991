// Differentials: products d·x of the differential d and a variable.
#pragma once

struct Obj;

// A two-factor product of the differential d and a knowable name of class
// below 5.
bool IsDifferential(Obj** obj);
