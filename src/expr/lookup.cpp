/*
 * Answers what is known of a variable (its value, bounds, step and order) from its record in the
 * current theory's table, and writes definitions into such records. An item starts as
 * kNotLookedUp; the first question about it sends digUp through the props of the theory and its
 * parents, and the outcome is stored as the defining prop or as null, so the walk is not repeated.
 * RecordDefinition does the storing for relations and RecordTabulation for tables, whether they
 * are called by the walk or by MakeDefinition. Since digging and element lookups can add records,
 * functions here find a record again after such calls instead of keeping the pointer.
 */
#include "expr/lookup.h"

#include <array>
#include <cmath>
#include <cstring>

#include "algebra/differential.h"
#include "base/error.h"
#include "base/integers.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/knowledge.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "expr/conclusion.h"
#include "expr/hooks.h"
#include "expr/settings.h"
#include "numeric/arith.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "numeric/table.h"
#include "rewrite/equiv.h"

uint8_t GetVarDiffCheat = 0;

namespace {
enum : int16_t {
  kErrNotKnowable = 13180,
  kErrNotCompiled = 13181,
  kErrBadVarId = 13182,
  // Also the neutral answer: it tells a caller trying several kinds to go on with the next, and
  // combine lets a more specific code replace it.
  kErrNotThisKind = 13186,
  kErrBadStep = 13187,
  kErrArgumentsNotWildcards = 13189,
  kErrWildcardRepeated = 13190,
  kErrFunctionNotKnowable = 13191,
  kErrBadOrderExponent = 13192,
  kErrOrderNotZero = 13193,
  kErrLeftNotKnowable = 13194,
  kErrLeftIsFunction = 13195,
  kErrLeftIsRight = 13196,
  kErrIndependenceNotVariables = 13205,
  kErrIndependenceTwice = 13206,
  kErrOrderRange = 13207,
  kErrValueNotEquation = 13213,
  kErrNoStep = 13248,
  kErrTableNotFunction = 13294,
};

// RecordDefinition accepts orders 2 to 250, both included.
constexpr int32_t kMaxOrder = 250;


Obj** equationOf(Obj** prop) { return Slot(prop, 0); }
Obj** leftSide(Obj** prop) { return Slot(equationOf(prop), 0); }
Obj** rightSide(Obj** prop) { return Slot(equationOf(prop), 1); }

bool isLookedUp(Obj** item) { return item != kNotLookedUp; }

// The base variable of a chain of subscripts.
Obj** baseVariable(Obj** var) {
  while ((*var)->type == '_') var = Slot(var, 0);
  return var;
}

// Follows the handle anew at each call and does not test it for null: GetVarKnowledge sets a
// theory first when there is none, and FindVarKnowledge returns early.
knowlist* currentTable() { return KnowList(TheTheoryKnowledge); }

// Whatever is not an 'N' prop is taken to have a ConclusionOf record, so this must be reached only
// with equations and tables; MakeDefinition tests for both before it marks or unmarks.
void setMark(Obj** prop, bool on) {
  if ((*prop)->type == 'N') {
    TableOf(prop)->definition = on;
  } else {
    ConclusionOf(prop)->definition = on;
  }
}

bool markOf(Obj** prop) {
  return (*prop)->type == 'N' ? TableOf(prop)->definition : ConclusionOf(prop)->definition;
}

// A result combined with a new code: 0 when either is 0, else the first
// specific error, else 13186.
int16_t combine(int16_t a, int16_t b) {
  // Folding from 13186 over the codes 13186, 13192, 13194 gives 13192, since the first specific
  // code stays. A 0 anywhere makes the result 0 for good.
  if (a == 0 || b == 0) return 0;
  return a != kErrNotThisKind ? a : b;
}

// The relation at the top of the equations of a kind: differentials,
// functions and orders are equations.
uint8_t relationOfKind(char relop) {
  return static_cast<uint8_t>(relop == 'd' || relop == 'f' || relop == 'o' ? '=' : relop);
}

// The variable a relation kind defines in a prop, or an error code.
int16_t definedVariable(Obj** prop, char relop, Obj*** pvar, int32_t* porder) {
  Obj** eq = equationOf(prop);
  if ((*eq)->type != relationOfKind(relop)) return kErrNotThisKind;
  Obj** left = leftSide(prop);
  switch (relop) {
    case 'd':
      if (IsDifferential(left)) {
        *pvar = Slot(left, 1);
        return 0;
      }
      // A product that begins with d but is no differential gets the specific code, so that the
      // message can speak of the step; another product is merely of a different kind.
      return (*left)->type == '*' && IsD(Slot(left, 0)) ? kErrBadStep : kErrNotThisKind;
    case 'f': {
      if ((*left)->type != ';') return kErrNotThisKind;
      // The arguments are either a single wildcard or a one-row matrix of wildcards that differ
      // from one another.
      Obj** args = SkipParens(Slot(left, 1));
      if ((*args)->type == 'm') {
        int rows, cols;
        GetDimensions(args, &rows, &cols);
        if (rows != 1) return kErrArgumentsNotWildcards;
        for (int32_t i = 0; i < (*args)->count; ++i) {
          if ((*Slot(args, i))->type != '`') return kErrArgumentsNotWildcards;
          for (int32_t j = 0; j < i; ++j) {
            if (IsSameThing(Slot(args, i), Slot(args, j))) return kErrWildcardRepeated;
          }
        }
      } else if ((*args)->type != '`') {
        return kErrArgumentsNotWildcards;
      }
      Obj** head = Slot(left, 0);
      if (!IsKnowable(head) || GetClass(head) != 5) return kErrFunctionNotKnowable;
      *pvar = head;
      return 0;
    }
    case 'o': {
      if ((*left)->type != '^') return kErrNotThisKind;
      // An order is written as a power equal to zero: x^3 = 0 gives x the order 3. The exponent is
      // encoded before its slot is read, so the type tested is that of the encoded node.
      EncodeOneObj(Slot(left, 1));
      Obj** exponent = Slot(left, 1);
      if ((*exponent)->type != 'i' || !IsKnowable(Slot(left, 0))) return kErrBadOrderExponent;
      EncodeOneObj(Slot(equationOf(prop), 1));
      if (!IsZero(rightSide(prop))) return kErrOrderNotZero;
      *porder = (*exponent)->data.intval;
      *pvar = Slot(left, 0);
      return 0;
    }
    default:
      // Plain equations and the four inequalities end up here, with the variable alone on the
      // left.
      if (!IsKnowable(left)) return (*left)->type == '\'' ? kErrNotKnowable : kErrLeftNotKnowable;
      if (GetClass(left) > 4) return kErrLeftIsFunction;
      // Refuses x = x. The type bytes are compared first, so Equivalent runs only when both sides
      // have the same operator on top.
      if ((*left)->type == (*rightSide(prop))->type && Equivalent(left, rightSide(prop))) return kErrLeftIsRight;
      *pvar = left;
      return 0;
  }
}

// The record of a variable; any error but 13181 first clears the prop's
// definition mark.
knowledge* recordForDefinition(Obj** prop, Obj** var) {
  knowledge* record = nullptr;
  const int16_t code = oPROTECT(record = GetVarKnowledge(var));
  // An uncompiled variable says nothing against the definition itself, so this error is passed on
  // with the mark left as it is.
  if (code == kErrNotCompiled) oError(code);
  if (code) {
    setMark(prop, false);
    oError(code);
  }
  return record;
}

// Makes item hold prop; an earlier definition of the same theory loses its mark.
void recordItem(Obj*** item, Obj** prop) {
  Obj** other = *item;
  // Only a rival in the same theory is unmarked. A definition from an enclosing theory keeps its
  // mark and is merely replaced in this table.
  if (other && isLookedUp(other) && other != prop && (*other)->parent == (*prop)->parent) {
    MakeDefinition(other, false, false);
  }
  *item = prop;
  ++KnowledgeEpoch;
}

// Marks a prop found to define a variable, with no theory current while
// the mark is made.
void markFoundDefinition(Obj** prop) {
  Obj** current = TheTheory;
  ResetTheory();
  // The last argument is false because the walk has already recorded the prop; what remains is the
  // mark and its redraw.
  MakeDefinition(prop, true, false);
  SetTheory(current);
}

// Whether an equation can be of the kind at all: its relation, and for
// differentials, functions and orders the operator of its left side, as
// definedVariable first asks. A walk over a long theory passes most props
// on this alone.
bool mayBeOfKind(Obj** eq, char kind) {
  // These tests may let through too much but never too little: a test stricter than that of
  // definedVariable would make the walk pass over a real definition.
  if ((*eq)->type != relationOfKind(kind)) return false;
  switch (kind) {
    case 'd': return (*Slot(eq, 0))->type == '*';
    case 'f': return (*Slot(eq, 0))->type == ';';
    case 'o': return (*Slot(eq, 0))->type == '^';
    default: return true;
  }
}

// The relations at the top of the equations the kinds can be: a walk over
// a long theory passes a prop whose relation is none of them on one byte,
// looked up in a table of every byte.
struct Relations {
  std::array<bool, 256> any = {};
  explicit Relations(const char* relops) {
    // The kind 'n' has no relation, as tables are told by the type of the prop. Thus "=fn" sets
    // only the entry of '=', while ">]" sets two.
    for (const char* k = relops; *k; ++k)
      if (*k != 'n') any[relationOfKind(*k)] = true;
  }
  bool holds(uint8_t relation) const { return any[relation]; }
};

// The innermost living FruitlessWalksKnown, or null when there is none; digUp asks and teaches
// only this one.
FruitlessWalksKnown* fruitlessWalks = nullptr;

// Looks for a definition of thisvar of one of the kinds in relops, from the last prop of the
// theory to its first and then in the same way through its parents. The first prop that records
// and is not recursive wins, so a later prop goes before an earlier one and an inner theory before
// an outer one. False can also mean that guessing is switched off, in which case callers still
// store null.
bool digUp(Obj** theory, Obj** thisvar, const char* relops) {
  if (!TheEngineSettings || !TheEngineSettings->guessDefinitions) return false;
  if (fruitlessWalks && fruitlessWalks->findsNothing(theory, relops)) return false;
  const Relations relations(relops);
  const bool tables = std::strchr(relops, 'n') != nullptr;
  bool met = false;
  for (Obj** t = theory; t && IsTheory(t); t = (*t)->parent) {
    const int32_t first = FirstProp(t);
    for (int32_t i = (*t)->count - 1; i >= first; --i) {
      Obj** prop = Slot(t, i);
      const uint8_t type = (*prop)->type;
      if (type == 'A' || type == 'C') {
        Obj** eq = equationOf(prop);
        if (!relations.holds((*eq)->type)) continue;
        // Set for a fitting relation even when it concerns another variable. What the walk teaches
        // is therefore free of thisvar: nothing met means nothing for whichever variable is asked
        // next.
        met = true;
        for (const char* k = relops; *k; ++k) {
          if (*k == 'n' || !mayBeOfKind(eq, *k)) continue;
          if (RecordDefinition(prop, thisvar, *k) == 0 && NotRecursive(thisvar, *k)) {
            markFoundDefinition(prop);
            return true;
          }
        }
      } else if (type == 'N' && tables) {
        met = true;
        if (!RecordTabulation(prop, thisvar)) continue;
        markFoundDefinition(prop);
        return true;
      }
    }
  }
  if (!met && fruitlessWalks) fruitlessWalks->noteNothingMet(theory, relops);
  return false;
}

}  // namespace

