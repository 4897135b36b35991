// The key handlers by type code of the selected node, and the key classes.
#include <cstring>

#include "algebra/matrix.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/objmem.h"
#include "base/zone.h"
#include "dialogs/palette.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/keychars.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "expr/typetable.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/scan.h"
#include "layout/tableclicks.h"
#include "layout/typing.h"
#include "notebook/commentedit.h"
#include "notebook/dependencies.h"
#include "notebook/indent.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"

namespace {
using KeyHandler = void (*)(Sel*);

// The closing brackets are absent because KeyCharMap puts them in class 5.
constexpr const char* kOperatorChars = "!#$(*+,-./;<=>@[\\^_{|";

int32_t textLength(Obj** obj) { return static_cast<int32_t>(std::strlen((*obj)->data.strval)); }

// A name of the operators typed by name: its type and child count.
struct OpFunction {
  // Count before adjustment: for types 'l' and 'p' it includes the mark, which RecognizeOpFunction
  // subtracts again.
  uint8_t nargs;
  uint8_t optype;
  const char* name;
};
constexpr OpFunction OpFunctionList[] = {
    {1, '|', "abs"},        {1, '%', "sqrt"},    {2, '$', "root"},        {3, 'p', "Diff"},
    {3, 'p', "Partial"},    {3, 'p', "Derivative"}, {3, 'p', "POverPx"}, {3, 'p', "DOverDx"},
    {1, 'a', "Adjoint"},    {2, 'c', "CrossProduct"}, {2, 'd', "DotProduct"}, {1, '{', "Conditional"},
    {1, 'j', "Integral"},   {2, ')', "EvaluateAt"}, {3, 's', "Summation"}, {4, 'x', "PiProduct"},
    {4, 'l', "Limit"},      {4, 'l', "LimitP"},  {4, 'l', "LimitN"},
};

// The mark stored after the children of a limit or a derivative node.
void setMark(Obj** node, char mark) { ObjWord(node, (*node)->count) = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint8_t>(mark))); }

// Replaces a symbol whose text exactly matches a listed name by that operator with fresh unknowns,
// the first one in parentheses and selected. Without a match it returns false and the symbol is
// untouched.
bool RecognizeOpFunction(Obj** obj) {
  const char* name = (*obj)->data.strval;
  for (const OpFunction& f : OpFunctionList) {
    if (std::strcmp(f.name, name) != 0) continue;
    ForeModify(obj);
    int32_t n = f.nargs;
    // A document says how many children a sum or product has: ":" grows it.
    if (FromFile && (f.optype == 's' || f.optype == 'x')) n = f.optype == 's' ? 1 : 2;
    char mark = 0;
    // The first five letters are the same in all three names, so name[5] tells them apart: 'P' for
    // LimitP, 'N' for LimitN, the terminator for Limit. Each ends with three children.
    if (f.optype == 'l') {
      n -= 1;
      mark = name[5] == 'P' ? '+' : name[5] == 'N' ? '-' : 0;
    } else if (f.optype == 'p') {
      // One slot of the three is the mark. DOverDx and POverPx keep two children; Derivative, Diff
      // and Partial drop to one.
      n -= 1;
      if (!std::strcmp(name, "Derivative")) n -= 1, mark = 'd';
      else if (!std::strcmp(name, "DOverDx")) mark = 'u';
      else if (!std::strcmp(name, "POverPx")) mark = 'v';
      else n -= 1, mark = 'p';
    }
    // The extra slot lies beyond count, so code that walks the children does not meet the mark
    // stored there as if it were a node.
    Obj** node = NewObj(f.optype, (n + 1) * kSlotSize);
    (*node)->count = n;
    // All slots are null before the first NewUnk, so none holds a stray pointer while the others
    // are being filled.
    for (int32_t i = 0; i < n; ++i) (*node)->data.subobj[i] = nullptr;
    for (int32_t i = 0; i < n; ++i) SetObj(node, i, NewUnk());
    if (f.optype == 'l' || f.optype == 'p') setMark(node, mark);
    if (mark == 'u' || mark == 'v') SetObj(node, 1, NewUn('(', NewUnk()));
    // Taken before child 0 is wrapped: afterwards Slot(node, 0) is the parenthesis, and the
    // selection would land on that instead of the unknown inside it.
    Obj** focus = Slot(node, 0);
    SetObj(node, 0, NewUn('(', TakeObj0(node)));
    SetMe(obj, node);
    KChangeObj(node);
    Select(focus, kSelWhole);
    return true;
  }
  return false;
}

