// The writer of the equation encoding: the block frame, the prefix records
// shared by every box, the character style records and the cohort links.
// The bodies are written by each box class's encodeText.
#include <cstring>

#include "base/breath.h"
#include "base/fonttable.h"
#include "base/ostream.h"
#include "boxes/expr.h"
#include "boxes/string.h"
#include "eqedit/encoding.h"
#include "eqedit/familytable.h"
#include "eqedit/ufostream.h"
#include "layout/typestyles.h"

oOStream* textstr = nullptr;

namespace {
constexpr int32_t kEncodingVersion = 32;
constexpr int kLineLength = 72;
constexpr int kBoxEndSpace = 12;
constexpr int32_t kPathEnd = -9;

const char* breakerString = nullptr;
int32_t StartOfThisLine = 0;
uint8_t MakeDefaultExplicit = 0;
// These four hold what was last written, and a record is written only where a box or style differs
// from them. PackStyleBits never gives a negative number, so -1 in curstyle makes the first style
// record certain.
char curfamily[kFontFamilyNameSize];
int32_t cursize = -1;
int32_t curstyle = -1;
int32_t curcolorbyte = 0;

// The terminator of a family definition by the family's mapping class.
char familyTerminator(char mapping) { return mapping == 'm' ? '~' : mapping == 'i' ? '|' : '^'; }

// Codes above 122 and the ^ are never written plainly, so neither a terminator nor the { that
// opens an escape can occur inside a name. The code is signed: the byte 0xE9 is written as { and
// -23.
void putFamilyName(const char* name) {
  for (const char* p = name; *p; ++p) {
    const auto code = static_cast<signed char>(*p);
    if (code >= 32 && code <= 122 && code != '^') {
      textstr->putChar(*p);
    } else {
      textstr->putChar('{');
      textstr->putInt(code);
    }
  }
}

void EncFamily(const char* famname) {
  const char* defaultFamily = TheTypeStyles[0].spec.family;
  const bool unset = std::strcmp(famname, "*") == 0;
  const char* written = unset && MakeDefaultExplicit ? defaultFamily : famname;
  int id = getFamID(written);
  if (id < 0) {
    // "*" is no real family, so its mapping is taken from the default family, even where "*"
    // itself is the name written.
    const char mapping = oGetFontMapping(unset ? defaultFamily : famname);
    id = registerFamID(written, mapping);
    textstr->putChar('"');
    textstr->putInt(id);
    putFamilyName(written);
    textstr->putChar(familyTerminator(mapping));
  }
  textstr->putChar(':');
  textstr->putInt(id);
}

void EncSize(int32_t s) {
  textstr->putChar(';');
  if (!MakeDefaultExplicit) {
    textstr->putInt(s);
    return;
  }
  // The request is imposed on a copy of the default style, and the size that results is written
  // instead of s.
  tsts sized = TheTypeStyles[0];
  tsts pattern = TheZeroTypeStyle;
  pattern.spec.size = s;
  ImposeSize(&sized, &pattern);
  textstr->putInt(sized.spec.size);
}

void EncStyle(int32_t bits, const tsts* ts) {
  textstr->putChar('&');
  if (!MakeDefaultExplicit) {
    textstr->putInt(bits);
    return;
  }
  tsts styled = TheTypeStyles[0];
  ImposeStyle(&styled, ts);
  textstr->putInt(PackStyleBits(&styled));
}

// The recursion climbs to root first and writes on the way back, so the indices run from the root
// down: child 2 of the root's child 1 gives 1, 2. expr must lie under root, or the climb reaches a
// null parent.
void writecocode(eExpr* root, eExpr* expr) {
  if (expr == root) return;
  writecocode(root, expr->parent);
  textstr->putInt(expr->parentindex);
}

bool isUnder(eExpr* root, eExpr* box) {
  while (box && box != root) box = box->parent;
  return box == root;
}

// Every row below the root linked to another row of the same tree: one
// record for each row and the next of its ring, in the order of the tree.
// Below a row root rows lie only two, four and more levels down; below a
// template root they lie one, three and more levels down, and are linked
// alike.
void WriteCohorts(eExpr* root, eExpr* superstr) {
  for (int i = 0; i < superstr->count; ++i) {
    eExpr* s = superstr->get(i);
    if (s->isString()) {
      eString* partner = static_cast<eString*>(s)->cohort;
      // A string that is its own cohort needs no record. A partner outside the tree has no path
      // from root, so isUnder has to pass before writecocode may climb from it.
      if (partner != s && isUnder(root, partner)) {
        textstr->putString("`c");
        writecocode(root, s);
        textstr->putInt(kPathEnd);
        writecocode(root, partner);
        textstr->putInt(kPathEnd);
        textstr->putChar('}');
      }
    }
    WriteCohorts(root, s);
  }
}

void writeBackground(const oColor* backcolor, bool transparent) {
  textstr->putString("`b");
  const oColor colour = backcolor ? *backcolor : oColor{};
  for (int32_t value : {colour.red, colour.green, colour.blue}) textstr->putInt(transparent || !backcolor ? -1 : value);
  textstr->putChar('}');
}
}  // namespace

