#include "numeric/calc.h"

#include <cmath>
#include <cstring>

#include "base/assert.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/integers.h"
#include "base/reals.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/compile.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "expr/conclusion.h"
#include "numeric/arith.h"
#include "numeric/fcall.h"
#include "numeric/limits.h"
#include "numeric/operators.h"
#include "numeric/products.h"
#include "numeric/realprogram.h"
#include "numeric/scalarfunc.h"
#include "numeric/stack.h"
#include "numeric/stackmatrix.h"
#include "numeric/tabulate.h"

uint8_t CalcHack = 0;
uint8_t ThruVars = 0;
uint8_t* CurrentArgs[kArgSlots] = {};
MsgTable<CalcHandler> CalcMsg;

namespace {
// Node types that never reach the evaluator.
void caAssert(Obj**) { oASSERT(!"node type without a numeric value"); }

const bool calcMsgFilled = [] {
  FillMsgTable(CalcMsg, caAssert,
               {{"!", caFact},      {"$", caRoot},     {"%", caSqrt},       {"'", caSym},      {"(", caParen},
                {")", caEvalAt},    {"*", caMult},     {"+", caAdd},        {"-", caSub},      {"/", caDiv},
                {":ps", caError},   {";", caFcall},    {"<", caLt},         {"=", caEq},       {">", caGt},
                {"?", caUnk},       {"[", caLe},       {"\\", caNe},        {"]", caGe},       {"^", caPow},
                {"_", caIndex},     {"`", caWild},     {"a", caAdjoint},    {"c", caCrossProd}, {"d", caDotProd},
                {"i", caInt},       {"j", caIntegral}, {"l", caLimit},      {"m", caMat},      {"n", caNum},
                {"r", caReal},      {"v", caVarRef},   {"x", caPiProd},     {"{", caConditional}, {"|", caAbs}});
  return true;
}();

// Runs body; an error leaving it that no inner evaluation or handler gave
// an expression of its own (or whose expression was dropped on the way)
// shows obj. Nothing is done on the normal path, so evaluating allocates
// nothing for the error dialog. Always inline: the walk's breaths, mostly
// a countdown, would otherwise each pay a call.
template <class Body>
[[gnu::always_inline]] inline void showingOnError(Obj** obj, Body&& body) {
  const uint32_t serial = ErrorObjSerial;
  try {
    body();
  } catch (const oErrorException&) {
    if (ErrorObjSerial == serial || !ErrorObj) SetErrorNObj(obj);
    throw;
  }
}

// A temporary value as it is pushed: the whole entry, header and payload,
// placed at the end of a fixed-size image, so that a push copies the image
// below the level at once and lowers the level by the entry's length (the
// bytes before the entry land in free room).
constexpr int32_t kEntryImageSize = kScalarHeaderSize + sizeof(cx);
struct PushedValue {
  uint8_t length;
  alignas(4) uint8_t image[kEntryImageSize];

