// Matching sums and products out of order: a survey of which expression
// operands could match which pattern operands, a first pass that binds
// wildcards and lets a wildcard absorb a group of operands (giving a
// concrete pattern), a second pass matching that one to one, and a
// reordering that checks the matched operands can stand together.
#include <cstdint>
#include <utility>

#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "rewrite/equiv.h"
#include "rewrite/wild.h"

namespace {
constexpr int kMaxNaryOperands = 16;
constexpr uint8_t kNone = 17;
constexpr int kLeftGroup = 16;
constexpr int kRightGroup = 17;

// The match record; kNone marks an operand or pattern operand without a
// partner. Entries 16 and 17 of groups hold the left and right leftovers.
struct NaryContext {
  int32_t oCount = 0;
  int32_t pCount = 0;
  Obj** groups[18] = {};
  uint8_t pWhichO[18] = {};
  uint8_t pMulti[18] = {};
  uint8_t pAssigned[18] = {};
  uint8_t oWhichP[17] = {};
  uint8_t oMulti[17] = {};
  uint8_t oAssigned[17] = {};
  uint8_t LeftoverOpL = 0;
  uint8_t LeftoverOpR = 0;
  uint16_t matches[17] = {};
};

// The assignment state a placement step tries alternatives from.
struct Placement {
  uint8_t pWhichO[18];
  uint16_t matches[17];
  uint8_t oWhichP[17];
};

Placement saveState(const NaryContext& nc) {
  Placement s;
  for (int i = 0; i < 18; ++i) s.pWhichO[i] = nc.pWhichO[i];
  for (int i = 0; i < 17; ++i) s.matches[i] = nc.matches[i];
  for (int i = 0; i < 17; ++i) s.oWhichP[i] = nc.oWhichP[i];
  return s;
}

void restoreState(NaryContext& nc, const Placement& s) {
  for (int i = 0; i < 18; ++i) nc.pWhichO[i] = s.pWhichO[i];
  for (int i = 0; i < 17; ++i) nc.matches[i] = s.matches[i];
  for (int i = 0; i < 17; ++i) nc.oWhichP[i] = s.oWhichP[i];
}

bool hasBit(uint16_t mask, int o) { return (mask >> o) & 1; }

void resetNary(Obj** e, Obj** p, NaryContext& nc) {
  nc.oCount = (*e)->count;
  nc.pCount = (*p)->count;
  for (int i = 0; i < kMaxNaryOperands; ++i) {
    nc.matches[i] = 0;
    nc.oWhichP[i] = kNone;
    nc.pWhichO[i] = kNone;
    nc.pMulti[i] = nc.pAssigned[i] = nc.oMulti[i] = nc.oAssigned[i] = 0;
  }
  nc.pWhichO[16] = 16;
  nc.pMulti[16] = nc.pAssigned[16] = 0;
  nc.LeftoverOpL = nc.LeftoverOpR = 0;
}

// Keeps CheckPlausible set for a survey, as it was afterwards.
class PlausibleOnly {
 public:
  PlausibleOnly() : saved(CheckPlausible) { CheckPlausible = 1; }
  ~PlausibleOnly() { CheckPlausible = saved; }

