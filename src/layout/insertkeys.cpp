// What a key does when the node's handler passes it on: templates, names,
// numbers, operators, matrices, random numbers and indices; the editing of
// name and number text; deleting an empty slot; new assumptions.
#include <cmath>
#include <cstring>

#include "algebra/matrix.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/reals.h"
#include "base/zone.h"
#include "dialogs/namepalette.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "layout/scan.h"
#include "layout/snoop.h"
#include "layout/tableclicks.h"
#include "layout/typing.h"
#include "notebook/dependencies.h"
#include "notebook/indent.h"
#include "notebook/manipulate.h"
#include "notebook/nbinfo.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "numeric/nonscalar.h"

InsertIndexSettings InsertIndex;

namespace {
constexpr int16_t kErrNotAPair = 13394;

int32_t textLength(Obj** obj) { return static_cast<int32_t>(std::strlen((*obj)->data.strval)); }
// Text in this position is edited in place by InsStr whatever the selection code, and BSStr hands
// its deletions to TableBS.
bool isTableValue(Obj** obj) {
  Obj** parent = (*obj)->parent;
  return parent && (*parent)->type == 'N' && (*obj)->parentindex == 1;
}

Obj** oneCharText(uint8_t type) {
  const char text[2] = {static_cast<char>(thechar), 0};
  return type == 'n' ? NewNum(text) : NewSym(text);
}

// The template of a 0x4nnn code around x, with its focus; null when the
// code is not a template.
Obj** buildTemplate(int32_t code, Obj** x, Obj** v, bool varFound, Obj*** focus) {
  auto d = [] { return NewPredef(16); };
  Obj** t = nullptr;
  *focus = nullptr;
  auto limit = [&](char mark) {
    Obj** node = NewObj('l', 4 * kSlotSize);
    for (int32_t i = 0; i < 4; ++i) ObjWord(node, i) = nullptr;  // a new block holds what it held before
    (*node)->count = 3;
    SetObj(node, 0, v);
    SetObj(node, 1, varFound ? nZero() : NewUnk());
    SetObj(node, 2, x);
    // The mark goes into the word after the three operands, which is why the block has room for
    // four slots while count stays 3.
    ObjWord(node, 3) = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint8_t>(mark)));
    *focus = v;
    return node;
  };
  switch (code) {
    case 0x4004: t = NewUn('|', x); break;
    case 0x4202: t = NewBin('^', x, NewUnk()); break;
    case 0x4203: t = NewBin('_', x, NewUnk()); break;
    case 0x4301: t = NewBin('/', x, NewUnk()); break;
    case 0x4303: t = NewBin('$', x, NewUnk()); break;
    case 0x4304: t = NewUn('%', x); break;
    case 0x4600: t = NewNary('j', 3); SetObj(t, 0, nTimes(x, d(), v)); SetObj(t, 1, NewUnk()); SetObj(t, 2, NewUnk()); *focus = v; break;
    case 0x4800: t = NewUn('j', nTimes(x, d(), v)); *focus = v; break;
    case 0x4802: t = NewBin(']', x, NewUnk()); break;
    case 0x4803: t = NewBin('\\', x, NewUnk()); break;
    case 0x4804: t = NewBin('[', x, NewUnk()); break;
    case 0x4805: t = NewBin('c', x, NewUnk()); break;
    case 0x4806: t = NewBin('d', x, NewUnk()); break;
    case 0x4808: t = NewUn('a', x); break;
    case 0x480A: t = NewNary('s', 3); SetObj(t, 0, x); SetObj(t, 1, NewUnk()); SetObj(t, 2, NewUnk()); break;
    case 0x480C: t = NewUn('-', x); break;
    case 0x480D: { Obj** s = NewUnk(); t = nPlus(x, NewUn('-', s)); *focus = s; break; }
    case 0x480E: t = limit(' '); break;
    case 0x4810: t = NewBin(':', x, NewUnk()); break;
    case 0x4811: t = limit('+'); break;
    case 0x4812: t = limit('-'); break;
    case 0x4815: t = NewUn('j', x); break;
    case 0x4816: t = NewNary('j', 3); SetObj(t, 0, x); SetObj(t, 1, NewUnk()); SetObj(t, 2, NewUnk()); *focus = Slot(t, 1); break;
    default: return nullptr;
  }
  return t;
}

