#include "numeric/realprogram.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/fcall.h"
#include "numeric/scalarfunc.h"
#include "numeric/stack.h"

namespace {
// The steps, each on the values on top of the program's own stack.
enum : uint8_t {
  kPushConstant,  // the step's constant
  kPushVariable,  // the variable's value
  kSum,           // a + b
  kProduct,       // a · b
  kQuotient,      // a / b
  kNegation,
  kAbsolute,
  kIntegerPower,  // a^n for the step's n
  kPower,         // a^b, b an integer or a real
  kSquareRoot,
  kFunction,  // the elementary function of the step's code
};

int32_t operandsOf(uint8_t op) {
  switch (op) {
    case kPushConstant:
    case kPushVariable: return 0;
    case kSum:
    case kProduct:
    case kQuotient:
    case kPower: return 2;
    default: return 1;
  }
}

// A real exponent of a negative base may give a complex power.
bool power(FloatScalar base, FloatScalar exponent, FloatScalar* value) {
  if (exponent.kind == kIntegerKind) {
    *value = FloatIntPower(base, exponent.intval);
    return true;
  }
  const double x = base.real();
  if (x < 0) return false;
  *value = FloatRealPower(x, exponent.realval);
  return true;
}

// The values on top replaced by what value(k) gives for each of the n
// lanes, one lane at a time (a call, or a test that ends the reals),
// stored two at a time; value(k) reads its lane before any is stored.
template <int n, class Value>
void eachLane(double* top, Value value) {
  for (int k = 0; k + 1 < n; k += 2) {
    const double first = value(k);
    StoreLanePair(top + k, first, value(k + 1));
  }
  if constexpr (n % 2 != 0) top[n - 1] = value(n - 1);
}

// The function of the step at each of n values, in place; false where it
// has no real value (NaN) at one of them, which is looked for once all
// are computed.
template <int n>
bool functionValues(const RealStep& step, double* x) {
  bool nan = false;
  if (const RealFunction f = step.function) {
    eachLane<n>(x, [&](int k) {
      const double value = f(x[k]);
      nan |= std::isnan(value);
      return value;
    });
  } else {
    eachLane<n>(x, [&](int k) {
      const double value = EvRealFunction(step.n, x[k]);
      nan |= std::isnan(value);
      return value;
    });
  }
  return !nan;
}

// One step of an operation on the scalars from top down (top the last
// operand), the result left in *top; false where the reals end.
bool applyStep(const RealStep& step, FloatScalar* top) {
  double r = 0;
  switch (step.op) {
    case kSum: *top = FloatSum(top[0], top[1]); return true;
    case kProduct: *top = FloatProduct(top[0], top[1]); return true;
    case kQuotient: *top = FloatQuotient(top[0], top[1]); return true;
    case kNegation: *top = FloatNegation(*top); return true;
    case kAbsolute: *top = FloatAbs(*top); return true;
    case kIntegerPower: *top = FloatIntPower(*top, step.n); return true;
    case kPower: return power(top[0], top[1], top);
    case kSquareRoot:
      if (top->real() < 0) return false;
      *top = RealScalar(RealSquareRoot(top->real()));
      return true;
    case kFunction:
      r = top->real();
      if (!functionValues<1>(step, &r)) return false;
      *top = RealScalar(r);
      return true;
    default: return false;
  }
}

struct Compiler {
  RealProgram* program;
  Obj** vardef;
  int32_t depth;
};

// Appends a step; an operation on constants alone is computed at once and
// replaces them by its value. False when the program would be too long or
// too deep, or the constants have no real value.
bool emit(Compiler* c, RealStep step) {
  RealProgram* p = c->program;
  int32_t operands = operandsOf(step.op);
  bool constant = operands > 0 && p->length >= operands;
  for (int32_t k = 1; constant && k <= operands; ++k) constant = p->steps[p->length - k].op == kPushConstant;
  if (constant) {
    FloatScalar values[2];
    for (int32_t k = 0; k < operands; ++k) values[k] = p->steps[p->length - operands + k].constant;
    if (!applyStep(step, values)) return false;
    p->length -= operands;
    c->depth -= operands;
    operands = 0;
    step = {kPushConstant, 0, values[0], values[0].real(), nullptr};
  } else if (step.op == kPower && p->steps[p->length - 1].op == kPushConstant &&
             p->steps[p->length - 1].constant.kind == kIntegerKind) {
    // An integer exponent makes the power one of squarings and products.
    step = {kIntegerPower, p->steps[--p->length].constant.intval, IntegerScalar(0), 0, nullptr};
    c->depth -= 1;
    operands = 1;
  }
  if (p->length == kRealProgramSteps) return false;
  p->steps[p->length++] = step;
  c->depth += 1 - operands;
  return c->depth <= kRealProgramDepth;
}

bool emitOp(Compiler* c, uint8_t op, int32_t n = 0) { return emit(c, {op, n, IntegerScalar(0), 0, nullptr}); }
bool emitConstant(Compiler* c, FloatScalar value) { return emit(c, {kPushConstant, 0, value, value.real(), nullptr}); }

bool compile(Compiler* c, Obj** obj);

// The predefined constants whose value is a real.
bool isRealConstant(int32_t id) { return id == kPredefPi || id == kPredefE || id == kPredefInfinity; }

FloatScalar constantValue(int32_t id) {
  EvIntConstant(id);
  const FloatScalar value = FloatAt(cStackLevel);
  PopEntries(1);
  return value;
}

bool compileVariable(Compiler* c, Obj** obj) {
  if (const int32_t id = PredefID(obj)) return isRealConstant(id) && emitConstant(c, constantValue(id));
  return GetVarDef(obj) == c->vardef && emitOp(c, kPushVariable);
}

// Operands combined from the first on, as the sum of the evaluator adds
// them: the empty one is 0.
bool compileSum(Compiler* c, Obj** obj) {
  const int32_t n = (*obj)->count;
  if (n == 0) return emitConstant(c, IntegerScalar(0));
  if (!compile(c, Slot(obj, 0))) return false;
  for (int32_t i = 1; i < n; ++i) {
    if (!compile(c, Slot(obj, i)) || !emitOp(c, kSum)) return false;
  }
  return true;
}

// The first factors multiplied in from the right, the last one first.
bool compileFactors(Compiler* c, Obj** obj, int32_t factors) {
  if (factors == 0) return emitConstant(c, IntegerScalar(1));
  if (!compile(c, Slot(obj, factors - 1))) return false;
  for (int32_t i = factors - 2; i >= 0; --i) {
    if (!compile(c, Slot(obj, i)) || !emitOp(c, kProduct)) return false;
  }
  return true;
}

bool compileUnary(Compiler* c, Obj** obj, uint8_t op) { return compile(c, Slot(obj, 0)) && emitOp(c, op); }

bool compileBinary(Compiler* c, Obj** obj, uint8_t op) {
  return compile(c, Slot(obj, 0)) && compile(c, Slot(obj, 1)) && emitOp(c, op);
}

bool compileCall(Compiler* c, Obj** obj) {
  Obj** name = Slot(obj, 0);
  if ((*obj)->count != 2 || (*name)->type != 'v') return false;
  const int32_t id = PredefID(name);
  return id >= kElementaryFlag && compile(c, Slot(obj, 1)) &&
         emit(c, {kFunction, id, IntegerScalar(0), 0, PlainRealFunction(id)});
}

bool compile(Compiler* c, Obj** obj) {
  switch ((*obj)->type) {
    case 'i': return emitConstant(c, IntegerScalar((*obj)->data.intval));
    case 'r': return emitConstant(c, RealScalar((*obj)->data.realval));
    case 'v': return compileVariable(c, obj);
    case '(': return compile(c, Slot(obj, 0));
    case '+': return compileSum(c, obj);
    case '*': return compileFactors(c, obj, (*obj)->count);
    case '/': return compileBinary(c, obj, kQuotient);
    case '-': return compileUnary(c, obj, kNegation);
    case '|': return compileUnary(c, obj, kAbsolute);
    case '%': return compileUnary(c, obj, kSquareRoot);
    case '^': return compileBinary(c, obj, kPower);
    case ';': return compileCall(c, obj);
    default: return false;
  }
}

// The program on integers and reals, for an integral value of the variable.
bool runOnScalars(const RealProgram& program, FloatScalar variable, FloatScalar* value) {
  FloatScalar stack[kRealProgramDepth];
  int32_t height = 0;  // the entries on the stack
  for (int32_t i = 0; i < program.length; ++i) {
    const RealStep& step = program.steps[i];
    if (step.op == kPushConstant) {
      stack[height++] = step.constant;
    } else if (step.op == kPushVariable) {
      stack[height++] = variable;
    } else {
      height -= operandsOf(step.op) - 1;
      if (!applyStep(step, &stack[height - 1])) return false;
    }
  }
  *value = stack[height - 1];
  return true;
}

// What a push step puts on top at each of n values of the variable.
template <int n>
void pushedValues(const RealStep& step, const double* variable, double* top) {
  if (step.op == kPushConstant) {
    for (int k = 0; k < n; ++k) top[k] = step.real;
  } else {
    for (int k = 0; k < n; ++k) top[k] = variable[k];
  }
}

// The program on doubles at n values of the variable that are no
// integers, side by side, the values left in top: every step but a
// constant depends on the variable, and is a real, as the same step on
// scalars gives it; false, top then meaning nothing, where a step at any
// of the values leaves the reals or would give an integer. The top values
// are held apart from those below them, which a push moves down and a
// binary step takes back; the first step, a push onto the empty stack,
// moves nothing.
template <int n>
bool runOnReals(const RealProgram& program, const double* __restrict variable, double* __restrict top) {
  const RealStep* step = program.steps;
  const RealStep* const end = step + program.length;
  if (step == end || operandsOf(step->op) != 0) return false;
  double below[kRealProgramDepth][n];
  double (*next)[n] = below;
  pushedValues<n>(*step, variable, top);
  for (++step; step != end; ++step) {
    switch (step->op) {
      case kPushConstant:
      case kPushVariable:
        for (int k = 0; k < n; ++k) (*next)[k] = top[k];
        ++next;
        pushedValues<n>(*step, variable, top);
        break;
      case kSum:
        --next;
        for (int k = 0; k < n; ++k) top[k] = top[k] + (*next)[k];
        break;
      case kProduct:
        --next;
        for (int k = 0; k < n; ++k) top[k] = (*next)[k] * top[k];
        break;
      case kQuotient:
        --next;
        for (int k = 0; k < n; ++k) top[k] = (*next)[k] / top[k];
        break;
      case kNegation:
        for (int k = 0; k < n; ++k) top[k] = -top[k];
        break;
      case kAbsolute:
        for (int k = 0; k < n; ++k) top[k] = std::fabs(top[k]);
        break;
      case kFunction:
        if (!functionValues<n>(*step, top)) return false;
        break;
      case kSquareRoot: {
        bool negative = false;
        eachLane<n>(top, [&](int k) {
          negative |= top[k] < 0;
          return RealSquareRoot(top[k]);
        });
        if (negative) return false;
        break;
      }
      // The steps that can give an integer (the power 0, a power that
      // underflows), which the steps after them would treat as one.
      case kIntegerPower:
        if (step->n == 0) return false;
        RealIntPowers<n>(top, step->n);
        break;
      case kPower: {
        --next;
        bool unreal = false;
        eachLane<n>(top, [&](int k) {
          const double base = (*next)[k];
          const FloatScalar power = FloatRealPower(base, top[k]);
          unreal |= base < 0 || power.kind != kRealKind;
          return power.real();
        });
        if (unreal) return false;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Whether any of the values is an integer as FloatOfReal tells one: a
// value of a 32-bit integer. Truncated to 32 bits and back, those values
// and no others come back unchanged (truncation gives INT32_MIN for a
// value beyond the range, which comes back only as INT32_MIN itself, and
// a NaN equals nothing). The values are read two at a time, as the caller
// stores them.
bool anyIsInteger(const double x[kRealProgramLanes]) {
#if defined(__SSE2__)
  __m128d integer = _mm_setzero_pd();
  for (int k = 0; k < kRealProgramLanes; k += 2) {
    const __m128d pair = _mm_loadu_pd(x + k);
    integer = _mm_or_pd(integer, _mm_cmpeq_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(pair)), pair));
  }
  return _mm_movemask_pd(integer) != 0;
#else
  bool integer = false;
  for (int k = 0; k < kRealProgramLanes; ++k) integer |= FloatOfReal(x[k]).kind != kRealKind;
  return integer;
#endif
}

// The lone function of the variable at each value; false where one has no
// real value (NaN).
bool loneFunctionValues(RealFunction f, const double* x, double* value) {
  bool nan = false;
  eachLane<kRealProgramLanes>(value, [&](int k) {
    const double r = f(x[k]);
    nan |= std::isnan(r);
    return r;
  });
  return !nan;
}

RealFunction loneFunction(const RealProgram& p) {
  const bool lone = p.length == 2 && p.steps[0].op == kPushVariable && p.steps[1].op == kFunction;
  return lone ? p.steps[1].function : nullptr;
}

// The program on doubles at one value of the variable that is no integer.
bool runOnOneReal(const RealProgram& program, double x, double* value) {
  if (program.lone) return !std::isnan(*value = program.lone(x));
  return runOnReals<1>(program, &x, value);
}

// The program of what compileWhole compiles, for values of var; false
// where it does not compile.
template <class CompileWhole>
bool compileProgram(RealProgram* program, Obj** var, CompileWhole compileWhole) {
  program->length = 0;
  program->lone = nullptr;
  if (!ThruVars || (*var)->type != 'v') return false;
  Compiler c{program, GetVarDef(var), 0};
  if (!compileWhole(&c)) return false;
  program->lone = loneFunction(*program);
  return true;
}
}  // namespace

bool CompileRealProduct(RealProgram* program, Obj** product, int32_t factors, Obj** var) {
  return compileProgram(program, var, [&](Compiler* c) { return compileFactors(c, product, factors); });
}

bool CompileRealExpression(RealProgram* program, Obj** expression, Obj** var) {
  return compileProgram(program, var, [&](Compiler* c) { return compile(c, expression); });
}

bool RunRealProgram(const RealProgram& program, double x, FloatScalar* value) {
  const FloatScalar variable = FloatOfReal(x);
  double r = 0;
  if (variable.kind == kRealKind && runOnOneReal(program, x, &r)) {
    *value = RealScalar(r);
    return true;
  }
  return runOnScalars(program, variable, value);
}

bool RunRealVectorProgram(const RealVectorProgram& program, double x, double* values) {
  if (program.count == 0) return false;
  for (int32_t i = 0; i < program.count; ++i) {
    FloatScalar value;
    if (!RunRealProgram(program.elements[i], x, &value)) return false;
    values[i] = value.real();
  }
  return true;
}

bool RunRealProgramSideBySide(const RealProgram& program, const double x[kRealProgramLanes],
                              double value[kRealProgramLanes]) {
  if (anyIsInteger(x)) return false;
  if (program.lone) return loneFunctionValues(program.lone, x, value);
  return runOnReals<kRealProgramLanes>(program, x, value);
}
