// Polynomials in one variable: the current polynomial variable, choosing
// it from an expression, and the coefficient form (child k of a sum holds
// the terms of degree k).
#pragma once

struct Obj;

// The current polynomial variable, a copy of a name; null when none.
extern Obj** PolynomialVar;

// Disposes the current variable and clears it.
void ResetPolynomialVar();
// Puts the current variable where ppv points and clears it.
void SavePolynomialVar(Obj*** ppv);
// Makes a saved variable current again.
void RestorePolynomialVar(Obj** saved);
// Clears the current variable and chooses one from obj (kept); true when
// one was found. Least form: none is ever chosen.
bool ChoosePolynomialVar(Obj** obj);
// Consumes obj and returns its coefficient form. Least form: a sum as it
// is, anything else as a one-term sum.
Obj** FormPoly(Obj** obj);
// Consumes a coefficient form and returns an ordinary sum in descending
// powers. Least form: the sum tidied (one term stands alone).
Obj** CleanupPoly(Obj** poly);
