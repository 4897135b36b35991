/*
 * Turns a run of binary equation records into a tree of boxes by recursive descent. MathTypeToTree
 * resets the shared state and readEquation takes the first line or pile; rdString reads one nested
 * line into a fresh row, and rdOpcode hands each record in it to the reader for characters,
 * templates, piles or matrices, which add their box to curstring. The readers share one cursor,
 * here, so the order of the calls must be the order of the records. An error only sets a flag; the
 * readers then return filler boxes, and MathTypeToTree throws the tree away.
 */
#include "eqedit/mathtype.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/errordialog.h"
#include "base/fonttable.h"
#include "boxes/char.h"
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/typestyle.h"

namespace {
constexpr int kMaxDepth = 500;
// A longer run in one font goes on in a new word: 300 characters give words of 254 and 46.
constexpr int32_t kMaxWord = 254;
constexpr uint8_t kNoFont = 255;
constexpr uint8_t kSpacingFont = 152, kTabFont = 151, kExtraFont = 139;
constexpr uint8_t kPrime = 0xA2;
// Record tags.
constexpr uint8_t kEnd = 0, kLine = 1, kTemplate = 3, kPile = 4, kMatrix = 5, kFont = 8, kSize = 9;
constexpr uint8_t kNullLine = 17;
constexpr uint8_t kMathMode = 16, kEmbellished = 32;

// The position of a character in its table is its fence code: '(' is 1 on the left, ')' is 1 on
// the right. strchr finds the first '?', so position 8 never comes out of a lookup.
const char kLeftCodes[] = "?({ea\xEB\xE9[?]c";
const char kRightCodes[] = "?)}fb\xFB\xF9]?[d";
// Embellishment type to mark: below 32 a mark of kind 16 + v, 32 to 47
// an overstrike of the character v, 48 and up v - 48 primes.
constexpr uint8_t kMarkTab[] = {0, 0, 1, 2, 9, '1', '2', '1', 3, 7, '/', 4, 10, 5,
                                4, 10, '-', 6, '3', 8, 8, 0, 0, 0, 0, 0, 0, 3};

// The importer's state for one import.
const uint8_t* data = nullptr;
int32_t length = 0;
int32_t here = 0;
// The row being filled. rdString swaps in a new one for each nested line and puts the old one
// back.
eString* curstring = nullptr;
// The word in the last slot of curstring while more characters may join it, else null.
eWord* curword = nullptr;
// Font of the last character added in whatever line; rdString does not reset it.
uint8_t curmtfont = kNoFont;
// mterror stops the readers, minormterror lets them go on to the end; either one discards the
// result.
bool mterror = false, minormterror = false;
int depth = 0;

// The byte k ahead; running out of data is a format error and reads 0,
// the end record, so that every reader stops.
uint8_t byteAt(int32_t k = 0) {
  if (here + k >= length || here + k < 0) {
    mterror = true;
    return kEnd;
  }
  return data[here + k];
}
// Stops at length, so too large a count leaves the cursor at the end, where the next byteAt
// reports the error.
void skip(int32_t n) { here = std::min(here + n, length); }
// The tag is 2, plus 16 for math mode and 32 when embellishments follow.
bool isCharTag(uint8_t tag) { return tag == 2 || tag == 18 || tag == 34 || tag == 50; }

// Passes over one font, size, spacing-kind or null-line record; false at
// any other record.
bool skipJunkRecord(bool fontsToo) {
  const uint8_t tag = byteAt();
  if (tag == kFont && fontsToo) {
    // Takes the tag and two bytes, then a name up to its zero byte, which the last skip takes.
    skip(3);
    while (!mterror && byteAt() != 0) skip(1);
    skip(1);
  } else if (tag == kSize) {
    const uint8_t kind = byteAt(1);
    // The kind byte decides the length of the whole record, tag included.
    skip(kind == 101 ? 4 : kind == 100 ? 5 : 3);
  } else if ((tag >= 10 && tag <= 14) || tag == kNullLine) {
    skip(1);
  } else {
    return false;
  }
  return true;
}

void rdJunk() {
  while (!mterror && skipJunkRecord(true)) {
  }
}

// Takes the end record that closes a line, template, pile or matrix. Font and size records may
// stand before it; any other record there is a format error.
void expectEnd() {
  rdJunk();
  if (byteAt() != kEnd) mterror = true;
  skip(1);
}

// The defaults are what a caller gets after an error; '?' maps to fence code 0.
struct PickedChar {
  uint8_t font = 0;
  char c = '?';
};
// Takes the three bytes of the character only; embellishment records behind it are left to rdChar.
PickedChar pickupChar() {
  rdJunk();
  PickedChar picked;
  if (!isCharTag(byteAt())) {
    mterror = true;
    return picked;
  }
  picked.font = byteAt(1);
  picked.c = static_cast<char>(byteAt(2));
  skip(3);
  return picked;
}

tsts symbolStyle() {
  tsts ts = TheZeroTypeStyle;
  std::strcpy(ts.spec.family, oUseQorbel ? "Qorbel" : "Symbol");
  tsSetItalic(&ts, 0);
  return ts;
}
eWord* neutralWord(const char* text) { return eNewWord(text, 0, &TheZeroTypeStyle, 0); }
eWord* symbolWord(const char* text) {
  const tsts ts = symbolStyle();
  return eNewWord(text, 0, &ts, 0);
}
eWord* oneCharWord(char c, bool symbol) {
  const char text[2] = {c, '\0'};
  return symbol ? symbolWord(text) : neutralWord(text);
}
ePseudo* pseudo(char type) { return eNewPseudo(type, nullptr, 0); }
eString* rowOf(std::initializer_list<eExpr*> boxes) {
  eString* row = eNewString(0);
  for (eExpr* box : boxes) row = row->replaceString(row->count, row->count, box);
  return row;
}
// Returns a box so that reading can go on, while the flag makes MathTypeToTree drop the whole tree
// at the end.
eExpr* unconvertible() {
  minormterror = true;
  return neutralWord("?");
}

eExpr* MakeMTExtraChar(char c) {
  switch (c) {
    case 'C': return symbolWord("P");
    case 'I': return symbolWord("\xC7");
    case 'U': return symbolWord("\xC8");
    case 'K': return neutralWord("...");
    case 'L': return pseudo('-');
    case 'M': return pseudo('|');
    case 'N': return pseudo('/');
    case 'O': return pseudo('\\');
    case 'h': return pseudo('h');
    case 'l': return pseudo('l');
    default: return neutralWord("?");
  }
}

eExpr* spacingChar(char c) {
  switch (c) {
    case 1: return eNewBlank();
    case 2: return rowOf({pseudo('t'), pseudo('t')});
    case 4: return pseudo('s');
    case 5: return rowOf({pseudo('s'), pseudo('s'), pseudo('s'), pseudo('s')});
    case 8: return pseudo('t');
    default: return unconvertible();
  }
}

// The font code alone picks the conversion, and c is read differently under each: 9 counts as a
// tab only in font 151.
eExpr* MakeSingleChar(uint8_t font, char c) {
  switch (font) {
    case 129: case 130: case 131: case 135: case 136: case 137: case 138: return oneCharWord(c, false);
    case 132: case 133: case 134: return oneCharWord(c, true);
    case kExtraFont: return MakeMTExtraChar(c);
    case kTabFont:
      if (c == 9) return pseudo('T');
      minormterror = true;
      return eNewBlank();
    case kSpacingFont: return spacingChar(c);
    default: return unconvertible();
  }
}

eString* asRow(eExpr* box) { return box->isString() ? static_cast<eString*>(box) : eNewStr1(box); }

// One embellishment record on the box.
eExpr* embellish(eExpr* box) {
  const uint8_t type = byteAt(1);
  skip(2);
  // Types past the table read 0 and give mark 16. Type 6 reads '2', which is 50, and so appends 50
  // - 48 = 2 primes.
  const uint8_t v = type < sizeof kMarkTab ? kMarkTab[type] : 0;
  eString* row = asRow(box);
  if (v < 32) return eNewMark(row, 16 + v);
  if (v < 48) return eNewOverstrike(row, eNewStr1(oneCharWord(static_cast<char>(v), false)));
  const std::string primes(v - 48, static_cast<char>(kPrime));
  return row->replaceString(row->count, row->count, symbolWord(primes.c_str()));
}

// A box as the current row's new last slot, a row's children spliced.
void addBox(eExpr* box) {
  // Only a word can take further characters, so a box of another kind ends the run.
  eWord* word = box->isWord() ? static_cast<eWord*>(box) : nullptr;
  curstring = curstring->replaceString(curstring->count, curstring->count, box);
  curword = word;
}

// A marked character needs a box of its own, since its embellishments apply to the whole box.
bool extendsWord(const PickedChar& picked, bool marked) {
  return curword && curmtfont == picked.font && !marked && curword->charcount < kMaxWord;
}

void rdChar(bool mathmode, bool marked) {
  const PickedChar picked = pickupChar();
  if (mterror) return;
  if (extendsWord(picked, marked)) {
    const char one[2] = {picked.c, '\0'};
    curword = curword->replace(curword->charcount, curword->charcount, one);
    return;
  }
  // The box is made before its embellishments are read, because each of them wraps or extends the
  // result of the one before.
  eExpr* box = MakeSingleChar(picked.font, picked.c);
  while (marked && !mterror && byteAt() != kEnd) box = embellish(box);
  // Takes the end record of the embellishment list.
  if (marked) skip(1);
  // Tab and spacing characters bring their own space, so a font change to or from them adds none.
  const bool spaced = picked.font != kTabFont && picked.font != kSpacingFont && curmtfont != kTabFont &&
                      curmtfont != kSpacingFont;
  // In math mode a change of font puts a pseudo 's' between the boxes: a 131 after a 129 gets one,
  // the first box of a row does not. When a full word is split the font stays the same, so no
  // space appears inside the run.
  if (picked.font != curmtfont && spaced && curstring->count > 0 && mathmode) addBox(pseudo('s'));
  addBox(box);
  curmtfont = picked.font;
}

eString* rdString();

void rdPile();
void rdMatrix();
void rdTemplate();

// One object of a line; false at its end or after a format error.
bool rdOpcode() {
  // Running out of data reads as the end tag and sets mterror, so both tests below stop the line.
  const uint8_t tag = byteAt();
  if (mterror || tag == kEnd) return false;
  if (isCharTag(tag)) {
    rdChar(tag & kMathMode, tag & kEmbellished);
  } else if (tag == kTemplate) {
    rdTemplate();
  } else if (tag == kPile) {
    rdPile();
  } else if (tag == kMatrix) {
    rdMatrix();
  } else if (!skipJunkRecord(false)) {
    mterror = true;
  }
  return !mterror;
}

// Fills curstring from one line record, or from a pile standing in its place, which becomes a box
// of the row. Any other record is a format error.
void readLine() {
  rdJunk();
  const uint8_t tag = byteAt();
  if (tag == kLine) {
    skip(1);
    while (rdOpcode()) {
    }
    if (!mterror) expectEnd();
  } else if (tag == kPile) {
    rdPile();
  } else {
    mterror = true;
  }
}

eString* rdString() {
  // After an error a placeholder is returned without reading, so callers always get a row and need
  // no null test.
  if (mterror) return eNewQuest(0, false);
  // Each nesting of templates, piles and matrices passes through here, so this one count bounds
  // the recursion of all readers.
  if (depth >= kMaxDepth) {
    mterror = true;
    return eNewQuest(0, false);
  }
  ++depth;
  eString* kept = curstring;
  // Cleared before and after the nested line, so that no character joins a word of another row.
  curword = nullptr;
  curstring = eNewString(0);
  readLine();
  eString* row = curstring;
  curstring = kept;
  curword = nullptr;
  --depth;
  return row;
}

// A template's box as the current row's new last slot.
void addTemplate(eExpr* box) {
  // The closing end record is taken first; the box joins the row even when that fails.
  expectEnd();
  addBox(box);
}

eExpr* rdFence(uint8_t variation) {
  // The content comes first in the record, then the left character unless variation is 2, then the
  // right one unless it is 1.
  eString* line = rdString();
  const char left = variation != 2 ? pickupChar().c : '?';
  const char right = variation != 1 ? pickupChar().c : '?';
  auto code = [](const char* table, char c) {
    // strchr would find the terminator for a zero character, so zero is sent to code 0 by hand.
    const char* found = c ? std::strchr(table, c) : nullptr;
    return found ? static_cast<int>(found - table) : 0;
  };
  // The left code goes into the high four bits and the right code into the low four: '[' with ')'
  // gives 7 * 16 + 1 = 113. PutFenceText and FenceFU take it apart again.
  return eNewFence(line, code(kLeftCodes, left) * 16 + code(kRightCodes, right));
}

eExpr* rdIntegral(int nlimits, bool overunder, bool loop, int nintegrals) {
  eString* integrand = rdString();
  eString* lower = nlimits >= 1 ? rdString() : eNewBlank();
  eString* upper = nlimits == 2 ? rdString() : eNewBlank();
  // The sign characters are read only to reach the end record; the count is known from the
  // selector.
  for (int i = 0; i < nintegrals; ++i) pickupChar();
  eIntegral* integral = eNewIntegral(3, integrand, lower, upper);
  // The low bits hold the number of signs less one, as IntegralStringNumber expects: a double loop
  // integral with limits over and under gives 1 + 16 + 32 = 49.
  integral->info = (nintegrals - 1) + (loop ? 16 : 0) + (overunder ? 32 : 0);
  return integral;
}

eExpr* rdSummation(bool overunder, uint8_t h2) {
  eString* operand = rdString();
  // The reads follow the record: operand, lower limit, upper limit, operator. A limit the
  // variation leaves out becomes a blank and reads nothing.
  eString* lower = overunder && h2 == 2 ? eNewBlank() : rdString();
  eString* upper = h2 == 1 ? rdString() : eNewBlank();
  const PickedChar op = pickupChar();
  // Slot 0 is the operand, 1 the operator as base, 2 the lower and 3 the upper limit.
  eSSScript* box = eNewSSScript(nullptr, asRow(MakeSingleChar(op.font, op.c)), lower, 4);
  box->set(0, operand);
  box->set(3, upper);
  // Bit 4 says that slot 0 is a trailing operand. Adding 10, that is 8 and 2, makes slots 2 and 3
  // under- and overscripts instead of right-hand scripts.
  box->info = 4 | (overunder ? 10 : 0);
  return box;
}

// The last box of the current row, taken out of it, as a row.
eString* takeLastBox() {
  if (curstring->count == 0) return eNewBlank();
  // take empties the slot and replace then closes the gap, so the box is no longer in the row when
  // a new parent gets it.
  eExpr* last = curstring->take(curstring->count - 1);
  curstring = curstring->replace(curstring->count - 1, curstring->count, 0);
  // The box taken out may be the current word.
  curword = nullptr;
  return asRow(last);
}

// How rdSSS finds the base and places the scripts: enclosing reads the base from the record, pre
// leaves it blank, and with neither it is the box before the template.
struct Scripts {
  bool enclosing = false, pre = false, overunder = false, oversized = false;
};

eExpr* rdSSS(uint8_t h2, Scripts how) {
  eString* base = how.enclosing ? rdString() : how.pre ? eNewBlank() : takeLastBox();
  // h2 is 0 for a superscript alone, 1 for a subscript alone and 2 for both.
  eString* sub = h2 != 0 ? rdString() : eNewBlank();
  eString* sup = h2 != 1 ? rdString() : eNewBlank();
  eSSScript* box;
  if (how.oversized) {
    // The oversized form has the trailing slot, filled with a blank, so base and scripts move up
    // by one.
    box = eNewSSScript(nullptr, base, sub, 4);
    box->set(0, eNewBlank());
    box->set(3, sup);
  } else {
    box = eNewSSScript(base, sub, sup, 3);
  }
  // 9 is 8 and 1: no right-hand scripts, but pre-scripts. The bits must agree with the slots, as
  // scriptSlots reads positions from them.
  box->info |= (how.pre ? 9 : 0) | (how.overunder ? 10 : 0) | (how.oversized ? 4 : 0);
  return box;
}

eExpr* rdBraKet(uint8_t variation) {
  eString* first = rdString();
  eString* second = variation == 0 ? rdString() : nullptr;
  // The fence characters are passed over; the variation already fixes the codes.
  for (int i = 0; i < (variation == 0 ? 3 : 2); ++i) pickupChar();
  if (variation == 0) {
    // Variation 0 makes two fences, the first added here and the second by the caller. 52 is left
    // code 3 with right code 4, and 3 is no left code with right code 3.
    addBox(eNewFence(first, 52));
    return eNewFence(second, 3);
  }
  return eNewFence(first, variation == 1 ? 52 : 67);
}

eExpr* fraction(int32_t variant) {
  // Read in a statement of its own, because C++ leaves the order of two reads among the arguments
  // open.
  eString* numerator = rdString();
  eFraction* f = eNewFraction(numerator, rdString());
  f->info = variant;
  return f;
}

eExpr* mark(int kind) { return eNewMark(rdString(), kind); }

eExpr* rdRoot(uint8_t variation) {
  eString* radicand = rdString();
  return eNewRoot(radicand, variation != 0 ? rdString() : eNewBlank());
}

// The box of a template record; null for a selector it does not know.
eExpr* templateBox(uint8_t selector, uint8_t variation) {
  const uint8_t v = variation;
  // Selectors 0 to 12 share one reader, since the characters in the record decide the fence.
  if (selector <= 12) return rdFence(v);
  switch (selector) {
    case 13: return rdRoot(v);
    case 14: return fraction(1);
    case 15: return rdSSS(v, {});
    case 16: return mark(v ? 59 : 54);
    case 17: return mark(v ? 27 : 22);
    // v holds two choices: 5 gives 5 % 3 = 2 limits and 5 / 3 = 1, a loop.
    case 21: return rdIntegral(v % 3, false, v / 3, 1);
    case 22: return rdIntegral(v & 1, false, v >> 1, 2);
    case 23: return rdIntegral(v & 1, false, v >> 1, 3);
    case 24: return rdIntegral(v == 0 ? 2 : 1, true, v == 2, 1);
    // A loop for each variation but 1.
    case 25: return rdIntegral(1, true, ((1 - v) & 255) != 0, 2);
    case 26: return rdIntegral(1, true, ((1 - v) & 255) != 0, 3);
    case 39: return rdSSS(v, {.enclosing = true, .overunder = true});
    case 41: return fraction(v == 1 ? 5 : 2);
    case 42: return rdSSS(v, {.enclosing = true, .oversized = true});
    case 43: return rdSSS(v, {.enclosing = true, .overunder = true, .oversized = true});
    case 44: return rdSSS(v, {.pre = true});
    case 45: return rdBraKet(v);
    default: break;
  }
  // Odd selectors put the limits under and over the operator, even ones beside it.
  if (selector >= 29 && selector <= 38) return rdSummation(selector & 1, v);
  return nullptr;
}

void rdTemplate() {
  const uint8_t selector = byteAt(1), variation = byteAt(2);
  // Passes over the tag, selector, variation and one more byte.
  skip(4);
  if (mterror) return;
  eExpr* box = templateBox(selector, variation);
  if (!box) {
    mterror = true;
    return;
  }
  addTemplate(box);
}

// A matrix of rows, one column: made once all are read.
eDxMatrix* pileOf(const std::vector<eString*>& lines, uint8_t halign) {
  eDxMatrix* pile = eNewDxMatrix(std::max<int>(1, static_cast<int>(lines.size())), 1, nullptr);
  pile->vjust = 1;
  // Alignments 1 to 3 become 0 to 2, while 4 and 5 have characters of their own.
  pile->hjust = halign == 4 ? '=' : halign == 5 ? '.' : static_cast<uint8_t>(halign - 1);
  pile->rowuneven = 1;
  pile->coluneven = 0;
  for (size_t i = 0; i < lines.size(); ++i) pile->set(static_cast<int>(i), lines[i]);
  // A pile without lines still gets one row with a blank in it.
  if (lines.empty()) pile->set(0, eNewBlank());
  return pile;
}

void rdPile() {
  const uint8_t halign = byteAt(1);
  skip(3);
  // The record gives no number of lines, so they are collected until the end record. Each rdString
  // moves on or sets mterror, so the loop ends.
  std::vector<eString*> lines;
  while (!mterror && byteAt() != kEnd) lines.push_back(rdString());
  addTemplate(pileOf(lines, halign));
}

// Each partition takes two bits, four to a byte with the lowest first. Offsets count from the
// matrix tag, so this must run before rdMatrix skips the header.
void setPartitions(eDxMatrix* m, int32_t rowbytes, int32_t colbytes) {
  // 21845 is 0x5555 and repeats the two bits over sixteen: 2 becomes 0xAAAA.
  for (int i = 0; i < 8 && i < 4 * rowbytes; ++i) m->rowpartitions[i] = (byteAt(6 + i / 4) >> (2 * (i % 4)) & 3) * 21845;
  int32_t cols = 0;
  for (int j = 0; j < 16 && j < 4 * colbytes; ++j) cols |= (byteAt(6 + rowbytes + j / 4) >> (2 * (j % 4)) & 3) << (2 * j);
  // One value packs all column partitions, and each entry gets the same one.
  for (int32_t& p : m->colpartitions) p = cols;
}

eMatrix* matrixOf(int rows, int cols, int32_t rowbytes, int32_t colbytes) {
  const uint8_t hj = byteAt(2), vj = byteAt(3);
  // With both alignments 1 and the first two partition bytes zero, a plain matrix is enough.
  if (hj == 1 && vj == 1 && byteAt(6) == 0 && byteAt(7) == 0) return eNewMatrix(rows, cols);
  eDxMatrix* m = eNewDxMatrix(rows, cols, nullptr);
  m->vjust = vj & 15;
  m->hjust = hj & 15;
  // The high bit of each alignment byte asks for equal sizes, the low four bits hold the
  // alignment.
  m->coluneven = (hj & 0x80) ? 0 : 1;
  m->rowuneven = (vj & 0x80) ? 0 : 1;
  setPartitions(m, rowbytes, colbytes);
  return m;
}

void rdMatrix() {
  const int rows = byteAt(4), cols = byteAt(5);
  // Four partitions to a byte, rounded up: 5 rows take 2 bytes.
  const int32_t rowbytes = (rows + 3) / 4, colbytes = (cols + 3) / 4;
  if (mterror || rows == 0 || cols == 0) {
    mterror = true;
    return;
  }
  eMatrix* m = matrixOf(rows, cols, rowbytes, colbytes);
  skip(6 + rowbytes + colbytes);
  // Each slot is filled even after an error, when rdString returns a placeholder at once.
  for (int i = 0; i < rows * cols; ++i) m->set(i, rdString());
  addTemplate(m);
}

eExpr* readEquation() {
  const uint8_t tag = byteAt();
  if (tag == kLine) return rdString();
  if (tag == kPile) {
    // rdPile adds its box to curstring, which outside any line must first be given a row.
    curstring = eNewString(0);
    rdPile();
    eString* row = curstring;
    curstring = nullptr;
    return row;
  }
  mterror = true;
  return nullptr;
}
}  // namespace

eExpr* MathTypeToTree(const uint8_t* datain, int32_t len) {
  oInfoDialog(kInfoMathTypeImport);
  // The state outlives a call, so all of it is reset. The data is not copied and must stay valid
  // until the return.
  data = datain;
  length = len > 0 ? len : 0;
  here = 0;
  curstring = nullptr;
  curword = nullptr;
  curmtfont = kNoFont;
  mterror = minormterror = false;
  depth = 0;
  eExpr* result = readEquation();
  if (!mterror && !minormterror) return result;
  // The result may be null here, which delete accepts.
  delete result;
  oErrorDialog(kErrMathTypeUnreadable);
  return eNewString(0);
}