bool usesVariable(int32_t code) {
  return code == 0x4600 || code == 0x4800 || code == 0x480E || code == 0x4811 || code == 0x4812;
}

// A copy of the selected part, or of a selected leaf whole (place then
// covers the leaf), else a new empty slot.
Obj** selectedPart(Sel* sel, Sel* place) {
  Obj** x = ExtrSel(sel->obj, sel->whole, false);
  *place = *sel;
  // Widening the place to the whole leaf makes AttachLeaf replace it. If the place still named a
  // side of the leaf, the new tree would be multiplied onto it and the leaf would appear twice.
  if (!x && IsLeaf(sel->obj)) {
    x = DupObj(sel->obj);
    place->whole = kSelWhole;
  }
  return x ? x : NewUnk();
}

bool DoTemplate(Sel* sel) {
  // The second test turns away codes wider than 16 bits: 0x14004 passes the first mask but is no
  // template.
  if ((thechar & 0xF000) != 0x4000 || (thechar & ~0xFFFF)) return false;
  Sel place;
  Obj** x = selectedPart(sel, &place);
  Obj** v = nullptr;
  bool varFound = false;
  if (usesVariable(thechar)) {
    const bool isLimit = thechar == 0x480E || thechar == 0x4811 || thechar == 0x4812;
    // Shift skips the search for a variable and leaves an empty slot for it, except in limits,
    // which search regardless.
    if (!mShiftModifier || isLimit) v = GetIndepVariable(DupObj(x));
    varFound = v != nullptr;
    if (!v) v = NewUnk();
  }
  const bool xIsSlot = IsUnk(x);
  Obj** focus = nullptr;
  Obj** t = buildTemplate(thechar, x, v, varFound, &focus);
  if (!t) {
    DispObj(x);
    DispObj(v);
    return false;
  }
  if (!focus) focus = (*t)->count > 1 ? Slot(t, 1) : Slot(t, 0);
  // An empty slot standing for the selected part is filled first: a power of a selected name
  // focuses the exponent, a power of nothing focuses the base. 0x480D keeps the focus on its own
  // new slot.
  if (xIsSlot && thechar != 0x480D) focus = x;
  AttachLeaf(t, &place, focus, kSelWhole);
  return true;
}

bool DoWild(Sel* sel) {
  if ((thechar & 0xFF00) != 0x5500) return false;
  Obj** wild = NewWild(static_cast<char>(thechar & 0xFF));
  AttachLeaf(wild, sel, wild, kSelWhole);
  return true;
}

// A name of the palette of names: a copy of the definition's name, or for
// a function the call of it on the selected part (or an empty slot), which
// keeps the focus. A key without its definition beeps.
bool DoName(Sel* sel) {
  if ((thechar & 0xFF00) != 0x5600) return false;
  unsigned char isfunc = 0;
  Obj** name = GetNameFromKeyNum(thechar, &isfunc);
  if (!name) {
    oBeep();
    return true;
  }
  if (!isfunc) {
    Obj** copy = DupObj(name);
    AttachLeaf(copy, sel, copy, kSelWhole);
    return true;
  }
  Sel place;
  Obj** x = selectedPart(sel, &place);
  AttachLeaf(nFFcall(DupObj(name), x), &place, x, kSelWhole);
  return true;
}

// Climbs from the place through its parents, passing over as many matrices as the depth setting
// says; depth 0 stops at the innermost. cell trails m by one step, so at the stop it is the
// element of m that holds the place.
void DoInsertIJ(Sel* sel) {
  int32_t depth = InsertIndex.depth;
  Obj** cell = sel->obj;
  Obj** m = (*cell)->parent;
  while (m) {
    if ((*m)->type == 'm') {
      if (depth <= 0) break;
      --depth;
    }
    cell = m;
    m = (*m)->parent;
  }
  if (!m) oError(kErrNoEnclosingMatrix);
  int rows = 0, cols = 0;
  GetDimensions(m, &rows, &cols);
  const int32_t k = (*cell)->parentindex;
  // Elements are stored row by row and counted from 0: with 3 columns, element 5 is row 1, column
  // 2. Factors of 1 for columns and 10 for rows with a start of 11 then give 2 + 10 + 11 = 23.
  const int32_t row = k / cols, column = k - cols * row;
  Obj** index = NewInt(InsertIndex.colFactor * column + InsertIndex.rowFactor * row + InsertIndex.start);
  AttachLeaf(index, sel, index, kSelWhole);
}

