/*
 * Compares two expression trees node by node and builds substitution and a sign test for sums on
 * that comparison. Equivalent and IsSameThing set the global modes and enter Equiv, which
 * normalizes both nodes and calls the handler EquivalentMsg holds for their type. Handlers descend
 * through Equiv again, so the modes hold for the whole walk; calling Equivalent from a handler
 * would reset them midway.
 */
#include "rewrite/equiv.h"

#include <cmath>
#include <cstring>

#include "base/assert.h"
#include "expr/construct.h"
#include "expr/compile.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/vardef.h"
#include "expr/settings.h"
#include "rewrite/wild.h"

namespace {
constexpr double kRealTolerance = 1e-13;
constexpr float kFloatTolerance = 0.0001f;
constexpr int kMaxWildNaryOperands = 16;
constexpr int32_t kLimitDirectionWord = 3;

Obj** skipParentheses(Obj** obj) {
  while ((*obj)->type == '(') obj = Slot(obj, 0);
  return obj;
}

// An integer and a real of exactly the same value.
bool sameNumber(Obj** a, Obj** b) {
  const uint8_t ta = (*a)->type, tb = (*b)->type;
  if (ta == 'i' && tb == 'r') return static_cast<double>((*a)->data.intval) == (*b)->data.realval;
  if (ta == 'r' && tb == 'i') return (*a)->data.realval == static_cast<double>((*b)->data.intval);
  return false;
}

// Equal counts and equivalent children, in order.
bool sameChildren(Obj** a, Obj** b) {
  // Must come first, because the loop indexes b by the count of a.
  if ((*a)->count != (*b)->count) return false;
  for (int32_t i = FirstSubObj(a); i < (*a)->count; ++i) {
    if (!Equiv(Slot(a, i), Slot(b, i))) return false;
  }
  return true;
}

// '+' or '-' for a one-sided limit, a blank for a two-sided one (typed as a
// blank, or 0).
char limitDirection(Obj** limit) {
  const auto word = static_cast<char>(reinterpret_cast<uintptr_t>(ObjWord(limit, kLimitDirectionWord)));
  return word == '+' || word == '-' ? word : ' ';
}

bool isNegation(Obj** obj) { return (*obj)->type == '-'; }

// Term a is the negation of term b.
bool negates(Obj** a, Obj** b) { return isNegation(a) && !isNegation(b) && Equivalent(Slot(a, 0), b); }

// Tests a child before descending, so an inserted copy is not searched: x + 1 for x in x * y gives
// (x + 1) * y and stops there. Equivalent skips parentheses, so a match in parentheses is replaced
// together with them.
void substChildren(Obj** obj, Obj** variable, Obj** value) {
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) {
    Obj** child = Slot(obj, i);
    if (Equivalent(variable, child))
      SetObj(obj, i, DupObj(value));
    else
      substChildren(child, variable, value);
  }
}

void eqMissing(Obj**, Obj**, uint8_t*) { oASSERT(!"EquivalentMsg: comparison of a kind without the operation"); }

// Graphs and plots compare their children here; the graphs' own handlers,
// which also compare the popups and view settings of their records, take
// these places when the document starts (graphs/graphequiv.h).
bool fillTable() {
  FillMsgTable<EquivHandler>(EquivalentMsg, eqMissing,
                             {{"?", eqUnk},
                              {"i", eqInt},
                              {"`", eqWild},
                              {"'n", eqSym},
                              {"r", eqReal},
                              {"v", eqVarRef},
                              {"V", eqVarDef},
                              {"ABCHIMNPQT", eqProp},
                              {"GZLSFDORXY", eqProp},
                              {"!$%(),-/:;<=>[\\]^_acdpsx{|", eqOther},
                              {"m", eqMat},
                              {"l", eqLimit},
                              {"j", eqInteg},
                              {"*+", eqNary}});
  return true;
}
}  // namespace

MsgTable<EquivHandler> EquivalentMsg;
// Must stay below the definition of EquivalentMsg, since initialization follows the order of
// definition within a file.
static const bool tableFilled = fillTable();

int Equiv(Obj** a, Obj** b) {
  a = skipParentheses(a);
  b = skipParentheses(b);
  // Encoding comes before the type tests, because it can change the type they look at.
  EncodeOneObj(a);
  EncodeOneObj(b);
  // Only b can act as the pattern. This test must precede the type comparison, which would reject
  // a wildcard against another type.
  if (UseWild && (*b)->type == '`') return ProcessWild(a, b);
  if ((*a)->type != (*b)->type) return SameThing && sameNumber(a, b);
  uint8_t flag = 0;
  // The count starts at -1, so the handler of the top node runs at level 0 and those of its
  // children at 1.
  ++levelfromtop;
  EquivalentMsg[TypeIndex(a)](a, b, &flag);
  --levelfromtop;
  return flag;
}

int Equivalent(Obj** a, Obj** b) {
  UseWild = 0;
  SameThing = 0;
  levelfromtop = -1;
  return Equiv(a, b);
}

int32_t seqDifferentProp = 0;

