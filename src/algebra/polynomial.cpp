#include "algebra/polynomial.h"

#include "expr/construct.h"
#include "expr/obj.h"

Obj** PolynomialVar = nullptr;

void SavePolynomialVar(Obj*** ppv) {
  *ppv = PolynomialVar;
  PolynomialVar = nullptr;
}

void RestorePolynomialVar(Obj** saved) { PolynomialVar = saved; }

void ChoosePolynomialVar(Obj**) { PolynomialVar = nullptr; }

bool IsPoly(Obj**) { return false; }

Obj** FormPoly(Obj** obj) {
  Obj** poly = NewNary('+', 1);
  SetObj(poly, 0, obj);
  return poly;
}

void DividePoly(Obj** num, Obj** denom, Obj*** pquo, Obj*** prem) {
  DispObj(denom);
  *pquo = NewNary('+', 0);
  *prem = num;
}

Obj** PartialFractions(Obj**, Obj**) { return nullptr; }
