// Typing operators: where a typed operator goes in the tree, by the
// position of the place, precedence, guard and stop levels.
#include <algorithm>
#include <cstring>

#include "algebra/matrix.h"
#include "base/breath.h"
#include "base/error.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "layout/parens.h"
#include "layout/typing.h"
#include "notebook/notebook.h"

namespace {
// Set by DoNewOp or MultiplyAt before placement starts; the functions below read it instead of
// taking it as a parameter.
uint8_t typedOp = 0;   // the operator being typed
// Picks the second form of typedOp: for '+' the new operand is negated, for 'm' the matrix grows
// downwards instead of sideways, and for 'j' the node gets three children instead of one.
bool alternateform = false;

uint8_t CharToOp(int32_t c) {
  switch (c) {
    case 0xB2: return '[';
    case 0xAD: return '\\';
    case 0xB3: return ']';
    case 0xA4: return 'p';
    case '\\': return '%';
    case '{': case '[': return '(';
    case '@': return 's';
    case '#': return 'x';
    case '$': case 0xA2: return 'j';
    case '.': return ':';
    case ';': case ',': return 'm';
    case 0xA5: return 'd';
    case 0xA6: return 'c';
    case 0xA3: return 'a';
    case 0xD2: return ')';
    case 0xD3: return '{';
    case '-': case 0xD1: return '+';
    case 0xD0: return '-';
    default: return static_cast<uint8_t>(c);
  }
}

bool IsPrefixType(uint8_t type) { return IsUnaryType(type) && type != '!' && type != 'a'; }

// strchr also finds the closing NUL, so type 0 has to be ruled out separately.
bool IsGuardLevel(uint8_t type) { return !Fortranish && std::strchr("^_/!%$ajsxp|m)", type) && type; }

bool IsStopLevel(Obj** obj, Obj** subobj) { return NeedsParens(obj, subobj) || IsGuardLevel((*obj)->type); }

void selectFocus(Obj** selobj, int32_t whole, Obj** fallback) { Select(selobj ? selobj : fallback, whole); }

// The new operator node of the type being typed around obj and newsubobj.
Obj** BuildOp(Obj** obj, Obj** newsubobj, bool after) {
  int32_t n = typedOp == 'm' ? 2 : NNewSubObjs(typedOp);
  Obj** node = nullptr;
  if (typedOp == 'j') n = alternateform ? 3 : 1;
  if (typedOp == 'm') {
    node = alternateform ? NewMatrix(2, 1) : NewMatrix(1, 2);
    n = 2;
  } else {
    if (typedOp == '+') {
      n = 2;
      // Typing a - b builds a + (-b).
      if (alternateform) newsubobj = NewUn('-', newsubobj);
    }
    node = NewNary(typedOp, n);
  }
  (*node)->maybecollapse = 1;
  // One child leaves no place for newsubobj, so it is disposed of; DNOUnary passes a fresh slot on
  // these terms.
  if (n == 1) {
    DispObj(newsubobj);
    SetObj(node, 0, obj);
    return node;
  }
  // Places not filled below stay empty slots. For three children, after gives obj, newsubobj,
  // slot, and before gives slot, newsubobj, obj.
  for (int32_t i = 0; i < n; ++i) SetObj(node, i, NewUnk());
  if (after) {
    SetObj(node, 0, obj);
    SetObj(node, 1, newsubobj);
  } else {
    SetObj(node, n - 1, obj);
    SetObj(node, n - 2, newsubobj);
  }
  return node;
}

void EncloseInOp(Obj** parent, int32_t index, Obj** newsubobj, bool after) {
  ForeModify(Slot(parent, index));
  Obj** child = TakeObj(parent, index);
  Obj** op = BuildOp(child, newsubobj, after);
  SetObj(parent, index, op);
  ForeModify(op);
  KChangeObj(op);
}

// A list of the typed type gains a member, a matrix moves the selection to another cell or grows,
// and any other parent gets its child enclosed in a new node. For a matrix, selobj and whole are
// not used.
void InsertOp(Obj** parent, int32_t index, Obj** newobj, bool after, Obj** selobj, int32_t whole) {
  if ((*parent)->type == typedOp && IsSumProductList(parent)) {
    ForeModify(parent);
    if (typedOp == '+' && alternateform) newobj = NewUn('-', newobj);
    InsertObj(parent, index + after, newobj);
    KChangeObj(newobj);
    selectFocus(selobj, whole, newobj);
    return;
  }
  if ((*parent)->type == typedOp && typedOp == 'm') {
    DispObj(newobj);
    int rows = 0, cols = 0;
    GetDimensions(parent, &rows, &cols);
    // Cells lie row by row. In 2 rows of 3, index 1 only moves to slot 2; index 5 ends row 1, so a
    // column is added and the selection goes to 1 * 4 + 3 = 7.
    const int32_t row = index / cols;
    if (!alternateform) {
      if ((index + 1) % cols != 0) return Select(Slot(parent, index + 1), kSelWhole);
      ForeModify(parent);
      NewCol(parent);
      Select(Slot(parent, row * (cols + 1) + cols), kSelWhole);
    } else {
      if (row + 1 < rows) return Select(Slot(parent, (row + 1) * cols), kSelWhole);
      ForeModify(parent);
      NewRow(parent);
      Select(Slot(parent, rows * cols), kSelWhole);
    }
    KChangeObj(parent);
    return;
  }
  EncloseInOp(parent, index, newobj, after);
  selectFocus(selobj, whole, Slot(parent, index));
}

bool caretOrWidened(int32_t whole) { return whole == kSelWidened || whole == kSelCaretBefore || whole == kSelCaretAfter; }

// Climbs from the selected node to the first ancestor that ranks below the typed operator or stops
// the climb, and applies the operator to the child it came from. With '*' ranked above '+', typing
// '*' after b in a + b gives a + b * slot. The node has to lie below a prop, since index is set
// only by climbing.
void DoPrecedentOp(Sel* sel, Obj** newobj, bool after, Obj** selobj, int32_t whole) {
  const uint8_t p = GetPreced(typedOp);
  Obj** node = sel->obj;
  Obj** child = nullptr;
  int32_t index = -1;
  Obj** parent = (*node)->parent;
  // A caret beside a parenthesised node counts as outside its parentheses, so the climb begins at
  // the parent; child is still null there, which keeps the parentheses from stopping it.
  if (parent && NeedsParens(parent, node) && !IsGuardLevel((*parent)->type) && !IsProp(parent) &&
      caretOrWidened(sel->whole)) {
    index = (*node)->parentindex;
    node = parent;
  }
  while (!IsProp(node)) {
    const uint8_t q = GetPreced((*node)->type);
    // Equal precedence stops the climb only for '*', '+' and 'm', whose node can take another
    // member; other operators go on past it.
    const bool here = p > q || (p == q && std::strchr("*+m", typedOp)) || (child && IsStopLevel(node, child));
    if (here && index >= 0) return InsertOp(node, index, newobj, after, selobj, whole);
    child = node;
    index = (*node)->parentindex;
    node = (*node)->parent;
  }
  EncloseInOp(node, index, newobj, after);
  selectFocus(selobj, whole, Slot(node, index));
}

void DNONary(Sel* sel) {
  const int w = SelWhence(sel);
  Obj** node = sel->obj;
  Obj** s = NewUnk();
  if (w != 0) return DoPrecedentOp(sel, s, w > 0, s, kSelWhole);
  if (IsSumProductList(node) && IsSelRange(sel->whole)) {
    const int32_t n = (*node)->count;
    const int32_t start = GetSelStart(sel, n), end = GetSelEnd(sel, n);
    if (start < end && start == 0 && end == n) {
      return InsertOp((*node)->parent, (*node)->parentindex, s, true, s, kSelWhole);
    }
    if (start < end) {
      ForeModify(node);
      // The selected members become one member first: with start 1 and end 3, a + b + c + d turns
      // into a + (b + c) + d, and the operator applies to slot 1.
      Obj** group = ExtrObj(node, start, end);
      DeleteObj(node, start + 1, end);
      SetObj(node, start, group);
      return InsertOp(node, start, s, true, s, kSelWhole);
    }
    // An empty range lies between two members, and the operator goes to the one before it: start 2
    // gives slot 1.
    return InsertOp(node, std::max(0, start - 1), s, true, s, kSelWhole);
  }
  InsertOp((*node)->parent, (*node)->parentindex, s, true, IsUnk(node) ? node : s, kSelWhole);
}

// Removes the negation neg, its operand taking its place and selected.
void dropNegation(Obj** neg) {
  ForeModify(neg);
  Obj** operand = TakeObj0(neg);
  SetMe(neg, operand);
  Select(operand, kSelWhole);
  KChangeObj(operand);
}

void DNOUnary(Sel* sel) {
  const int w = SelWhence(sel);
  Obj** node = sel->obj;
  const bool prefix = IsPrefixType(typedOp);
  // These carets get a new operator with an empty slot of its own; the remaining ones, such as '-'
  // typed before an operand, take an existing operand through DoPrecedentOp.
  if ((w < 0 && (!prefix || typedOp == 'p')) || (w > 0 && prefix)) {
    Obj** slot = NewUnk();
    Obj** op = NewUn(typedOp, slot);
    return AttachLeaf(op, sel, slot, kSelWhole);
  }
  if (w != 0) return DoPrecedentOp(sel, NewUnk(), w > 0, nullptr, kSelCaretAfter);
  Obj** parent = (*node)->parent;
  const bool negation = typedOp == '-';
  if (!IsSumProductList(node) || !IsSelRange(sel->whole)) {
    // A second minus on a negation or on its operand takes the sign away instead of nesting
    // another.
    if (negation && (*node)->type == '-') return dropNegation(node);
    if (negation && parent && (*parent)->type == '-') return dropNegation(parent);
    EncloseInOp(parent, (*node)->parentindex, NewUnk(), false);
    return Select(node, sel->whole);
  }
  const int32_t n = (*node)->count;
  const int32_t start = GetSelStart(sel, n), end = GetSelEnd(sel, n);
  if (start == 0 && end == n) {
    if (negation && parent && (*parent)->type == '-') return dropNegation(parent);
    return InsertOp(parent, (*node)->parentindex, NewUnk(), true, node, kSelWhole);
  }
  ForeModify(node);
  // The operand is collected before its members are deleted, and op then fills the gap: a + b + c
  // with start 1 and end 3 becomes a + (-(b + c)).
  Obj** operand = start < end ? ExtrObj(node, start, end) : NewUnk();
  Obj** op = NewUn(typedOp, operand);
  DeleteObj(node, start, end);
  InsertObj(node, start, op);
  KChangeObj(op);
  Select(operand, kSelWhole);
}

// The product holding the slot becomes (or gains) an operator newop.
bool ReformMult(Obj** slot, uint8_t newop, bool flag) {
  Obj** product = (*slot)->parent;
  ForeModify(product);
  const int32_t i = (*slot)->parentindex;
  if ((*product)->count == 2) {
    (*product)->type = newop;
    return true;
  }
  if (i == 0) return false;
  // With flag the rest of the product becomes the left operand, otherwise only the factor before
  // the slot: a * b * slot becomes (a * b) d slot, or a * (b ^ slot).
  if (flag) {
    Obj** parent = (*product)->parent;
    const int32_t index = (*product)->parentindex;
    Obj** taken = TakeObj(product, i);
    DeleteObj(product, i, i + 1);
    Obj** rest = TakeObj(parent, index);
    SetObj(parent, index, NewBin(newop, rest, taken));
  } else {
    Obj** taken = TakeObj(product, i);
    DeleteObj(product, i, i + 1);
    Obj** before = TakeObj(product, i - 1);
    SetObj(product, i - 1, NewBin(newop, before, taken));
  }
  return true;
}

// Says whether DoColon may add a child past the last: up to three in all for 'j', ')' and 's',
// four for 'x', and no limit for a list.
bool growsAtEnd(Obj** p) {
  const uint8_t t = (*p)->type;
  const int32_t n = (*p)->count;
  if (t == 'j' || t == ')' || t == 's') return n <= 2;
  if (t == 'x') return n <= 3;
  return IsSumProductList(p);
}

// Searches depth first and left to right, skipping children of obj before index; leaves and 'v'
// nodes are not entered.
Obj** nextunk(Obj** obj, int32_t index) {
  if (!obj) return nullptr;
  if (IsUnk(obj)) return obj;
  if (IsLeaf(obj) || (*obj)->type == 'v') return nullptr;
  for (int32_t i = std::max(index, FirstSubObj(obj)); i < (*obj)->count; ++i) {
    if (Obj** found = nextunk(Slot(obj, i), 0)) return found;
  }
  return nullptr;
}
}  // namespace