// Instances form a stack through outer_, so they must end in the reverse order of their making, as
// local objects do.
FruitlessWalksKnown::FruitlessWalksKnown() : outer_(fruitlessWalks) { fruitlessWalks = this; }

FruitlessWalksKnown::~FruitlessWalksKnown() { fruitlessWalks = outer_; }

bool FruitlessWalksKnown::findsNothing(Obj** theory, const char* relops) const {
  if (!theory_ || theory != theory_) return false;
  for (const char* k = relops; *k; ++k) {
    // One kind not yet covered is enough to require a walk. After a walk for "><][" that met
    // nothing, "<[" is answered here, but "d" is not, because '=' was not among those relations.
    if (!(*k == 'n' ? noTables_ : absent_[relationOfKind(*k)])) return false;
  }
  return true;
}

void FruitlessWalksKnown::noteNothingMet(Obj** theory, const char* relops) {
  // The object keeps to the first theory it was taught about; mixing in another would make
  // absences of one theory answer for the other.
  if (theory_ && theory != theory_) return;
  theory_ = theory;
  for (const char* k = relops; *k; ++k) {
    if (*k == 'n') {
      noTables_ = true;
    } else {
      absent_[relationOfKind(*k)] = true;
    }
  }
}

namespace {
// Looks an item up, digging for a definition when it was not looked up yet;
// an item nothing defines becomes null.
Obj** lookedUpItem(Obj** var, Obj** knowledge::*item, const char* relops) {
  // The item comes as a pointer to member, so the same steps serve the bounds, the step and the
  // order.
  if (!isLookedUp(GetVarKnowledge(var)->*item)) {
    digUp(TheTheory, var, relops);
    knowledge* r = GetVarKnowledge(var);
    // A successful walk has stored the prop already. Otherwise null is stored, which is what keeps
    // the next question from walking again.
    if (!isLookedUp(r->*item)) r->*item = nullptr;
    ++KnowledgeEpoch;
  }
  return GetVarKnowledge(var)->*item;
}

// The record (table and position) of a subscripted element below a record.
struct RecordPlace {
  // Kept as table and position because a plain pointer to the record would not survive the growth
  // of its table.
  ObjHandle table;
  int32_t index;
  knowledge* record() const { return &KnowList(table)->records[index]; }
};

RecordPlace elementPlace(RecordPlace owner, Obj** subscript) {
  if (!owner.record()->elements) {
    ObjHandle elements = NewElementsTK(owner.table, owner.index);
    // The owner's record is looked up again here, after the new table was made, instead of through
    // a pointer taken before.
    owner.record()->elements = elements;
  }
  ObjHandle elements = owner.record()->elements;
  knowledge* element = LookupElement(elements, SubscriptCode(subscript));
  // LookupElement returns a pointer into the table; its distance from the first record is the
  // position, so the fourth record gives 3.
  return {elements, static_cast<int32_t>(element - KnowList(elements)->records)};
}

bool canBeDefinition(Obj** prop) { return IsEquation(prop) || (*prop)->type == 'N'; }

// Records the prop as a definition of whatever kind it is, inside its own
// theory; 0 when one kind recorded, else the most specific error.
int16_t recordAnyKind(Obj** prop) {
  Obj** previous = TheTheory;
  SetTheory((*prop)->parent);
  int16_t result = kErrNotThisKind;
  // All kinds are tried without stopping at a success, which combine preserves. For f(x) = x the
  // 'f' gives 0, and the later refusal by '=' does not undo it.
  for (char kind : {'f', '<', '>', '[', ']', 'd', 'o', '='}) result = combine(result, RecordDefinition(prop, nullptr, kind));
  SetTheory(previous);
  return result;
}
}  // namespace

