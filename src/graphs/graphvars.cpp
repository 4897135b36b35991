/*
 * Finds the variables of a new graph and gives each its roles. Distinct variables are copied once
 * into gnVars, and four lists index them in two independent divisions: dependent or independent,
 * and space or abstract. PickOutVars gathers candidates from the selection, then from the typical
 * graph, then from the standard letters, and ShareVars carries them from one division to the other
 * by minor type. A choice that stays ambiguous goes to the dialog. The result stays in the
 * globals, and the need counts must be set anew before each run, because picking can raise them.
 */
#include "graphs/graphvars.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/error.h"
#include "base/errordialog.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "graphs/graphvardialog.h"
#include "graphs/newgraph.h"
#include "numeric/calc.h"
#include "numeric/table.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"

// Owned copies. The lists store positions in this array, so entries must not be moved or removed
// one at a time while a list is in use.
Obj** gnVars[kMaxGraphVars];
int32_t gnNVars = 0;
gnVarList gnDeps, gnIndeps, gnSpaces, gnAbstracts;
// This pointer and the three after it are borrowed from the selection: resetting clears them
// without disposing. When several selected items qualify, the last one stays.
Obj** gnEquation = nullptr;
Obj** gnStatedVector = nullptr;
Obj** gnTable = nullptr;
Obj** gnDomainVar = nullptr;
double gnDomainMin = 0, gnDomainMax = 0;
bool gnVectorForm = false;
bool gnDepChangeAllowed = false;