void MultiplyAt(Sel* sel, Obj** newobj, bool after, Obj** selobj, int32_t whole) {
  // The shared state is set here as well, since this entry does not pass through DoNewOp.
  typedOp = '*';
  alternateform = false;
  DoPrecedentOp(sel, newobj, after, selobj, whole);
}

int SelWhence(const Sel* sel) {
  const int32_t whole = sel->whole;
  if (whole == kSelWhole || whole == kSelWidened) return 0;
  if (whole == kSelCaretAfter) return 1;
  if (whole == kSelCaretBefore) return -1;
  Obj** obj = sel->obj;
  if ((*obj)->type == 'm') {
    oZone block;
    GetSelMat(obj, whole, &block);
    int rows = 0, cols = 0;
    GetDimensions(obj, &rows, &cols);
    if (block.right != 0 && block.left == cols) return 1;
    if (block.right == 0) return -1;
    return 0;
  }
  int32_t len = 1;
  if ((*obj)->type == 'v') len = static_cast<int32_t>(std::strlen((*VarDefOf(GetVarDef(obj))->name)->data.strval));
  else if (IsStrVal(obj)) len = static_cast<int32_t>(std::strlen((*obj)->data.strval));
  else if (IsSumProductList(obj)) len = (*obj)->count;
  // The start is packed above the end: 0x00020002 on two members is start 2, end 2, which gives 1.
  // The start is tested first, so an empty string also gives 1.
  const int32_t start = (whole >> 16) & 0x7FFF, end = whole & 0x7FFF;
  if (start >= len) return 1;
  if (end <= 0) return -1;
  return 0;
}

