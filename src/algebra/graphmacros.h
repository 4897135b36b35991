// The graphing macros: each copies what its graph needs out of the selected
// equation or inequality into named lines (y_n = a side, GrabExp_n = the
// inequality; steps 32 to 35) so that the graph refers to lines of the
// notebook, then checks the variables the graph would sample and has the
// graph built through the graphing hooks (graphinghooks.h).
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t { kErrNoEquationToGraph = 13370, kErrNoInequalityToGraph = 13371, kErrNoTwoInequalities = 13373 };
enum : int16_t { kOpGrabLHS = 32, kOpGrabRHS = 33, kOpGrabExpression = 34, kOpGrabExpression2 = 35 };

// y_n = the left side, y_(n+1) = the right side, GrabExp_n and
// GrabExp_(n+1) = the expression, n the subscript of the last graphing
// command.
Obj** GrabLHS(Obj** obj);
Obj** GrabRHS(Obj** obj);
Obj** GrabExpression(Obj** obj);
Obj** GrabExpression2(Obj** obj);