void DoInsertRandom(Sel* sel) {
  const double s = oRandomSeeds[oWhichSeed];
  const double next = std::exp(s + 9.1);
  // The old seed is the value inserted, and the fraction of exp(s + 9.1) becomes the next one, so
  // seeds made here stay from 0 up to 1. From s = 0 the exponential is about 8955.293 and the next
  // seed about 0.293.
  oRandomSeeds[oWhichSeed] = next - std::floor(next);
  Obj** value = NewReal(s);
  AttachLeaf(value, sel, value, kSelWhole);
}

// The value commands 0x8001 to 0x8006: the selected part wrapped in a
// call of round, round up, round down, the real part, the imaginary part
// or the conjugate, as a new assumption after the place's prop, which is
// then calculated.
void DoValueShortcut(Sel* sel) {
  // Indexed by the key code less 0x8001, so 0x8004 picks entry 3, id 33. The caller must pass no
  // code outside 0x8001 to 0x8006.
  static constexpr int32_t kFunctionIds[] = {38, 37, 36, 33, 34, 42};
  Obj** x = ExtrSel(sel->obj, sel->whole, false);
  if (!x) x = DupObj(sel->obj);
  Obj** call = nFcall(kFunctionIds[thechar - 0x8001], NewUn('(', x));
  Obj** prop = NewAssum(call);
  ConclusionOf(prop)->definition = 0;
  InsertProp(prop, GetObjProp(sel->obj));
  if (FromKeyboard) UndoSavePropIns(prop);
  KChangeObj(call);
  ZeroTheSel();
  Select(call, kSelWhole);
  DoCalculate();
}

// Newton's method set up at the place: the seed and the variable declared
// in the place's theory when they are not, and the assumption
// NewtonSeed = 1 one outline level below the place's row.
void DoNewtonSetUp(Sel* sel) {
  Obj** theory = GetObjTheory(sel->obj);
  for (const char* name : {"NewtonSeed", "NewtonVar"}) {
    Obj** def = NameLookup(theory, name);
    if (!def || (*def)->type != 'V') Declare(name, 2, theory);
  }
  Obj** row = StartOfRowProp(sel->obj);
  Obj** equation = nEqual(NewSym("NewtonSeed"), nOne());
  Obj** prop = NewAssum(equation);
  ConclusionOf(prop)->definition = 0;
  // The line goes in after the prop holding the place, while its level is counted from the prop
  // that starts the row.
  InsertProp(prop, GetObjProp(sel->obj));
  (*prop)->level = static_cast<uint8_t>((*row)->level + 1);
  if (FromKeyboard) UndoSavePropIns(prop);
  KChangeObj(equation);
  ZeroTheSel();
  Select(prop, kSelWhole);
}

// The members of a copy of the selected pair, brackets around it skipped;
// 13394 when it holds fewer than two.
Obj** pairAt(const Sel* sel) {
  Obj** part = ExtrSel(sel->obj, sel->whole, false);
  if (!part) part = DupObj(sel->obj);
  while ((*part)->type == '(' && (*part)->count == 1) {
    // The content is taken out before the bracket node is disposed, so that it is not disposed
    // along with it.
    Obj** inner = TakeObj0(part);
    DispObj(part);
    part = inner;
  }
  if (IsLeaf(part) || (*part)->count < 2) {
    DispObj(part);
    oError(kErrNotAPair);
  }
  return part;
}

// The solution points of the selected pair: y declared in the place's
// theory when it is not, then y_1 = its first member below the place's
// row and y_2 = its second below that, each one outline level deeper than
// the row and derived from the line above it.
void DoSolutionPoints(Sel* sel) {
  Obj** pair = pairAt(sel);
  // Frees the copied pair when the function ends. The loop inserts duplicates of the members, so
  // no new line points into it.
  const struct Owned {
    Obj** tree;
    ~Owned() { DispObj(tree); }
  } owned{pair};
  // The place's node may be bound anew by the refresh; its lines stay.
  Obj** theory = GetObjTheory(sel->obj);
  const uint8_t level = static_cast<uint8_t>((*StartOfRowProp(sel->obj))->level + 1);
  Obj** above = GetObjProp(sel->obj);
  ZeroTheSel();
  Obj** def = NameLookup(theory, "y");
  if (!def || (*def)->type != 'V') {
    Declare("y", 2, theory);
    DoClarify();
  }
  for (int32_t k = 0; k < 2; ++k) {
    Obj** equation = nEqual(nIndex(NewSym("y"), NewInt(k + 1)), DupObj(Slot(pair, k)));
    Obj** prop = NewAssum(equation);
    InsertProp(prop, above);
    (*prop)->level = level;
    TxConclusion(prop, above);
    ConclusionOf(prop)->definition = 0;
    if (FromKeyboard) UndoSavePropIns(prop);
    KChangeObj(equation);
    Select(prop, kSelWhole);
    // The second line is inserted after the first and derived from it; without this step both
    // would follow the original line.
    above = prop;
  }
}
}  // namespace

