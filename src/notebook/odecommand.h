// The command that solves selected differential equations numerically
// (DoODE, with the table commands): each selected equation states the
// derivative of one variable, dy/dx = ... or d/dx y = ...; dialog 825 asks
// for the range, the number of points and the method, dialog 826 for each
// variable's start value; each variable's values become a table y(x)
// below its equation that defines the function.
#pragma once

// Hooks of dialog 825 while the user edits it: a change of the start, end
// or separation recomputes the number of points, a change of the number
// of points the separation.
void ODERecalcNPoints();
void ODERecalcIncr();
