/*
 * Fills each dependent variable's table by advancing a system of first-order equations with a
 * fixed step. StepODE stores the current point, takes the derivatives there and hands over to one
 * of two step methods, which read x and the step sizes it left in the file's variables. Trial
 * values go in through yy, and CalcDerivs answers in tempdy or middy.
 */
#include "numeric/ode.h"

#include "base/breath.h"
#include "expr/theory.h"
#include "numeric/calc.h"
#include "numeric/table.h"

std::vector<ODEVar> VarList;
int32_t ODECount = 0;
Obj** XX = nullptr;
RangeLoop odeRange(0.0, 6.3, 64);
int32_t algorithm = kRungeKutta;

namespace {
double dx = 0, halfdx = 0, dx6 = 0, x = 0;

void storePoint(int32_t index) {
  for (int32_t i = 0; i < ODECount; ++i) TableValues(VarList[i].table)[index] = VarList[i].y;
}
}  // namespace

void GrowVarList(int32_t n) {
  if (static_cast<int32_t>(VarList.size()) < n) VarList.resize(n);
}

void CalcDerivs(double at, int which) {
  SetTempValue(XX, at);
  // The trial values are all set before the first derivative is evaluated, since one equation may
  // depend on the other variables.
  for (int32_t i = 0; i < ODECount; ++i) SetTempValue(VarList[i].var, VarList[i].yy);
  for (int32_t i = 0; i < ODECount; ++i) {
    (which ? VarList[i].tempdy : VarList[i].middy) = CalcToReal(VarList[i].deriv);
    oTakeABreath();
  }
}

void EulersStep() {
  for (int32_t i = 0; i < ODECount; ++i) VarList[i].y += VarList[i].dydx * dx;
}

void RungeKutta4Step() {
  for (int32_t i = 0; i < ODECount; ++i) VarList[i].yy = VarList[i].y + VarList[i].dydx * halfdx;
  CalcDerivs(x + halfdx, 1);
  for (int32_t i = 0; i < ODECount; ++i) VarList[i].yy = VarList[i].y + VarList[i].tempdy * halfdx;
  CalcDerivs(x + halfdx, 0);
  for (int32_t i = 0; i < ODECount; ++i) {
    ODEVar& v = VarList[i];
    v.yy = v.y + v.middy * dx;
    // Keeps the sum of the second and third slopes, because the next CalcDerivs overwrites tempdy
    // with the fourth.
    v.middy += v.tempdy;
  }
  CalcDerivs(x + dx, 1);
  for (int32_t i = 0; i < ODECount; ++i) {
    ODEVar& v = VarList[i];
    v.y += (v.dydx + v.tempdy + 2 * v.middy) * dx6;
  }
}

void StepODE() {
  dx = odeRange.inc;
  halfdx = dx * 0.5;
  dx6 = dx * 0.16666666666666666;
  odeRange.index = 0;
  for (;;) {
    // Worked out from the index rather than added up, so rounding errors do not pile up.
    x = odeRange.min + odeRange.index * odeRange.inc;
    storePoint(odeRange.index);
    // Counts the stored point before anything is evaluated, so an error leaves index at the number
    // stored; 64 points take 63 steps.
    if (++odeRange.index >= odeRange.topIndex) return;
    for (int32_t i = 0; i < ODECount; ++i) VarList[i].yy = VarList[i].y;
    CalcDerivs(x, 1);
    for (int32_t i = 0; i < ODECount; ++i) VarList[i].dydx = VarList[i].tempdy;
    if (algorithm == kRungeKutta) RungeKutta4Step();
    else EulersStep();
  }
}

void CleanUpODE() {
  if (XX) ResetTempValue(XX);
  for (int32_t i = 0; i < ODECount; ++i) ResetTempValue(VarList[i].var);
  ResetTheory();
}
