// Obj, the one node type of expressions and notebook objects, always held
// through a handle Obj** whose block may move when the node grows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/zone.h"
#include "expr/typetable.h"

struct Obj;

// A variable reference names its definition prop; it is not a child.
struct VarRefDummy {
  Obj** varref;
  char oldname[4];
};

union ObjData {
  Obj** subobj[1];  // child slots; the block holds as many as the kind needs
  void* word[1];    // the same slots read as record words
  int32_t intval;
  double realval;
  char strval[32];
  VarRefDummy varrefdummy;
};

struct Obj {
  uint8_t type;
  uint8_t level;
  uint16_t collapsed : 1;
  uint16_t maybecollapse : 1;
  uint16_t locked : 1;
  uint16_t hidden : 1;
  uint16_t sized : 1;
  uint16_t drawn : 1;
  uint16_t cachedrawn : 1;
  uint16_t parenstyle : 2;
  uint16_t sizeix : 2;
  oZone where;
  int32_t count;
  Obj** parent;
  int32_t parentindex;
  ObjData data;
};

constexpr int32_t kObjHeaderSize = offsetof(Obj, data);
constexpr int32_t kSlotSize = sizeof(Obj**);
constexpr int32_t kStrvalSize = 32;

// Class flags of each type code (ObjMap).
enum : uint8_t {
  kMapProp = 1,
  kMapContainer = 2,
  kMapExpression = 4,
  kMapLeaf = 8,
  kMapUnary = 16,
  kMapBinary = 32,
  kMapTernary = 64,
  kMapNary = 128,
};
// Further flags (xObjMap).
enum : uint8_t {
  kXNumericConstant = 1,
  kXRelational = 2,
  kXEncloser = 4,
  kXStringValue = 8,
  kXLeftToRight = 16,
  kXTopToBottom = 32,
  kXCached = 64,
};

extern const std::array<uint8_t, kTypeCodeCount> ObjMap;
extern const std::array<uint8_t, kTypeCodeCount> xObjMap;

inline Obj** Slot(Obj** node, int32_t i) { return (*node)->data.subobj[i]; }
inline void*& ObjWord(Obj** node, int32_t i) { return (*node)->data.word[i]; }
inline int TypeIndex(Obj** node) { return (*node)->type - kFirstTypeCode; }

// Type predicates. Those a walk over a long theory asks of every prop
// test the type byte in line.
inline bool IsProp(Obj** obj) { return (*obj)->type >= 'A' && (*obj)->type <= 'Z'; }
inline bool IsTheory(Obj** obj) {
  if (!obj) return false;
  switch ((*obj)->type) {
    case 'G':
    case 'M':
    case 'T':
    case 'Z': return true;
    default: return false;
  }
}
inline bool IsGraph(Obj** obj) { return obj && ((*obj)->type == 'G' || (*obj)->type == 'Z'); }
inline bool IsEquation(Obj** obj) { return obj && ((*obj)->type == 'A' || (*obj)->type == 'C'); }
bool HasContings(Obj** obj);
bool IsPlot(Obj** obj);
bool IsBin(Obj** obj);
bool IsUnary(Obj** obj);
bool IsNary(Obj** obj);
bool IsLeaf(Obj** obj);
bool IsUnaryType(uint8_t type);
bool IsCon(Obj** obj);
bool IsStrVal(Obj** obj);
bool DrawsLeftToRight(Obj** obj);
bool DrawsTopToBottom(Obj** obj);
bool IsCached(Obj** obj);
bool IsRelational(Obj** obj);
// A sum, a product or a list (false for no node).
bool IsSumProductList(Obj** obj);

// Creation and child slots.
Obj** NewObj(uint8_t type, int32_t size);
int32_t NNewSubObjs(uint8_t type);
int32_t FirstSubObj(Obj** obj);
Obj** TakeObj(Obj** node, int32_t i);
void SetObj(Obj** node, int32_t i, Obj** child);
inline Obj** TakeObj0(Obj** n) { return TakeObj(n, 0); }
inline Obj** TakeObj1(Obj** n) { return TakeObj(n, 1); }
inline Obj** TakeObj2(Obj** n) { return TakeObj(n, 2); }
inline Obj** TakeObj3(Obj** n) { return TakeObj(n, 3); }
inline Obj** TakeObj4(Obj** n) { return TakeObj(n, 4); }
inline void SetObj0(Obj** n, Obj** c) { SetObj(n, 0, c); }
inline void SetObj1(Obj** n, Obj** c) { SetObj(n, 1, c); }
inline void SetObj2(Obj** n, Obj** c) { SetObj(n, 2, c); }
inline void SetObj3(Obj** n, Obj** c) { SetObj(n, 3, c); }
inline void SetObj4(Obj** n, Obj** c) { SetObj(n, 4, c); }
Obj** TakeMe(Obj** obj);
void SetMe(Obj** obj, Obj** replacement);
Obj** RepMe(Obj** obj, Obj** replacement);
// The most children one node holds: its block, with the growth slack,
// stays far below the largest block. Inserting past it raises
// kErrTooManyParts before anything changes, and disposes child.
constexpr int32_t kMaxChildren = 1 << 22;
constexpr int16_t kErrTooManyParts = 13470;
void InsertObj(Obj** node, int32_t i, Obj** child);
void DeleteObj(Obj** node, int32_t start, int32_t end);
Obj** ExtrObj(Obj** node, int32_t start, int32_t end);

// Deep copy and disposal.
Obj** DupObj(Obj** obj);
void DispObj(Obj** obj);
// make(); when it raises, first (a tree made before it, still the caller's)
// is disposed, so a half-built expression is never left behind.
template <class Make>
Obj** MakeAfter(Obj** first, Make make) {
  try {
    return make();
  } catch (...) {
    DispObj(first);
    throw;
  }
}
inline void DisposeObj(Obj** obj) { DispObj(obj); }
// Told of every assumption and conclusion disposed of, before it goes; the
// rewriting core watches for the line of Apply mode. Null: nothing.
using EquationDisposalWatch = void (*)(Obj** prop);
void SetEquationDisposalWatch(EquationDisposalWatch watch);
// Counts the variable definitions disposed: what holds references to
// definitions sees from it whether one of them may have gone.
extern uint32_t VarDefGeneration;

// Navigation and traversal.
Obj** GetObjProp(Obj** obj);
// The root of the tree holding obj.
Obj** RootObj(Obj** obj);
// obj, or the content of the parentheses around it.
Obj** SkipParens(Obj** obj);
void TravObj(Obj** obj, void (*pre)(Obj**), void (*post)(Obj**));

// Structural helpers.
Obj** SmoothObj(Obj** obj);
// SmoothObj, recursing into itself, that also simplifies a sum of two or
// more terms (one pass) and smooths the operand of a square root.
Obj** SmoothObj2(Obj** obj);
bool IsCoefficient(Obj** obj);

// The copy and disposal tables, and the handlers other subsystems build on
// when they install the handlers of their own kinds.
using DupHandler = void (*)(Obj** obj, Obj*** copy);
using DispHandler = void (*)(Obj** obj);
extern MsgTable<DupHandler> DupMsg;
extern MsgTable<DispHandler> DispMsg;
void duX(Obj** obj, Obj*** copy);
void duOther(Obj** obj, Obj*** copy);
void diExpr(Obj** obj);
void diProp(Obj** obj);
// Releases a plot's point cache (its first record word) and clears it.
void DisposePlotCache(Obj** plot);