void DoNewOp(Sel* sel) {
  typedOp = CharToOp(thechar);
  bool unary = IsUnaryType(typedOp);
  alternateform = thechar == ';' || thechar == '-' || thechar == 0xD1;
  if (thechar == 0xA2) {
    alternateform = true;
    unary = false;
  }
  // So far '-' stands for a subtraction. It becomes a negation on an empty slot, with the caret
  // before, or on a whole selection unless bit 0 of keyOptions is set; after an operand it still
  // subtracts. Code 0xD1 skips this choice.
  if (thechar == '-') {
    const bool onSlot = IsUnk(sel->obj);
    if (onSlot) {
      typedOp = '-';
      unary = true;
      alternateform = false;
    }
    const int w = SelWhence(sel);
    const bool option = ActiveNotebook && (ActiveNotebook->prefs.keyOptions & 1);
    if (!(w > 0 || (w == 0 && option))) {
      typedOp = '-';
      unary = true;
      alternateform = false;
    }
  }
  if (unary) DNOUnary(sel);
  else DNONary(sel);
}

bool SecondCharacter(Sel* sel, int32_t c) {
  Obj** slot = sel->obj;
  Obj** p = (*slot)->parent;
  if (!p) return false;
  const uint8_t t = (*p)->type;
  uint8_t becomes = 0;
  if (t == '<' && c == '=') becomes = '[';
  else if (t == '>' && c == '=') becomes = ']';
  else if (t == '<' && c == '>') becomes = '\\';
  else if (t == ':' && c == '.') becomes = ':';
  // A second '.' leaves the type at ':' but is still used up, so no further operator is built.
  if (becomes) {
    ForeModify(p);
    (*p)->type = becomes;
    Select(slot, kSelWhole);
    KChangeObj(p);
    return true;
  }
  if (t == '*' && (c == '*' || c == '@' || c == '#')) {
    const uint8_t newop = c == '*' ? '^' : c == '@' ? 'd' : 'c';
    if (!ReformMult(slot, newop, c != '*')) return false;
    Select(slot, kSelWhole);
    // ReformMult may have moved the slot into a new node, so its parent is read again.
    KChangeObj((*slot)->parent);
    return true;
  }
  // The second star made a * slot into a ^ slot; a third removes the exponent and leaves an 'a'
  // node with one child, so p is selected in place of the slot.
  if (t == '^' && c == '*' && (*slot)->parentindex == 1) {
    ForeModify(p);
    DeleteObj(p, 1, 2);
    (*p)->type = 'a';
    Select(p, kSelCaretAfter);
    KChangeObj(p);
    return true;
  }
  return false;
}

