// Each box class's record in the equation encoding (eqedit/encoding.h):
// the prefix every box writes, then the body of its class.
#include "base/ostream.h"
#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/picture.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/encoding.h"
#include "eqedit/ufostream.h"

namespace {
// The sub- and superscript template of three slots, written without its
// code.
constexpr int kScriptsCode = 0x5003;
constexpr int kParagraphEndSpace = 35;
constexpr int32_t kRulerEnd = -9;

// There is no null test on the children, so each of the first n slots must be filled before a box
// is encoded.
void encodeChildren(eExpr* box, int n) {
  for (int i = 0; i < n; ++i) box->get(i)->encodeText();
}

// Word characters stand for themselves, any other byte is two characters.
void putWordByte(unsigned char c) {
  if (IsEncodingWordChar(c)) {
    textstr->putChar(static_cast<char>(c));
    return;
  }
  // The top two bits select one of the characters 44 to 47 and the low six bits one of 32 to 95.
  // Byte 233, for example, has 3 on top and 41 below, so it is written as characters 47 and 73.
  textstr->putChar(static_cast<char>((c >> 6) + 44));
  textstr->putChar(static_cast<char>((c & 63) + 32));
}

void putInts(std::initializer_list<int32_t> values) {
  for (int32_t v : values) textstr->putInt(v);
}

// A matrix's prefix, its dimensions, its kind and its cells.
void encodeCells(eMatrix* m, int32_t kind) {
  // The closing brace is left to the callers, because eDxMatrix still has its settings to add
  // after the cells.
  EncBoxPrefix(m);
  textstr->putChar('[');
  putInts({m->nrows, m->ncols, kind});
  encodeChildren(m, m->nrows * m->ncols);
}
}  // namespace

void eExpr::encodeText() { EncBoxPrefix(this); }

void eChar::encodeText() {
  eExpr::encodeText();
  tsts ts;
  EncCharStyle(UnpackTypeStyle(&ts, &abstractstyle));
}

void eWord::encodeText() {
  eChar::encodeText();
  for (int32_t i = 0; i < charcount; ++i) putWordByte(static_cast<unsigned char>(text[i]));
}

void ePseudo::encodeText() {
  eChar::encodeText();
  // The types 's' and 't' have a one-character mark of their own; any other type is written as a
  // quote and its number.
  if (type == 's') {
    textstr->putChar(' ');
  } else if (type == 't') {
    textstr->putChar('!');
  } else {
    textstr->putChar('\'');
    textstr->putInt(static_cast<unsigned char>(type));
  }
}

void eUFO::encodeText() {
  eChar::encodeText();
  textstr->putString("`g");
  oWriteUFO(textstr, EncBreaker(), ufo);
  textstr->putChar('}');
}

void eAsian::encodeText() {
  eChar::encodeText();
  textstr->putChar('~');
  // charcount counts bytes here, two to a character, so the number written is half of it.
  const int32_t n = charcount / 2;
  textstr->putInt(n);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // The high byte comes first: bytes 0x82 and 0xA0 give 0x82A0, written as 33440. Reading them as
  // unsigned keeps a high byte above 127 from turning negative in the shift.
  for (int32_t i = 0; i < n; ++i) textstr->putInt(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  textstr->putString("B}");
}

void eTemplate::encodeText() {
  eExpr::encodeText();
  int code = 0;
  getTCode(&code);
  // This form always has three slots, so neither its code nor a closing brace is written.
  if (code == kScriptsCode) {
    textstr->putChar('$');
    encodeChildren(this, 3);
    return;
  }
  textstr->putChar('<');
  textstr->putInt(code);
  encodeChildren(this, count);
  textstr->putChar('}');
}

void eSimpString::encodeText() {
  eExpr::encodeText();
  // The two short forms below carry no count and are open only to a row that is its own cohort.
  // Any other row takes the long form, even when it is empty.
  const bool alone = cohort == this;
  if (alone && count == 0) {
    textstr->putChar('_');
    return;
  }
  // A single word qualifies only when it has one byte of text. The isWord test must come first,
  // since the cast and charcount are valid for words only.
  if (alone && count == 1 && (!subs[0]->isWord() || static_cast<eWord*>(subs[0])->charcount == 1)) {
    textstr->putChar('^');
    subs[0]->encodeText();
    return;
  }
  textstr->putChar('(');
  textstr->putInt(count);
  encodeChildren(this, count);
  textstr->putChar('}');
}

void eDxString::encodeText() {
  eExpr::encodeText();
  textstr->putChar(')');
  putInts({count, vjust, linejust, colwidth});
  encodeChildren(this, count);
  tryBreaker(kParagraphEndSpace);
  textstr->putChar('}');
  // The stops in use are packed at the front of tabstops, so the first vacant one ends the count
  // and nothing after it is written.
  int n = 0;
  while (n < kTabStops && tabstops[n].location() != kVacantStop) ++n;
  textstr->putInt(n);
  for (int i = 0; i < n; ++i) putInts({tabstops[i].kind(), tabstops[i].location()});
  putInts({lockstepruler, kRulerEnd, kRulerEnd});
  textstr->putChar('}');
}

void eSimpMatrix::encodeText() {
  encodeCells(this, 0);
  textstr->putChar('}');
}

void eDxMatrix::encodeText() {
  encodeCells(this, 1);
  // The three zeros hold fixed places in the list, and the partitions after it are written without
  // a count of their own.
  putInts({vjust, hjust, rowuneven, coluneven, 0, nooverhang, 0, 0});
  for (int32_t p : rowpartitions) textstr->putInt(p);
  for (int32_t p : colpartitions) textstr->putInt(p);
  textstr->putChar('}');
}
