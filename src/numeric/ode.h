// Ordinary differential equations solved numerically: a system of
// first-order equations dy/dx = f(x, y, z, ...) stepped with a fixed step
// from a start point by fourth-order Runge-Kutta or Euler, each dependent
// variable's values filling a real table. The command that gathers the
// equations and asks for the range lives with the notebook; this is the
// system and its stepping.
#pragma once

#include <cstdint>
#include <vector>

#include "expr/range.h"

struct Obj;

// One dependent variable of the system.
struct ODEVar {
  Obj** var = nullptr;        // the variable, a node inside its equation
  Obj** deriv = nullptr;      // the equation's right side, its derivative
  Obj** difEqProp = nullptr;  // the prop holding the equation
  Obj** table = nullptr;      // the values found
  double starty = 0;          // the start value, offered again next time
  double y = 0;               // the value at the current point
  double dydx = 0;            // the derivative at the start of the step
  double tempdy = 0, middy = 0;  // derivatives at trial points of a step
  double yy = 0;              // the trial value derivatives are taken at
};

enum : int32_t { kRungeKutta = 0, kEuler = 1 };

// The system of the current run, kept from run to run so that the start
// values and the range are offered again: VarList only grows.
extern std::vector<ODEVar> VarList;
extern int32_t ODECount;  // equations in the current run
extern Obj** XX;          // the independent variable
// The range: min the start, max the end, topIndex the number of points,
// inc their separation, index the point being stored.
extern RangeLoop odeRange;
extern int32_t algorithm;

// VarList holds at least n entries; new ones start at 0.
void GrowVarList(int32_t n);
// Every derivative at x with each dependent variable at its yy, into
// tempdy (which 1) or middy (0).
void CalcDerivs(double x, int which);
void EulersStep();
void RungeKutta4Step();
// Stores the start point and steps the system over the number of points
// into the tables, with the theory of the equations current. An error
// ends the stepping and is raised again; odeRange.index then tells how
// many points were stored (the rest stay NaN).
void StepODE();
// Removes the temporary values of the system's variables and makes no
// theory current; never raises.
void CleanUpODE();