void kSym(Sel* sel) {
  Obj** obj = sel->obj;
  const int cls = KeyCharMap(thechar);
  const int32_t start = GetSelStart(sel, textLength(obj));
  // Holds only for a caret directly behind an apostrophe. The limit of 256 is needed because
  // ApostropheToVosk takes a single byte.
  const bool afterApostrophe = start > 0 && (*obj)->data.strval[start - 1] == '\'' && thechar != '\'' &&
                               thechar < 256 && IsSelRange(sel->whole);
  const unsigned char special = afterApostrophe ? ApostropheToVosk(static_cast<unsigned char>(thechar)) : 0;
  // In a document an apostrophe and any key of the pairs stands for the
  // special character, even a key that types an operator.
  if (cls == 1 || (FromFile && special)) {
    if (special) {
      // The start is in the high 16 bits. Moving it back by one selects the apostrophe, so InsStr
      // replaces it: a caret at 3 becomes the range 2 to 3.
      sel->whole = (start - 1) << 16 | (sel->whole & 0xFFFF);
      thechar = special;
    }
    return InsStr(sel);
  }
  if (IsDeleteCode(thechar)) return WentAway(sel) ? void() : BSStr(sel);
  if (thechar == ' ') return ExitStr(sel);
  const bool atEnd = IsSelRange(sel->whole) && GetSelStart(sel, textLength(obj)) >= textLength(obj);
  if ((thechar == '(' || thechar == '[' || thechar == '{') && (atEnd || sel->whole == kSelCaretAfter)) {
    Obj** def = NameLookup(GetObjTheory(obj), (*obj)->data.strval);
    // An opening bracket after such a declared name makes a call: f becomes f(?) with the unknown
    // selected. The test precedes RecognizeOpFunction, so a declaration wins over a listed
    // operator name.
    if (def && (*def)->type == 'V' && VarDefOf(def)->classpop.value == 5) {
      ForeModify(obj);
      Obj** slot = NewUnk();
      Obj** call = nFFcall(NewSym((*obj)->data.strval), NewUn('(', slot));
      SetMe(obj, call);
      KChangeObj(call);
      return Select(slot, kSelWhole);
    }
    if (RecognizeOpFunction(obj)) return;
  }
  DoSomethingElse(sel);
}

// Edits a number held as text. Digits go in at once; points, exponent letters and signs are taken
// only where they can continue the number, and otherwise act as ordinary keys.
void kNum(Sel* sel) {
  Obj** obj = sel->obj;
  const char* text = (*obj)->data.strval;
  const int32_t len = textLength(obj);
  const int cls = KeyCharMap(thechar);
  if (cls == 2) return InsStr(sel);
  if (IsDeleteCode(thechar)) {
    if (WentAway(sel)) return;
    BSStr(sel);
    // Deleting the mantissa can leave text that starts with the exponent marker; a 1 is put in
    // front so that it still reads as a number. BSStr may have removed the node, so the handle is
    // tested before its data is read. len dates from before the deletion and ensures room for the
    // added character.
    if (!oHandleWentAway(reinterpret_cast<ObjHandle>(obj)) && (*obj)->type == 'n' &&
        static_cast<unsigned char>((*obj)->data.strval[0]) == kExponentMarker && len < kStrvalSize - 1) {
      // Source and target overlap, hence memmove; the added 1 in the length carries the terminator
      // along.
      std::memmove((*obj)->data.strval + 1, (*obj)->data.strval, std::strlen((*obj)->data.strval) + 1);
      (*obj)->data.strval[0] = '1';
    }
    return;
  }
  // A second point is not inserted and falls through to the tests below.
  if (thechar == '.' && !std::strchr(text, '.')) return InsStr(sel);
  const bool left = (sel->whole & 0x8000) && !(sel->whole & 0x4000) && IsSelRange(sel->whole);
  const int32_t start = GetSelStart(sel, len), end = GetSelEnd(sel, len);
  const bool allText = start == 0 && end == len;
  // With the whole text selected, or the caret in the state called left, e, + and - do not belong
  // to the number and go on to the later handlers.
  if (IsSelRange(sel->whole) && !left && !allText) {
    const bool hasMarker = std::strchr(text, kExponentMarker) != nullptr;
    if ((thechar == 'E' || thechar == 'e') && !hasMarker) {
      thechar = kExponentMarker;
      return InsStr(sel);
    }
    // A sign belongs to the number only right behind the marker: after 2e a minus begins a
    // negative exponent, while after 25 it is an operator.
    if ((thechar == '+' || thechar == '-') && start > 0 && static_cast<unsigned char>(text[start - 1]) == kExponentMarker) {
      return InsStr(sel);
    }
  }
  // Comes before the test for a space, so in a table edit the space also goes to TableKeystroke.
  if (IsTableEditNumber(obj)) return TableKeystroke(sel);
  if (thechar == ' ') return ExitStr(sel);
  DoSomethingElse(sel);
}

