/*
 * Evaluates the built-in functions whose argument is a vector, matrix or argument list: coordinate
 * changes, matrix dimensions, minimum and maximum, modulo, beta, random and Newton's method.
 * EvNonScalar picks a family from the id, and the family's handler leaves the result on the
 * evaluator's stack. The coordinate and pair functions calculate their argument first and work on
 * the popped numbers, while dimensions, extremes and Newton receive the expression tree itself.
 * Newton's method runs the evaluator inside an evaluation, so the stack, argument slots and
 * ThruVars are saved around it and its result is pushed only after they are restored.
 */
#include "numeric/nonscalar.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/reals.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "numeric/complex.h"
#include "numeric/fcall.h"
#include "numeric/gamma.h"
#include "numeric/arith.h"
#include "numeric/scalarfunc.h"
#include "numeric/stack.h"
#include "rewrite/derivative.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"
#include "base/breath.h"

// Nonzero while newton is iterating. A newton call met in that state clears it and answers 1
// instead of starting another iteration.
uint8_t inSolveNewton = 0;

namespace {
// Slightly below the largest double, so that all-infinite lists stay finite.
constexpr double kMinMaxStart = 1.79769e308;

Obj** argumentOf(Obj** call) { return Slot(call, 1); }

// ---- Coordinates ----

void polarToRect() {
  double r, t;
  Pop2Vector(&r, &t);
  Push2Vector(std::cos(t) * r, std::sin(t) * r);
}

// atan2 keeps the quadrant and accepts x = 0, which a plain arctangent of y/x would not: (-1, 0)
// gives radius 1 and angle pi, and (0, 0) gives (0, 0).
void rectToPolar() {
  double x, y;
  Pop2Vector(&x, &y);
  Push2Vector(std::sqrt(x * x + y * y), std::atan2(y, x));
}

void cylToRect() {
  double r, t, z;
  Pop3Vector(&r, &t, &z);
  Push3Vector(std::cos(t) * r, std::sin(t) * r, z);
}

void rectToCyl() {
  double x, y, z;
  Pop3Vector(&x, &y, &z);
  Push3Vector(std::sqrt(x * x + y * y), std::atan2(y, x), z);
}

// theta from the z axis, phi in the x-y plane.
void sphToRect() {
  double r, theta, phi;
  Pop3Vector(&r, &theta, &phi);
  const double t = std::sin(theta);
  Push3Vector(std::cos(phi) * r * t, std::sin(phi) * r * t, std::cos(theta) * r);
}

// The first argument of the theta atan2 is a root and so not negative, which keeps theta within 0
// to pi; phi covers the full circle. The point (0, 0, -1) becomes (1, pi, 0).
void rectToSph() {
  double x, y, z;
  Pop3Vector(&x, &y, &z);
  const double t = x * x + y * y;
  Push3Vector(std::sqrt(z * z + t), std::atan2(std::sqrt(t), z), std::atan2(y, x));
}

// ---- Definitions seen through ----

// The defining expression of a knowable variable (null for none or a
// table), or the node itself when it is no variable.
Obj** definitionOrSelf(Obj** a) {
  if ((*a)->type != 'v' || !IsKnowable(a)) return a;
  Obj** value = nullptr;
  GetVarValue(a, &value, nullptr, nullptr, nullptr, nullptr, true, true);
  return value;
}

// The dimension code marks an unknown size with a negative number, which becomes NaN here.
void pushCount(int32_t n) {
  if (n < 0) {
    PushReal(oNAN);
  } else {
    PushInt(n);
  }
}

// ---- Pair functions ----

struct Pair {
  // Both numbers share this one kind. Each buffer has room for a complex value, and an integer or
  // real fills just its beginning.
  uint8_t kind;
  uint8_t p[sizeof(cx)];
  uint8_t q[sizeof(cx)];
};

// The argument must be one row of two values, otherwise the call is an error. Shape and kind are
// read from the top entry before PopBytes removes it; the second value lies directly behind the
// first in its bytes.
Pair popPair() {
  int32_t rows = 0, cols = 0;
  if (EntryShape(cStackLevel, &rows, &cols) == 0 || rows != 1 || cols != 2) oError(kErrBadFunctionCode);
  Pair pair{};
  pair.kind = TopType();
  const int32_t size = ScalarLength(pair.kind);
  const uint8_t* data = PopBytes();
  std::memcpy(pair.p, data, size);
  std::memcpy(pair.q, data + size, size);
  return pair;
}

void pushIntModulo(int32_t p, int32_t q) {
  if (q == 0) return PushReal(oNAN);
  // The remainder of truncating division; q = -1 would overflow p / q.
  int32_t r = q == -1 ? 0 : p % q;
  // The remainder takes the sign of the divisor, where C++ gives it the sign of the dividend. For
  // -7 and 3, % yields -1 and adding 3 gives 2; for 7 and -3 it yields 1 and the result is -2. A
  // remainder of 0 needs no shift.
  if ((p < 0) != (q < 0) && r != 0) r += q;
  PushInt(r);
}

void pushRealModulo(double p, double q) {
  // The failure of fmod, as for a divisor of 0, is read from errno, so a value left by earlier
  // code has to be cleared or it would turn a good result into NaN.
  errno = 0;
  double r = std::fmod(p, q);
  if (errno != 0) return PushReal(oNAN);
  // Same sign rule as for integers: -7.5 modulo 2 has the fmod -1.5 and ends as 0.5.
  if ((p < 0) != (q < 0) && r != 0) r += q;
  PushReal(r);
}

void modulo(const Pair& pair) {
  switch (pair.kind) {
    case kIntegerKind: return pushIntModulo(LoadInt(pair.p), LoadInt(pair.q));
    case kRealKind: return pushRealModulo(LoadReal(pair.p), LoadReal(pair.q));
    default: return PushReal(oNAN);
  }
}

void pushFactorialOf(double n) {
  PushReal(n);
  FactorialInt();
}

void beta(const Pair& pair) {
  switch (pair.kind) {
    case kIntegerKind: {
      const int32_t p = LoadInt(pair.p);
      const int32_t q = LoadInt(pair.q);
      // Computes (p-1)! (q-1)! / (p+q-1)! with the stack operators, so the denominator has to be
      // pushed after the product is formed. For 2 and 3 that is 1 * 2 / 24 = 1/12. The arguments
      // are formed as doubles because p - 1 or p + q could overflow an int32_t.
      pushFactorialOf(p - 1.0);
      pushFactorialOf(q - 1.0);
      MultStack();
      pushFactorialOf(static_cast<double>(p) + q - 1);
      DivStack();
      return;
    }
    case kRealKind: {
      const double p = LoadReal(pair.p);
      const double q = LoadReal(pair.q);
      return PushReal(Gamma(p) * Gamma(q) / Gamma(p + q));
    }
    default: {
      const cx p = LoadComplex(pair.p);
      const cx q = LoadComplex(pair.q);
      return PushComplex(cDiv(cMult(cGamma(p), cGamma(q)), cGamma(cAdd(p, q))));
    }
  }
}

double randomBetween(double p, double q) {
  errno = 0;
  const double v = ProduceRandom(p, q);
  return errno != 0 ? oNAN : v;
}

void random(const Pair& pair) {
  switch (pair.kind) {
    case kIntegerKind: return PushReal(randomBetween(LoadInt(pair.p), LoadInt(pair.q)));
    case kRealKind: return PushReal(randomBetween(LoadReal(pair.p), LoadReal(pair.q)));
    default: {
      const cx p = LoadComplex(pair.p);
      const cx q = LoadComplex(pair.q);
      // The real and imaginary parts are drawn separately, each between the matching parts of the
      // two bounds.
      const double re = ProduceRandom(p.re, q.re);
      const double im = ProduceRandom(p.im, q.im);
      return PushComplex({re, im});
    }
  }
}

// ---- Newton's method ----

// What a nested run of the evaluator resets: the stack contents, the
// argument slots and the follow-variables switch. Restored on every exit.
struct SavedEvaluation {
  StackCopy stack;
  uint8_t* args[kArgSlots];
  uint8_t thruVars;