// Puts newobj into the tree in one of three ways: in place of a range of operands, as a factor
// beside the node, or in place of the node itself. selobj, usually newobj or a part of it, gets
// the selection.
void AttachLeaf(Obj** newobj, Sel* sel, Obj** selobj, int32_t selwhole) {
  Obj** node = sel->obj;
  if (IsSumProductList(node) && IsSelRange(sel->whole)) {
    ForeModify(node);
    const int32_t n = (*node)->count;
    const int32_t start = GetSelStart(sel, n), end = GetSelEnd(sel, n);
    // When the range covers all operands the node itself is replaced, so no row with a single
    // operand is left behind.
    if (start == 0 && end == n) SetMe(node, newobj);
    else {
      // In a+b+c+d with the range 1 to 3, deleting leaves a+d and inserting x at 1 gives a+x+d.
      DeleteObj(node, start, end);
      InsertObj(node, start, newobj);
    }
    Select(selobj, selwhole);
    return KChangeObj(newobj);
  }
  // Beside an empty slot the new leaf fills it: a slot is no factor.
  const int w = IsUnk(node) ? 0 : SelWhence(sel);
  if (w != 0) {
    return MultiplyAt(sel, newobj, w > 0, selobj, selwhole);
  }
  ForeModify(node);
  SetMe(node, newobj);
  Select(selobj, selwhole);
  KChangeObj(newobj);
}

void DoSomethingElse(Sel* sel) {
  // These three recognise their keys by code range and answer false for others, so an unknown
  // 0x4nnn code still reaches the tests below.
  if (DoTemplate(sel) || DoName(sel) || DoWild(sel)) return;
  if ((thechar & 0xFF00) == 0x5200) return StickInMatrix(sel);
  const int cls = KeyCharMap(thechar);
  if (cls == 1 || cls == 2) {
    Obj** leaf = oneCharText(cls == 2 ? 'n' : '\'');
    // The code is start 1 in the high half and end 1 in the low half: a caret after the one
    // character, ready for the next.
    return AttachLeaf(leaf, sel, leaf, 0x10001);
  }
  if (thechar == '?') {
    Obj** slot = NewUnk();
    return AttachLeaf(slot, sel, slot, 1);
  }
  if (cls == 3) return DoNewOp(sel);
  if (cls == 5) return DoCloseParen(sel);
  if (IsScanCommand(thechar)) return ScanSelection(sel, thechar);
  switch (thechar) {
    case kCmdInsertIndex: return DoInsertIJ(sel);
    case kCmdSelIn: return SelIn(sel, false);
    case kCmdSelInFirst: return SelIn(sel, true);
    case kCmdSelOut: return SelOut(sel);
    case kCmdSelAll: return SelAll(sel->obj);
    case kCmdSelWhole: return SelWhole(sel);
    case kCmdSelectEverything: return SelectEverything();
    case kCmdNewLine:
    case kCmdNewField:
      if (NewLineNewField(sel)) return;
      break;
    case kCmdIndentLeft: return IndentLeft(sel);
    case kCmdIndentRight: return IndentRight(sel);
    case kCmdRandom: return DoInsertRandom(sel);
    case 0x8001: case 0x8002: case 0x8003: case 0x8004: case 0x8005: case 0x8006: return DoValueShortcut(sel);
    case 0x8007: return DoNewtonSetUp(sel);
    case 0x8008: return DoSolutionPoints(sel);
    default: break;
  }
  // A key that nothing takes selects the same place again, so the selection outlives it.
  if (!DoControlChar(thechar, sel->obj, sel->whole)) Select(sel->obj, sel->whole);
}