 private:
  uint8_t saved;
};

void noteMatch(NaryContext& nc, int o, int j, bool matchedBefore) {
  if (matchedBefore) nc.oMulti[o] = 1;
  if (nc.matches[j]) nc.pMulti[j] = 1;
  nc.matches[j] |= static_cast<uint16_t>(1u << o);
  if (nc.pWhichO[j] == kNone) nc.pWhichO[j] = static_cast<uint8_t>(o);
  if (nc.oWhichP[o] == kNone) nc.oWhichP[o] = static_cast<uint8_t>(j);
}

// Below the top every expression operand must match some pattern operand,
// and at any depth every pattern operand some expression operand.
bool Setmatches(Obj** e, Obj** p, NaryContext& nc) {
  PlausibleOnly survey;
  for (int o = 0; o < nc.oCount; ++o) {
    bool matched = false;
    for (int j = 0; j < nc.pCount; ++j) {
      if (!Equiv(Slot(e, o), Slot(p, j))) continue;
      noteMatch(nc, o, j, matched);
      matched = true;
    }
    if (!matched && levelfromtop > 0) return false;
    nc.LeftoverOpL = nc.LeftoverOpR = (*e)->type;
  }
  for (int j = 0; j < nc.pCount; ++j) {
    if (!nc.matches[j]) return false;
  }
  return true;
}

bool IsWildcard(Obj** p, int j) { return (*Slot(p, j))->type == '`'; }

// Gives expression operand o (osub) to pattern operand j (psub): into j's
// group when WC holds and j has one, else only when the two match.
bool assign(NaryContext& nc, Obj** osub, Obj** psub, int o, int j, bool WC) {
  if (WC && nc.groups[j]) {
    InsertObj(nc.groups[j], 0, DupObj(osub));
  } else if (psub && !Equiv(osub, psub)) {
    return false;
  }
  if (nc.oAssigned[o]) return false;
  nc.pAssigned[j] = nc.oAssigned[o] = 1;
  nc.pWhichO[j] = static_cast<uint8_t>(o);
  nc.oWhichP[o] = static_cast<uint8_t>(j);
  return true;
}

bool uniqueOrigs(Obj** e, Obj** p, NaryContext& nc, bool WC) {
  for (int o = nc.oCount - 1; o >= 0; --o) {
    if (nc.oMulti[o] || nc.oAssigned[o] || nc.oWhichP[o] >= kMaxNaryOperands) continue;
    const int j = nc.oWhichP[o];
    if (!assign(nc, Slot(e, o), Slot(p, j), o, j, WC)) return false;
  }
  return true;
}

int firstFreeCandidate(const NaryContext& nc, int j) {
  for (int o = 0; o < nc.oCount; ++o) {
    if (!nc.oAssigned[o] && hasBit(nc.matches[j], o)) return o;
  }
  return -1;
}

bool otherPats(Obj** e, Obj** p, NaryContext& nc, bool WC) {
  for (int j = 0; j < nc.pCount; ++j) {
    if (nc.pAssigned[j]) continue;
    const int o = firstFreeCandidate(nc, j);
    if (o < 0 || !assign(nc, Slot(e, o), Slot(p, j), o, j, WC)) return false;
  }
  return true;
}

int firstTaker(Obj** p, const NaryContext& nc, int o) {
  for (int j = 0; j < nc.pCount; ++j) {
    if (hasBit(nc.matches[j], o) && (!nc.pAssigned[j] || IsWildcard(p, j))) return j;
  }
  return -1;
}

// Places what operands remain where they can go; stops at the first that
// cannot, which leaves it over.
void otherOrigs(Obj** e, Obj** p, NaryContext& nc, bool WC) {
  for (int o = 0; o < nc.oCount; ++o) {
    if (nc.oAssigned[o] || nc.oWhichP[o] == kNone) continue;
    const int j = firstTaker(p, nc, o);
    if (j < 0 || !assign(nc, Slot(e, o), Slot(p, j), o, j, WC)) return;
  }
}

void formgroups(Obj** e, Obj** p, NaryContext& nc, Obj*** N) {
  nc.groups[kLeftGroup] = NewNary((*e)->type, 0);
  nc.groups[kRightGroup] = NewNary((*e)->type, 0);
  *N = NewNary((*p)->type, nc.pCount);
  for (int j = 0; j < nc.pCount; ++j) nc.groups[j] = nullptr;
}

// The group's operands, the group itself when smoothing left one operand.
int groupSize(Obj** group, uint8_t op) { return (*group)->type == op ? (*group)->count : 1; }
Obj** groupOperand(Obj** group, uint8_t op, int i) { return (*group)->type == op ? Slot(group, i) : group; }

// The first operand of the group that matches the wildcard (binding it)
// becomes the group by itself; null when none does.
Obj** ReformGps(Obj** group, Obj** wildcard, uint8_t op) {
  for (int i = 0; i < groupSize(group, op); ++i) {
    Obj** operand = groupOperand(group, op, i);
    if (!Equiv(operand, wildcard)) continue;
    if (operand == group) return group;
    Obj** kept = TakeObj(group, i);
    DispObj(group);
    return kept;
  }
  DispObj(group);
  return nullptr;
}

// Puts the group into slot at of N, its operands spliced in when it is
// of N's operator; answers how many slots it took.
int placeGroup(Obj** N, int at, Obj** group) {
  if ((*group)->type != (*N)->type || (*group)->count == 0) {
    SetObj(N, at, group);
    return 1;
  }
  const int32_t n = (*group)->count;
  SetObj(N, at, TakeObj(group, 0));
  for (int32_t i = 1; i < n; ++i) InsertObj(N, at + i, TakeObj(group, i));
  DispObj(group);
  return n;
}

bool incorpgroups(Obj** p, Obj** N, NaryContext& nc, uint8_t op) {
  int s = 0;
  for (int j = 0; j < nc.pCount; ++j) {
    if (!nc.groups[j]) continue;
    Obj** group = SmoothObj(nc.groups[j]);
    nc.groups[j] = nullptr;
    if (!ProcessWild(group, Slot(p, j))) group = ReformGps(group, Slot(p, j), op);
    if (!group) return false;
    s += placeGroup(N, j + s, group) - 1;
  }
  return true;
}

// The first pass: the concrete pattern, or null.
Obj** GetNewPat(Obj** e, Obj** p, NaryContext& nc) {
  Obj** N = nullptr;
  formgroups(e, p, nc, &N);
  bool ok = true;
  for (int j = 0; ok && j < nc.pCount; ++j) {
    if (!nc.pMulti[j]) {
      const int o = nc.pWhichO[j];
      ok = assign(nc, Slot(e, o), Slot(p, j), o, j, true);
      if (ok) SetObj(N, j, DupObj(Slot(e, o)));
    } else if (IsWildcard(p, j)) {
      nc.groups[j] = NewNary((*e)->type, 0);
    } else {
      SetObj(N, j, DupObj(Slot(p, j)));
    }
  }
  ok = ok && uniqueOrigs(e, p, nc, true) && otherPats(e, p, nc, true);
  if (ok) otherOrigs(e, p, nc, true);
  ok = ok && incorpgroups(p, N, nc, (*e)->type);
  if (ok) return N;
  DispObj(N);
  return nullptr;
}

bool NewUniquePats(Obj** e, Obj** N, NaryContext& nc) {
  for (int j = 0; j < nc.pCount; ++j) {
    if (nc.pMulti[j]) continue;
    const int o = nc.pWhichO[j];
    if (!assign(nc, Slot(e, o), Slot(N, j), o, j, false)) return false;
  }
  return true;
}

// The second pass: the concrete pattern one to one.
bool FixNC(Obj** e, Obj** N, NaryContext& nc) {
  if (!NewUniquePats(e, N, nc) || !uniqueOrigs(e, N, nc, false) || !otherPats(e, N, nc, false)) return false;
  otherOrigs(e, N, nc, false);
  return true;
}

// Every operand of a sum commutes; the factors of a product as
// CommutesWith decides.
bool CkCommutesR(Obj** t, int hi, int lo, Obj** item) {
  if ((*t)->type == '+') return true;
  if (!item) item = Slot(t, lo++);
  for (int i = hi; i >= lo; --i) {
    if (!CommutesWith(item, Slot(t, i))) return false;
  }
  return true;
}

bool CkCommutesL(Obj** t, int lo, int hi, Obj** item) {
  if ((*t)->type == '+') return true;
  if (!item) item = Slot(t, hi--);
  for (int i = lo; i <= hi; ++i) {
    if (!CommutesWith(item, Slot(t, i))) return false;
  }
  return true;
}

Obj** DesertObj(Obj** node, int32_t i) {
  Obj** child = TakeObj(node, i);
  for (int32_t s = i + 1; s < (*node)->count; ++s) SetObj(node, s - 1, TakeObj(node, s));
  --(*node)->count;
  return child;
}

// Where the operand at position q stands after the one at from moved to to.
int movedPosition(int q, int from, int to) {
  if (q == from) return to;
  if (from < to && q > from && q <= to) return q - 1;
  if (from > to && q >= to && q < from) return q + 1;
  return q;
}

// Moves an operand of t and keeps the assignment state on the operands.
void moveOperand(Obj** t, NaryContext& nc, int from, int to) {
  InsertObj(t, to, DesertObj(t, from));
  for (int j = 0; j < nc.pCount; ++j) {
    if (nc.pWhichO[j] < kNone) nc.pWhichO[j] = static_cast<uint8_t>(movedPosition(nc.pWhichO[j], from, to));
    uint16_t moved = 0;
    for (int o = 0; o < nc.oCount; ++o) {
      if (hasBit(nc.matches[j], o)) moved |= static_cast<uint16_t>(1u << movedPosition(o, from, to));
    }
    nc.matches[j] = moved;
  }
  uint8_t owners[17];
  for (int o = 0; o < nc.oCount; ++o) owners[movedPosition(o, from, to)] = nc.oWhichP[o];
  for (int o = 0; o < nc.oCount; ++o) nc.oWhichP[o] = owners[o];
}

// Gives pattern operand j another expression operand that it matches,
// moving the owner of that operand elsewhere when it is a later one.
bool FindAnotheri(NaryContext& nc, int j) {
  for (int o = nc.pWhichO[j] + 1; o < nc.oCount && o < kMaxNaryOperands; ++o) {
    if (!hasBit(nc.matches[j], o)) continue;
    const int r = nc.oWhichP[o];
    if (r != kNone && r > j && !FindAnotheri(nc, r)) continue;
    nc.oWhichP[o] = static_cast<uint8_t>(j);
    nc.pWhichO[j] = static_cast<uint8_t>(o);
    return true;
  }
  return false;
}

// The operand before the run comes behind it, or the run moves in front
// of it.
Obj** bringBackward(Obj** t, NaryContext& nc, int a, int b) {
  const int start = nc.pWhichO[0];
  if (b >= start) return nullptr;
  if (CkCommutesR(t, a, b, nullptr)) {
    Obj** copy = DupObj(t);
    moveOperand(copy, nc, b, a);
    return copy;
  }
  for (int i = start; i <= a; ++i) {
    if (!CkCommutesL(t, b, start - 1, Slot(t, i))) return nullptr;
  }
  Obj** copy = DupObj(t);
  for (int i = 0; i <= a - start; ++i) moveOperand(copy, nc, start + i, b + i);
  return copy;
}

// The operand after a gap comes up to the run, or the run moves up to it.
Obj** bringForward(Obj** t, NaryContext& nc, int a, int b) {
  const int start = nc.pWhichO[0];
  if (CkCommutesL(t, a + 1, b, nullptr)) {
    Obj** copy = DupObj(t);
    moveOperand(copy, nc, b, a + 1);
    return copy;
  }
  for (int i = a; i >= start; --i) {
    if (!CkCommutesR(t, b - 1, a + 1, Slot(t, i))) return nullptr;
  }
  Obj** copy = DupObj(t);
  for (int i = a; i >= start; --i) moveOperand(copy, nc, i, b - 1 - (a - i));
  return copy;
}

// Makes the operand of pattern operand k follow the run of 0 to k-1: t
// itself when it already does, a reordered copy, or null.
Obj** ChangeOrder(Obj** t, NaryContext& nc, int k) {
  int a = nc.pWhichO[k - 1];
  int b = nc.pWhichO[k];
  if (a == b) {
    if (!nc.oMulti[a] || !FindAnotheri(nc, k - 1)) return t;
    std::swap(nc.pWhichO[k - 1], nc.pWhichO[k]);
    a = nc.pWhichO[k - 1];
    b = nc.pWhichO[k];
  }
  const int d = b - a;
  if (d == 0 || d == 1) return t;
  return d < 0 ? bringBackward(t, nc, a, b) : bringForward(t, nc, a, b);
}

void release(Obj** trial, Obj** t) {
  if (trial && trial != t) DispObj(trial);
}

// Places pattern operands j+1 onward, 0 to j standing as a run in t
// (borrowed); answers a tree of the caller's own, or null.
Obj** GetNewOrg(Obj** t, NaryContext& nc, int j) {
  const int k = j + 1;
  if (k == nc.pCount) return DupObj(t);
  Placement saved = saveState(nc);
  Obj** trial = k == 0 ? t : ChangeOrder(t, nc, k);
  while (!trial) {
    if (!FindAnotheri(nc, k)) return nullptr;
    saved = saveState(nc);
    trial = ChangeOrder(t, nc, k);
  }
  for (;;) {
    Obj** placed = GetNewOrg(trial, nc, k);
    if (placed) {
      release(trial, t);
      return placed;
    }
    restoreState(nc, saved);
    if (!FindAnotheri(nc, k)) {
      release(trial, t);
      return nullptr;
    }
    saved = saveState(nc);
    if (k > 0) {
      release(trial, t);
      trial = ChangeOrder(t, nc, k);
      if (!trial) return nullptr;
    }
  }
}

// Keeps the modes of the match across the commutation tests, which run
// plain comparisons.
class ModesKept {
 public:
  ModesKept() : wild(UseWild), same(SameThing), plausible(CheckPlausible), level(levelfromtop) {}
  ~ModesKept() {
    UseWild = wild;
    SameThing = same;
    CheckPlausible = plausible;
    levelfromtop = level;
  }

