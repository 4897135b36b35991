/*
 * Combines selected lists into one result line, and also removes duplicates, flattens, sorts and
 * turns tables into lists. A combining command goes through DoProcessList, which makes a
 * conclusion, folds the selected items from left to right with accumulate and ProcessList, and
 * puts the result in place. It records the source lines as contingents in selection order, from
 * which ReProcessList later repeats the same fold. Working vectors hold borrowed pointers into the
 * source trees, so a result must be copied out by listOf before its source is disposed. An empty
 * slot stands for a result without elements and also for input that cannot be used.
 */
#include "algebra/lists.h"

#include <vector>

#include "algebra/commands.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "numeric/table.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"

namespace {
// Ends the contingent numbers in a step's data: DoProcessList writes it after the last source line
// and ReProcessList stops reading there.
constexpr int32_t kContingenciesEnd = -1;

bool isList(Obj** obj) { return obj && (*obj)->type == 'm'; }
bool isEquals(Obj** obj) { return obj && (*obj)->type == '='; }
bool isVar(Obj** obj) { return obj && (*obj)->type == 'v'; }

int32_t rowsOf(Obj** list) {
  int rows = 0;
  int cols = 0;
  GetDimensions(list, &rows, &cols);
  return rows;
}
int32_t lengthOf(Obj** list) { return (*list)->count; }

// The list of the elements (copies).
Obj** listOf(const std::vector<Obj**>& elements) {
  // No elements gives an empty slot instead of a matrix without columns; ProcessList hands such an
  // operand on unchanged, so a fold stays empty from there.
  if (elements.empty()) return NewUnk();
  Obj** list = NewMatrix(1, static_cast<int32_t>(elements.size()));
  for (size_t i = 0; i < elements.size(); ++i) SetObj(list, static_cast<int32_t>(i), DupObj(elements[i]));
  return list;
}

bool IsMemberOf(Obj** element, const std::vector<Obj**>& list) {
  for (Obj** e : list) {
    if (Equiv(e, element)) return true;
  }
  return false;
}

// Sameness is judged by Equiv, not by pointer, and the first of several equivalent elements is the
// one kept, which fixes the order of the result.
void appendNew(std::vector<Obj**>& r, Obj** element) {
  if (!IsMemberOf(element, r)) r.push_back(element);
}

// An equation whose right side is a list stands for that list.
Obj** listSide(Obj** obj) {
  // Only the right side is looked at: {1, 2} = L comes back whole, and ProcessList then refuses it
  // as its first operand.
  if (isEquals(obj) && isList(Slot(obj, 1))) return Slot(obj, 1);
  return obj;
}

bool isNumber(Obj** e) {
  if ((*e)->type == '-') return isNumber(Slot(e, 0));
  return (*e)->type == 'i' || (*e)->type == 'r';
}

bool isComplexNumber(Obj** e) {
  if (!IsConstant(e, nullptr)) return false;
  // The calculated value is discarded; what counts is whether calculating raises an error, and
  // that error is dropped so the caller can decide what to raise.
  if (oPROTECT(CalcToComplex(e)) == 0) return true;
  oDropError();
  return false;
}

// Whether the condition holds with its variable at the element's value;
// 13378 when the condition has no variable or the element no number.
bool holdsAt(Obj** condition, Obj** element) {
  Obj** var = GetAVariable(condition, nullptr, nullptr, 0, false);
  if (!isVar(var)) oError(kErrCannotSelectIn);
  const OwnedTree value{Calculate(DupObj(element))};
  if (!isNumber(value.tree) && !isComplexNumber(value.tree)) oError(kErrCannotSelectIn);
  const OwnedTree truth{Calculate(SubstAll(DupObj(condition), var, value.tree))};
  // A condition such as x = 2 may still be an equation after calculation, so its sides are
  // compared; any other condition holds when its calculated value is equivalent to 1.
  if (isEquals(truth.tree)) return Equivalent(Slot(truth.tree, 0), Slot(truth.tree, 1));
  const OwnedTree one{nOne()};
  return Equivalent(truth.tree, one.tree);
}

// Runs through B in the outer loop and A in the inner one, adding borrowed elements to r. The flag
// empty is cleared once the operation has something to give; for an intersection without a match
// it stays true.
void combine(std::vector<Obj**>& r, bool& empty, Obj** A, Obj** B, int code) {
  const int32_t nb = lengthOf(B);
  const int32_t na = lengthOf(A);
  std::vector<Obj**> aElements;
  for (int32_t j = 0; j < na; ++j) aElements.push_back(Slot(A, j));
  for (int32_t i = 0; i < nb; ++i) {
    Obj** b = Slot(B, i);
    for (int32_t j = 0; j < na; ++j) {
      Obj** a = Slot(A, j);
      switch (code) {
        case kOpUnionList:
          empty = false;
          // A's elements go in during the first outer turn and each b at the end of its own turn,
          // so {1, 2} with {2, 3} gives 1, 2, then 2 again, which is rejected, then 3.
          if (i == 0) appendNew(r, a);
          if (j == na - 1) appendNew(r, b);
          break;
        case kOpIntersectList:
          if (Equiv(b, a)) {
            empty = false;
            appendNew(r, b);
            // Ends the inner loop at the first match. The result follows the order of B: {1, 2, 3}
            // with {3, 1} gives {3, 1}.
            j = na;
          }
          break;
        case kOpXGivenYList:
          if (Equiv(b, a)) {
            empty = false;
            // Every matching a is kept, repeats included, so {1, 1, 2} given {1} yields {1, 1}.
            // This relies on B having no duplicates, which ProcessList sees to.
            r.push_back(a);
          }
          break;
        case kOpJoinList:
          empty = false;
          if (i == 0) r.push_back(a);
          if (j == na - 1) r.push_back(b);
          break;
        case kOpSelectInList:
          empty = false;
          // Each condition in B is tested on its own, so with two conditions an element meeting
          // both is added twice.
          if (holdsAt(b, a)) r.push_back(a);
          break;
        default: break;
      }
    }
  }
}

// The line or expression of a selected item: its prop's expression.
Obj** itemExpression(Obj** item) { return IsProp(item) ? Slot(item, 0) : item; }

bool isListItem(Obj** item) {
  Obj** e = item;
  if (IsProp(item)) {
    if (!IsEquation(item)) return false;
    e = Slot(item, 0);
    return IsRelational(e) || isVar(e);
  }
  return IsRelational(e) || isVar(e);
}

// The entry of the target variable, or -1.
int32_t GrabDumpVar(const Sel* sel) {
  for (int32_t i = 0; sel[i].obj; ++i) {
    if (isVar(itemExpression(sel[i].obj))) return i;
  }
  return -1;
}

int32_t selectionCount(const Sel* sel) {
  int32_t n = 0;
  while (sel[n].obj) ++n;
  return n;
}

// Folds the items into one tree owned by the caller. ProcessList gets a copy of each item and may
// return the accumulated tree itself, so the old one is disposed only when the result is a
// different tree. A null or empty result ends the fold, since later items could not change it.
Obj** accumulate(const std::vector<Obj**>& items, int opcode) {
  Obj** accumulated = nullptr;
  for (Obj** item : items) {
    Obj** next = ProcessList(accumulated, DupObj(item), opcode);
    if (next != accumulated) DispObj(accumulated);
    accumulated = next;
    if (!accumulated || IsUnk(accumulated)) break;
  }
  return accumulated ? accumulated : NewUnk();
}

// Puts the result in the place: the right side of the target variable's
// equation, else the whole expression.
void putResult(Obj** conc, Obj** result, bool intoRightSide) {
  Obj** place = Slot(conc, 0);
  if (intoRightSide && isEquals(place)) {
    DispObj(TakeObj1(place));
    SetObj1(place, result);
  } else {
    DispObj(TakeObj0(conc));
    SetObj0(conc, result);
  }
  // The expression at the root may just have been replaced, so the conclusion's own pointer to it
  // has to be set again.
  ConclusionOf(conc)->equation = Slot(conc, 0);
  DocumentHooks().markForReLayout(Slot(conc, 0));
}

// Used when there is no target variable and the whole expression is replaced. The steps pointer is
// nulled after disposal because a new step is remembered on this conclusion shortly afterwards.
void startFreshHistory(Obj** conc) {
  Conclusion* c = ConclusionOf(conc);
  DisposeSteps(static_cast<ManipStep*>(c->steps));
  c->steps = nullptr;
  c->unfounded = 0;
  c->checkForUnknowns = 1;
  c->errorcode = 0;
}

void DoProcessList(int opcode) {
  if (!TheSelection || !TheSelection[0].obj) return;
  BeginManipulating();
  // Every item is checked before a conclusion is made, so a refused selection leaves the
  // document's lines as they were.
  for (int32_t i = 0; TheSelection[i].obj; ++i) {
    if (!isListItem(TheSelection[i].obj)) return oErrorDialog(kErrNotAList);
  }
  const int32_t target = GrabDumpVar(TheSelection);
  const int32_t n = selectionCount(TheSelection);
  // A single list has nothing to be folded with; its union is the list without duplicates,
  // recorded as an ordinary one-line manipulation.
  if (opcode == kOpUnionList && n == 1) {
    ManipHooks().singleManipulate(UnionList, kOpUnionList);
    return;
  }
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  std::vector<Obj**> props;
  for (int32_t i = 0; i < n; ++i) props.push_back(GetSelProp(&saved[i]));
  // The conclusion is made from the target variable's line, or from the last selected line when
  // there is no target.
  const int32_t noted = target >= 0 ? target : n - 1;
  Sel from[2] = {saved[noted], {nullptr, 0}};
  ZeroTheSel();
  ManipHooks().makeConclusions(from, nullptr, 0, target < 0);
  Obj** conc = GetSelProp(&from[0]);
  DocumentHooks().activeDocumentChanged();
  DocumentHooks().resetUndo();
  if (target < 0) startFreshHistory(conc);
  ManipHooks().undoSave(conc, 0);
  ManipHooks().rememberStepSelection(conc, Slot(conc, 0), kSelWhole);
  std::vector<Obj**> items;
  for (int32_t i = 0; i < n; ++i) items.push_back(itemExpression(saved[i].obj));
  Obj** result = nullptr;
  // The error is held back so that the conclusion, already made, still gets an expression (an
  // empty slot), a recorded step and a redraw; oCheck receives it at the very end.
  const int16_t error = oPROTECT(result = accumulate(items, opcode));
  putResult(conc, result ? result : NewUnk(), target >= 0);
  for (Obj** prop : props) RememberStepContingent(conc, prop == conc ? conc : prop);
  const int32_t end = kContingenciesEnd;
  RememberAdditionalStepData(&end, 1);
  ManipHooks().rememberStep(static_cast<int16_t>(opcode), conc);
  Select(Slot(conc, 0), kSelWhole);
  DocumentHooks().reLayOutAndDraw(Slot(conc, 0));
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
  oCheck(error);
}

double realValue(Obj** e) { return CalcToReal(e); }

// The assumption name = (the table's values).
Obj** tableAsList(Obj** table) {
  const Table* record = TableOf(table);
  const int32_t n = record->domain1.nvalues;
  const bool complex = record->iscomplex;
  Obj** list = NewMatrix(1, n);
  for (int32_t i = 0; i < n; ++i) {
    const double* values = TableValues(table);
    // Complex values lie as pairs of real and imaginary parts, so entry 2 is read from positions 4
    // and 5.
    SetObj(list, i, complex ? NewComplex(cx{values[2 * i], values[2 * i + 1]}) : NewReal(values[i]));
  }
  return NewAssum(nEqual(DupObj(TableOf(table)->funcname), list));
}
}  // namespace