// kNum reads data.strval, so the integer has to be decoded before any key is looked at.
void kInt(Sel* sel) {
  DecodeInt(sel->obj);
  kNum(sel);
}

// Decodes the value to text only for keys that can edit it; any other key leaves the node a real.
// DecodeReal gets the selection by address, and kNum continues with what it leaves there.
void kReal(Sel* sel) {
  if (KeyCharMap(thechar) == 2 || IsDeleteCode(thechar) || thechar == '.' || thechar == 'e' || thechar == 'E') {
    PreserveConclusion(sel->obj);
    DecodeReal(sel->obj, &sel->whole);
    DeSizeObj(sel->obj);
    return kNum(sel);
  }
  DoSomethingElse(sel);
}

// A reference whose definition is named by a plain symbol is decoded and then edited like any
// name. For another kind of name the definition is shown with an error.
void kVarRef(Sel* sel) {
  Obj** def = GetVarDef(sel->obj);
  Obj** name = def ? VarDefOf(def)->name : nullptr;
  if (name && (*name)->type == '\'') {
    DecodeVar(sel->obj);
    return kSym(sel);
  }
  ExposeAndSelectThis(def);
  if (name) Select(name, kSelWhole);
  ErrorNObj(kErrNotTypable, def);
}

void kWild(Sel* sel) {
  if (IsDeleteCode(thechar)) return kOther(sel);
  if (thechar == ' ') return ExitStr(sel);
  DoSomethingElse(sel);
}

// Deletes the selected operands; keys other than the delete codes are passed on.
void kNary(Sel* sel) {
  if (!IsDeleteCode(thechar)) return DoSomethingElse(sel);
  if (WentAway(sel)) return;
  Obj** obj = sel->obj;
  const int32_t n = (*obj)->count;
  int32_t start = GetSelStart(sel, n), end = GetSelEnd(sel, n);
  // A caret deletes the operand before it: at 2 the range becomes 1 to 2.
  if (start == end && start > 0) start -= 1;
  if (start == 0 && end == n) {
    ForeModify(obj);
    return kReplaceObj(obj, NewUnk(), kSelWhole);
  }
  // The caret is in front of the first operand, so there is nothing to delete and the whole node
  // is selected instead.
  if (end <= 0) return Select(obj, kSelWhole);
  ForeModify(obj);
  // A lone operand takes the node's place. With three operands and 1 to 3 selected, child 0
  // survives with the caret after it; with 0 to 2 selected, child 2 survives with the caret before
  // it.
  if (n - (end - start) == 1) {
    Obj** remaining = TakeObj(obj, start == 0 ? end : 0);
    return kReplaceObj(obj, remaining, start != 0 ? kSelCaretAfter : kSelCaretBefore);
  }
  DeleteObj(obj, start, end);
  CleanseSelection();
  SelectStr(obj, start, start);
  KChangeObj(obj);
}

void kMatrix(Sel* sel) {
  if (WentAway(sel)) return;
  Obj** m = sel->obj;
  oZone block;
  GetSelMat(m, sel->whole, &block);
  int rows = 0, cols = 0;
  GetDimensions(m, &rows, &cols);
  const bool wholeMatrix = block.top == 0 && block.left == 0 && block.bottom == rows && block.right == cols;
  if (!IsDeleteCode(thechar)) {
    // For selection codes -8 to -1 or a block of all cells the key acts on the matrix as a unit;
    // MatrixKey sees only partial blocks.
    if (sel->whole >= -8 && sel->whole <= -1) return kOther(sel);
    if (wholeMatrix) return kOther(sel);
    if (!MatrixKey(sel)) DoSomethingElse(sel);
    return;
  }
  if (wholeMatrix) {
    ForeModify(m);
    return kReplaceObj(m, NewUnk(), kSelWhole);
  }
  const bool fullColumns = block.top == 0 && block.bottom == rows;
  const bool fullRows = block.left == 0 && block.right == cols;
  if (fullColumns || fullRows) {
    int32_t first = fullColumns ? block.left : block.top;
    const int32_t last = fullColumns ? block.right : block.bottom;
    // An empty block is a caret between columns or rows and deletes the one before it. At the
    // outer edge first becomes -1, and the matrix is selected with no change.
    if (first == last) first -= 1;
    if (first < 0) return Select(m, kSelWhole);
    ForeModify(m);
    // Runs from the end backwards so that the indices still to be deleted stay valid.
    for (int32_t i = last - 1; i >= first; --i) fullColumns ? DeleteCol(m, i) : DeleteRow(m, i);
    GetDimensions(m, &rows, &cols);
    if (rows * cols == 0) return kReplaceObj(m, NewUnk(), kSelWhole);
    if (rows == 1 && cols == 1) return kReplaceObj(m, TakeObj0(m), kSelWhole);
    CleanseSelection();
    Sel caret;
    // An empty block at first: the caret stands where the deleted columns were, across all rows.
    if (fullColumns) SetMatSel(&caret, m, 0, first, rows, first);
    else SetMatSel(&caret, m, first, 0, first, cols);
    Select(m, caret.whole);
    return KChangeObj(m);
  }
  // Removing part of a row or column would break the rectangle, so the block is overwritten with
  // an unknown.
  ForeModify(m);
  InsertMatrix(m, &block, NewUnk());
  Select(m, sel->whole);
  KChangeObj(m);
}