// Encodes the object as a side effect, so callers may test its type afterwards. A subscripted
// variable is knowable when its base is and its subscript has a code: an integer, a whole real, or
// a variable with a varid.
bool IsKnowable(Obj** obj) {
  if ((*obj)->type == '\'') EncodeVar(obj);
  EncodeOneObj(obj);
  switch ((*obj)->type) {
    case 'v': return true;
    case '_': return IsKnowable(Slot(obj, 0)) && SubscriptCode(Slot(obj, 1)) != kUnknowableSubscript;
    default: return false;
  }
}

// Integers are coded from 65536 and variables from 131072, so the two do not meet for ordinary
// subscripts: 3 gives 65539, -1 gives 131071, and the variable with varid 3 gives 131075. No code
// is 0, which marks a free element record.
int32_t SubscriptCode(Obj** subscript) {
  EncodeOneObj(subscript);
  const Obj* s = *subscript;
  if (s->type == 'i') return kIntegerSubscript + (s->data.intval & 0xFFFF);
  // A whole real shares the code of its integer, so x_3 and x_3.0 have the same record.
  if (s->type == 'r' && s->data.realval == std::floor(s->data.realval)) {
    return kIntegerSubscript + (oSaturateToInt32(s->data.realval) & 0xFFFF);
  }
  if (s->type == 'v') {
    const int32_t varid = VarDefOf(GetVarDef(subscript))->varid;
    if (varid >= 0) return kVariableSubscript + varid;
  }
  return kUnknowableSubscript;
}

