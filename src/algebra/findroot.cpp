/*
 * Searches numerically for zeros by giving the variables temporary values and calculating the
 * expressions to reals. FindCurveRoot hands one bracket after another to FindBracketedRoot, which
 * answers false when a bracket fails, and raises an error once all have failed. FindContoursRoot
 * works separately, stepping in two variables at once.
 */
#include "algebra/findroot.h"

#include <algorithm>
#include <cmath>

#include "algebra/commands.h"
#include "algebra/graphinghooks.h"
#include "base/breath.h"
#include "base/error.h"
#include "expr/obj.h"
#include "numeric/calc.h"

namespace {
constexpr int32_t kMaxIterations = 100;
constexpr int32_t kMaxTries = 35;
constexpr int32_t kMaxNewtonIterations = 91;
constexpr double kSettled = 1e-14;
constexpr double kNothingToSearch = 1e-13;

// f = lhs − rhs of an equation, else the expression itself.
struct RootFunction {
  Obj** lhs;
  Obj** rhs;
  Obj** var;
};

RootFunction setlhsrhs(Obj** expr, Obj** var) {
  if ((*expr)->type == '=') return {Slot(expr, 0), Slot(expr, 1), var};
  return {expr, nullptr, var};
}

double calcfunc(const RootFunction& f, double x) {
  const TempValueGuard guard(f.var);
  SetTempValue(f.var, x);
  const double value = CalcToReal(f.lhs);
  return f.rhs ? value - CalcToReal(f.rhs) : value;
}

// Whether a step from the trial is too small to matter: relative to the
// trial or to the width searched, whichever is larger, so that a root at 0
// settles too.
bool settled(double step, double trial, double width) {
  return std::fabs(step) <= kSettled * std::max(std::fabs(trial), std::fabs(width));
}

bool exactlyOne(bool a, bool b) { return a != b; }

struct Point {
  double x;
  double y;
};
}  // namespace

bool FindBracketedRoot(double lowx, double trialx, double highx, Obj** var, Obj** expr, double* resx, double* resy) {
  if (std::fabs(highx - lowx) / (std::fabs(lowx) + std::fabs(highx)) < kNothingToSearch) return false;
  const RootFunction f = setlhsrhs(expr, var);
  // The original ends are kept for the check on each trial, while low and high close in.
  const double topx = highx;
  const double bottomx = lowx;
  const double topy = calcfunc(f, highx);
  const double bottomy = calcfunc(f, lowx);
  const double width = topx - bottomx;
  Point low{lowx, bottomy};
  Point high{highx, topy};
  for (int32_t r = 0; r < kMaxIterations; ++r) {
    const double trialy = calcfunc(f, trialx);
    if (trialy == 0) {
      low = high = {trialx, trialy};
      break;
    }
    if (settled(trialx - low.x, trialx, width) || settled(high.x - trialx, trialx, width)) break;
    // A trial has to lie above exactly one original end, in x and in value, whichever end is
    // higher. With end values -1 and 3 a trial value of 5 is above both and ends the search; NaN
    // is above neither and does too.
    if (!exactlyOne(trialx > bottomx, trialx > topx) || !exactlyOne(trialy > bottomy, trialy > topy)) return false;
    if ((trialy < 0) != (low.y < 0)) {
      high = {trialx, trialy};
    } else {
      low = {trialx, trialy};
    }
    oTakeABreath();
    // The zero of the line through both ends: from (1, -1) and (3, 3) it is 6 / 4 = 1.5.
    trialx = (low.x * high.y - high.x * low.y) / (high.y - low.y);
    // Each fourth round moves the trial a tenth of the way to the middle, here from 1.5 to 1.55,
    // since false position can creep when one end stays fixed.
    if (r % 4 == 3) trialx = (18 * trialx + low.x + high.x) * 0.05;
  }
  const Point& best = std::fabs(high.y) < std::fabs(low.y) ? high : low;
  *resx = best.x;
  *resy = best.y;
  return true;
}