  uint8_t* entry() { return image + kEntryImageSize - length; }
  const uint8_t* entry() const { return image + kEntryImageSize - length; }
};

void setEntry(PushedValue* v, uint8_t kind, const void* bytes, uint8_t size) {
  v->length = static_cast<uint8_t>(kScalarHeaderSize + size);
  const StackValue header = ScalarHeader(kind);
  std::memcpy(v->entry(), &header, kScalarHeaderSize);
  std::memcpy(v->entry() + kScalarHeaderSize, bytes, size);
}

void setInt(PushedValue* v, int32_t n) { setEntry(v, kIntegerKind, &n, sizeof n); }
void setReal(PushedValue* v, double r) { setEntry(v, kRealKind, &r, sizeof r); }

// A real goes as the integer it equals when it is one; a complex value
// with no imaginary part as its real part.
void setPushedTempValue(PushedValue* v, uint8_t type, const TempValue& value) {
  switch (type) {
    case kIntegerKind: return setInt(v, value.intval);
    case kRealKind: {
      const FloatScalar f = FloatOfReal(value.realval);
      return f.kind == kIntegerKind ? setInt(v, f.intval) : setReal(v, f.realval);
    }
    default: {
      const cx c = value.complexval;
      if (c.im == 0) return setReal(v, c.re);
      setEntry(v, kComplexKind, &c, sizeof c);
    }
  }
}

// Whether the whole image fits below the level, as the one-copy push needs.
bool roomForImage() { return RoomForScalar(kEntryImageSize); }

void pushImage(const PushedValue& v) {
  std::memcpy(cStackLevel - kEntryImageSize, v.image, kEntryImageSize);
  NewEntry(v.length);
}

void pushValue(const PushedValue& v) {
  if (roomForImage()) return pushImage(v);
  const uint8_t* entry = v.entry();
  PushScalar(entry[0], v.length - kScalarHeaderSize, entry + kScalarHeaderSize);
}

// Raised by StartCalc: what holds only for one evaluation is kept with it.
uint64_t evaluationSerial = 1;
// The evaluation of a kept value that holds across evaluations.
constexpr uint64_t kEveryEvaluation = 0;

// The temporary values of plain variables met so far, so that a variable
// that occurs many times is looked up once: a slot holds for the knowledge
// table it was read from, while KnowledgeEpoch stays the same, and for its
// evaluation alone unless the variable has no definition (then the lookup
// could find nothing but the temporary value). A slot fills a cache line,
// so that finding one is a shift.
struct alignas(64) TempValueSlot {
  Obj** vardef = nullptr;
  ObjHandle table = nullptr;
  uint64_t epoch = 0;
  uint64_t evaluation = 0;
  PushedValue value{};
};
constexpr int kTempValueSlots = 16;
TempValueSlot tempValueSlots[kTempValueSlots];

TempValueSlot& tempValueSlot(Obj** vardef) {
  return tempValueSlots[(reinterpret_cast<uintptr_t>(vardef) / sizeof(Obj*)) % kTempValueSlots];
}

// The temporary value of the variable of a definition kept since it was
// last read; null when none is kept.
const PushedValue* keptTempValueOf(Obj** vardef) {
  const TempValueSlot& slot = tempValueSlot(vardef);
  if (slot.vardef != vardef || slot.table != TheTheoryKnowledge || slot.epoch != KnowledgeEpoch) return nullptr;
  if (slot.evaluation != kEveryEvaluation && slot.evaluation != evaluationSerial) return nullptr;
  return &slot.value;
}

// The same for a variable (none for a subscripted element).
const PushedValue* keptTempValue(Obj** var) {
  return (*var)->type == 'v' ? keptTempValueOf(GetVarDef(var)) : nullptr;
}

// Keeps the temporary value of var and answers it as it is pushed; null
// for what is not kept (a subscripted element).
const PushedValue* keepTempValue(Obj** var, uint8_t type, const TempValue& value, uint64_t evaluation) {
  if ((*var)->type != 'v' || !TheTheoryKnowledge) return nullptr;
  Obj** const vardef = GetVarDef(var);
  TempValueSlot& slot = tempValueSlot(vardef);
  slot.vardef = vardef;
  slot.table = TheTheoryKnowledge;
  slot.epoch = KnowledgeEpoch;
  slot.evaluation = evaluation;
  setPushedTempValue(&slot.value, type, value);
  return &slot.value;
}

bool hasNoDefinition(const knowledge* r) { return r->value == nullptr || r->value == kNotLookedUp; }

// The plain variable last given a temporary value, with where its record
// is, so that giving it the next value (a plot's next point) neither binds
// it nor finds its record again while KnowledgeEpoch stayed what it was
// after that value was set, that is while no record was made, forgotten,
// looked up or given a value meanwhile.
struct LastTempVariable {
  Obj** var = nullptr;
  Obj** vardef = nullptr;
  ObjHandle table = nullptr;
  uint64_t epoch = 0;
  int32_t index = 0;
  bool keeps = false;  // whether the value is kept for the evaluations to come
};
LastTempVariable lastTempVariable;

// The record of var when it is the variable last given a temporary value
// and nothing changed since; else null.
knowledge* lastTempRecord(Obj** var) {
  const LastTempVariable& last = lastTempVariable;
  if (var != last.var || KnowledgeEpoch != last.epoch || TheTheoryKnowledge != last.table) return nullptr;
  if ((*var)->type != 'v' || GetVarDef(var) != last.vardef) return nullptr;
  return &KnowList(last.table)->records[last.index];
}

// Only the member of the type is copied: a real or an integer fills part
// of the value, and reading the whole of it back at once would wait for
// the parts written apart.
void storeTempValue(knowledge* r, uint8_t type, const TempValue& value) {
  ++KnowledgeEpoch;
  r->usetempval = 1;
  r->temptype = type;
  switch (type) {
    case kIntegerKind: r->data.intval = value.intval; break;
    case kRealKind: r->data.realval = value.realval; break;
    default: r->data.complexval = value.complexval; break;
  }
}

// Binds var and gives its record a temporary value; a variable without a
// definition keeps it at once, for the evaluations to come.
void setTempValue(Obj** var, uint8_t type, TempValue value) {
  LastTempVariable& last = lastTempVariable;
  if (knowledge* r = lastTempRecord(var)) {
    storeTempValue(r, type, value);
    if (last.keeps) keepTempValue(var, type, value, kEveryEvaluation);
    last.epoch = KnowledgeEpoch;
    return;
  }
  EncodeObj(var);
  knowledge* r = GetVarKnowledge(var);
  storeTempValue(r, type, value);
  const bool keeps = hasNoDefinition(r) && !PredefID(var);
  if (keeps) keepTempValue(var, type, value, kEveryEvaluation);
  last = {};
  if ((*var)->type != 'v') return;
  last = {var, GetVarDef(var), TheTheoryKnowledge, KnowledgeEpoch,
          static_cast<int32_t>(r - KnowList(TheTheoryKnowledge)->records), keeps};
}

// What the walk of floatValue answers for a node it leaves to the stack.
constexpr FloatScalar kNoFloat = {.kind = 0, .intval = 0, .realval = 0};
bool isFloat(FloatScalar v) { return v.kind != kNoFloat.kind; }

// The walk's handler of each node type: the value of a node whose
// operands may go depth levels further.
using FloatHandler = FloatScalar (*)(Obj** obj, int depth);
MsgTable<FloatHandler> floatWalk;  // filled below

// The value of obj computed without the stack, by the rules the stack
// operators follow, when obj is a number, a variable's kept integer or
// real, or a sum, product, quotient, negation, integer power, square
// root, absolute value or parentheses of such; kNoFloat for anything else, having changed
// nothing, so that obj is then evaluated on the stack. The operators are
// called through the table, so that a leaf saves no registers. Nodes
// nested deeper than depth are left to the stack too, so that the room
// CalcObj asks before the walk is all that evaluating obj on the stack
// could take.
inline FloatScalar floatValue(Obj** obj, int depth) {
  if (depth == 0) return kNoFloat;
  return floatWalk[TypeIndex(obj)](obj, depth - 1);
}

// The variable whose kept value the walk of floatValue met last, and that
// value: nothing a walk does changes what is kept, so a variable met again
// in the same walk is not looked up again. Cleared as each walk starts.
Obj** walkVardef = nullptr;
FloatScalar walkValue{};

// How deep the walk goes, and the room it asks first: on the stack, an
// operator holds one value while its next operand is evaluated, and the
// result of the last takes room for one more.
constexpr int kFloatWalkDepth = 64;
constexpr int32_t kFloatWalkRoom = (kFloatWalkDepth + 2) * kEntryImageSize;

// The integer or real kept for a variable, as it would be pushed. A
// predefined variable (the differential d among them) never has one.
FloatScalar keptFloat(Obj** var) {
  Obj** const vardef = GetVarDef(var);
  if (vardef == walkVardef) return walkValue;
  const PushedValue* kept = ThruVars ? keptTempValueOf(vardef) : nullptr;
  if (!kept || kept->entry()[0] == kComplexKind) return kNoFloat;
  walkVardef = vardef;
  return walkValue = FloatAt(kept->entry());
}

// floatValue for an operand: the commonest leaves, a variable met before
// in the walk among them, without the call.
inline FloatScalar floatOperand(Obj** obj, int depth) {
  const Obj* node = *obj;
  if (node->type == 'i') return IntegerScalar(node->data.intval);
  if (node->type == 'v') return GetVarDef(obj) == walkVardef ? walkValue : keptFloat(obj);
  return floatValue(obj, depth);
}

// A breath of the walk, which an interruption leaves showing obj, as the
// stack operator's breath would; inline for the same reason.
[[gnu::always_inline]] inline void breatheShowing(Obj** obj) {
  showingOnError(obj, [] { oTakeABreath(); });
}

FloatScalar floatSum(Obj** obj, int depth) {
  const int32_t n = (*obj)->count;
  if (n == 0) return IntegerScalar(0);
  FloatScalar value = floatOperand(Slot(obj, 0), depth);
  for (int32_t i = 1; i < n && isFloat(value); ++i) {
    const FloatScalar term = floatOperand(Slot(obj, i), depth);
    if (!isFloat(term)) return kNoFloat;
    value = FloatSum(value, term);
  }
  return value;
}

// Ordinary factors only, multiplied in from the right with a breath per
// factor as EvOpBefore does. A differential before the last factor, left
// to EvOpBefore, has no value here, so that such a product is left whole.
FloatScalar floatProduct(Obj** obj, int depth) {
  const int32_t n = (*obj)->count;
  if (n == 0) return IntegerScalar(1);
  FloatScalar value = floatOperand(Slot(obj, n - 1), depth);
  for (int32_t i = n - 2; i >= 0 && isFloat(value); --i) {
    const FloatScalar factor = floatOperand(Slot(obj, i), depth);
    if (!isFloat(factor)) return kNoFloat;
    breatheShowing(obj);
    value = FloatProduct(value, factor);
  }
  return value;
}

template <FloatScalar (*op)(FloatScalar)>
FloatScalar floatUnary(Obj** obj, int depth) {
  const FloatScalar operand = floatOperand(Slot(obj, 0), depth);
  return isFloat(operand) ? op(operand) : kNoFloat;
}

FloatScalar floatQuotient(Obj** obj, int depth) {
  const FloatScalar dividend = floatOperand(Slot(obj, 0), depth);
  if (!isFloat(dividend)) return kNoFloat;
  const FloatScalar divisor = floatOperand(Slot(obj, 1), depth);
  return isFloat(divisor) ? FloatQuotient(dividend, divisor) : kNoFloat;
}

// Integer exponents only; a real one may give a complex power.
FloatScalar floatPower(Obj** obj, int depth) {
  const FloatScalar base = floatOperand(Slot(obj, 0), depth);
  if (!isFloat(base)) return kNoFloat;
  const FloatScalar exponent = floatOperand(Slot(obj, 1), depth);
  return exponent.kind == kIntegerKind ? FloatIntPower(base, exponent.intval) : kNoFloat;
}

// The root of a negative number is complex, and left to the stack; a
// breath follows the root as it follows SqrtStack.
FloatScalar floatSquareRoot(Obj** obj, int depth) {
  const FloatScalar operand = floatOperand(Slot(obj, 0), depth);
  if (!isFloat(operand)) return kNoFloat;
  const double x = operand.real();
  if (x < 0) return kNoFloat;
  breatheShowing(obj);
  return RealScalar(RealSquareRoot(x));
}

// An elementary function (sin, exp, ln, …) of a real, as evalByCode gives
// it on the stack; a call whose value is not real (NaN: complex or
// undefined) is left to the stack, which takes the complex path.
FloatScalar floatCall(Obj** obj, int depth) {
  Obj** name = Slot(obj, 0);
  if ((*name)->type != 'v') return kNoFloat;
  const int32_t id = PredefID(name);
  if (id < kElementaryFlag) return kNoFloat;
  const FloatScalar operand = floatOperand(Slot(obj, 1), depth);
  if (!isFloat(operand)) return kNoFloat;
  const double r = EvRealFunction(id, operand.real());
  return std::isnan(r) ? kNoFloat : RealScalar(r);
}

FloatScalar noFloat(Obj**, int) { return kNoFloat; }
FloatScalar floatInteger(Obj** obj, int) { return IntegerScalar((*obj)->data.intval); }
FloatScalar floatReal(Obj** obj, int) { return RealScalar((*obj)->data.realval); }
FloatScalar floatVariable(Obj** obj, int) { return keptFloat(obj); }
FloatScalar floatParentheses(Obj** obj, int depth) { return floatOperand(Slot(obj, 0), depth); }

const bool floatWalkFilled = [] {
  FillMsgTable(floatWalk, noFloat,
               {{"i", floatInteger}, {"r", floatReal}, {"v", floatVariable}, {"(", floatParentheses},
                {"+", floatSum}, {"*", floatProduct}, {"/", floatQuotient}, {"^", floatPower}, {"%", floatSquareRoot},
                {"-", floatUnary<FloatNegation>}, {"|", floatUnary<FloatAbs>}, {";", floatCall}});
  return true;
}();
}  // namespace