// Finds the record of a variable, making element tables and records on the way for subscripts not
// seen before. The pointer returned is good only until something else may add records. If no
// theory is current, that of the variable becomes current and stays so.
knowledge* GetVarKnowledge(Obj** var) {
  oASSERT(var);
  if (!IsKnowable(var)) ErrorNObj(kErrNotKnowable, var);
  if (!TheTheoryKnowledge) SetTheory(GetObjTheory(var));
  const int32_t varid = VarDefOf(GetVarDef(baseVariable(var)))->varid;
  if (varid == kVarIdUncompiled) oError(kErrNotCompiled);
  // The varid indexes the current table, so a variable declared outside the current theory and its
  // parents has no valid place in it.
  if (varid < 0 || varid >= currentTable()->count) ErrorNObj(kErrBadVarId, (*var)->parent ? (*var)->parent : var);
  Obj** chain[64];
  int depth = 0;
  // The chain is gathered from the outermost subscript inwards and used from its end. For x_1_2
  // the element 1 is found in the table of x first, then the element 2 in the table of x_1.
  for (Obj** n = var; (*n)->type == '_' && depth < 64; n = Slot(n, 0)) chain[depth++] = n;
  RecordPlace place{TheTheoryKnowledge, varid};
  while (depth > 0) place = elementPlace(place, Slot(chain[--depth], 1));
  return place.record();
}