  SavedEvaluation() : stack(CopyStack()), thruVars(ThruVars) { std::memcpy(args, CurrentArgs, sizeof args); }
  ~SavedEvaluation() {
    RestoreStack(stack);
    std::memcpy(CurrentArgs, args, sizeof args);
    ThruVars = thruVars;
  }
};

struct NewtonFlag {
  NewtonFlag() { inSolveNewton = 1; }
  ~NewtonFlag() { inSolveNewton = 0; }
};

// The function with a calculated body, and the variable it is in; 13223
// when there is none.
Obj** calculatedFunction(Obj** f, Obj*** pvar) {
  // The variable is looked for and copied before Calculate replaces the tree it was found in.
  Obj** found = GetAVariable(f, nullptr, nullptr, 0, false);
  *pvar = found ? DupObj(found) : nullptr;
  f = Calculate(f);
  if (*pvar) return f;
  OwnedTree calculated{f};
  // No variable was visible in the tree, so a calculated copy is evaluated to see which variable
  // stops it. The caller owns both the returned tree and *pvar.
  Obj** g = Calculate(DupObj(f));
  *pvar = GetIndepVariable(g);
  if (!*pvar) {
    DispObj(g);
    oError(kErrNotAFunction);
  }
  return g;
}

// dh/dv: the differential of h divided by the differential of v.
Obj** derivativeOf(Obj** h, Obj** v) {
  // Both arguments are copied, so the caller keeps its trees. For v^2 the differential is 2v dv,
  // and the division by dv leaves 2v.
  Obj** dh = Simplify(Expand(Simplify(sDerivative(nTimes(NewPredef(kPredefD), DupObj(h))))));
  return Simplify(Expand(nDiv(dh, nTimes(NewPredef(kPredefD), DupObj(v)))));
}

// tree with s replaced by the number t.
Obj** at(Obj** tree, Obj** s, double t) {
  OwnedTree number{NewReal(t)};
  return SubstAll(DupObj(tree), s, number.tree);
}

double newtonRoot(Obj** args) {
  Obj** var = nullptr;
  OwnedTree h{calculatedFunction(DupObj(Slot(args, 0)), &var)};
  OwnedTree v{var};
  OwnedTree s{NewSym("NewtonVar")};
  OwnedTree x{Calculate(DupObj(Slot(args, 1)))};
  // Differentiated in the found variable, a scalar: the stand-in s is an
  // undeclared name, which the derivative treats as non-commuting, so
  // d(s^2) would stay ds s + s ds and never reduce to 2s.
  OwnedTree d{SubstAll(derivativeOf(h.tree, v.tree), v.tree, s.tree)};
  // This has to follow the derivative, which needs h still written in v.
  h.tree = SubstAll(h.tree, v.tree, s.tree);
  const int32_t count = CalcToInt(Slot(args, 2));
  // Runs exactly count steps with no convergence test; a count of 0 or less returns the starting
  // value. For x^2 - 2 from 1, the first step gives 1 - (-1)/2 = 1.5 and the second 1.5 - 0.25/3,
  // about 1.4167.
  for (int32_t k = 0; k < count; ++k) {
    const double t = CalcToReal(x.tree);
    // The step holds the number t and not the tree of x, so the old x can be disposed of next and
    // the expression does not grow from round to round. The new tree is evaluated by the next
    // CalcToReal.
    Obj** step = nMinus(NewReal(t), nDiv(at(h.tree, s.tree, t), at(d.tree, s.tree, t)));
    DispObj(x.tree);
    x.tree = step;
    oTakeABreath();
  }
  return CalcToReal(x.tree);
}

void newton(Obj** obj) {
  if (inSolveNewton) {
    inSolveNewton = 0;
    return PushReal(1.0);
  }
  Obj** args = argumentOf(obj);
  // The three cells are the function, the starting value and the number of steps.
  if ((*args)->type != 'm' || (*args)->count != 3) ErrorNObj(kErrNotAFunction, obj);
  double root;
  {
    NewtonFlag flag;
    SavedEvaluation saved;
    root = newtonRoot(args);
  }
  // Pushed after the block has closed, since restoring the saved stack would discard a result
  // pushed inside it.
  PushReal(root);
}

// ---- Dimensions ----

struct Dims {
  int rows;
  int cols;
};
constexpr Dims kScalar{1, 1};
// Being below every real size, -1 loses in the maximum that sumDims takes.
constexpr Dims kUnknown{-1, -1};

Dims dimsOf(Obj** obj);

// One term of known shape is enough: an unknown term plus a 2 by 3 matrix gives 2 by 3. The result
// stays unknown when no term has a known shape, or when the sum is empty.
Dims sumDims(Obj** obj) {
  Dims d = kUnknown;
  for (int32_t i = 0; i < (*obj)->count; ++i) {
    const Dims t = dimsOf(Slot(obj, i));
    d.rows = std::max(d.rows, t.rows);
    d.cols = std::max(d.cols, t.cols);
  }
  return d;
}

Dims productDims(Obj** obj) {
  Dims d = kScalar;
  const int32_t n = (*obj)->count;
  for (int32_t i = 0; i < n; ++i) {
    const Dims t = dimsOf(Slot(obj, i));
    if (t.rows != 1) {
      d.rows = t.rows;
      break;
    }
  }
  for (int32_t i = n - 1; i >= 0; --i) {
    const Dims t = dimsOf(Slot(obj, i));
    if (t.cols != 1) {
      d.cols = t.cols;
      break;
    }
  }
  return d;
}

Dims wildDims(Obj** obj) {
  const uint8_t* entry = *GetCalcWild(obj);
  if (!entry) return kScalar;
  Dims d{};
  EntryShape(entry, &d.rows, &d.cols);
  return d;
}

Dims variableDims(Obj** obj) {
  if (GetClass(obj) <= 2 || PredefID(obj) != 0) return kScalar;
  // With the follow-variables switch off the definition is not consulted, so the shape stays
  // unknown.
  if (!ThruVars) return kUnknown;
  Obj** value = nullptr;
  uint8_t type = 0;
  cx c{};
  double r = 0;
  int32_t n = 0;
  GetVarValue(obj, &value, &type, &c, &r, &n, true, true);
  // A nonzero type means the variable holds a plain number; otherwise its defining expression is
  // measured in turn.
  if (type) return kScalar;
  return value ? dimsOf(value) : kUnknown;
}

// Evaluated on trial, the stack and the error state left as they were.
Dims trialDims(Obj** obj) {
  const StackMark level = MarkStack();
  Dims d = kScalar;
  const int16_t code = oPROTECT({
    CalcHack = 1;
    CalcObj(obj);
    if (EntryShape(cStackLevel, &d.rows, &d.cols) == 0) d = kScalar;
    PopBytes();
    CalcHack = 0;
  });
  if (code == 0) return d;
  oDropError();
  // An error leaves the protected block before its last statements, so the flag is reset here and
  // the stack cut back to the mark.
  CalcHack = 0;
  CutStack(level);
  return kUnknown;
}

// Reads the shape off the tree by node type, recursing into operands, and evaluates the expression
// only for node types without a rule of their own.
Dims dimsOf(Obj** obj) {
  switch ((*obj)->type) {
    case '!': case '<': case '=': case '>': case '[': case '\\': case ']': case 'd': case 'i': case 'n': case 'r':
    case '|':
      return kScalar;
    case '$': case '%': case '(': case ')': case '-': case '^': case 'j': return dimsOf(Slot(obj, 0));
    case 'a': {
      const Dims d = dimsOf(Slot(obj, 0));
      // The operand's shape with rows and columns exchanged: 2 by 3 becomes 3 by 2.
      return {d.cols, d.rows};
    }
    case 'm': {
      Dims d{};
      GetDimensions(obj, &d.rows, &d.cols);
      return d;
    }
    case '+': return sumDims(obj);
    case '*': return productDims(obj);
    case '`': return wildDims(obj);
    case 'v': return variableDims(obj);
    default: return trialDims(obj);
  }
}

// One evaluation of expr; an error is dropped and its expression, when a
// knowable variable, copied.
Obj** variableStopping(Obj** expr, uint8_t thruVars) {
  const int16_t code = oPROTECT({
    StartCalc(thruVars);
    CalcObj(expr);
  });
  if (code == 0) return nullptr;
  // The variable is copied while the error is still pending, before oDropError discards it. The
  // caller owns the copy.
  Obj** found = ErrorObj && IsKnowable(ErrorObj) ? DupObj(ErrorObj) : nullptr;
  oDropError();
  return found;
}
}  // namespace