namespace {
constexpr int32_t kRealPartName = 620, kImagPartName = 621;

gnVarList& I = gnIndeps;
gnVarList& D = gnDeps;
gnVarList& S = gnSpaces;
gnVarList& A = gnAbstracts;

Obj** symbolOfMessage(int32_t id) {
  const char* text = oGetString(id);
  return NewSym(text ? text : "?");
}

Obj** symbolOfLetter(char letter) {
  const char name[2] = {letter, 0};
  return NewSym(name);
}

// Sharing refuses a variable that stands in the complementary list. gnAddToList makes no such
// test, so a variable can still end up in both gnDeps and gnIndeps.
bool OKToAdd(const gnVarList* list, Obj** v) { return !IsInList(list, v) && !IsInList(list->complist, v); }

// Pairs entry i of a with entry j of b: each is appended to the other list
// where it may stand there.
void share1var(gnVarList* a, int32_t i, gnVarList* b, int32_t j) {
  // The positions pick only the sources; a shared variable goes to the end of the other list. With
  // t in gnIndeps and gnSpaces empty, the first line appends t to gnSpaces, and the second then
  // finds it already listed and adds nothing.
  if (i < a->n && b->n < kMaxListed && OKToAdd(b, a->var(i))) b->list[b->n++] = a->list[i];
  if (j < b->n && a->n < kMaxListed && OKToAdd(a, b->var(j))) a->list[a->n++] = b->list[j];
}

struct Pairing {
  gnVarList* a;
  int32_t i;
  gnVarList* b;
  int32_t j;
};

// The order counts: an earlier pairing may append the very entry that a later one reads.
void pair(std::initializer_list<Pairing> pairings) {
  for (const Pairing& p : pairings) share1var(p.a, p.i, p.b, p.j);
}

// The name of the variable at the root of v (through subscripts), as
// declared; null for a name that is not declared.
const char* declaredName(Obj** v) {
  while ((*v)->type == '_') v = Slot(v, 0);
  // Encoding works in place, so asking for a name can turn the caller's bare name into a 'v' node.
  // What is still no 'v' has no declaration to look up.
  if ((*v)->type == '\'') EncodeVar(v);
  if ((*v)->type != 'v') return nullptr;
  Obj** name = SkipParens(Slot(GetVarDef(v), 0));
  while (name && (*name)->type == '_') name = Slot(name, 0);
  return name && (*name)->type == '\'' ? (*name)->data.strval : nullptr;
}

char firstChar(int32_t i) {
  const char* name = declaredName(gnSpaces.var(i));
  return name ? name[0] : 0;
}

// For types 177 and 242 with a variable of class 3 on the left, the letters themselves become
// spaces and dependents, and one more dependent and one more abstract are needed. The caller adds
// d afterwards, so in an empty gnDeps it lands at index 2 (177) or 3 (242), where ShareVars looks
// for it.
void vectorFormAdjustments(Obj** d, int32_t minortype) {
  if ((minortype != 177 && minortype != 242) || GetClass(d) != 3) return;
  gnVectorForm = true;
  ++gnAbstracts.need;
  ++gnDeps.need;
  gnSpaces.n = 0;
  const int letters = minortype == 242 ? 3 : 2;
  for (int k = 0; k < letters; ++k) {
    Obj** letter = symbolOfLetter(spacelabel[k]);
    gnAddToList(&S, letter);
    gnAddToList(&D, letter);
    DispObj(letter);
  }
}

// At most two independents of the field that are not listed yet.
void pickIndependents(Obj** field) {
  for (int k = 0; k < 2; ++k) {
    // Read again on each turn, so that the second turn also skips the variable the first one
    // found.
    Obj** first = I.n > 0 ? I.var(0) : nullptr;
    Obj** second = I.n > 1 ? I.var(1) : nullptr;
    if (Obj** v = GetAVariable(field, first, second, 0, false)) gnAddToList(&I, v);
  }
}

bool isList(Obj** obj) { return (*obj)->type == 'm'; }

void pickOverEquation(Obj** equation, int32_t minortype) {
  gnEquation = equation;
  if (IsScatterKind(minortype)) return;
  if (isList(Slot(equation, 0)) && isList(Slot(equation, 1))) gnStatedVector = Slot(equation, 1);
  if (Obj** d = GetAVariable(Slot(equation, 0), nullptr, nullptr, 3, false)) {
    vectorFormAdjustments(d, minortype);
    gnAddToList(&D, d);
  }
  // In type 180 the independents may stand on either side, so the whole equation is searched;
  // otherwise only the right side is.
  pickIndependents(minortype == 180 ? equation : Slot(equation, 1));
}

// A selected list of coordinates, such as (cos t, sin t): the graph runs
// over the names it varies in.
void pickOverList(Obj** list, int32_t minortype) {
  if (IsScatterKind(minortype)) return;
  gnStatedVector = list;
  pickIndependents(list);
}

void pickOverTable(Obj** table, int32_t minortype) {
  Obj** name = TableOf(table)->funcname;
  // A ';' name holds the function in slot 0 and its argument in slot 1. The argument is an
  // independent, except in a scatter plot, where it becomes a dependent ahead of the function.
  if ((*name)->type == ';') {
    if (Obj** t = GetAVariable(Slot(name, 1), nullptr, nullptr, 0, false)) {
      gnAddToList(IsScatterKind(minortype) ? &D : &I, t);
      gnDomainVar = t;
      const TableDomain& d = TableOf(table)->domain1;
      gnDomainMin = d.start;
      // The last tabulated value: a start of 0, steps of 0.5 and 5 values end at 2, not 2.5.
      gnDomainMax = d.start + d.incr * (d.nvalues - 1);
    }
    if (Obj** g = GetAVariable(Slot(name, 0), nullptr, nullptr, 0, false)) gnAddToList(&D, g);
    gnTable = table;
    return;
  }
  // A table without an argument is accepted if its name is a knowable variable of class 5; it then
  // adds nothing to the lists.
  if (IsKnowable(name) && GetClass(name) == 5) {
    gnTable = table;
    return;
  }
  ErrorNObj(kErrUnusableTable, table);
}

void PickOverSelection(int32_t minortype) {
  if (!TheSelection) return;
  for (const Sel* s = TheSelection; s->obj; ++s) {
    Obj** prop = GetObjProp(s->obj);
    if (!prop) continue;
    if (IsEquation(prop)) {
      Obj** equation = Slot(prop, 0);
      if ((*equation)->type == '=') pickOverEquation(equation, minortype);
      else if (isList(equation)) pickOverList(equation, minortype);
    } else if ((*prop)->type == 'N') {
      pickOverTable(prop, minortype);
    }
  }
}

// Takes the left sides of the typical ranges as independents and the variables among the vector's
// elements as spaces. Of the first two elements, one that differs from the first independent is
// also a dependent; a third element is only a space.
void PickOverGraph() {
  for (Obj** range : {TypicalRange, TypicalRange2}) {
    if (range && (*range)->type == '=') gnAddToList(&I, Slot(range, 0));
  }
  if (!TypicalVector || (*TypicalVector)->type != 'm') return;
  SetTheory(GetObjTheory(TypicalVector));
  const int32_t elements = (*TypicalVector)->count - FirstSubObj(TypicalVector);
  for (int k = 0; k < 2 && k < elements; ++k) {
    Obj** e = Slot(TypicalVector, FirstSubObj(TypicalVector) + k);
    if (!IsOKVariable(e)) continue;
    gnAddToList(&S, e);
    if (I.n == 0 || !IsSameThing(e, I.var(0))) gnAddToList(&D, e);
  }
  if (elements > 2) {
    Obj** e = Slot(TypicalVector, FirstSubObj(TypicalVector) + 2);
    if (IsOKVariable(e)) {
      gnAddToList(&S, e);
    } else if ((*e)->type == '|' && IsOKVariable(Slot(e, 0))) {
      gnAddToList(&S, Slot(e, 0));
    }
  }
  ResetTheory();
}

// The variables found so far turn into dependents, and the real and imaginary part take their
// place as independents. For w as a function of z, gnDeps becomes w, z; ShareVars then gives the
// spaces real part, imaginary part, w and the abstract z.
void complexSetup() {
  for (int32_t k = 0; k < I.n; ++k) {
    if (D.n < kMaxListed && !IsInList(&D, I.var(k))) D.list[D.n++] = I.list[k];
  }
  I.n = 0;
  for (int32_t id : {kRealPartName, kImagPartName}) {
    Obj** part = symbolOfMessage(id);
    gnAddToList(&I, part);
    DispObj(part);
  }
}

void SortVars() {
  // Missing letters are added from the last one back until the list is long enough, so a foreign
  // name displaces an early letter first. With letters x, y, z and only y listed, this gives y, z,
  // x, and the swaps below turn it into x, y, z.
  for (int32_t k = S.need - 1; k >= 0 && S.n < S.need; --k) {
    bool present = false;
    for (int32_t i = 0; i < S.n; ++i) present = present || firstChar(i) == spacelabel[k];
    if (present) continue;
    Obj** letter = symbolOfLetter(spacelabel[k]);
    gnAddToList(&S, letter);
    DispObj(letter);
  }
  for (int32_t k = 0; k < gnNVars; ++k) {
    if ((*gnVars[k])->type == '\'') EncodeVar(gnVars[k]);
  }
  bool open[kMaxListed];
  for (bool& o : open) o = true;
  // The list may be longer than the row of letters; entries beyond it have no fixed place.
  const int32_t labelled = std::min<int32_t>(S.n, static_cast<int32_t>(std::strlen(spacelabel)));
  for (int32_t i = 0; i < labelled; ++i) {
    if (firstChar(i) == spacelabel[i]) {
      open[i] = false;
      continue;
    }
    // Swaps in a later or still unsettled entry that starts with the wanted letter. Settled places
    // are closed so that they are not swapped away again.
    for (int32_t j = 0; j < S.n; ++j) {
      if (j == i || !open[j] || firstChar(j) != spacelabel[i]) continue;
      std::swap(S.list[i], S.list[j]);
      open[i] = false;
      break;
    }
  }
}

// One new constant per turn serves every list that is still short, so a missing space and a
// missing dependent are filled by the same constant.
void FillInVars() {
  while (S.n < S.need || I.n < I.need || D.n < D.need) {
    Obj** k = NewArbitraryConstant('v');
    for (gnVarList* list : {&S, &I, &D}) {
      if (list->n < list->need) gnAddToList(list, k);
    }
    DispObj(k);
  }
}

bool CheckUpOnVars(int32_t minortype) {
  // One dependent suffices here, even if more were asked for in the dialog.
  if (minortype == 196) D.need = 1;
  bool shown = false;
  auto check = [&shown](bool fails, int16_t code) {
    if (!fails) return;
    oErrorDialog(code);
    shown = true;
  };
  // Each shortage reports itself, so up to three messages can appear before the graph is refused.
  check(S.n < S.need, (minortype & kMinor3D) ? kErrTooFewSpaces3D : kErrTooFewSpaces2D);
  check(I.n < I.need, kErrTooFewIndependents);
  check(D.n < D.need, kErrTooFewDependents);
  return !shown;
}

// Scatter plots are never refused for want of variables; their gaps are filled with constants.
bool FinalizeVars(int32_t minortype) {
  if (!IsScatterKind(minortype)) return CheckUpOnVars(minortype);
  FillInVars();
  return true;
}

bool choiceIsClear() {
  // Needing two or more of a kind always leads to the dialog. One needed is clear only if exactly
  // one was found: two candidates for a single dependent are a question for the user.
  const bool depsClear = D.need < 2 && (D.need != 1 || D.n == 1);
  const bool indepsClear = I.need < 2 && (I.need != 1 || I.n == 1);
  return depsClear && indepsClear;
}

Obj** firstSelectedStatement() {
  if (!TheSelection) return nullptr;
  for (const Sel* s = TheSelection; s->obj; ++s) {
    Obj** prop = GetObjProp(s->obj);
    if (prop && IsEquation(prop)) return prop;
  }
  return nullptr;
}

// The value of a bound, which it consumes; NaN when there is none or it
// has no finite value.
double secure(Obj** e) {
  if (!e) return NAN;
  double value = NAN;
  // A bound that cannot be evaluated counts as missing: the error is dropped and value keeps its
  // NaN.
  if (oPROTECT(value = CalcToReal(e))) oDropError();
  DispObj(e);
  return std::isfinite(value) ? value : NAN;
}

// The missing end of a range whose other end has the value v.
Obj** otherEnd(double v, bool lowGiven) {
  if (v == 0) return NewInt(lowGiven ? 3 : -3);
  // Keeps the given end on its own side: a low end of 4 gives 4:8 and a low end of -4 gives -4:0;
  // a high end of -4 gives -8:-4 and a high end of 4 gives 0:4.
  if ((v > 0) == lowGiven) return NewReal(2 * v);
  return NewInt(0);
}
}  // namespace