void DoColon(Obj** obj) {
  Obj** p = (*obj)->parent;
  if (!p) oError(kErrNoContainer);
  const int32_t first = FirstSubObj(p);
  int32_t i = (*obj)->parentindex;
  // Hidden children are passed over; after one turn over them all, the
  // parent itself is selected.
  for (int32_t turn = first; turn < (*p)->count; ++turn) {
    i += 1;
    if (i >= (*p)->count) {
      // Stepping past the last child adds an empty slot where the node can grow; otherwise the
      // step wraps to the first child.
      if (growsAtEnd(p)) {
        ForeModify(p);
        InsertObj(p, i, NewUnk());
        KChangeObj(Slot(p, i));
      } else {
        i = first;
      }
    }
    Obj** next = Slot(p, i);
    if (!(*next)->hidden) return Select(next, kSelWhole);
  }
  Select(p, kSelWhole);
}

// Looks for an empty slot to the right, one enclosing level at a time, then from the start of the
// prop, and at last falls back on DoColon.
void DoTab(Obj** obj, int32_t) {
  if (!obj) return;
  Obj** from = obj;
  // While a file with ReadingVersion 100 is read, slots found on the way out are ignored; only the
  // later search from the start of the prop can pick one.
  const bool passOver = !FromKeyboard && FromFile && ReadingVersion == 100;
  while (!IsProp(from) && (*from)->parent) {
    Obj** parent = (*from)->parent;
    if (IsProp(parent)) break;
    if (Obj** found = nextunk(parent, (*from)->parentindex + 1); found && !passOver) {
      if (FromKeyboard) ExposeThis(found);
      return Select(found, kSelWhole);
    }
    from = parent;
  }
  Obj** prop = IsProp(obj) ? obj : GetObjProp(obj);
  if (Obj** found = nextunk(prop, 0); found && found != obj) return Select(found, kSelWhole);
  DoColon(obj);
}