OwnedTree::~OwnedTree() { DispObj(tree); }

void StartCalc(uint8_t thruVars) {
  oASSERT(calcMsgFilled && floatWalkFilled);
  EmptyStack();
  ++evaluationSerial;
  ThruVars = thruVars;
  // Unrolled into plain stores: a loop compiles to a string store, whose
  // start-up cost weighs on every point of a plot.
#pragma GCC unroll 26
  for (int i = 0; i < kArgSlots; ++i) CurrentArgs[i] = nullptr;
}

void CalcObj(Obj** obj) {
  const int type = (*obj)->type;
  oASSERT(type >= kFirstTypeCode && type < kFirstTypeCode + kTypeCodeCount);
  showingOnError(obj, [&] {
    walkVardef = nullptr;
    if (RoomForScalar(kFloatWalkRoom)) {
      const FloatScalar value = floatValue(obj, kFloatWalkDepth);
      if (isFloat(value)) return PushFloat(value);
    }
    CalcMsg[type - kFirstTypeCode](obj);
  });
}

void EndCalc() { oASSERT(cStackLevel == cStackEnd); }

namespace {
// StartCalc, CalcObj, pop, EndCalc, an error showing obj.
template <class Pop>
auto calcWhole(Obj** obj, Pop&& pop) {
  decltype(pop()) result{};
  showingOnError(obj, [&] {
    StartCalc(1);
    CalcObj(obj);
    result = pop();
    EndCalc();
  });
  return result;
}
}  // namespace