knowledge* FindVarKnowledge(Obj** var) {
  if (!TheTheoryKnowledge) return nullptr;
  Obj** base = baseVariable(var);
  // IsKnowable is not called here, so a base name that is not encoded yet gives null instead of
  // being encoded.
  if ((*base)->type != 'v') return nullptr;
  const int32_t varid = VarDefOf(GetVarDef(base))->varid;
  if (varid < 0 || varid >= currentTable()->count) return nullptr;
  Obj** chain[64];
  int depth = 0;
  for (Obj** n = var; (*n)->type == '_' && depth < 64; n = Slot(n, 0)) chain[depth++] = n;
  knowledge* record = &currentTable()->records[varid];
  while (depth > 0) {
    if (!record->elements) return nullptr;
    const int32_t code = SubscriptCode(Slot(chain[--depth], 1));
    knowlist* elements = KnowList(record->elements);
    knowledge* found = nullptr;
    for (int32_t i = 0; i < elements->count && !found; ++i) {
      // Free records hold 0 and cannot match, because codes start at 65536.
      if (ElementCode(elements->records[i]) == code) found = &elements->records[i];
    }
    if (!found) return nullptr;
    record = found;
  }
  return record;
}

// Gives the defining expression through pvalue and the temporary value through the typed outputs;
// the two are independent. With OKtodig false, an item not looked up stays so and the result is
// null, or an unknown when CalcHack is set.
void GetVarValue(Obj** var, Obj*** pvalue, uint8_t* ptype, cx* pcx, double* preal, int32_t* pint, bool OKtodig,
                 bool mustbeexpr) {
  // The record is found again only after what may add records: digging
  // and making a node.
  knowledge* r = GetVarKnowledge(var);
  // A temporary value makes digging needless, so the item is left as not looked up for a later
  // question.
  if (!isLookedUp(r->value) && !r->usetempval && OKtodig) {
    if (!digUp(TheTheory, var, "=fn")) GetVarKnowledge(var)->value = nullptr;
    ++KnowledgeEpoch;
    r = GetVarKnowledge(var);
  }
  Obj** value = r->value;
  Obj** result = nullptr;
  if (!value || !isLookedUp(value)) {
    if (CalcHack) {
      result = NewUnk();
      r = GetVarKnowledge(var);
    }
  } else if (IsEquation(value)) {
    // A conclusion that carries an error must not serve as a value, so its own error is raised.
    if ((*value)->type == 'C' && ConclusionOf(value)->errorcode) ErrorNObj(ConclusionOf(value)->errorcode, value);
    if ((*equationOf(value))->type != '=') ErrorNObj(kErrValueNotEquation, value);
    result = rightSide(value);
  } else if (!mustbeexpr) {
    // What is not an equation here is a table; it is handed out whole, unless the caller can use
    // only an expression.
    result = value;
  }
  if (pvalue) *pvalue = result;
  if (!ptype) return;
  if (!r->usetempval) {
    *ptype = 0;
    return;
  }
  *ptype = r->temptype;
  // Only the output that fits the type is written. The others keep what they held, so callers must
  // read *ptype first.
  if (r->temptype == '1' && pint) *pint = r->data.intval;
  if (r->temptype == '2' && preal) *preal = r->data.realval;
  if (r->temptype == '3' && pcx) *pcx = r->data.complexval;
}