void EvNonScalar(Obj** obj, int32_t id) {
  // Dropping the low four bits maps an id to the first of its group of sixteen, so each label
  // stands for a whole family.
  switch (id & 0xFF0) {
    case kPredefPolarToRect: return ensCoord(obj, id);
    case kPredefRows: return ensMatrix(obj, id);
    case kPredefModulo: return ensOther(obj, id);
    default: oError(kErrBadFunctionCode);
  }
}

void ensCoord(Obj** obj, int32_t id) {
  CalcObj(argumentOf(obj));
  switch (id) {
    case kPredefPolarToRect: return polarToRect();
    case kPredefRectToPolar: return rectToPolar();
    case kPredefCylToRect: return cylToRect();
    case kPredefRectToCyl: return rectToCyl();
    case kPredefSphToRect: return sphToRect();
    case kPredefRectToSph: return rectToSph();
    default: oError(kErrBadFunctionCode);
  }
}

// The argument is not calculated up front; its shape comes from the tree or, for a variable, from
// its definition. A variable without a usable definition gives NaN.
void ensMatrix(Obj** obj, int32_t id) {
  Obj** a = definitionOrSelf(argumentOf(obj));
  if (!a) return PushReal(oNAN);
  int rows = 0, cols = 0;
  GetMatDims(a, &rows, &cols);
  switch (id) {
    case kPredefRows: return pushCount(rows);
    case kPredefColumns: return pushCount(cols);
    // Both sizes are tested because two unknowns would multiply to (-1) * (-1) = 1 and pass for a
    // real count.
    case kPredefElements: return pushCount(rows >= 0 && cols >= 0 ? rows * cols : -1);
    default: oError(kErrBadFunctionCode);
  }
}