// Combines A with B, consuming B but leaving A to the caller. The result may be A itself, B when A
// is null, a new tree, or null after the message that an operand is no list.
Obj** ProcessList(Obj** A, Obj** B, int code) {
  if (!A) return B;
  if (IsUnk(A)) {
    DispObj(B);
    return A;
  }
  Obj** b = listSide(B);
  Obj** a = listSide(A);
  if (isVar(b)) {
    DispObj(B);
    return A;
  }
  OwnedTree heldB{B};
  if (code == kOpSelectInList && !isList(b)) {
    // A single condition is wrapped as a one-element list so that combine can loop over it. The
    // copy is taken before B is disposed because b can lie inside B.
    heldB.tree = b = nList(DupObj(b));
    DispObj(B);
  }
  if (code == kOpXGivenYList) {
    // Duplicates in b are removed first: {1, 2} given {1, 1} would otherwise find the 1 twice and
    // give {1, 1}.
    Obj** u = UnionList(DupObj(b));
    DispObj(heldB.tree);
    heldB.tree = b = u;
  }
  if ((!isList(b) && !IsUnk(b)) || !isList(a) || rowsOf(a) > 1 || (isList(b) && rowsOf(b) > 1)) {
    oErrorDialog(kErrNotAList);
    return nullptr;
  }
  // An empty second operand empties the result whatever the operation, so even the union of {1, 2}
  // with an empty slot is an empty slot.
  if (IsUnk(b)) return NewUnk();
  std::vector<Obj**> r;
  bool empty = true;
  combine(r, empty, a, b, code);
  return empty ? NewUnk() : listOf(r);
}

