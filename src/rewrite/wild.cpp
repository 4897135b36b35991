/*
 * Binds pattern wildcards to copies of subtrees and substitutes those copies into a template.
 * EqWild clears the old bindings, sets the modes and starts Equiv; ProcessWild and ProcessLEFTover
 * then fill or check WildArgs. PlugInWildcards must run before the next EqWild or FreeWildcards,
 * since it reads the bindings that both of them drop.
 */
#include "rewrite/wild.h"

#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"

uint8_t UseWild = 0;
uint8_t SameThing = 0;
uint8_t CheckPlausible = 0;
int32_t levelfromtop = -1;
Obj** WildArgs[kWildSlots] = {};
uint8_t WildcardsFree = 1;
uint8_t TopLeftOverOpL = 0;
uint8_t TopLeftOverOpR = 0;

namespace {
constexpr uint8_t kWildType = '`';

char letterOf(Obj** w) { return (*w)->data.strval[0]; }

// The binding slot of a wildcard's letter; -1 for a letter outside a-z,
// which a file may hold but the matcher has no slot for.
int slotOf(Obj** w) {
  const char letter = letterOf(w);
  return letter >= 'a' && letter <= 'z' ? letter - 'a' : -1;
}

bool isConstant(Obj** e) { return IsConstant(e, nullptr) != 0; }

// Compares e with a binding, wildcards of neither side binding.
int compareWithBinding(Obj** e, Obj** binding) {
  UseWild = 0;
  const int same = Equiv(e, binding);
  UseWild = 1;
  return same;
}

int bind(int slot, Obj** e) {
  WildArgs[slot] = DupObj(e);
  WildcardsFree = 0;
  return 1;
}

// Consumes t and returns its replacement, so the caller must store the result. Each child is taken
// out of its slot first, because the recursion may dispose of it. An unbound wildcard stays as it
// is.
Obj** plugIn(Obj** t) {
  if ((*t)->type == kWildType) {
    const int slot = slotOf(t);
    if (slot < 0 || !WildArgs[slot]) return t;
    DispObj(t);
    return DupObj(WildArgs[slot]);
  }
  for (int32_t i = FirstSubObj(t); i < (*t)->count; ++i) SetObj(t, i, plugIn(TakeObj(t, i)));
  return t;
}

// A result that already has the leftover operator gains an operand instead of a nested node:
// leftover x before a+b gives x+a+b, while before a*b it gives x+(a*b).
Obj** attachLeft(Obj** result) {
  Obj** leftovers = DupObj(WildArgs[kLeftLeftovers]);
  if ((*result)->type != TopLeftOverOpL) return NewBin(TopLeftOverOpL, leftovers, result);
  InsertObj(result, 0, leftovers);
  return result;
}

Obj** attachRight(Obj** result) {
  Obj** leftovers = DupObj(WildArgs[kRightLeftovers]);
  if ((*result)->type != TopLeftOverOpR) return NewBin(TopLeftOverOpR, result, leftovers);
  InsertObj(result, (*result)->count, leftovers);
  return result;
}
}  // namespace

int EqWild(Obj** e, Obj** pattern) {
  if (!WildcardsFree) FreeWildcards();
  // A match without wildcards ends here with every slot empty, so a later PlugInWildcards attaches
  // no leftovers.
  if (Equivalent(e, pattern)) return 1;
  CheckPlausible = 0;
  UseWild = 1;
  SameThing = 0;
  levelfromtop = -1;
  return Equiv(e, pattern);
}

int WildcardsType(Obj** e, Obj** w) {
  const char letter = letterOf(w);
  if (letter >= 'a' && letter <= 'h') return isConstant(e);
  if (letter >= 'i' && letter <= 'n') return (*e)->type == 'i';
  if (letter >= 'o' && letter <= 'r') return 1;
  if (letter >= 's' && letter <= 'z') return isConstant(e) || GetClass(e) == 2;
  return 0;
}

int ProcessWild(Obj** e, Obj** w) {
  const int slot = slotOf(w);
  if (slot < 0) return (*e)->type == kWildType && letterOf(e) == letterOf(w);
  // A bound letter is compared even while CheckPlausible is set; only unbound letters settle for
  // the class test.
  if (WildArgs[slot]) return compareWithBinding(e, WildArgs[slot]);
  if (CheckPlausible) return WildcardsType(e, w);
  return WildcardsType(e, w) && bind(slot, e);
}

int ProcessLEFTover(Obj** e, int side) {
  // kLeftSide 16 gives slot 26 and kRightSide 17 gives slot 27.
  const int slot = side + 10;
  return WildArgs[slot] ? compareWithBinding(e, WildArgs[slot]) : bind(slot, e);
}

void FreeWildcards() {
  for (Obj**& binding : WildArgs) {
    DispObj(binding);
    binding = nullptr;
  }
  TopLeftOverOpL = 0;
  TopLeftOverOpR = 0;
  WildcardsFree = 1;
}

Obj** PlugInWildcards(Obj** t) {
  Obj** result = plugIn(t);
  // Left goes first, so that a right leftover with the same operator can join the node just built.
  if (WildArgs[kLeftLeftovers]) result = attachLeft(result);
  if (WildArgs[kRightLeftovers]) result = attachRight(result);
  return result;
}