bool SelOutStopLevel(Obj** objin) {
  Obj** obj = objin;
  if (!(*obj)->parent) oError(kErrNoContainer);
  while ((*obj)->parent && !IsProp((*obj)->parent) && !IsStopLevel((*obj)->parent, obj)) obj = (*obj)->parent;
  Obj** parent = (*obj)->parent;
  // With no stop level on the way, an 'M' prop gets its expression selected, and another prop is
  // selected itself.
  if (IsProp(parent)) {
    Select((*parent)->type == 'M' ? obj : parent, kSelWhole);
    return true;
  }
  Select(parent, mShiftModifier ? kSelWhole : kSelCaretAfter);
  return true;
}

void DoCloseParen(Sel* sel) {
  Obj** node = sel->obj;
  // Such a selection is already outside node's parentheses, so the search starts one level up and
  // repeated closing moves outward.
  if ((*node)->parent && NeedsParens((*node)->parent, node) && caretOrWidened(sel->whole)) node = (*node)->parent;
  while ((*node)->parent && !IsProp((*node)->parent) && !NeedsParens((*node)->parent, node) &&
         (*node)->type != '(') {
    node = (*node)->parent;
  }
  Obj** parent = (*node)->parent;
  if (parent && (*parent)->type == ';') node = parent;
  Select(node, kSelCaretAfter);
}