// Consumes obj and returns a new tree. In an equation the side that is a variable is kept as the
// target and always ends on the left, so {1, 1, 2} = L becomes L = {1, 2}. One empty slot among
// the elements makes the whole result an empty slot.
Obj** UnionList(Obj** obj) {
  CheckReCompile();
  OwnedTree held{obj};
  Obj** target = nullptr;
  Obj** list = obj;
  if (isEquals(obj)) {
    if (isVar(Slot(obj, 0))) {
      target = Slot(obj, 0);
      list = Slot(obj, 1);
    } else if (isVar(Slot(obj, 1))) {
      target = Slot(obj, 1);
      list = Slot(obj, 0);
    } else {
      list = isList(Slot(obj, 1)) ? Slot(obj, 1) : Slot(obj, 0);
    }
  }
  if (!isList(list) || rowsOf(list) > 1) return NewUnk();
  std::vector<Obj**> r;
  for (int32_t i = 0; i < lengthOf(list); ++i) {
    if (IsUnk(Slot(list, i))) return NewUnk();
    appendNew(r, Slot(list, i));
  }
  Obj** result = listOf(r);
  return target ? nEqual(DupObj(target), result) : result;
}

Obj** FlattenList(Obj** obj) {
  if (!isList(obj)) {
    oErrorDialog(kErrNotAList);
    return obj;
  }
  Obj** current = obj;
  // Each pass lifts one level: {1, {2, {3}}} becomes {1, 2, {3}}. Further passes, here giving {1,
  // 2, 3}, run only while AutoSimplifyMode is on.
  for (bool again = true; again;) {
    std::vector<Obj**> r;
    again = false;
    for (int32_t i = 0; i < lengthOf(current); ++i) {
      Obj** e = Slot(current, i);
      if (!isList(e)) {
        r.push_back(e);
        continue;
      }
      for (int32_t j = 0; j < lengthOf(e); ++j) {
        r.push_back(Slot(e, j));
        again = again || isList(Slot(e, j));
      }
    }
    // The elements in r point into current, so the copy must be made before current is disposed.
    Obj** flat = listOf(r);
    DispObj(current);
    current = flat;
    again = again && AutoSimplifyMode;
  }
  return current;
}