namespace {
// Both bounds not looked up yet: one walk for the kinds of either. When it
// finds nothing, neither walk of its own would; when it finds one bound,
// the other's walk follows in lookedUpItem.
void lookUpBoundsTogether(Obj** var) {
  knowledge* r = GetVarKnowledge(var);
  // The joint walk pays only while both are open; with one settled, lookedUpItem walks for the
  // other alone.
  if (isLookedUp(r->minimum) || isLookedUp(r->maximum)) return;
  if (digUp(TheTheory, var, "><][")) return;
  r = GetVarKnowledge(var);
  r->minimum = r->maximum = nullptr;
  ++KnowledgeEpoch;
}
}  // namespace

void GetVarBounds(Obj** var, Obj*** pmin, Obj*** pmax, uint8_t* pinclusive) {
  lookUpBoundsTogether(var);
  Obj** minimum = lookedUpItem(var, &knowledge::minimum, ">]");
  Obj** maximum = lookedUpItem(var, &knowledge::maximum, "<[");
  if (minimum) AppendConting(nullptr, minimum);
  if (maximum) AppendConting(nullptr, maximum);
  if (pmin) *pmin = minimum ? rightSide(minimum) : nullptr;
  if (pmax) *pmax = maximum ? rightSide(maximum) : nullptr;
  // Bit 2 stands for an inclusive minimum and bit 1 for an inclusive maximum. With an inclusive
  // lower and a strict upper bound the result is 2, with both inclusive it is 3. The bits mean
  // something only for a bound that exists.
  if (pinclusive) {
    const knowledge* r = GetVarKnowledge(var);
    *pinclusive = static_cast<uint8_t>((r->mininclusive ? 2 : 0) + (r->maxinclusive ? 1 : 0));
  }
}

void GetVarConstant(Obj** var, uint8_t* pf) {
  // A variable counts as constant when its step is defined as zero, as in dx = 0; without a step
  // definition the answer is 0.
  Obj** increment = lookedUpItem(var, &knowledge::increment, "d");
  *pf = increment ? IsZero(rightSide(increment)) : 0;
}

void GetVarDiff(Obj** var) {
  Obj** increment = lookedUpItem(var, &knowledge::increment, "d");
  if (increment) {
    GoDeeper(increment);
    CalcObj(rightSide(increment));
    ComeBack();
    return;
  }
  if (!GetVarDiffCheat) oError(kErrNoStep);
  Obj** minimum = nullptr;
  Obj** maximum = nullptr;
  GetVarBounds(var, &minimum, &maximum, nullptr);
  if (!minimum || !maximum) {
    PushReal(0.0001);
    return;
  }
  // The maximum goes on the stack first because NegStack turns the sign of the top entry. Bounds 1
  // and 5 leave 5 and -1, then 4, and finally the step 0.0004.
  CalcObj(maximum);
  CalcObj(minimum);
  NegStack();
  AddStack();
  PushReal(0.0001);
  MultStack();
}

// Returns -1 when no order is defined. Otherwise the exponent can be read as an integer without a
// test, because definedVariable admits no other and RecordDefinition has checked its range.
int32_t GetVarOrder(Obj** var) {
  Obj** order = lookedUpItem(var, &knowledge::order, "o");
  if (!order) return -1;
  return (*Slot(leftSide(order), 1))->data.intval;
}

// A prop that does not fit the kind is reported by the returned code, but trouble in finding the
// record or an order out of range is raised. With thisvar null the prop may define whichever
// variable it names.
int16_t RecordDefinition(Obj** prop, Obj** thisvar, char relop) {
  Obj** var = nullptr;
  int32_t order = 0;
  if (const int16_t code = definedVariable(prop, relop, &var, &order)) return code;
  if (thisvar && !Equivalent(thisvar, var)) return kErrNotThisKind;
  knowledge* r = recordForDefinition(prop, var);
  switch (relop) {
    // Equations and function definitions share the value item, so recording one replaces the
    // other.
    case '=':
    case 'f': recordItem(&r->value, prop); break;
    case '<': r->maxinclusive = 0; recordItem(&r->maximum, prop); break;
    case '[': r->maxinclusive = 1; recordItem(&r->maximum, prop); break;
    case '>': r->mininclusive = 0; recordItem(&r->minimum, prop); break;
    case ']': r->mininclusive = 1; recordItem(&r->minimum, prop); break;
    case 'd': recordItem(&r->increment, prop); break;
    case 'o':
      // Checked before recordItem, so a refused order leaves the earlier one in place.
      if (order <= 1 || order > kMaxOrder) ErrorNObj(kErrOrderRange, prop);
      recordItem(&r->order, prop);
      break;
    default: oASSERT(!"RecordDefinition: unknown kind");
  }
  return 0;
}