int IsSameThing(Obj** a, Obj** b) {
  UseWild = 0;
  SameThing = 1;
  levelfromtop = -1;
  return Equiv(a, b);
}

int IsAddInverse(Obj** a, Obj** b) {
  if ((*a)->type != '+' || (*b)->type != '+' || (*a)->count != (*b)->count) return 0;
  for (int32_t i = 0; i < (*a)->count; ++i) {
    Obj** ta = Slot(a, i);
    Obj** tb = Slot(b, i);
    // Either term may carry the minus sign, but positions must match: x - y and -x + y are
    // inverses, x - y and y - x are not.
    if (!negates(ta, tb) && !negates(tb, ta)) return 0;
  }
  return 1;
}

Obj** SubstAll(Obj** obj, Obj** variable, Obj** value) {
  if (!Equivalent(variable, obj)) {
    substChildren(obj, variable, value);
    return obj;
  }
  Obj** copy = DupObj(value);
  DispObj(obj);
  return copy;
}

int eqPopup(const popm* p, const popm* q) { return p->rootmenu == q->rootmenu && p->item == q->item; }

int close(float x, float y) { return std::fabs(x - y) < kFloatTolerance; }

// Two empty slots match under IsSameThing but not under Equivalent.
void eqUnk(Obj**, Obj**, uint8_t* flag) { *flag = SameThing; }

void eqInt(Obj** a, Obj** b, uint8_t* flag) { *flag = (*a)->data.intval == (*b)->data.intval; }

void eqWild(Obj** a, Obj** b, uint8_t* flag) { *flag = (*a)->data.strval[0] == (*b)->data.strval[0]; }

void eqSym(Obj** a, Obj** b, uint8_t* flag) {
  *flag = std::strncmp((*a)->data.strval, (*b)->data.strval, kStrvalSize) == 0;
}

// Relative to the sum of the two; the halves keep the sum of two large
// values from overflowing.
void eqReal(Obj** a, Obj** b, uint8_t* flag) {
  const double x = (*a)->data.realval, y = (*b)->data.realval;
  // Catches two zeros, whose quotient below would be 0 / 0 and compare false. Otherwise 1 and 1 +
  // 1e-13 give about 5e-14 and agree, while nonzero x and -x divide by zero, give infinity and
  // differ.
  if (x == y) {
    *flag = 1;
    return;
  }
  *flag = std::fabs((x / 2 - y / 2) / (x / 2 + y / 2)) < kRealTolerance;
}

// Different definitions of a name agree only from different containers.
void eqVarRef(Obj** a, Obj** b, uint8_t* flag) {
  Obj** da = (*a)->data.varrefdummy.varref;
  // Two definitions under the same parent are distinct variables even if they look alike. Under
  // different parents the definitions themselves are compared, by name and by both menus in
  // eqVarDef.
  Obj** db = (*b)->data.varrefdummy.varref;
  *flag = da == db || ((*da)->parent != (*db)->parent && Equiv(da, db));
}

void eqVarDef(Obj** a, Obj** b, uint8_t* flag) {
  *flag = Equiv(VarDefOf(a)->name, VarDefOf(b)->name) && eqPopup(&VarDefOf(a)->classpop, &VarDefOf(b)->classpop) &&
          eqPopup(&VarDefOf(a)->behaviorpop, &VarDefOf(b)->behaviorpop);
}

void eqProp(Obj** a, Obj** b, uint8_t* flag) { *flag = sameChildren(a, b); }

void eqOther(Obj** a, Obj** b, uint8_t* flag) { *flag = sameChildren(a, b); }

void eqMat(Obj** a, Obj** b, uint8_t* flag) {
  eqOther(a, b, flag);
  // A 2 by 3 and a 3 by 2 matrix both have six elements, so the children alone cannot tell them
  // apart.
  int rowsA, colsA, rowsB, colsB;
  GetDimensions(a, &rowsA, &colsA);
  GetDimensions(b, &rowsB, &colsB);
  *flag = *flag && rowsA == rowsB && colsA == colsB;
}

void eqLimit(Obj** a, Obj** b, uint8_t* flag) {
  eqOther(a, b, flag);
  *flag = *flag && limitDirection(a) == limitDirection(b);
}

// With automatic casing, each integral of 0 is a constant of its own.
void eqInteg(Obj** a, Obj** b, uint8_t* flag) {
  eqOther(a, b, flag);
  const bool autoCasing = TheEngineSettings && TheEngineSettings->autoCasing;
  if (!SameThing && autoCasing && (*a)->count == 1 && IsZero(Slot(a, 0))) *flag = 0;
}

void eqNary(Obj** a, Obj** b, uint8_t* flag) {
  // A longer b is rejected in every mode. A shorter b fails the ordered comparison but can still
  // reach WildNary when wildcards are on and neither side exceeds 16 operands.
  if ((*b)->count > (*a)->count) {
    *flag = 0;
    return;
  }
  eqOther(a, b, flag);
  const bool fewEnough = (*a)->count <= kMaxWildNaryOperands && (*b)->count <= kMaxWildNaryOperands;
  if (!*flag && UseWild && fewEnough) *flag = WildNary(a, b) != 0;
}