Obj** SortList(Obj** obj) {
  OwnedTree held{obj};
  if (!isList(obj) || rowsOf(obj) > 1) return NewUnk();
  std::vector<Obj**> r;
  std::vector<double> values;
  for (int32_t i = 0; i < lengthOf(obj); ++i) {
    // Only plain or negated number nodes are sorted; a quotient such as 1/2 makes the whole result
    // an empty slot.
    if (!isNumber(Slot(obj, i))) return NewUnk();
    r.push_back(Slot(obj, i));
    values.push_back(realValue(Slot(obj, i)));
  }
  for (size_t i = 1; i < r.size(); ++i) {
    // An insertion sort that moves values and elements together. The strict comparison leaves
    // equal values in their original order.
    for (size_t j = i; j > 0 && values[j] < values[j - 1]; --j) {
      std::swap(values[j], values[j - 1]);
      std::swap(r[j], r[j - 1]);
    }
  }
  return listOf(r);
}

Obj** ConvertTableToList(Obj** obj) {
  Obj** result = (*obj)->type == 'N' ? tableAsList(obj) : NewUnk();
  DispObj(obj);
  return result;
}

void DoUnionList() { DoProcessList(kOpUnionList); }
void DoIntersectList() { DoProcessList(kOpIntersectList); }
void DoXGivenYList() { DoProcessList(kOpXGivenYList); }
void DoJoinList() { DoProcessList(kOpJoinList); }
void DoSelectInList() { DoProcessList(kOpSelectInList); }
void DoFlattenList() { ManipHooks().singleManipulate(FlattenList, kOpFlattenList); }
void DoSortList() { ManipHooks().singleManipulate(SortList, kOpSortList); }

void DoConvertTableToList() {
  if (!TheSelection || !TheSelection[0].obj) return;
  Obj** table = RelationOf(TheSelection[0].obj);
  if ((*table)->type != 'N') return oErrorDialog(kErrNoTableSelected);
  // The list is inserted as a line of its own and the table stays, unlike in ConvertTableToList,
  // which consumes its table.
  Obj** assumption = tableAsList(table);
  InsertProp(assumption, table);
  DocumentHooks().reLayOutAndDraw(assumption);
  DocumentHooks().resetUndo();
  DocumentHooks().undoSavePropInsert(assumption);
  ManipHooks().scrollToSelection();
  DocumentHooks().activeDocumentChanged();
}

void ReProcessList(Obj** conc, const Sel*, const int32_t* data, int32_t nwords, int opcode) {
  CheckReCompile();
  std::vector<Obj**> items;
  // The numbers are read in recorded order, which matters because the fold is not symmetric:
  // swapping the operands of a join or a selection changes the result.
  for (int32_t i = 0; i < nwords && data[i] != kContingenciesEnd; ++i) items.push_back(Slot(GetStepContingent(conc, data[i]), 0));
  SetTheory((*conc)->parent);
  // Resets the theory on leaving the function, after putResult has run under the theory of the
  // conclusion's parent.
  struct Reset {
    ~Reset() { ResetTheory(); }
  } reset;
  putResult(conc, accumulate(items, opcode), true);
}
