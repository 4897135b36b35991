// Range loops: the variable a range runs over.
#pragma once

struct Obj;

// The variable of a range expression, encoded first: the left side of
// var = start:end, the first entry of a list when it is a variable, else the
// one scalar variable the expression holds; null when there is none or more
// than one.
Obj** GetRangeVar(Obj** expr);