Obj** gnVarList::var(int32_t i) const { return gnVars[list[i]]; }

void gnResetLists() {
  for (Obj**& v : gnVars) {
    if (v) DispObj(v);
    v = nullptr;
  }
  gnNVars = 0;
  for (gnVarList* l : {&D, &I, &S, &A}) l->n = 0;
  // The complement links are set only here, so a reset must come before any sharing. The need
  // counts are left alone.
  D.complist = &I;
  I.complist = &D;
  S.complist = &A;
  A.complist = &S;
}

void gnResetVars() {
  gnResetLists();
  gnEquation = gnStatedVector = gnTable = gnDomainVar = nullptr;
  gnVectorForm = false;
}

// Returns the position of an equal variable if there is one, so duplicates share an entry. A new
// one is copied and v stays the caller's; -1 means the array is full.
int32_t AddToVarsList(Obj** v) {
  for (int32_t k = 0; k < gnNVars; ++k) {
    if (IsSameThing(gnVars[k], v)) return k;
  }
  if (gnNVars == kMaxGraphVars) return -1;
  gnVars[gnNVars] = DupObj(v);
  return gnNVars++;
}

int32_t gnAddToList(gnVarList* list, Obj** v) {
  const int32_t k = AddToVarsList(v);
  if (k < 0) return k;
  for (int32_t i = 0; i < list->n; ++i) {
    if (list->list[i] == k) return k;
  }
  // A full list drops the variable silently; the result is its position in gnVars either way.
  if (list->n < kMaxListed) list->list[list->n++] = k;
  return k;
}