// Handles keys for a selected row of the notebook. Commands and deletion are tried first, so only
// what remains is taken as typed text.
void kProp(Sel* sel) {
  Obj** obj = sel->obj;
  switch (thechar) {
    case kCmdIndentLeft: return IndentLeft(sel);
    case kCmdIndentRight: return IndentRight(sel);
    case kCmdSelIn: return SelIn(sel, false);
    case kCmdSelInFirst: return SelIn(sel, true);
    case kCmdSelOut: return SelOut(sel);
    case kCmdSelAll: return SelAll(obj);
    case kCmdSelectEverything: return SelectEverything();
    default: break;
  }
  if (IsScanCommand(thechar)) return ScanSelection(sel, thechar);
  if (IsDeleteCode(thechar)) return DelProp(sel);
  if (DoControlChar(thechar, obj, sel->whole)) return;
  if (IsEquation(obj)) {
    Obj** expr = Slot(obj, 0);
    // A filled equation is not overwritten: typing opens a new row with an unknown. An empty one
    // is typed into directly, so kUnk gets an unknown either way.
    if (!IsUnk(expr)) {
      Obj** prop = NewAssum(NewUnk());
      InsertProp(prop, obj);
      expr = Slot(prop, 0);
    }
    Sel slot = {expr, kSelWhole};
    return kUnk(&slot);
  }
  if ((*obj)->type == 'Q' && FromKeyboard) {
    SelectInComment(obj);
    return KeyComment(thechar);
  }
  Select(obj, sel->whole);
}

// The partial-derivative key typed into the denominator of (∂?)/(?): the
// slot takes the whole quotient's place, so that one partial derivative
// is typed there.
void joinPartialQuotient(Obj** slot) {
  Obj** paren = (*slot)->parent;
  Obj** quotient = paren && (*paren)->type == '(' ? (*paren)->parent : nullptr;
  if (!quotient || (*quotient)->type != '/') return;
  Obj** numerator = Slot(quotient, 0);
  if ((*numerator)->type != '(') return;
  Obj** partial = Slot(numerator, 0);
  // The partial derivative must still be empty; once something is typed in the numerator, the
  // quotient stays.
  if ((*partial)->type != 'p' || !IsUnk(Slot(partial, 0))) return;
  ForeModify(quotient);
  // The slot is taken out of its parenthesis before the quotient is replaced, so it does not go
  // away with the old quotient.
  SetMe(quotient, TakeObj(paren, (*slot)->parentindex));
  KChangeObj(slot);
}

void kMissing(Sel*) { oASSERT(!"a key handler for the type"); }

MsgTable<KeyHandler> KeyMsg;
bool keyMsgFilled = false;

// Runs once, from the first DoKey. Types in none of the strings get kMissing, so a new node type
// must be added to one of them.
void fillKeyMsg() {
  FillMsgTable(KeyMsg, kMissing,
               {{"'", kSym}, {"*+,", kNary}, {"?", kUnk}, {"ABCDFGHILMNOPQRSTVXYZ", kProp}, {"`", kWild},
                {"i", kInt}, {"m", kMatrix}, {"n", kNum}, {"r", kReal}, {"v", kVarRef},
                {"!#$%&()-/:;<=>[\\]^_acdfjlpsx{|", kOther}});
  keyMsgFilled = true;
}
}  // namespace

