// The command that solves selected differential equations numerically
// (DoODE, with the table commands): each selected equation states the
// derivative of one variable, dy/dx = ... or d/dx y = ...; dialog 825 asks
// for the range, the number of points and the method, dialog 826 for each
// variable's start value; each variable's values become a table y(x)
// below its equation that defines the function.
#pragma once

#include <cstdint>

// Items of dialogs 825 and 826 (dialogs/dialogs.desc).
enum : int16_t {
  kODEIndepOK = 1,
  kODEIndepCancel = 2,
  kODEMethod = 5,
  kODEEquation = 6,
  kODEStart = 8,
  kODEEnd = 10,
  kODEPoints = 12,
  kODESeparation = 15,
};
enum : int16_t {
  kODEDepOK = 1,
  kODEDepCancel = 2,
  kODEDepVariable = 3,
  kODEDepStart = 5,
};

// Hooks of dialog 825 while the user edits it: a change of the start, end
// or separation recomputes the number of points, a change of the number
// of points the separation.
void ODERecalcNPoints();
void ODERecalcIncr();
