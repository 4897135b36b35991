// Polynomials in one variable. The current polynomial variable is chosen
// from an expression; a polynomial in coefficient form is a sum whose child
// k is c_k·x^k (child 0 included as c_0·x^0), every degree up to the
// leading one present. Operations that take polynomials consume them
// unless they say otherwise.
#pragma once

#include <cstdint>

struct Obj;

// The current polynomial variable (a copy of a name), or null.
extern Obj** PolynomialVar;
// Set by IsMonomial when it meets the variable itself.
extern uint8_t hasrightvar;

// Disposes the current variable and clears it.
void ResetPolynomialVar();
// Moves the current variable into *place and clears it.
void SavePolynomialVar(Obj*** place);
// Puts a saved variable back, disposing the current one.
void RestorePolynomialVar(Obj** saved);
// Clears the current variable and chooses one from e (kept); true when one
// was found.
bool ChoosePolynomialVar(Obj** e);

bool IsMonomial(Obj** e);
bool IsPoly(Obj** e);

// The coefficient (a new tree) and, through degree, the degree of one term
// in the current variable; the term is consumed.
Obj** GetTermOrder(Obj** term, int32_t* degree);
// Adds the coefficient c (consumed) into the term of degree k of p.
void AddToTerm(Obj** p, Obj** c, int32_t k);
// The index before which the power of the variable goes in a coefficient
// that is a product: its first factor of commutativity class above 3.
int32_t BeforeTheD(Obj** product);

Obj** FormPoly(Obj** e);
Obj** CleanupPoly(Obj** p);
// The degree of a polynomial in coefficient form (its term count less one;
// -1 with no terms).
int32_t PolyDegree(Obj** p);
// The coefficient of degree k of p in coefficient form (not a copy).
Obj** PolyCoef(Obj** p, int32_t k);

Obj** AddPoly(Obj** p, Obj** q);
void NegPoly(Obj** p);
Obj** MultPoly(Obj** p, Obj** q);
// p is kept.
bool IsZeroPoly(Obj** p);
// Quotient and remainder of n by d, both in coefficient form.
void DividePoly(Obj** n, Obj** d, Obj*** quotient, Obj*** remainder);
void DerivPoly(Obj** p);