// The extremes and Newton return from the first switch with their argument uncalculated. The pair
// functions go on to the shared evaluation below, which an unknown id does not reach.
void ensOther(Obj** obj, int32_t id) {
  switch (id) {
    case kPredefMinimum: return PushReal(MinMax(argumentOf(obj), id, kMinMaxStart));
    case kPredefMaximum: return PushReal(MinMax(argumentOf(obj), id, -kMinMaxStart));
    case kPredefNewton: return newton(obj);
    case kPredefModulo:
    case kPredefBeta:
    case kPredefRandom: break;
    default: oError(kErrBadFunctionCode);
  }
  CalcObj(argumentOf(obj));
  const Pair pair = popPair();
  switch (id) {
    case kPredefModulo: return modulo(pair);
    case kPredefBeta: return beta(pair);
    default: return random(pair);
  }
}

// res carries the best value so far into nested rows and back out, so a matrix is searched as one
// run of cells. The caller supplies a start that the first ordinary value beats.
double MinMax(Obj** arg, int32_t id, double res) {
  Obj** list = definitionOrSelf(arg);
  if (!list) return oNAN;
  // The items are the cells of a list or matrix; any other expression is
  // one item, its value. A parameter stands for the tree of its argument.
  if ((*list)->type == '`') {
    CalcObj(list);
    OwnedTree value{PopObj()};
    return MinMax(value.tree, id, res);
  }
  if ((*list)->type != 'm') {
    CalcObj(list);
    return PopReal();
  }
  const int32_t n = (*list)->count;
  for (int32_t i = 0; i < n; ++i) {
    Obj** child = Slot(list, i);
    if ((*child)->type == 'm') {
      res = MinMax(child, id, res);
      continue;
    }
    CalcObj(child);
    const double v = PopReal();
    if (n == 1) res = v;
    if (id == kPredefMinimum) {
      if (v < res) res = v;
    } else if (v > res) {
      res = v;
    }
  }
  return res;
}

// A size that cannot be determined is returned as -1.
void GetMatDims(Obj** obj, int* prows, int* pcols) {
  const Dims d = dimsOf(obj);
  *prows = d.rows;
  *pcols = d.cols;
}

// Finds the variable by letting evaluation fail on it: first with definitions followed, then, if
// that names no variable, without following them. Each attempt restarts the evaluator through
// StartCalc, so a caller in the middle of an evaluation must save its state first, as newton does.
// The result is a copy the caller owns, or null.
Obj** GetIndepVariable(Obj** expr) {
  if (Obj** found = variableStopping(expr, 1)) return found;
  return variableStopping(expr, 0);
}
