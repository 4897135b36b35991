// Each box as generated text: the structure strings of band 0 of the
// current catalogue with the box's slots as children, characters through
// the band of their family.
#include "base/ostream.h"
#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/catalogue.h"
#include "eqedit/encoding.h"
#include "eqedit/textgen.h"

namespace {
// An empty row still writes its opening and closing strings, so the two stay paired.
void putChildren(eExpr* row, int before, int after) {
  WriteCompStr(before);
  for (int i = 0; i < row->count; ++i) row->get(i)->putText();
  WriteCompStr(after);
}

// Fraction variants 1, 6, 2, 7 and 5 by their structure strings.
int fractionString(int32_t variant) {
  // A variant without a string gives -1, and eFraction::putText() then writes nothing, its slots
  // included.
  switch (variant) {
    case 1: return 0;
    case 6: return 1;
    case 2: return 2;
    case 7: return 3;
    case 5: return 4;
    default: return -1;
  }
}
}  // namespace

void eWord::putText() {
  PutCharSteps(this);
  const int n = eFunctionNameNumber(text);
  // A function name goes out whole through one string, with WriteWordText supplying the letters;
  // other words go character by character.
  if (n >= 0) return WriteBandString(kFunctionBand, n, WriteWordText, this);
  // The cast keeps characters above 127 from becoming negative string numbers where char is
  // signed.
  for (int i = 0; i < charcount; ++i) WriteBandString(fontno, static_cast<unsigned char>(text[i]), nullptr, nullptr);
}

// The text goes straight to the stream, without a catalogue lookup.
void eAsian::putText() {
  PutCharSteps(this);
  textstr->putString(text);
}

void ePseudo::putText() {
  PutCharSteps(this);
  switch (type) {
    case 't': return WriteCompStr(32);
    case '/': return WriteCompStr(33);
    case '\\': return WriteCompStr(34);
    case '-': return WriteCompStr(35);
    case '|': return WriteCompStr(36);
    case 'l': return WriteCompStr(37);
    case 'h': return WriteCompStr(38);
    // The tab and the space are looked up by character code, 9 and 32, in the band of their font.
    // That 32 is unrelated to structure string 32, which the thin space writes.
    case 'T': return WriteBandString(fontno, 9, nullptr, nullptr);
    case 's': return WriteBandString(fontno, 32, nullptr, nullptr);
    default: return;
  }
}

void eSimpString::putText() { putChildren(this, 112, 113); }

void eDxString::putText() { putChildren(this, 114, 115); }

void eMatrix::putText() {
  // Only the first cell is tested. Such a one-column grid is written as plain lines, with newlines
  // between the rows and no matrix strings.
  if (ncols == 1 && count > 0 && get(0)->isDxString()) {
    for (int row = 0; row < nrows; ++row) {
      if (row > 0) textstr->putChar('\n');
      getMat(row, 0)->putText();
    }
    return;
  }
  // Separators go before every cell and row but the first, so a 2 by 2 matrix gives 120, a, 121,
  // b, 122, c, 121, d, 123.
  WriteBandString(0, 120, WriteDim, this);
  for (int row = 0; row < nrows; ++row) {
    if (row > 0) WriteCompStr(122);
    for (int col = 0; col < ncols; ++col) {
      if (col > 0) WriteCompStr(121);
      getMat(row, col)->putText();
    }
  }
  WriteCompStr(123);
}

void eFraction::putText() {
  const int string = fractionString(info);
  if (string >= 0) WriteBandString(0, string, WriteSubNode, this);
}

// A root with an empty index row takes the string for a plain root.
void eRoot::putText() { WriteBandString(0, get(1)->count > 0 ? 6 : 5, WriteSubNode, this); }

void eLongDivision::putText() { WriteBandString(0, 7, WriteSubNode, this); }

void eOverstrike::putText() { WriteBandString(0, 15, WriteSubNode, this); }

void eBox::putText() { WriteBandString(0, (info & 16) ? 56 : 48, WriteSubNode, this); }

// The low four bits pick the mark and bit 32 moves on by 16: info 35 gives 63 + 3 + 16 = 82.
void eMark::putText() { WriteBandString(0, 63 + (info & 15) + ((info & 32) ? 16 : 0), WriteSubNode, this); }

void eFence::putText() { PutFenceText(this); }

void eTensor::putText() {
  WriteBandString(0, 16, WriteThisNode, get(0));
  // Bit i of info belongs to child i and means a raised index, as in eTensor::size(). With info 2,
  // child 1 gets string 17 and child 2 string 18.
  for (int i = 1; i < count; ++i) WriteBandString(0, (info >> i & 1) ? 17 : 18, WriteThisNode, get(i));
  WriteCompStr(19);
}

void eTreeNode::putText() {
  WriteBandString(0, 101, WriteThisNode, get(0));
  for (int i = 1; i < count; ++i) WriteBandString(0, 102, WriteThisNode, get(i));
  WriteCompStr(103);
}

void eIntegral::putText() { WriteBandString(0, IntegralStringNumber(info), WriteSubNode, this); }

void eSSScript::putText() { PutScriptText(this); }
