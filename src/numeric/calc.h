// The evaluator: expression trees turned into values on the value stack.
// Every node type has its handler in CalcMsg; handlers evaluate the
// children they need with CalcObj and combine the values with the stack
// operators. Other subsystems evaluate through the entry points here and
// give variables numbers through temporary values.
#pragma once

#include <cstdint>

#include "expr/knowledge.h"
#include "expr/obj.h"
#include "expr/typetable.h"
#include "numeric/complex.h"
#include "numeric/stack.h"

struct RealVectorProgram;

enum : int16_t {
  kErrConditionalShape = 13214,
  kErrBadEvalAt = 13215,
  kErrNoNumericValue = 13245,
  kErrNoValue = 13248,
  kErrWildcardFull = 13249,
};

// Set while the evaluator asks for a variable's value only to learn the
// shape of a matrix: an undefined variable's value is then an empty slot.
extern uint8_t CalcHack;

// Set by StartCalc: variables evaluate to their temporary value or their
// definition. Clear: only predefined constants have values.
extern uint8_t ThruVars;

// One slot per wildcard letter a to z: while a user-defined function is
// evaluated, the stack entry holding the argument of that parameter.
constexpr int kArgSlots = 26;
extern uint8_t* CurrentArgs[kArgSlots];

using CalcHandler = void (*)(Obj** obj);
extern MsgTable<CalcHandler> CalcMsg;

// For the kinds '=', 'f' and 'd': false only when evaluating the variable
// fails because its definition recurses without end.
bool NotRecursive(Obj** var, char relop);

// Starts an evaluation: empties the value stack, clears the argument slots
// and sets whether variable references are followed to their values.
void StartCalc(uint8_t thruVars);
// Evaluates an expression onto the value stack (one entry). An error that
// leaves it shows the innermost node being evaluated, unless it was raised
// with an expression of its own.
void CalcObj(Obj** obj);
// Ends an evaluation; the value stack must be empty again.
void EndCalc();

// Pushes the temporary value kept for var (while variables are followed)
// when there is room for it; false, pushing nothing, otherwise.
bool PushKeptTempValue(Obj** var);

// CalcObj for an operand of an operator: the commonest leaves, a constant
// integer and a variable's kept temporary value, are pushed without the
// dispatch; what could fail (a full stack included, whose error then shows
// the operand) goes through CalcObj.
inline void CalcOperand(Obj** obj) {
  const Obj* node = *obj;
  if (node->type == 'i' && RoomForScalar(sizeof(oInteger))) return PushInt(node->data.intval);
  if (node->type == 'v' && PushKeptTempValue(obj)) return;
  CalcObj(obj);
}

// A whole evaluation of obj with variables followed, popped in one form;
// a matrix fails with 13238 in the scalar forms.
double CalcToReal(Obj** obj);
cx CalcToComplex(Obj** obj);
int32_t CalcToInt(Obj** obj);
void CalcTo2Vector(Obj** obj, double* x, double* y);
void CalcTo3Vector(Obj** obj, double* x, double* y, double* z);
// obj, a vector of n elements written out, compiled for values of var as
// CalcTo2Vector and CalcTo3Vector evaluate it; false, the program
// unusable, for any other obj or an element that does not compile.
bool CompileWrittenVector(RealVectorProgram* program, Obj** obj, int32_t n, Obj** var);

// Temporary values win over a variable's definition until reset. var is
// bound to its variable first; an element of a subscripted variable gets
// its record on demand.
void SetTempValue(Obj** var, double value);
void SetTempValue(Obj** var, int32_t value);
void SetTempValue(Obj** var, cx value);
// Pops the top entry into the temporary value (the first element of a
// matrix).
void PopTempValue(Obj** var);
// Clears the temporary value; never raises.
void ResetTempValue(Obj** var);

// Gives var back the temporary value it had (or none) when it goes out
// of scope, whatever ends the evaluation in between; so nested
// evaluations at values of one variable leave the outer value in force.
struct TempValueGuard {
  explicit TempValueGuard(Obj** v);
  ~TempValueGuard();
  TempValueGuard(const TempValueGuard&) = delete;
  TempValueGuard& operator=(const TempValueGuard&) = delete;

  Obj** var;
  bool had;
  uint8_t type;
  TempValue value;
};

// Disposes a tree built for one evaluation when it goes out of scope.
struct OwnedTree {
  Obj** tree;
  ~OwnedTree();
};

// Pushes the value of a variable (predefined constant, temporary value,
// definition); false when it has none.
bool eElement(Obj** var);
// True when the node or an ancestor is a prop.
bool isattached(Obj** obj);
// Equality of reals with a relative tolerance of 1e-15 (0 only equals 0).
bool realeq(double a, double b);
// The argument slot of a wildcard's letter; error 13245 (showing the
// wildcard) for a letter outside a-z, which has none.
uint8_t** GetCalcWild(Obj** wild);

// Handlers of the leaves and of matrix nodes.
void caVarRef(Obj** var);
void caSym(Obj** sym);
void caInt(Obj** node);
void caReal(Obj** node);
void caUnk(Obj** node);
void caNum(Obj** node);
void caWild(Obj** wild);
void caMat(Obj** node);
