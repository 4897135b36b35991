/*
 * Holds the current polynomial variable and hands it over by pointer; here choosing only clears it
 * and reports false, and a polynomial is any sum, with other expressions wrapped as one-term sums.
 */
#include "algebra/poly.h"

#include <utility>

#include "expr/construct.h"
#include "expr/obj.h"

Obj** PolynomialVar = nullptr;

void ResetPolynomialVar() { DispObj(std::exchange(PolynomialVar, nullptr)); }

void SavePolynomialVar(Obj*** ppv) { *ppv = std::exchange(PolynomialVar, nullptr); }

void RestorePolynomialVar(Obj** saved) { PolynomialVar = saved; }

bool ChoosePolynomialVar(Obj**) {
  ResetPolynomialVar();
  return false;
}

Obj** FormPoly(Obj** obj) {
  if ((*obj)->type == '+') return obj;
  Obj** sum = NewNary('+', 1);
  SetObj(sum, 0, obj);
  return sum;
}

Obj** CleanupPoly(Obj** poly) { return SmoothObj(poly); }