// Applies a key to each cell of the selected block. Operators go to the cells one by one, a letter
// or digit replaces their contents, and false leaves other keys to the caller.
bool MatrixKey(Sel* sel) {
  Obj** m = sel->obj;
  oZone block;
  GetSelMat(m, sel->whole, &block);
  int rows = 0, cols = 0;
  GetDimensions(m, &rows, &cols);
  const int cls = KeyCharMap(thechar);
  if (cls == 3) {
    for (int32_t r = block.top; r < block.bottom; ++r) {
      for (int32_t c = block.left; c < block.right; ++c) {
        // The element is looked up afresh for each cell, since the operator may have put a new
        // node in the slot.
        Sel cell = {Slot(m, r * cols + c), kSelWhole};
        DoNewOp(&cell);
      }
    }
    return true;
  }
  if (cls != 1 && cls != 2) return false;
  ForeModify(m);
  InsertMatrix(m, &block, oneCharText(cls == 2 ? 'n' : '\''));
  // Each cell gets its own caret after the new character, so the selection ends up with one entry
  // per cell.
  for (int32_t r = block.top; r < block.bottom; ++r) {
    for (int32_t c = block.left; c < block.right; ++c) SelectStr(Slot(m, r * cols + c), 1, 1);
  }
  KChangeObj(m);
  return true;
}

void InsStr(Sel* sel) {
  Obj** obj = sel->obj;
  // ExitStr sets 0x8000 on a text the user has stepped out of, and typing then no longer extends
  // it. Whole-node codes such as -2 have 0x4000 set as well, which tells them apart.
  const bool left = (sel->whole & 0x8000) && !(sel->whole & 0x4000);
  if ((!IsSelRange(sel->whole) || left) && !isTableValue(obj)) return DoSomethingElse(sel);
  const int32_t len = textLength(obj);
  const int32_t start = GetSelStart(sel, len), end = GetSelEnd(sel, len);
  // The new length is the old one less the replaced range plus one character, and the terminator
  // needs the last byte. The test precedes any change, so a text that is too long stays as it was.
  if (len - (end - start) + 1 > kStrvalSize - 1) {
    DeSizeObj(obj);
    Select(obj, kSelWhole);
    ErrorNObj(kErrTextTooLong, obj);
  }
  ForeModify(obj);
  // Assembled in a separate buffer because head and tail are read from the string being replaced:
  // x typed over 1 to 3 of "abcd" gives "axd" with the caret at 2.
  char text[kStrvalSize];
  std::memcpy(text, (*obj)->data.strval, start);
  text[start] = static_cast<char>(thechar);
  std::strcpy(text + start + 1, (*obj)->data.strval + end);
  std::strcpy((*obj)->data.strval, text);
  SelectStr(obj, start + 1, start + 1);
  KChangeObj(obj);
}

void BSStr(Sel* sel) {
  Obj** obj = sel->obj;
  if (isTableValue(obj)) return TableBS((*obj)->parent);
  const int32_t len = textLength(obj);
  int32_t start = GetSelStart(sel, len), end = GetSelEnd(sel, len);
  // A caret is widened to one character, before it for delete back and after it for clear. In
  // "abc" with the caret at 2, delete back removes 1 to 2 and leaves "ac".
  if (start == end && start > 0 && thechar == kCmdDeleteBack) start -= 1;
  else if (start == end && end < len && thechar == kCmdClear) end += 1;
  // Removing all the text puts an empty slot in the node's place, so no name or number with empty
  // text remains.
  if (start == 0 && end == len) {
    ForeModify(obj);
    return kReplaceObj(obj, NewUnk(), kSelWhole);
  }
  // The caret is at the very start with nothing to remove, so the node is selected whole and the
  // text is untouched.
  if (end < 1) return Select(obj, kSelWhole);
  ForeModify(obj);
  std::memmove((*obj)->data.strval + start, (*obj)->data.strval + end, len - end + 1);
  SelectStr(obj, start, start);
  KChangeObj(obj);
}

