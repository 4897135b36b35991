// Values of expressions at points: the variables named get temporary
// values, the tree is evaluated, and two values are compared within a
// relative tolerance.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "numeric/calc.h"
#include "support/trees.h"

using PointCoordinate = std::pair<const char*, double>;

// The value of tree with each named variable at its coordinate; false
// when the evaluation raises or the value is not a finite number.
inline bool ValueAt(Obj** tree, std::initializer_list<PointCoordinate> point, cx* value) {
  Obj** vars[4] = {};
  int count = 0;
  for (const PointCoordinate& c : point) {
    Obj** v = Tree(c.first);
    EncodeObj(v);
    SetTempValue(v, c.second);
    vars[count++] = v;
  }
  const int16_t code = oPROTECT(*value = CalcToComplex(tree));
  if (code) oDropError();
  for (int i = 0; i < count; ++i) {
    ResetTempValue(vars[i]);
    DispObj(vars[i]);
  }
  return code == 0 && std::isfinite(value->re) && std::isfinite(value->im);
}

// Whether two values agree within a relative tolerance (absolute below 1).
inline bool SameValue(cx a, cx b, double tolerance = 1e-9) {
  const double scale = std::fmax(1.0, std::hypot(a.re, a.im));
  return std::hypot(a.re - b.re, a.im - b.im) <= tolerance * scale;
}

// The real value of tree with x and y at the point (NaN when it has none).
inline double RealValueAt(Obj** tree, double x, double y) {
  cx value = {};
  return ValueAt(tree, {{"x", x}, {"y", y}}, &value) ? value.re : std::nan("");
}
