/*
 * Builds expression nodes from a type code and operands, and answers how tightly each operator
 * code binds. The n... builders go down to NewUn, NewBin, NewNary or NewMatrix, which all allocate
 * through newWithSlots and then attach the operands. Precedence comes from one of two tables
 * computed at compile time; the pointer precedtab selects the one in force, and that choice is
 * shared by all callers of GetPreced.
 */
#include "expr/construct.h"

#include <array>

#include "base/error.h"
#include "expr/numbers.h"
#include "expr/predef.h"

namespace {
using PrecedTable = std::array<uint8_t, kTypeCodeCount>;

// Codes that no set call names keep 255. The argument places the codes c and d: 54 puts them
// between - (52) and * (55), while 72 lifts them above ; (68) but still below ^ (80).
constexpr PrecedTable precedenceTable(uint8_t dotAndCross) {
  PrecedTable t{};
  t.fill(kNotAnOperator);
  auto set = [&t](const char* codes, uint8_t preced) {
    for (const char* c = codes; *c; ++c) t[*c - kFirstTypeCode] = preced;
  };
  set("(", 10);
  set("f", 20);
  set("<=>[\\]", 30);
  set("):jlx{", 35);
  set("m", 40);
  set("+", 50);
  set("-", 52);
  set("cd", dotAndCross);
  set("*", 55);
  set("s", 60);
  set("/", 65);
  set(";", 68);
  set("!^ap", 80);
  set("_", 90);
  set("$%'?`inrv|", 100);
  return t;
}

constexpr PrecedTable precedtabcurrent = precedenceTable(54);
constexpr PrecedTable precedtab150 = precedenceTable(72);
const PrecedTable* precedtab = &precedtabcurrent;

// The node's count covers the operand slots alone, so extra words lie behind the children and are
// not counted as such. Operand slots start out null; extra words are left for the caller to write.
Obj** newWithSlots(uint8_t op, int32_t slots, int32_t extraWords) {
  Obj** node = NewObj(op, (slots + extraWords) * kSlotSize);
  (*node)->count = slots;
  for (int32_t i = 0; i < slots; ++i) (*node)->data.subobj[i] = nullptr;
  return node;
}

Obj** filled(uint8_t op, std::initializer_list<Obj**> operands) {
  Obj** node = NewNary(op, static_cast<int32_t>(operands.size()));
  int32_t i = 0;
  for (Obj** operand : operands) SetObj(node, i++, operand);
  return node;
}

// A matrix filled row by row with the cells.
Obj** matrixOf(int32_t rows, int32_t cols, std::initializer_list<Obj**> cells) {
  Obj** m = NewMatrix(rows, cols);
  int32_t i = 0;
  for (Obj** cell : cells) SetObj(m, i++, cell);
  return m;
}
}  // namespace

Obj** NewUn(uint8_t op, Obj** son) {
  Obj** node = newWithSlots(op, 1, 0);
  if (son) SetObj0(node, son);
  return node;
}

Obj** NewBin(uint8_t op, Obj** son0, Obj** son1) {
  Obj** node = newWithSlots(op, 2, 0);
  if (son0) SetObj0(node, son0);
  if (son1) SetObj1(node, son1);
  return node;
}

Obj** NewNary(uint8_t op, int32_t nsons) {
  // The limit is tested before anything is allocated, so raising the error leaves no half-built
  // node behind.
  if (nsons > kMaxOperands) oError(kErrTooManyOperands);
  return newWithSlots(op, nsons, 0);
}

Obj** NewMatrix(int32_t rows, int32_t cols) {
  // The one extra word holds the dimensions, at index rows * cols, just after the last cell.
  Obj** m = newWithSlots('m', rows * cols, 1);
  SetDimensions(m, rows, cols);
  return m;
}

void SetDimensions(Obj** m, int32_t rows, int32_t cols) {
  // The word's place depends on the count, which must be set first. A 2 by 3 matrix stores 2 *
  // 65536 + 3 = 131075; the 16-bit cast keeps the columns out of the row bits.
  ObjWord(m, (*m)->count) = reinterpret_cast<void*>(static_cast<uintptr_t>(rows) << 16 | static_cast<uint16_t>(cols));
}