double CalcToReal(Obj** obj) { return calcWhole(obj, [] { return PopReal(); }); }
cx CalcToComplex(Obj** obj) { return calcWhole(obj, [] { return PopComplex(); }); }
int32_t CalcToInt(Obj** obj) { return calcWhole(obj, [] { return PopInt(); }); }

namespace {
// A matrix node of n elements in one row or column.
bool isWrittenVector(Obj** obj, int n) {
  if ((*obj)->type != 'm') return false;
  int rows = 0, cols = 0;
  GetDimensions(obj, &rows, &cols);
  return (rows == n && cols == 1) || (rows == 1 && cols == n);
}

// A vector written as a matrix node, each element taken to a real as it
// is evaluated: the matrix the elements would make (of their widest kind)
// gives each the same real, so it is not built on the stack to be popped.
// Elements are evaluated and checked in the matrix's order, and the
// matrix's breath is taken.
void calcWrittenVector(Obj** obj, int n, double* const* out) {
  showingOnError(obj, [&] {
    StartCalc(1);
    for (int i = 0; i < n; ++i) {
      CalcObj(Slot(obj, i));
      if (!TopScalar()) ErrorNObj(kErrNotScalar, Slot(obj, i));
      *out[i] = PopReal();
    }
    oTakeABreath();
    EndCalc();
  });
}
}  // namespace

