#include "numeric/tabulate.h"

#include <cmath>

#include "base/integers.h"
#include "base/reals.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "numeric/fcall.h"
#include "numeric/stack.h"
#include "numeric/table.h"

double xx = 0;
int32_t itcount = 0;

namespace {
// An argument past the last abscissa by at most |incr| times this, counted
// in steps, still counts as at it.
constexpr double kEndTolerance = 1e-10;

// The four neighbours of the base point, of which the outer two may be
// missing.
struct Neighbours {
  double ym1, y0, y1, y2;
  bool left, right;
};

double interpolate(const Neighbours& n) {
  if (n.left && n.right) return CubicInterpolate(n.ym1, n.y0, n.y1, n.y2);
  if (n.left) return QuadLeftInterpolate(n.ym1, n.y0, n.y1);
  if (n.right) return QuadRightInterpolate(n.y0, n.y1, n.y2);
  return LinearInterpolate(n.y0, n.y1);
}

// Neighbours of the part at offset 0 (real) or 1 (imaginary) of a table
// whose values are stride doubles apart.
Neighbours neighbours(const double* yy, int32_t stride, int32_t part, bool left, bool right) {
  return {left ? yy[part - stride] : 0, yy[part], yy[part + stride], right ? yy[part + 2 * stride] : 0,
          left, right};
}

// The argument's value: the call's argument, or the argument of the
// table's name when it is evaluated by the name alone.
double argumentValue(Obj** args, Obj** table) {
  if (!args) {
    Obj** name = TableOf(table)->funcname;
    if ((*name)->type != ';') ErrorNObj(kErrTableNotCalled, table);
    args = Slot(name, 1);
  }
  CalcObj(args);
  if (!TopScalar()) ErrorNObj(kErrArgumentCount, (*args)->parent);
  return PopReal();
}

// The single value of a one-value table.
void pushOnly(Obj** table) {
  const double* v = TableValues(table);
  if (TableOf(table)->iscomplex) {
    PushComplex({v[0], v[1]});
  } else {
    PushReal(v[0]);
  }
}
}  // namespace

double LinearInterpolate(double y0, double y1) { return (1 - xx) * y0 + xx * y1; }

double QuadLeftInterpolate(double ym1, double y0, double y1) {
  const double t = xx;
  return y0 + (t / 2) * ((y1 - ym1) + t * (ym1 - 2 * y0 + y1));
}

double QuadRightInterpolate(double y0, double y1, double y2) {
  const double t = xx;
  return y0 + (t / 2) * ((-3 * y0 + 4 * y1 - y2) + t * (y0 - 2 * y1 + y2));
}

double CubicInterpolate(double ym1, double y0, double y1, double y2) {
  const double t = xx;
  const double u = t - 1;
  return 0.5 * (-t * u * u * ym1 + (3 * t * t - 2 * t - 2) * u * y0 + t * (1 + 4 * t - 3 * t * t) * y1 +
                t * t * u * y2);
}

bool IsCool(int32_t index, int32_t baseindex, const double* yy) {
  const int64_t at = int64_t{index} + baseindex;
  return at >= 0 && at < itcount && !oIsWicked(yy[index]);
}

void RealInterp(const double* yy, int32_t baseindex) {
  const bool left = IsCool(-1, baseindex, yy);
  const bool right = IsCool(2, baseindex, yy);
  PushReal(interpolate(neighbours(yy, 1, 0, left, right)));
}

void ComplexInterp(const double* yy, int32_t baseindex) {
  const bool left = IsCool(-2, baseindex, yy) && IsCool(-1, baseindex, yy);
  const bool right = IsCool(4, baseindex, yy) && IsCool(5, baseindex, yy);
  const double re = interpolate(neighbours(yy, 2, 0, left, right));
  const double im = interpolate(neighbours(yy, 2, 1, left, right));
  PushComplex({re, im});
}

void CalcTabulation(Obj** args, Obj** table) {
  const double x = argumentValue(args, table);
  const TableDomain grid = TableOf(table)->domain1;
  const double p = (x - grid.start) / grid.incr;
  int32_t k = std::isnan(p) ? INT32_MIN : oSaturateToInt32(std::floor(p));
  double t = p - k;
  if (k < 0 || k >= grid.nvalues) return PushReal(oNAN);
  if (k == grid.nvalues - 1) {
    // At or just past the last abscissa: the last interval near its end.
    // The tolerance takes the step's size, so that a grid that runs
    // downward reaches its last value too.
    if (t > std::fabs(grid.incr) * kEndTolerance) return PushReal(oNAN);
    if (k == 0) return pushOnly(table);
    k -= 1;
    t += 1;
  }
  xx = t;
  const double* values = TableValues(table);
  if (TableOf(table)->iscomplex) {
    itcount = 2 * grid.nvalues;
    ComplexInterp(values + 2 * k, 2 * k);
  } else {
    itcount = grid.nvalues;
    RealInterp(values + k, k);
  }
}