bool RecordTabulation(Obj** prop, Obj** thisfunc) {
  Obj** name = TableOf(prop)->funcname;
  // A table that has no name yet, or '?' in its place, defines nothing and is passed over without
  // an error.
  if (!name || (*name)->type == '?') return false;
  const bool call = (*name)->type == ';';
  Obj** var = call ? Slot(name, 0) : name;
  if (!IsKnowable(var) || (GetClass(var) == 5) == call) {
    if (StrongCompile) ErrorNObj(kErrTableNotFunction, var);
    return false;
  }
  if (thisfunc && !Equivalent(thisfunc, var)) return false;
  knowledge* r = GetVarKnowledge(var);
  Obj** other = r->value;
  if (other && isLookedUp(other) && other != prop) {
    MakeDefinition(other, false, false);
    r = GetVarKnowledge(var);
  }
  r->value = prop;
  ++KnowledgeEpoch;
  return true;
}

// Takes one variable or a matrix of them. Recording the same prop again is harmless; a second,
// different prop leaves the first in place and is an error only under StrongCompile.
void RecordIndependence(Obj** prop) {
  Obj** vars = IndepOf(prop)->vars;
  const bool list = (*vars)->type == 'm';
  const int32_t n = list ? (*vars)->count : 1;
  for (int32_t i = 0; i < n; ++i) {
    Obj** var = list ? Slot(vars, i) : vars;
    if (!IsKnowable(var)) {
      if (StrongCompile) ErrorNObj(kErrIndependenceNotVariables, prop);
      return;
    }
    knowledge* r = GetVarKnowledge(var);
    if (!r->independence || r->independence == prop) {
      r->independence = prop;
    } else if (StrongCompile) {
      ErrorNObj(kErrIndependenceTwice, prop);
    }
  }
}

void SetDefinitionBit(Obj** prop, bool defi) {
  // Read before the mark changes, because only the loss of a mark that was set invalidates the
  // dependents.
  const bool was = markOf(prop);
  setMark(prop, defi);
  DocumentHooks().redraw(prop);
  if (was && !defi) DocumentHooks().invalidateDependents((*prop)->parent, prop, false);
}

// Without preempt this only changes the mark, and the result stays 0. With preempt the prop is
// also recorded, and the result begins as 13186, so a prop that is neither equation nor table ends
// in the error dialog when a definition was asked for.
void MakeDefinition(Obj** prop, bool whetherto, bool preempt) {
  int16_t result = preempt ? kErrNotThisKind : 0;
  if (IsEquation(prop)) {
    SetDefinitionBit(prop, whetherto);
    if (preempt) result = recordAnyKind(prop);
  } else if ((*prop)->type == 'N') {
    SetDefinitionBit(prop, whetherto);
    if (preempt) result = combine(result, RecordTabulation(prop, nullptr) ? 0 : kErrNotThisKind);
  }
  if (result && whetherto) {
    ErrorNObjDialog(result, prop);
    // Takes back the mark set above. The test is needed because setMark would look for a
    // conclusion record in other props.
    if (canBeDefinition(prop)) setMark(prop, false);
    return;
  }
  ReMiniCompile = 1;
}

// True means that the prop failed to record, not that it is in order. The check works by really
// recording, so it changes the table; props that cannot be definitions give false.
bool CheckDefinition(Obj** prop) {
  if (IsEquation(prop)) {
    return recordAnyKind(prop) != 0;
  }
  if ((*prop)->type == 'N') return !RecordTabulation(prop, nullptr);
  return false;
}

void DoMakeDefinition(bool whetherto) {
  if (!TheSelection) return;
  CheckReCompile();
  // The selection ends with an entry whose obj is null. Recompiling comes before the loop because
  // recording needs compiled varids, and again after it because MakeDefinition sets ReMiniCompile.
  for (Sel* s = TheSelection; s->obj; ++s) MakeDefinition(GetSelProp(s), whetherto, true);
  DocumentHooks().activeDocumentChanged();
  CheckReCompile();
}
