// Whether an expression is a complex number written out.
#pragma once

struct Obj;

// True for an expression of numbers, the imaginary unit and arithmetic
// that holds the imaginary unit.
bool IsComplexNumber(Obj** obj);