bool IsInList(const gnVarList* list, Obj** v) {
  for (int32_t i = 0; i < list->n; ++i) {
    if (IsSameThing(list->var(i), v)) return true;
  }
  return false;
}

bool IsOKVariable(Obj** v) {
  if (!IsKnowable(v) || PredefID(v) != 0) return false;
  // A subscripted variable counts only if its subscript is constant.
  return (*v)->type != '_' || IsConstant(Slot(v, 1), nullptr);
}

// Ties the two divisions together for each kind of graph, in both directions. In the first group,
// independent x and dependent y give the spaces x, y; spaces x, y with the other lists empty give
// back the same roles. The flag set alongside tells the dialog whether the check boxes may be
// changed; an unlisted type leaves lists and flag as they are.
void ShareVars(int32_t minortype) {
  switch (minortype) {
    case 129: case 387: case 642: case 900:
      pair({{&I, 0, &S, 0}, {&D, 0, &S, 1}});
      gnDepChangeAllowed = true;
      return;
    case 1157:
      pair({{&D, 0, &S, 0}, {&I, 0, &S, 1}});
      gnDepChangeAllowed = true;
      return;
    case 1114: case 1115:
      pair({{&D, 0, &S, 0}, {&I, 0, &S, 1}, {&I, 1, &S, 2}});
      gnDepChangeAllowed = true;
      return;
    case 217:
      pair({{&I, 0, &S, 0}, {&I, 1, &S, 1}, {&D, 0, &S, 2}});
      gnDepChangeAllowed = true;
      return;
    case 21: case 22: case 156: case 180:
      pair({{&I, 0, &S, 0}, {&I, 1, &S, 1}, {&D, 0, &A, 0}});
      break;
    case 114:
      pair({{&I, 0, &S, 0}, {&I, 1, &S, 1}, {&I, 2, &S, 2}, {&D, 0, &A, 0}});
      break;
    case 161: case 419: case 674: case 932: case 1189:
      pair({{&I, 0, &A, 0}, {&D, 0, &S, 0}, {&D, 1, &S, 1}});
      break;
    case 177:
      pair({{&I, 0, &A, 0}, {&D, 0, &S, 0}, {&D, 1, &S, 1}});
      // In vector form the extra dependent is the second abstract, after the independent.
      if (gnVectorForm) pair({{&D, 2, &A, 1}});
      break;
    case 230:
      pair({{&I, 0, &A, 0}, {&D, 0, &S, 0}, {&D, 1, &S, 1}, {&D, 2, &S, 2}});
      break;
    case 242:
      pair({{&I, 0, &A, 0}, {&D, 0, &S, 0}, {&D, 1, &S, 1}, {&D, 2, &S, 2}});
      if (gnVectorForm) pair({{&D, 3, &A, 1}});
      break;
    case 196:
      pair({{&I, 0, &S, 0}, {&I, 1, &S, 1}, {&D, 0, &S, 2}, {&D, 1, &A, 0}});
      break;
    default:
      return;
  }
  gnDepChangeAllowed = false;
}

