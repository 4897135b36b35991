/*
 * Writes expression trees as text that can be typed back in. PutObj is the centre: it breaks long
 * lines, decides on brackets and calls the handler that TextMsg holds for the object's type, and
 * the handlers call PutObj again for their children. All output goes to putstream, which must be
 * set before anything is written; OpenMemoryStream and CloseMemoryStream do this for text wanted
 * in memory.
 */
#include "notebook/textwriter.h"

#include <cstdio>
#include <cstring>

#include "base/assert.h"
#include "base/ostream.h"
#include "base/reals.h"
#include "expr/construct.h"
#include "expr/keychars.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "expr/vardef.h"
#include "layout/forms.h"
#include "layout/parens.h"
#include "notebook/plotrecords.h"
#include "notebook/proprecords.h"
#include "notebook/tablerecord.h"

oOStream* putstream = nullptr;
// The byte count of putstream beyond which the next object may start on a new line.
int32_t ShouldNewLineHere = 0;
bool CopyDisplayedDigits = false;
MsgTable<TextHandler> TextMsg;

namespace {
constexpr int32_t kNewLineEvery = 45;

void put(const char* text) { putstream->putString(text); }
void putChar(char c) { putstream->putChar(c); }


// A root needs no brackets. Equal precedence counts as needing them, so a sum that is itself a
// term of a sum is written a+(b+c) and keeps its nesting when read back. The last test adds calls
// directly under '/' or 's', whatever their precedence.
bool needsParens(Obj** obj) {
  Obj** parent = (*obj)->parent;
  if (!parent) return false;
  if (NeedsParens(parent, obj)) return true;
  if (GetPreced((*obj)->type) <= GetPreced((*parent)->type)) return true;
  return (*obj)->type == ';' && ((*parent)->type == '/' || (*parent)->type == 's');
}

void txMissing(Obj**) { oASSERT(!"TextMsg: a kind without a text form"); }

// The letter that, after an apostrophe, types c back; 0 when c is written
// as it is (below 128, or an escape that would read back as another byte).
unsigned char escapeLetter(unsigned char c) {
  if (c < 128) return 0;
  const unsigned char letter = VoskToApostrophe(c);
  return letter && ApostropheToVosk(letter) == c ? letter : 0;
}

void txSym(Obj** obj) {
  for (const char* p = (*obj)->data.strval; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (const unsigned char letter = escapeLetter(c)) {
      putChar('\'');
      putChar(static_cast<char>(letter));
    } else {
      putChar(*p);
    }
  }
}

// Writes the name held by the variable's definition, as the reference carries no text of its own
// here.
void txVarRef(Obj** obj) { PutObj(VarDefOf(GetVarDef(obj))->name, false); }

void txInt(Obj** obj) { putstream->putF("%-1ld", static_cast<long>((*obj)->data.intval)); }

void txReal(Obj** obj) {
  char text[kStrvalSize];
  FormatReal((*obj)->data.realval, text, true, CopyDisplayedDigits ? 0 : 1);
  put(text);
}

void txNum(Obj** obj) {
  char text[kStrvalSize];
  // strncpy leaves no zero byte when the source fills the buffer, hence the explicit one after it;
  // longer text is cut.
  std::strncpy(text, (*obj)->data.strval, kStrvalSize - 1);
  text[kStrvalSize - 1] = 0;
  if (char* marker = std::strchr(text, static_cast<char>(kExponentMarker))) *marker = 'E';
  // A number kept as .5 is written 0.5.
  if (text[0] == '.') putChar('0');
  put(text);
}

void txUnk(Obj**) { putChar('?'); }

void txWild(Obj** obj) {
  putChar('?');
  putChar((*obj)->data.strval[0]);
}

// The child of an explicit bracket starts where the bracket does: no line
// break between them, so that a tree with and one without the bracket node
// write the same text.
void putObject(Obj** obj, bool maybeparens, bool mayBreak);
void txParen(Obj** obj) { putObject(Slot(obj, 0), false, false); }

void txFcall(Obj** obj) {
  PutObj(Slot(obj, 0), false);
  putChar('(');
  PutObj(Slot(obj, 1), false);
  putChar(')');
}

// Whether the text of obj ends in an empty slot's "?", which "..." or "-"
// after it would type as a number "?." or a negative slot.
bool endsInEmptySlot(Obj** obj) {
  // Follows the last child down, since its text ends the whole. For a+? the sum leads to the empty
  // slot and the answer is true. Brackets end the search, as do the listed types, whose text
  // closes with characters of their own, such as "!" or ")".
  for (;;) {
    if (IsUnk(obj)) return true;
    if (needsParens(obj) || IsLeaf(obj) || (*obj)->count == 0 || std::strchr("!a;|%${j)sxpl", (*obj)->type))
      return false;
    obj = Slot(obj, (*obj)->count - 1);
  }
}

void txAdd(Obj** obj) {
  if ((*obj)->count == 0) {
    putChar('0');
    oBeep();
    return;
  }
  PutObj(Slot(obj, 0), true);
  for (int32_t i = 1; i < (*obj)->count; ++i) {
    Obj** term = Slot(obj, i);
    // A negative term supplies its own sign, so a and -b give a-b rather than a sum with a
    // bracketed term. The operand's brackets are still judged against the '-' node, its parent.
    // After an empty slot the term is written whole behind a "+".
    if ((*term)->type == '-' && !endsInEmptySlot(Slot(obj, i - 1))) {
      putChar('-');
      PutObj(Slot(term, 0), true);
    } else {
      putChar('+');
      PutObj(term, true);
    }
  }
}

void txSub(Obj** obj) {
  putChar('-');
  PutObj(Slot(obj, 0), true);
}

// The operand, then a text after it.
void postfix(Obj** obj, const char* text) {
  PutObj(Slot(obj, 0), true);
  put(text);
}

void txFact(Obj** obj) { postfix(obj, "!"); }
void txAdjoint(Obj** obj) { postfix(obj, "^*"); }
void txIndex(Obj** obj) { txInfix(obj, "_"); }
void txDotProd(Obj** obj) { txInfix(obj, "*@"); }
void txCrossProd(Obj** obj) { txInfix(obj, "*#"); }
void txLe(Obj** obj) { txInfix(obj, "<="); }
void txNe(Obj** obj) { txInfix(obj, "<>"); }
void txGe(Obj** obj) { txInfix(obj, ">="); }
void txRange(Obj** obj) {
  if ((*obj)->count == 0) return putChar('?');
  for (int32_t i = 0; i < (*obj)->count; ++i) {
    Obj** operand = Slot(obj, i);
    if (i) put("...");
    // The last operand has no "..." after it and needs no such brackets. The operands ? and 5 give
    // (?)...5; PutObj is then told to add no brackets, as they are already there.
    const bool bracketed = i + 1 < (*obj)->count && endsInEmptySlot(operand);
    if (bracketed) putChar('(');
    PutObj(operand, !bracketed);
    if (bracketed) putChar(')');
  }
}

// These operators are written as their type character, made into a string for txInfix.
void txIx(Obj** obj) {
  const char op[] = {static_cast<char>((*obj)->type), 0};
  txInfix(obj, op);
}

void txMat(Obj** obj) {
  int rows, cols;
  GetDimensions(obj, &rows, &cols);
  // PutObj puts no brackets around an object without a parent, so a matrix standing alone writes
  // its own: two rows of two give (a,b;c,d). The slots run row by row, the entry at row r and
  // column c being r * cols + c.
  const bool alone = !(*obj)->parent;
  if (alone) putChar('(');
  for (int r = 0; r < rows; ++r) {
    if (r) putChar(';');
    for (int c = 0; c < cols; ++c) {
      if (c) putChar(',');
      PutObj(Slot(obj, r * cols + c), true);
    }
  }
  if (alone) putChar(')');
}

void txAbs(Obj** obj) { txOpFunction(obj, "abs"); }
void txSqrt(Obj** obj) { txOpFunction(obj, "sqrt"); }
void txRoot(Obj** obj) { txOpFunction(obj, "root"); }
void txConditional(Obj** obj) { txOpFunction(obj, "Conditional"); }
void txInteg(Obj** obj) { txOpFunction(obj, "Integral"); }
void txEvalAt(Obj** obj) { txOpFunction(obj, "EvaluateAt"); }
void txSum(Obj** obj) { txOpFunction(obj, "Summation"); }
void txProd(Obj** obj) { txOpFunction(obj, "PiProduct"); }

void txPartial(Obj** obj) {
  switch (StyleWord(obj)) {
    case 'd': txOpFunction(obj, "Derivative"); break;
    case 'u': txOpFunction(obj, "DOverDx"); break;
    case 'v': txOpFunction(obj, "POverPx"); break;
    default: txOpFunction(obj, "Diff"); break;
  }
}

void txLimit(Obj** obj) {
  switch (StyleWord(obj)) {
    case '+': txOpFunction(obj, "LimitP"); break;
    case '-': txOpFunction(obj, "LimitN"); break;
    default: txOpFunction(obj, "Limit"); break;
  }
}

void putObject(Obj** obj, bool maybeparens, bool mayBreak) {
  if (!obj) {
    putChar('?');
    return;
  }
  // The break is the escape, a line feed and a blank, which the reader's continueLine requires. It
  // falls only between objects, before any opening bracket, so no number or name is split. Arming
  // the mark afterwards counts the next stretch from behind the break.
  if (mayBreak && putstream->bytes > ShouldNewLineHere) {
    put("~\n ");
    ArmNewLineMark();
  }
  // The caller passes false where it has written brackets itself or the place needs none;
  // otherwise needsParens decides.
  const bool parens = maybeparens && needsParens(obj);
  if (parens) putChar('(');
  TextMsg[TypeIndex(obj)](obj);
  if (parens) putChar(')');
}

bool fillTextMsg() {
  // Each character of a key is a type served by that handler, so "*,/<=>^" gives seven types to
  // txIx. A new kind of expression needs an entry here, or writing it ends in txMissing.
  FillMsgTable<TextHandler>(TextMsg, txMissing,
                            {{"'", txSym},
                             {"v", txVarRef},
                             {"i", txInt},
                             {"r", txReal},
                             {"n", txNum},
                             {"?", txUnk},
                             {"`", txWild},
                             {"(", txParen},
                             {";", txFcall},
                             {"+", txAdd},
                             {"-", txSub},
                             {"!", txFact},
                             {"_", txIndex},
                             {"d", txDotProd},
                             {"c", txCrossProd},
                             {"a", txAdjoint},
                             {"m", txMat},
                             {"*,/<=>^", txIx},
                             {"[", txLe},
                             {"\\", txNe},
                             {"]", txGe},
                             {":", txRange},
                             {"|", txAbs},
                             {"%", txSqrt},
                             {"$", txRoot},
                             {"p", txPartial},
                             {"l", txLimit},
                             {"s", txSum},
                             {"x", txProd},
                             {"j", txInteg},
                             {")", txEvalAt},
                             {"{", txConditional}});
  InstallPropRecordWriters();
  InstallGraphRecordWriters();
  InstallTableRecordWriter();
  return true;
}
// The initializer exists to run fillTextMsg at program start. It must stay below the definition of
// TextMsg, since variables of one source file are initialized in the order they are defined.
const bool textMsgFilled = fillTextMsg();
}  // namespace