 private:
  uint8_t wild, same, plausible;
  int32_t level;
};

// A reordered copy of e whose matched operands stand together in pattern
// order, or null. A reordering that makes the product non-commuting gets
// a last factor 1, which keeps its class what e had.
Obj** NewCommuteCheck(Obj** e, NaryContext& nc) {
  const uint8_t cls = GetClass(e);
  Obj** t = nullptr;
  {
    ModesKept modes;
    t = GetNewOrg(e, nc, -1);
  }
  if (!t || cls == 4 || GetClass(t) != 4) return t;
  if ((*t)->type != '*') return NewBin('*', t, nOne());
  InsertObj(t, (*t)->count, nOne());
  ++nc.oCount;
  return t;
}

void SetUpLeftovers(Obj** t, NaryContext& nc) {
  const int start = nc.pWhichO[0];
  for (int i = 0; i < start; ++i) InsertObj(nc.groups[kLeftGroup], (*nc.groups[kLeftGroup])->count, DupObj(Slot(t, i)));
  for (int i = start + nc.pCount; i < (*t)->count; ++i)
    InsertObj(nc.groups[kRightGroup], (*nc.groups[kRightGroup])->count, DupObj(Slot(t, i)));
}

// An integer or real node 1 below a product, 0 below a sum.
bool IsIdentity(Obj** obj, uint8_t op) {
  const int32_t identity = op == '*' ? 1 : 0;
  if ((*obj)->type == 'i') return (*obj)->data.intval == identity;
  return (*obj)->type == 'r' && (*obj)->data.realval == identity;
}

bool incorpSide(NaryContext& nc, int side, uint8_t op) {
  Obj** group = SmoothObj(nc.groups[side]);
  nc.groups[side] = nullptr;
  const bool ok = levelfromtop == 0 ? ProcessLEFTover(group, side) != 0 : IsIdentity(group, op);
  DispObj(group);
  return ok;
}

bool incorpLeftOver(NaryContext& nc) {
  return incorpSide(nc, kLeftGroup, nc.LeftoverOpL) && incorpSide(nc, kRightGroup, nc.LeftoverOpR);
}

// Whatever a match built, released however it ends.
struct NaryMatch {
  NaryContext nc;
  Obj** N = nullptr;
  Obj** t = nullptr;
  ~NaryMatch() {
    for (Obj** group : nc.groups) DispObj(group);
    DispObj(N);
    DispObj(t);
  }
};
}  // namespace

int WildNary(Obj** e, Obj** p) {
  if ((*e)->count > kMaxNaryOperands || (*p)->count > kMaxNaryOperands) return 0;
  NaryMatch m;
  resetNary(e, p, m.nc);
  if (!Setmatches(e, p, m.nc)) return 0;
  m.N = GetNewPat(e, p, m.nc);
  if (!m.N || (*m.N)->count > kMaxNaryOperands) return 0;
  resetNary(e, m.N, m.nc);
  if (!Setmatches(e, m.N, m.nc) || !FixNC(e, m.N, m.nc)) return 0;
  m.t = NewCommuteCheck(e, m.nc);
  if (!m.t) return 0;
  SetUpLeftovers(m.t, m.nc);
  if (!incorpLeftOver(m.nc)) return 0;
  if (levelfromtop == 0) {
    TopLeftOverOpL = m.nc.LeftoverOpL;
    TopLeftOverOpR = m.nc.LeftoverOpR;
  }
  return 1;
}
