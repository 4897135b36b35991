// Polynomials in one variable: the current polynomial variable, the
// coefficient form, long division and partial fractions. Least forms until
// the polynomial algebra is built: no variable is ever chosen, so nothing
// counts as a polynomial and nothing divides.
#pragma once

struct Obj;

// The current polynomial variable; null when none.
extern Obj** PolynomialVar;
// Stores the current variable where ppv points and clears it.
void SavePolynomialVar(Obj*** ppv);
// Makes saved the current variable again.
void RestorePolynomialVar(Obj** saved);
// Makes current the variable in which obj (kept) is a polynomial; none
// when there is none.
void ChoosePolynomialVar(Obj** obj);
// Whether obj (kept) is a polynomial in the current variable.
bool IsPoly(Obj** obj);
// obj (consumed) in coefficient form: a sum whose child k gathers the terms
// of degree k.
Obj** FormPoly(Obj** obj);
// Long division of num by denom (both consumed): the quotient in
// coefficient form (a sum without children when it is zero or no variable
// is current) and the remainder.
void DividePoly(Obj** num, Obj** denom, Obj*** pquo, Obj*** prem);
// The partial fractions of num / denom as a new tree, or null, leaving
// both arguments to the caller.
Obj** PartialFractions(Obj** num, Obj** denom);