// Classes: 1 symbol character, 2 digit, 3 operator, 5 closing bracket, 0 anything else, including
// codes with bits in the second byte. The symbol test comes first and wins over the others.
int KeyCharMap(int32_t code) {
  if (code & 0xFF00) return 0;
  const unsigned char c = static_cast<unsigned char>(code);
  if (IsSymbolicChar(c)) return 1;
  if (c >= '0' && c <= '9') return 2;
  // The test for zero is needed because strchr also finds the terminator.
  if (c && std::strchr(kOperatorChars, c)) return 3;
  if ((c >= 0xA2 && c <= 0xA6) || c == 0xAD || c == 0xB2 || c == 0xB3 || (c >= 0xD0 && c <= 0xD3)) return 3;
  if (c == ')' || c == ']' || c == '}') return 5;
  return 0;
}

bool IsDeleteCode(int32_t code) { return code == kCmdDeleteBack || code == kCmdClear || code == kCmdCut; }

void DoKey(Sel* sel) {
  if (WentAway(sel)) return;
  if (!keyMsgFilled) fillKeyMsg();
  KeyMsg[TypeIndex(sel->obj)](sel);
}

// Puts newobj in the place of oldobj, at its old position, and selects it. The position is copied
// first because oldobj may not be usable after SetMe. Callers run ForeModify beforehand.
void kReplaceObj(Obj** oldobj, Obj** newobj, int32_t whole) {
  const oZone where = (*oldobj)->where;
  SetMe(oldobj, newobj);
  CleanseSelection();
  Select(newobj, whole);
  OffsetObj(newobj, where.left, where.top);
  KChangeObj(newobj);
}

void kOther(Sel* sel) {
  if (!IsDeleteCode(thechar)) return DoSomethingElse(sel);
  if (WentAway(sel)) return;
  ForeModify(sel->obj);
  kReplaceObj(sel->obj, NewUnk(), kSelWhole);
}

void kUnk(Sel* sel) {
  Obj** obj = sel->obj;
  if (IsDeleteCode(thechar) || thechar == 8) return BSUnk(sel);
  // SecondCharacter gets the first chance at a key, but only while the whole unknown is selected.
  if (sel->whole == kSelWhole && SecondCharacter(sel, thechar)) return;
  // A leading point starts a decimal: the unknown becomes "0." with the caret at 2, behind the
  // point.
  if (thechar == '.') {
    Obj** num = NewNum("0.");
    ForeModify(obj);
    SetMe(obj, num);
    SelectStr(num, 2, 2);
    return KChangeObj(num);
  }
  if (thechar == '?') return SelectStr(obj, 0, 1);
  // This is the range 0 to 1 that a typed ? selects, since the start in the high half is 0. So ?
  // followed by a makes the wildcard a; any other key acts as if typed after the unknown.
  if (sel->whole == 1) {
    if (thechar >= 'a' && thechar <= 'z') {
      Obj** wild = NewWild(static_cast<char>(thechar));
      ForeModify(obj);
      SetMe(obj, wild);
      SelectStr(wild, 1, 1);
      return KChangeObj(wild);
    }
    sel->whole = kSelCaretAfter;
  }
  if (thechar == 0xA4) joinPartialQuotient(obj);
  DoSomethingElse(sel);
}

// Deletes a row together with the rows PropAndKids counts under it, then finds a new selection.
void DelProp(Sel* sel) {
  if (WentAway(sel)) return;
  Obj** prop = sel->obj;
  Obj** theory = (*prop)->parent;
  const int32_t head = (*prop)->parentindex;
  const int32_t end = PropAndKids(theory, head);
  bool definitionGone = false;
  for (int32_t n = end - head; n > 0; --n) {
    // The index stays at head, because each deletion moves the next row up into that place.
    Obj** row = Slot(theory, head);
    oTakeABreath();
    // Kept by the undo record, the row is what rested on it rests on again.
    const bool kept = UndoKeepPropDel(row);
    PropFuneral(row);
    LiteDeSize(row);
    // The type has to be read before the row is deleted; the palette is then laid out once, after
    // the loop.
    definitionGone = definitionGone || (*row)->type == 'V';
    Unselect(row);
    // A row kept for undo is taken out of its slot first, so that DeleteObj removes only the slot.
    if (kept) TakeObj(theory, head);
    DeleteObj(theory, head, head + 1);
    oTakeABreath();
  }
  DeDrawNotebook(ActiveNotebook);
  if (definitionGone) LayoutNamesInPalette();
  CleanseSelection();
  const int32_t first = FirstProp(theory);
  // The selection goes to the nearest visible row above, else to the first remaining row, else to
  // the theory itself unless its type is 'M'.
  for (int32_t i = head - 1; i >= first; --i) {
    if (!(*Slot(theory, i))->hidden) return Select(Slot(theory, i), kSelWhole);
  }
  if ((*theory)->count > first) return Select(Slot(theory, first), kSelWhole);
  if ((*theory)->type != 'M') Select(theory, kSelWhole);
}