bool PickOutVars(int32_t minortype) {
  gnResetVars();
  PickOverSelection(minortype);
  if (minortype == 196) complexSetup();
  // Sharing follows each source, so what the selection settled is in place before the typical
  // graph and then the letters can add to it.
  ShareVars(minortype);
  PickOverGraph();
  ShareVars(minortype);
  SortVars();
  ShareVars(minortype);
  if (minortype == 180 && !gnEquation) oError(kErrImplicitWithoutEquation);
  if (choiceIsClear()) return FinalizeVars(minortype);
  Obj** statement = firstSelectedStatement();
  SetTheory(statement ? GetObjTheory(statement) : MainTheory);
  bool chosen = false;
  // The error is caught so that the theory is reset before it is raised again.
  const int16_t code = oPROTECT(chosen = gnQueryVariable(statement, minortype));
  ResetTheory();
  oCheck(code);
  if (!chosen) return false;
  // The dialog has rebuilt the lists from its rows, so the roles are shared out once more before
  // the final check.
  ShareVars(minortype);
  return FinalizeVars(minortype);
}

void DummyOutVars() {
  gnResetVars();
  gnVars[0] = NewUnk();
  gnNVars = 1;
  for (gnVarList* l : {&D, &I, &S, &A}) {
    // The lists keep a length of 0, yet var(0) to var(2) all give the one unknown, so code that
    // reads these entries directly finds a valid object.
    for (int k = 0; k < 3; ++k) l->list[k] = 0;
  }
}

Obj** NewGivenRange(Obj** lo, Obj** hi) {
  const double low = secure(lo), high = secure(hi);
  const bool hasLow = !std::isnan(low), hasHigh = !std::isnan(high);
  if (hasLow && hasHigh) return nRange(NewReal(low), NewReal(high));
  if (hasLow) return nRange(NewReal(low), otherEnd(low, true));
  if (hasHigh) return nRange(otherEnd(high, false), NewReal(high));
  return nRange(NewInt(-3), NewInt(3));
}

Obj** NewDefinedRange(Obj** v) {
  if (!v) return NewGivenRange(nullptr, nullptr);
  // A tabulated domain takes precedence over the bounds declared for the variable.
  if (gnDomainVar && IsSameThing(v, gnDomainVar)) return NewGivenRange(NewReal(gnDomainMin), NewReal(gnDomainMax));
  Obj **lo = nullptr, **hi = nullptr;
  uint8_t inclusive = 0;
  GetVarBounds(v, &lo, &hi, &inclusive);
  // NewGivenRange disposes what it is given, so it gets copies and the declaration keeps its
  // bounds.
  return NewGivenRange(lo ? DupObj(lo) : nullptr, hi ? DupObj(hi) : nullptr);
}