// Replaces putstream without keeping the former one, and leaves the line mark alone;
// ArmNewLineMark sets it for the new stream.
void OpenMemoryStream() { putstream = oNewOMemoryStream(512); }

char* CloseMemoryStream(int32_t* length) {
  char* text;
  // The cast holds only for a stream made by OpenMemoryStream, so the two calls must be paired.
  // Afterwards putstream is null and nothing may be written until it is set again.
  static_cast<oOMemoryStream*>(putstream)->finish(&text, length);
  putstream = nullptr;
  return text;
}

void ArmNewLineMark() { ShouldNewLineHere = putstream->bytes + kNewLineEvery; }

void PutObj(Obj** obj, bool maybeparens) { putObject(obj, maybeparens, true); }

// The operator goes between operands: a, b and c with "<=" give a<=b<=c. A single operand is
// written without it, and a node with none as an empty slot.
void txInfix(Obj** obj, const char* op) {
  if ((*obj)->count == 0) {
    putChar('?');
    return;
  }
  PutObj(Slot(obj, 0), true);
  for (int32_t i = 1; i < (*obj)->count; ++i) {
    put(op);
    PutObj(Slot(obj, i), true);
  }
}

// Each argument has brackets of its own and colons join them, as in root(a):(b), so PutObj is
// asked for none.
void txOpFunction(Obj** obj, const char* funcname) {
  put(funcname);
  for (int32_t i = 0; i < (*obj)->count; ++i) {
    if (i) putChar(':');
    putChar('(');
    PutObj(Slot(obj, i), false);
    putChar(')');
  }
}