void CalcTo2Vector(Obj** obj, double* x, double* y) {
  if (isWrittenVector(obj, 2)) {
    double* const out[] = {x, y};
    return calcWrittenVector(obj, 2, out);
  }
  calcWhole(obj, [&] {
    Pop2Vector(x, y);
    return 0;
  });
}

void CalcTo3Vector(Obj** obj, double* x, double* y, double* z) {
  if (isWrittenVector(obj, 3)) {
    double* const out[] = {x, y, z};
    return calcWrittenVector(obj, 3, out);
  }
  calcWhole(obj, [&] {
    Pop3Vector(x, y, z);
    return 0;
  });
}

bool CompileWrittenVector(RealVectorProgram* program, Obj** obj, int32_t n, Obj** var) {
  program->count = 0;
  if (n > 3 || !isWrittenVector(obj, n)) return false;
  bool compiled = true;
  const int16_t code = oPROTECT({
    StartCalc(1);
    for (int32_t i = 0; i < n && compiled; ++i) {
      compiled = CompileRealExpression(&program->elements[i], Slot(obj, i), var);
    }
    EndCalc();
  });
  if (code) oDropError();
  if (code || !compiled) return false;
  program->count = n;
  return true;
}

void SetTempValue(Obj** var, double value) { setTempValue(var, kRealKind, {.realval = value}); }
void SetTempValue(Obj** var, int32_t value) { setTempValue(var, kIntegerKind, {.intval = value}); }
void SetTempValue(Obj** var, cx value) { setTempValue(var, kComplexKind, {.complexval = value}); }