// From the lowest bit up: bold 2 bits, italic 3, underline 2, outline 2, shadow 2, condense 2,
// extend 2, vertical squeeze 3. Bold, italic and underline at 1 and the rest at 0 give 1 + 4 + 32
// = 37.
int32_t PackStyleBits(const tsts* ts) {
  const oFontSpec& s = ts->spec;
  return (s.bold & 3) | (tsItalic(ts->styleflags) & 7) << 2 | (s.underline & 3) << 5 | (s.outline & 3) << 7 |
         (s.shadow & 3) << 9 | (s.condense & 3) << 11 | (s.extend & 3) << 13 |
         (tsVertSqueeze(ts->styleflags) & 7) << 15;
}

const char* EncBreaker() { return breakerString; }

void tryBreaker(int endspace) {
  // With the 12 that EncBoxPrefix passes, a line ends once it holds more than 60 bytes. Its start
  // is taken after the breaker, whose bytes thus do not count, and moves on even when there is no
  // breaker text.
  if (textstr->bytes - StartOfThisLine <= kLineLength - endspace) return;
  if (breakerString && *breakerString) {
    textstr->putChar('|');
    textstr->putString(breakerString);
    textstr->putChar('|');
  }
  StartOfThisLine = textstr->bytes;
}

void EncBoxPrefix(eExpr* box) {
  tryBreaker(kBoxEndSpace);
  if (box->tweak.x != 0 || box->tweak.y != 0) {
    textstr->putChar('@');
    textstr->putInt(box->tweak.x);
    textstr->putInt(box->tweak.y);
  }
  if (box->colorbyte != curcolorbyte) {
    textstr->putString("`f");
    textstr->putInt(box->colorbyte);
    textstr->putChar('}');
    curcolorbyte = box->colorbyte;
  }
  oTakeABreath();
}

void EncCharStyle(const tsts* ts) {
  // curfamily keeps the name asked for, "*" included, and not the one EncFamily may write in its
  // place, so that repeated requests compare equal.
  if (std::strcmp(ts->spec.family, curfamily) != 0) {
    EncFamily(ts->spec.family);
    std::strcpy(curfamily, ts->spec.family);
  }
  if (ts->spec.size != cursize) {
    EncSize(ts->spec.size);
    cursize = ts->spec.size;
  }
  const int32_t bits = PackStyleBits(ts);
  if (bits != curstyle) {
    EncStyle(bits, ts);
    curstyle = bits;
  }
}

void WriteEncoding(oOStream* out, eExpr* node, const char* breaker, const oColor* backcolor,
                   unsigned char transparent, unsigned char writePNG, unsigned char writeNative,
                   unsigned char makeDefExpl) {
  // With a null out the encoding goes to the stream already in textstr, which must then be set.
  if (out) textstr = out;
  oufoWriteNative = writeNative;
  oufoWritePNG = writePNG;
  MakeDefaultExplicit = makeDefExpl;
  initFamTab();
  curfamily[0] = 0;
  cursize = -1;
  curstyle = -1;
  curcolorbyte = 0;
  StartOfThisLine = textstr->bytes;
  // Only the pointer is kept, so the caller's string must live as long as tryBreaker or EncBreaker
  // may use it.
  breakerString = breaker;
  textstr->putString("]|Expr|[#");
  textstr->putInt(kEncodingVersion);
  writeBackground(backcolor, transparent);
  node->encodeText();
  // The links name rows by their path through the whole tree, so they follow the body. Only
  // children are visited: node itself gets no record, though it may be a partner, with an empty
  // path.
  WriteCohorts(node, node);
  textstr->putString("]|[");
}