void ExitStr(Sel* sel) {
  Obj** obj = sel->obj;
  const int32_t len = textLength(obj);
  const int32_t start = GetSelStart(sel, len), end = GetSelEnd(sel, len);
  // The text is split only when both boundaries lie strictly inside it, since otherwise a factor
  // would be empty. "abc" with a caret at 1 becomes a times bc; the range 1 to 2 gives three
  // factors with the middle one selected.
  if (IsSelRange(sel->whole) && 0 < start && start < len && 0 < end && end < len && (*obj)->type != '`') {
    ForeModify(obj);
    const char* text = (*obj)->data.strval;
    auto part = [&](int32_t from, int32_t to) {
      char part[kStrvalSize] = {};
      std::memcpy(part, text + from, to - from);
      return (*obj)->type == 'n' ? NewNum(part) : NewSym(part);
    };
    Obj** product = start == end ? nTimes(part(0, start), part(start, len))
                                 : nTimes(part(0, start), part(start, end), part(end, len));
    SetMe(obj, product);
    if (start == end) SelectStr(product, 1, 1);
    else SelectStr(product, 1, 2);
    return KChangeObj(product);
  }
  // Without a split only the selection changes: the added bit sends the next key past the text
  // editing in InsStr. A whole three-letter name becomes 0x38003, an exited caret after its last
  // character.
  Select(obj, (IsSelRange(sel->whole) ? sel->whole : (len << 16 | len)) | 0x8000);
}

// Removes an empty slot by simplifying its parent: the slot is dropped where the parent can do
// without it, otherwise a remaining operand takes the parent's place or the parent is just
// selected.
void BSUnk(Sel* sel) {
  if (WentAway(sel)) return;
  Obj** slot = sel->obj;
  Obj** p = (*slot)->parent;
  if (!p) return;
  const int32_t i = (*slot)->parentindex;
  if (IsProp(p)) return Select(p, kSelWhole);
  ForeModify(p);
  auto replaceParent = [&](Obj** by) {
    if (IsSumProductList(p) || (*p)->type == 'm') Unselect(p);
    kReplaceObj(p, by, kSelWhole);
  };
  if (IsSumProductList(p)) {
    // With three or more operands the rest still form a row, and the caret stays at the gap: a+?+c
    // becomes a+c with the caret at 1.
    if ((*p)->count > 2) {
      DeleteObj(p, i, i + 1);
      SelectStr(p, i, i);
      return KChangeObj(p);
    }
    return replaceParent(TakeObj(p, 1 - i));
  }
  if ((*p)->type == 'm') {
    int rows = 0, cols = 0;
    GetDimensions(p, &rows, &cols);
    // A matrix of two cells gives way to its other cell, and one of a single cell to the empty
    // slot itself.
    if (rows * cols <= 2) return replaceParent(TakeObj(p, rows * cols == 2 ? 1 - i : 0));
    Sel caret;
    if (rows == 1) {
      DeleteCol(p, i);
      // The selected block has equal left and right edges, which is a caret between columns where
      // the deleted one stood.
      SetMatSel(&caret, p, 0, i, 1, i);
    } else if (cols == 1) {
      DeleteRow(p, i);
      SetMatSel(&caret, p, i, 0, i, 1);
    } else {
      // One cell cannot leave a grid of several rows and columns, so its column is selected and
      // nothing is deleted. With 3 columns, slot 4 selects column 1.
      SetMatSel(&caret, p, 0, i % cols, rows, i % cols + 1);
      return Select(p, caret.whole);
    }
    Select(p, caret.whole);
    return KChangeObj(p);
  }
  const uint8_t t = (*p)->type;
  const int32_t n = (*p)->count;
  // Operands after the first can be left out of these kinds, so the slot alone goes and the caret
  // moves behind the last remaining operand.
  if (i > 0 && (t == 'j' || (t == ')' && n == 3) || t == 's' || (t == 'x' && n > 2))) {
    DeleteObj(p, i, i + 1);
    Select(Slot(p, (*p)->count - 1), kSelCaretAfter);
    return KChangeObj(p);
  }
  // A sole operand, the slot itself, replaces its parent; of two, the other one does, so ?/b
  // becomes b.
  if (n == 1) return kReplaceObj(p, TakeObj(p, 0), kSelWhole);
  if (n == 2) return kReplaceObj(p, TakeObj(p, 1 - i), kSelWhole);
  Select(p, kSelWhole);
}

void InsAssume(Obj** someobj, bool standalone) {
  Obj** slot = NewUnk();
  Obj** prop = NewAssum(slot);
  InsertProp(prop, someobj);
  // With standalone false no undo record is made here, which leaves that to the caller.
  if (standalone && FromKeyboard) UndoSavePropIns(prop);
  Select(slot, kSelWhole);
  KChangeObj(slot);
  if (FromKeyboard) DeDrawNotebook(ActiveNotebook);
  ChangeNotebook();
}
