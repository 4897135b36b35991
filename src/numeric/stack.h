// The value stack: one block of bytes through which all numeric work passes
// its intermediate values. It grows downward; every entry starts on a
// multiple of 4 bytes and is a header (kind byte, dimension list) followed
// by the payload. Depth 0 is the top entry. Beside the block, the level
// below each entry is kept, so that an entry at any depth is reached (and
// the top one popped) without stepping over the entries above it.
//
// Header bytes: 0 the kind; 1-2 the rows and 3-4 the columns of a matrix in
// the dimension code, byte 1 being 0 for a scalar; 5 the end mark 0. A
// scalar header is 4 bytes, a matrix header 8. A matrix's elements are of
// one kind and follow row after row.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/assert.h"
#include "base/error.h"
#include "numeric/complex.h"

struct Obj;

using oInteger = int32_t;

// Kinds of values and of matrix elements, in the order of widening.
enum : uint8_t { kIntegerKind = '1', kRealKind = '2', kComplexKind = '3' };

enum : int16_t {
  kErrShape = 13233,
  kErrNotScalar = 13238,
  kErrNot2Vector = 13239,
  kErrNot3Vector = 13240,
  kErrComplexToInt = 13245,
  kErrBadKind = 13246,
  kErrRealToInt = 13247,
  kErrStackFull = 13249,
};

constexpr int32_t kNumStackSize = 3000000;
constexpr int32_t kScalarHeaderSize = 4;
constexpr int32_t kMatrixHeaderSize = 8;
// The largest number of rows or columns of a matrix on the stack.
constexpr int32_t kMaxMatrixDimension = 4096;

// The header of an entry; a scalar's uses only the first 4 bytes.
struct StackValue {
  uint8_t type;
  uint8_t dims[kMatrixHeaderSize - 1];
};

extern const StackValue kIntegerHeader;
extern const StackValue kRealHeader;
extern const StackValue kComplexHeader;
extern const StackValue kReal2VectorHeader;  // 1 row, 2 columns
extern const StackValue kReal3VectorHeader;  // 1 row, 3 columns

// Value sizes by kind - '1'; known where they are used, so that the size
// of a constant kind is a constant.
inline constexpr uint8_t scalarlengths[3] = {sizeof(int32_t), sizeof(double), sizeof(cx)};

extern uint8_t* cStack;       // lowest byte of the block
extern uint8_t* cStackEnd;    // one past its last byte
extern uint8_t* cStackLevel;  // the top entry; cStackEnd when empty
// The number of entries, and where each one ends: cStackBelow[k] is the
// level before the entry k-th from the bottom was pushed, so the entry at
// depth d > 0 starts at cStackBelow[cStackDepth - d].
extern int32_t cStackDepth;
extern uint8_t** cStackBelow;

void InitNumStack();
void FreeNumStack();
void EmptyStack();

// A place on the stack to come back to.
struct StackMark {
  uint8_t* level;
  int32_t depth;
};
inline StackMark MarkStack() { return {cStackLevel, cStackDepth}; }
// Removes every entry pushed since the mark.
void CutStack(StackMark mark);

// The whole stack set aside during a nested evaluation, and put back.
struct StackCopy {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> below;
};
StackCopy CopyStack();
void RestoreStack(const StackCopy& copy);

// Lowers the level by the length of a new top entry, whose bytes the
// caller writes; the caller has checked the room.
uint8_t* NewEntry(int32_t length);
// Removes the top n entries.
void PopEntries(int32_t n);

int32_t ScalarLength(uint8_t type);
int32_t ValLength(const uint8_t* stackptr);
int32_t TopLength();
uint8_t* GetEntry(int32_t which);
// The same for an entry that must exist (an operand).
uint8_t* GetOperand(int32_t which);
// The length of a matrix entry, of its header and its number of elements
// (ValLength, EntryData and EntryElements answer a scalar's themselves).
int32_t MatrixLength(const uint8_t* stackptr);
int32_t MatrixHeaderLength(const uint8_t* stackptr);
int32_t MatrixElements(const uint8_t* stackptr);

// The two-byte dimension code: the low byte of the size, then its high
// byte or 248 in place of a high byte of 0. A size whose low byte is 0
// (a multiple of 256) is written as the high byte followed by 249. A first
// byte of 0 reads as no dimension (0). Writing a size outside 1 to
// kMaxMatrixDimension raises 13233.
int32_t StackBytesToMatrixSize(const uint8_t* bytes);
void MatrixSizeToStackBytes(int32_t size, uint8_t* bytes);

// The payload of the entry at stackptr, and its number of values.
uint8_t* EntryData(uint8_t* stackptr);
const uint8_t* EntryData(const uint8_t* stackptr);
int32_t EntryElements(const uint8_t* stackptr);
// The header of a scalar of a kind.
StackValue ScalarHeader(uint8_t type);

// Rows and columns of the entry at stackptr: 1 by 1 for a scalar, one
// column when only one dimension is stored. Answers the number of stored
// dimensions (0 for a scalar).
int32_t EntryShape(const uint8_t* stackptr, int32_t* prows, int32_t* pcols);

// Pushes an entry with the 4- or 8-byte header at type and a payload of
// size bytes copied from bytes (left unfilled when bytes is null). Raises
// 13249, changing nothing, when the block has no room.
void PushBytes(const StackValue* type, int32_t size, const void* bytes);
// Pushes a scalar of a kind whose size bytes are copied from bytes.
void PushScalar(uint8_t type, int32_t size, const void* bytes);
void PushInt(oInteger val);
void PushReal(double val);
// A real when the imaginary part is exactly 0, else a complex scalar.
void PushComplex(cx val);
void Push2Vector(double val1, double val2);
void Push3Vector(double val1, double val2, double val3);