void FindCurveRoot(Obj** var, Obj** expr, double lowx, double highx, double* x, double* y) {
  // A range from 0 to 10 is tried from 5, 4 and 6.
  for (double trial : {(lowx + highx) * 0.5, (3 * lowx + 2 * highx) * 0.2, (2 * lowx + 3 * highx) * 0.2}) {
    if (FindBracketedRoot(lowx, trial, highx, var, expr, x, y)) return;
  }
  const double width = highx - lowx;
  const double spread = 0.707106781185 * width;
  double guess = 0.3758349302 * width;
  for (int32_t i = 0; i < kMaxTries; ++i) {
    // Brackets shrink with each try and are clipped to stay inside the range. The second guess,
    // about 0.083 of the width, cuts its half-width from 0.141 to 0.083.
    double delt = spread / (i + 4);
    if (delt > guess) {
      delt = guess;
    } else if (delt > width - guess) {
      delt = width - guess;
    }
    const double seed = lowx + guess;
    if (FindBracketedRoot(seed - delt, seed, seed + delt, var, expr, x, y)) return;
    guess = std::fmod(guess + spread, width);
  }
  oError(kErrNoRootFound);
}

void FindContoursRoot(Obj** varx, Obj** vary, Obj** f1, Obj** f2, const double box[4], double* x, double* y) {
  const double lowx = box[0], highx = box[1], lowy = box[2], highy = box[3];
  double trialx = (lowx + highx) * 0.5;
  double trialy = (lowy + highy) * 0.5;
  double dx = (highx - lowx) * 0.1;
  double dy = (highy - lowy) * 0.1;
  const TempValueGuard gx(varx);
  const TempValueGuard gy(vary);
  const auto at = [&](double px, double py, double* z1, double* z2) {
    SetTempValue(varx, px);
    SetTempValue(vary, py);
    *z1 = CalcToReal(f1);
    *z2 = CalcToReal(f2);
  };
  for (int32_t i = 0;; ++i) {
    oTakeABreath();
    double z1, z2, z1dx, z2dx, z1dy, z2dy;
    at(trialx, trialy, &z1, &z2);
    if (z1 == 0 && z2 == 0) break;
    at(trialx + dx, trialy, &z1dx, &z2dx);
    at(trialx, trialy + dy, &z1dy, &z2dy);
    const double z1x = (z1dx - z1) / dx, z2x = (z2dx - z2) / dx;
    const double z1y = (z1dy - z1) / dy, z2y = (z2dy - z2) / dy;
    const double det = z1x * z2y - z2x * z1y;
    // Solves both linearised equations by Cramer's rule. For x + y - 3 and x - y - 1 from (0, 0),
    // det is -2 and the new point (2, 1).
    const double newx = trialx + (z2 * z1y - z1 * z2y) / det;
    const double newy = trialy + (z1 * z2x - z2 * z1x) / det;
    // Stopping once either coordinate stands still also keeps dx and dy from becoming 0, which the
    // next difference quotients would divide by.
    if (settled(trialx - newx, trialx, highx - lowx) || settled(trialy - newy, trialy, highy - lowy)) break;
    dx = (newx - trialx) * 0.1;
    dy = (newy - trialy) * 0.1;
    trialx = newx;
    trialy = newy;
    // Written as negated range tests so that a NaN from a zero det fails them as well.
    if (!(lowy <= trialy && trialy <= highy) || !(lowx <= trialx && trialx <= highx)) oError(kErrNoRootFound);
    if (i >= kMaxNewtonIterations) oError(kErrNoRootFound);
  }
  *x = trialx;
  *y = trialy;
}

double RootFunctionAt(Obj** expr, Obj** var, double x) { return calcfunc(setlhsrhs(expr, var), x); }

void DoFindRoot() { GraphHooks().findRoot(); }