void PopTempValue(Obj** var) {
  const uint8_t type = TopType();
  const uint8_t* value = EntryData(cStackLevel);
  switch (type) {
    case kIntegerKind: setTempValue(var, type, {.intval = LoadInt(value)}); break;
    case kRealKind: setTempValue(var, type, {.realval = LoadReal(value)}); break;
    default: setTempValue(var, type, {.complexval = LoadComplex(value)}); break;
  }
  PopBytes();
}

void ResetTempValue(Obj** var) {
  if (knowledge* r = FindVarKnowledge(var)) r->usetempval = 0;
  ++KnowledgeEpoch;
}

TempValueGuard::TempValueGuard(Obj** v) : var(v), had(false), type(0), value{} {
  EncodeObj(var);
  if (const knowledge* r = FindVarKnowledge(var); r && r->usetempval) {
    had = true;
    type = r->temptype;
    value = r->data;
  }
}

TempValueGuard::~TempValueGuard() {
  knowledge* r = FindVarKnowledge(var);
  if (!r) return;
  ++KnowledgeEpoch;
  r->usetempval = had;
  if (had) {
    r->temptype = type;
    r->data = value;
  }
}

namespace {
// The value of a variable looked up (eElement without the kept values);
// out of line, so that a kept value is pushed without this frame.
[[gnu::noinline]] bool pushLookedUpValue(Obj** var) {
  if (const int32_t id = PredefID(var)) {
    EvIntConstant(id);
    return true;
  }
  if (!ThruVars) return false;
  Obj** definition = nullptr;
  uint8_t type = 0;
  cx c{};
  double r = 0;
  int32_t n = 0;
  GetVarValue(var, &definition, &type, &c, &r, &n, true, false);
  if (type) {
    const TempValue temp = type == kIntegerKind ? TempValue{.intval = n}
                           : type == kRealKind  ? TempValue{.realval = r}
                                                : TempValue{.complexval = c};
    PushedValue own{};
    const PushedValue* value = keepTempValue(var, type, temp, definition ? evaluationSerial : kEveryEvaluation);
    if (!value) {
      setPushedTempValue(&own, type, temp);
      value = &own;
    }
    pushValue(*value);
    return true;
  }
  if (!definition) return false;
  GoDeeper(definition);
  if ((*definition)->type == 'N') {
    CalcTabulation(nullptr, definition);
  } else {
    CalcObj(definition);
  }
  ComeBack();
  AppendConting(nullptr, definition);
  return true;
}
}  // namespace