// Removes nitems entries from depth start on; those above move down.
void DropStack(int32_t start, int32_t nitems);
void OverStack();
void DupStack();
void SwapStack();
// Removes the top entry and returns its payload, valid until the next push.
uint8_t* PopBytes();

void MustBeScalar(const uint8_t* stack);
uint8_t TopType();
bool TopScalar();
bool BothInt();
bool BothFloat();  // two scalars of kind integer or real
bool Is2Vector();
bool Is3Vector();

oInteger PopInt();
double ComplexToReal(cx c);
double PopReal();
cx PopComplex();
void Pop2Vector(double* pv1, double* pv2);
void Pop3Vector(double* pv1, double* pv2, double* pv3);

// A new expression for one value of a kind.
Obj** MakeScalar(uint8_t type, const void* bytes);
// The top entry as a new expression (a matrix node for a matrix); the entry
// is popped once the expression is made.
Obj** PopObj();

// Loading and storing values at any byte address of the stack.
inline int32_t LoadInt(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline double LoadReal(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline cx LoadComplex(const uint8_t* p) {
  cx v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StoreInt(uint8_t* p, int32_t v) { std::memcpy(p, &v, sizeof v); }
inline void StoreReal(uint8_t* p, double v) { std::memcpy(p, &v, sizeof v); }
inline void StoreComplex(uint8_t* p, cx v) { std::memcpy(p, &v, sizeof v); }

// The operations the evaluator calls for every node, inline: a scalar's
// length and payload are known from its kind byte alone.

inline int32_t ScalarLength(uint8_t type) {
  oASSERT(type >= kIntegerKind && type <= kComplexKind);
  return scalarlengths[type - kIntegerKind];
}

inline int32_t ValLength(const uint8_t* stackptr) {
  return stackptr[1] == 0 ? kScalarHeaderSize + ScalarLength(stackptr[0]) : MatrixLength(stackptr);
}

inline int32_t TopLength() { return ValLength(cStackLevel); }

inline uint8_t* GetEntry(int32_t which) {
  oASSERT(which >= 0 && which <= cStackDepth);
  return which == 0 ? cStackLevel : cStackBelow[cStackDepth - which];
}

inline uint8_t* GetOperand(int32_t which) {
  oASSERT(which < cStackDepth);
  return GetEntry(which);
}

inline uint8_t* NewEntry(int32_t length) {
  uint8_t* const level = cStackLevel;
  oASSERT(level - length >= cStack);
  cStackBelow[cStackDepth++] = level;
  cStackLevel = level - length;
  return level - length;
}

inline void PopEntries(int32_t n) {
  oASSERT(n >= 0 && n <= cStackDepth);
  cStackDepth -= n;
  cStackLevel = cStackBelow[cStackDepth];
}

// Removes the top entry, the one below it starting at below: the level
// returns to that start without reading it back.
inline void PopTopOnto(uint8_t* below) {
  oASSERT(cStackDepth > 1 && below == cStackBelow[cStackDepth - 1]);
  --cStackDepth;
  cStackLevel = below;
}

inline uint8_t* EntryData(uint8_t* stackptr) {
  return stackptr + (stackptr[1] == 0 ? kScalarHeaderSize : MatrixHeaderLength(stackptr));
}
inline const uint8_t* EntryData(const uint8_t* stackptr) {
  return stackptr + (stackptr[1] == 0 ? kScalarHeaderSize : MatrixHeaderLength(stackptr));
}

inline int32_t EntryElements(const uint8_t* stackptr) { return stackptr[1] == 0 ? 1 : MatrixElements(stackptr); }

inline StackValue ScalarHeader(uint8_t type) { return {type, {0, 0, 0}}; }

inline uint8_t TopType() {
  oASSERT(cStackLevel < cStackEnd);
  return cStackLevel[0];
}

inline bool TopScalar() {
  oASSERT(cStackLevel < cStackEnd);
  return cStackLevel[1] == 0;
}

// Whether a scalar of size bytes can be pushed; PushScalar raises 13249
// when it cannot.
inline bool RoomForScalar(int32_t size) { return cStackLevel - cStack > size + 10; }

inline void PushScalar(uint8_t type, int32_t size, const void* bytes) {
  if (!RoomForScalar(size)) oError(kErrStackFull);
  uint8_t* const entry = NewEntry(kScalarHeaderSize + size);
  // The header bytes {type, 0, 0, 0} as one word; copies of a constant
  // length compile to plain moves.
  const uint32_t header = std::endian::native == std::endian::little ? type : static_cast<uint32_t>(type) << 24;
  std::memcpy(entry, &header, kScalarHeaderSize);
  switch (size) {
    case sizeof(oInteger): std::memcpy(entry + kScalarHeaderSize, bytes, sizeof(oInteger)); break;
    case sizeof(double): std::memcpy(entry + kScalarHeaderSize, bytes, sizeof(double)); break;
    default:
      oASSERT(size == sizeof(cx));
      std::memcpy(entry + kScalarHeaderSize, bytes, sizeof(cx));
  }
}

inline void PushInt(oInteger val) { PushScalar(kIntegerKind, sizeof val, &val); }
inline void PushReal(double val) { PushScalar(kRealKind, sizeof val, &val); }

inline uint8_t* PopBytes() {
  oASSERT(cStackDepth > 0);
  uint8_t* payload = EntryData(cStackLevel);
  PopEntries(1);
  oASSERT(cStackLevel <= cStackEnd && (cStackEnd - cStackLevel) % 4 == 0);
  return payload;
}