// A node of another type reports 1 row and 0 columns, so zero columns tells a caller that it is no
// matrix.
void GetDimensions(Obj** obj, int* prows, int* pcols) {
  if ((*obj)->type != 'm') {
    *prows = 1;
    *pcols = 0;
    return;
  }
  const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ObjWord(obj, (*obj)->count)));
  *prows = static_cast<int>(word >> 16);
  *pcols = static_cast<int>(word & 0xFFFF);
}

Obj** nPlus(Obj** a, Obj** b) { return filled('+', {a, b}); }
Obj** nPlus(Obj** a, Obj** b, Obj** c) { return filled('+', {a, b, c}); }
Obj** nPlus(Obj** a, Obj** b, Obj** c, Obj** d) { return filled('+', {a, b, c, d}); }
Obj** nTimes(Obj** a, Obj** b) { return filled('*', {a, b}); }
Obj** nTimes(Obj** a, Obj** b, Obj** c) { return filled('*', {a, b, c}); }
Obj** nTimes(Obj** a, Obj** b, Obj** c, Obj** d) { return filled('*', {a, b, c, d}); }
// A difference has no node of its own: a - b becomes the sum of a and the negated b.
Obj** nMinus(Obj** a, Obj** b) { return nPlus(a, nNegate(b)); }
Obj** nNegate(Obj** a) { return NewUn('-', a); }
Obj** nDiv(Obj** a, Obj** b) { return NewBin('/', a, b); }
Obj** nRecip(Obj** a) { return nDiv(nOne(), a); }
Obj** nPower(Obj** a, Obj** b) { return NewBin('^', a, b); }
Obj** nSquare(Obj** a) { return nPower(a, nTwo()); }
Obj** nSqrt(Obj** a) { return NewUn('%', a); }
Obj** nRoot(Obj** a, Obj** n) { return NewBin('$', a, n); }
// Built as a to the power 1/3, not as the $ node that nRoot makes.
Obj** nCubeRoot(Obj** a) { return nPower(a, nDiv(nOne(), nThree())); }
Obj** nAbs(Obj** a) { return NewUn('|', a); }
Obj** nIndex(Obj** a, Obj** b) { return NewBin('_', a, b); }
Obj** nRange(Obj** a, Obj** b) { return NewBin(':', a, b); }
Obj** nEqual(Obj** a, Obj** b) { return NewBin('=', a, b); }
Obj** nFFcall(Obj** f, Obj** arg) { return NewBin(';', f, arg); }

Obj** nFcall(int32_t id, Obj** arg) { return nFFcall(MakeAfter(arg, [id] { return NewPredef(id); }), arg); }

Obj** nList(Obj** a) { return matrixOf(1, 1, {a}); }
Obj** nList(Obj** a, Obj** b) { return matrixOf(1, 2, {a, b}); }
Obj** nList(Obj** a, Obj** b, Obj** c) { return matrixOf(1, 3, {a, b, c}); }

// Each matrix row pairs a value with its condition, in that order, under a single { node.
Obj** nConditional(Obj** value1, Obj** condition1, Obj** value2, Obj** condition2) {
  return NewUn('{', matrixOf(2, 2, {value1, condition1, value2, condition2}));
}

Obj** nTriConditional(Obj** value1, Obj** condition1, Obj** value2, Obj** condition2, Obj** value3,
                      Obj** condition3) {
  return NewUn('{', matrixOf(3, 2, {value1, condition1, value2, condition2, value3, condition3}));
}

uint8_t GetPreced(uint8_t type) {
  // The range test comes first because the code, less kFirstTypeCode, is used directly as an
  // index.
  if (type < kFirstTypeCode || type >= kFirstTypeCode + kTypeCodeCount) return kNotAnOperator;
  return (*precedtab)[type - kFirstTypeCode];
}

void RetroGradePrecedence(bool older) { precedtab = older ? &precedtab150 : &precedtabcurrent; }