bool PushKeptTempValue(Obj** var) {
  const PushedValue* value = ThruVars ? keptTempValue(var) : nullptr;
  if (!value || !roomForImage()) return false;
  pushImage(*value);
  return true;
}

// A kept value without room for it is looked up, to fail as any push does.
bool eElement(Obj** var) { return PushKeptTempValue(var) || pushLookedUpValue(var); }

void caVarRef(Obj** var) {
  if (!eElement(var)) ErrorNObj(kErrNoValue, var);
}

void caSym(Obj** sym) {
  if (EncodeVar(sym) == 'v') {
    caVarRef(sym);
  } else {
    PushReal(NAN);
  }
}

void caInt(Obj** node) { PushInt((*node)->data.intval); }
void caReal(Obj** node) { PushReal((*node)->data.realval); }
void caUnk(Obj**) { PushReal(NAN); }

void caNum(Obj** node) {
  const double v = NumToReal(node);
  const int32_t n = oSaturateToInt32(std::floor(v + 0.5));
  if (static_cast<double>(n) == v) {
    PushInt(n);
  } else {
    PushReal(v);
  }
}

// Only the letters a-z have argument slots; any other letter (which a file
// may hold) has no value, as a range has none.
uint8_t** GetCalcWild(Obj** wild) {
  const int letter = (*wild)->data.strval[0] - 'a';
  if (letter < 0 || letter >= kArgSlots) ErrorNObj(kErrNoNumericValue, wild);
  return &CurrentArgs[letter];
}

void caWild(Obj** wild) {
  const uint8_t* entry = *GetCalcWild(wild);
  if (!entry) {
    PushReal(NAN);
    return;
  }
  const int32_t length = ValLength(entry);
  if (cStackLevel <= cStack + length + 5) ErrorNObj(kErrWildcardFull, wild);
  std::memmove(NewEntry(length), entry, length);
}

void caMat(Obj** node) {
  int rows = 0, cols = 0;
  GetDimensions(node, &rows, &cols);
  // No rows or no columns would reach an index or a division of nothing.
  if (rows < 1 || cols < 1 || rows > kMaxMatrixDimension || cols > kMaxMatrixDimension) {
    ErrorNObj(kErrShape, node);
  }
  for (int32_t i = 0; i < rows * cols; ++i) {
    CalcObj(Slot(node, i));
    if (!TopScalar()) ErrorNObj(kErrNotScalar, Slot(node, i));
  }
  ScalarToMatrixStack(rows, cols);
}

bool isattached(Obj** obj) {
  for (Obj** n = obj; n; n = (*n)->parent) {
    if (IsProp(n)) return true;
  }
  return false;
}

bool realeq(double a, double b) {
  if (a == 0) return b == 0;
  return std::fabs((a - b) / (std::fabs(a) + std::fabs(b))) < 1e-15;
}
