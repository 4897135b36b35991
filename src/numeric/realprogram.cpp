#include "numeric/realprogram.h"

#include <cmath>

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

struct Compiler {
  RealProgram* program;
  Obj** vardef;
  int32_t depth;
  int32_t deepest;
};

bool emit(Compiler* c, uint8_t op, int32_t n = 0, FloatScalar constant = IntegerScalar(0)) {
  RealProgram* p = c->program;
  if (p->length == kRealProgramSteps) return false;
  p->steps[p->length++] = {op, n, constant};
  if (op == kPushConstant || op == kPushVariable) ++c->depth;
  else if (op == kSum || op == kProduct || op == kQuotient || op == kPower) --c->depth;
  if (c->depth > c->deepest) c->deepest = c->depth;
  return c->deepest <= kRealProgramDepth;
}

bool compile(Compiler* c, Obj** obj);

// The predefined constants whose value is a real.
bool isRealConstant(int32_t id) {
  return id == kPredefPi || id == kPredefE || id == kPredefInfinity;
}

FloatScalar constantValue(int32_t id) {
  EvIntConstant(id);
  const FloatScalar value = FloatAt(cStackLevel);
  PopEntries(1);
  return value;
}

bool compileVariable(Compiler* c, Obj** obj) {
  if (const int32_t id = PredefID(obj)) return isRealConstant(id) && emit(c, kPushConstant, 0, constantValue(id));
  return GetVarDef(obj) == c->vardef && emit(c, kPushVariable);
}

// Operands combined from the first on, as the sum of the evaluator adds
// them: the empty one is 0.
bool compileSum(Compiler* c, Obj** obj) {
  const int32_t n = (*obj)->count;
  if (n == 0) return emit(c, kPushConstant, 0, IntegerScalar(0));
  if (!compile(c, Slot(obj, 0))) return false;
  for (int32_t i = 1; i < n; ++i) {
    if (!compile(c, Slot(obj, i)) || !emit(c, kSum)) return false;
  }
  return true;
}

// The first factors multiplied in from the right, the last one first.
bool compileFactors(Compiler* c, Obj** obj, int32_t factors) {
  if (factors == 0) return emit(c, kPushConstant, 0, IntegerScalar(1));
  if (!compile(c, Slot(obj, factors - 1))) return false;
  for (int32_t i = factors - 2; i >= 0; --i) {
    if (!compile(c, Slot(obj, i)) || !emit(c, kProduct)) return false;
  }
  return true;
}

bool compileUnary(Compiler* c, Obj** obj, uint8_t op) { return compile(c, Slot(obj, 0)) && emit(c, op); }

bool compileBinary(Compiler* c, Obj** obj, uint8_t op) {
  return compile(c, Slot(obj, 0)) && compile(c, Slot(obj, 1)) && emit(c, op);
}

bool compilePower(Compiler* c, Obj** obj) {
  Obj** exponent = Slot(obj, 1);
  if ((*exponent)->type != 'i') return compileBinary(c, obj, kPower);
  return compile(c, Slot(obj, 0)) && emit(c, kIntegerPower, (*exponent)->data.intval);
}

bool compileCall(Compiler* c, Obj** obj) {
  Obj** name = Slot(obj, 0);
  if ((*obj)->count != 2 || (*name)->type != 'v') return false;
  const int32_t id = PredefID(name);
  return id >= kElementaryFlag && compile(c, Slot(obj, 1)) && emit(c, kFunction, id);
}

bool compile(Compiler* c, Obj** obj) {
  switch ((*obj)->type) {
    case 'i': return emit(c, kPushConstant, 0, IntegerScalar((*obj)->data.intval));
    case 'r': return emit(c, kPushConstant, 0, RealScalar((*obj)->data.realval));
    case 'v': return compileVariable(c, obj);
    case '(': return compile(c, Slot(obj, 0));
    case '+': return compileSum(c, obj);
    case '*': return compileFactors(c, obj, (*obj)->count);
    case '/': return compileBinary(c, obj, kQuotient);
    case '-': return compileUnary(c, obj, kNegation);
    case '|': return compileUnary(c, obj, kAbsolute);
    case '%': return compileUnary(c, obj, kSquareRoot);
    case '^': return compilePower(c, obj);
    case ';': return compileCall(c, obj);
    default: return false;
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
}  // namespace

bool CompileRealProduct(RealProgram* program, Obj** product, int32_t factors, Obj** var) {
  program->length = 0;
  if (!ThruVars || (*var)->type != 'v') return false;
  Compiler c{program, GetVarDef(var), 0, 0};
  return compileFactors(&c, product, factors);
}

bool RunRealProgram(const RealProgram& program, double x, FloatScalar* value) {
  const FloatScalar variable = FloatOfReal(x);
  FloatScalar stack[kRealProgramDepth];
  FloatScalar* top = stack - 1;
  for (int32_t i = 0; i < program.length; ++i) {
    const RealStep& step = program.steps[i];
    switch (step.op) {
      case kPushConstant: *++top = step.constant; break;
      case kPushVariable: *++top = variable; break;
      case kSum: --top, *top = FloatSum(top[0], top[1]); break;
      case kProduct: --top, *top = FloatProduct(top[0], top[1]); break;
      case kQuotient: --top, *top = FloatQuotient(top[0], top[1]); break;
      case kNegation: *top = FloatNegation(*top); break;
      case kAbsolute: *top = FloatAbs(*top); break;
      case kIntegerPower: *top = FloatIntPower(*top, step.n); break;
      case kPower:
        --top;
        if (!power(top[0], top[1], top)) return false;
        break;
      case kSquareRoot: {
        const double r = top->real();
        if (r < 0) return false;
        *top = RealScalar(RealSquareRoot(r));
        break;
      }
      case kFunction: {
        const double r = EvRealFunction(step.n, top->real());
        if (std::isnan(r)) return false;
        *top = RealScalar(r);
        break;
      }
    }
  }
  *value = *top;
  return true;
}
