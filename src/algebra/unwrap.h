// Unwrapping one side of a relation, one operator layer at a time, for
// Isolate and Move Over: the per-operator handlers that undo a layer on
// the other side, and the frontiers that keep one peeled copy per solution
// case, each case after the first in a case theory of its own holding the
// condition of its case.
#pragma once

#include <array>
#include <cstdint>

#include "expr/typetable.h"

struct Obj;

enum : int16_t {
  kErrTooManyCases = 13250,
  kErrClassBlocksMove = 13255,
  kErrCaseOutOfRange = 13282,
  kErrCasesChanged = 13283,
};

// Handler requests: how many cases; make the condition of a case (an
// assumption at the top of the current theory); apply a case.
enum : int { kUwCount = 11, kUwCondition = 22, kUwApply = 33 };
// Layer indexes of the two layers that are no operator slot.
enum : int32_t { kUwQuadraticLayer = -2, kUwAbsValueLayer = -3 };

// lhs the side being peeled and rhs the other side (both replaced by a
// request 33), index the slot leading to the target, *pcase the count
// written by request 11 or the case read by 22 and 33, *prel set by 33
// when the relation is to be mirrored, *ptype the relation's code, *andsol
// set by 33 when the result is a conjunction of two relations.
using UnWrapHandler = void (*)(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t* prel,
                               int* ptype, uint8_t* andsol);
extern MsgTable<UnWrapHandler> UnWrapMsg;
void InitUnWrapMsg();
void uwQuadradic(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t* prel, int* ptype,
                 uint8_t* andsol);
void uwAbsValue(Obj*** lhs, Obj*** rhs, int32_t index, int request, int32_t* pcase, uint8_t* prel, int* ptype,
                uint8_t* andsol);

// Sign flags of an expression: 1 may be positive, 2 zero, 4 negative,
// 8 non-real; 63 when nothing is known.
enum : int32_t { kMayBePositive = 1, kMayBeZero = 2, kMayBeNegative = 4, kMayBeNonReal = 8, kSignUnknown = 63 };
void Possible(Obj** expr, int32_t* pflags);
// Parity of an exponent: 16 odd, 64 even, 256 neither knowable nor
// constant, 0 undetermined.
enum : int { kParityOdd = 16, kParityEven = 64, kParityUnknown = 256 };
int IsEven(Obj** exp);
// The factors in slots from .. to-1 of a product as a product of their own
// (the factor itself when one, null when none); copies.
Obj** NMult(Obj** parent, int32_t from, int32_t to);
// 1/a for a commuting a (class below 3), else a^(-1); a consumed.
Obj** NRecip(Obj** a);
// -1/2 + i·√3/2, or with minus -1/2 + -(i·√3/2).
Obj** cuberoot1(bool minus);

// One case path: five pairs (case number, number of cases), the most
// recent split first.
using CasePairs = std::array<int32_t, 10>;
constexpr int32_t kMaxFrontiers = 20;
constexpr int32_t kFrontierLimit = 19;

// The state of one unwrap (Isolate or Move Over): the quadratic pair or
// absolute value met by the selection check, the error the unwrap leaves,
// and the frontiers with their case paths.
struct UnwrapState {
  uint8_t quadradic = 0;
  uint8_t absvalueeq = 0;
  Obj** qsum = nullptr;
  Obj** qvar = nullptr;
  int32_t qpos1 = 0;
  int32_t qpos2 = 0;
  int32_t wrapErrorCode = 0;
  std::array<Obj**, kMaxFrontiers> frontier{};
  int32_t nfrontiers = 0;
  std::array<CasePairs, kMaxFrontiers> frontiersituation{};
};
extern UnwrapState Unwrap;

// A path that never split: the pair (0, 1) first.
CasePairs UnsplitPairs();
// The splits of a later unwrap (its pairs before the first single case) in
// front of the path that led to it; five pairs at most.
CasePairs JoinedPairs(const CasePairs& later, const CasePairs& earlier);
// Peels every layer from the side of the relation down to obj (null: the
// quadratic or absolute-value layer of qsum).
void UnWrapLeft(Obj** obj);
// Peels, in every current frontier, the layer whose child at index leads on.
void UnWrapFrontier(int32_t index);
// Appends the case pairs of the frontier to the pending step data, up to
// the first pair of a single case.
void RememberAlsoCase(int32_t frontierno);
// Mirrors < and >, [ and ] in place; other codes stay.
void DoFlipRelation(Obj** obj);
