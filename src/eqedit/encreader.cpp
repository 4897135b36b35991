// The reader of the equation encoding: one block of the current form or of
// the older form without a version, back into a box tree. Records it does
// not know are passed over; whatever the input, it either gives a whole
// tree or raises (13136 malformed, 13161 too many families) with nothing
// half built left behind.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "base/macroman.h"
#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/picture.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/encoding.h"
#include "eqedit/familytable.h"
#include "eqedit/ufostream.h"
#include "layout/typestyles.h"

oColor DecodedBackColor = {255, 255, 255, 255};
unsigned char DecodedBackTransparent = 1;

namespace {
constexpr int kErrNewerEncoding = 13158;
constexpr int32_t kNewestReadVersion = 49;
constexpr int32_t kPathEnd = -9;
// Nesting of boxes past this raises 13136.
constexpr int kMaxDepth = 500;
// Two-byte words of a row are cut into words of at most this many codes.
constexpr int32_t kMaxAsianCodes = 126;
constexpr size_t kMaxFamilyName = 127;
// The hyperlink of old blocks: a bracket box of kind 1 on both sides.
constexpr int kLinkFence = 0x11;
constexpr uint16_t kOldVacantStop = 7808;

struct BoxDeleter {
  void operator()(eExpr* e) const { delete e; }
};
using Box = std::unique_ptr<eExpr, BoxDeleter>;

oIStream* inStr = nullptr;
bool Version2Encoding = false;
tsts curtypestyle;
int32_t curstyle = -1;
char curFontMap = 'm';
uint8_t curcolorbyte = 0;
oPoint curtweak = {0, 0};
int depth = 0, rowDepth = 0;

[[noreturn]] void malformed() { oError(kErrBadStreamData); }

int next() { return inStr->getChar(); }

int peek() {
  const int c = next();
  inStr->unGetChar(c);
  return c;
}

void DecVerify(char chr) {
  if (next() != static_cast<unsigned char>(chr)) malformed();
}

int32_t getInt() { return inStr->getInt(); }

// A number the record must hold: a "}" in its place does not stand for 0.
int32_t needInt() {
  const int c = peek();
  if (c == '}' || c == kEndOfInput) malformed();
  return getInt();
}

int32_t count() {
  const int32_t n = getInt();
  if (n < 0) malformed();
  return n;
}

void skipTo(char c) { inStr->skipToChar(c); }

// The colour and nudge a box takes when it is made.
struct Spike {
  uint8_t colour = curcolorbyte;
  oPoint tweak = curtweak;
  eExpr* on(eExpr* node) const {
    node->colorbyte = colour;
    node->tweak = tweak;
    return node;
  }
};

struct DepthGuard {
  DepthGuard() {
    if (++depth > kMaxDepth) {
      --depth;
      malformed();
    }
  }
  ~DepthGuard() { --depth; }
};

// Rows count toward a depth of their own: the reader wraps what stands
// alone in a slot in a row, so a tree it accepted may be written with a row
// at every other level, and that text must read back.
struct RowLevel {
  RowLevel() {
    --depth;
    if (++rowDepth > kMaxDepth) {
      --rowDepth;
      ++depth;
      malformed();
    }
  }
  ~RowLevel() {
    --rowDepth;
    ++depth;
  }
};

// Where the style bits keep each switch: the shifts of bold, underline,
// outline, shadow, condense and extend, their width, and the shifts and
// masks of the italic nibble and the vertical squeeze.
struct StyleBitsLayout {
  int switches[6];
  int32_t switchMask;
  int italic;
  int32_t italicMask;
  int vertSqueeze;
  int32_t vertSqueezeMask;
};
constexpr StyleBitsLayout kStyleBits = {{0, 5, 7, 9, 11, 13}, 3, 2, 7, 15, 3};
// The one-bit form of old blocks.
constexpr StyleBitsLayout kOldStyleBits = {{0, 2, 3, 4, 5, 6}, 1, 11, 7, 14, 1};

void unpackStyleBits(tsts* ts, int32_t sint, const StyleBitsLayout& layout) {
  uint8_t* switches[] = {&ts->spec.bold,   &ts->spec.underline, &ts->spec.outline,
                         &ts->spec.shadow, &ts->spec.condense,  &ts->spec.extend};
  for (int i = 0; i < 6; ++i) *switches[i] = static_cast<uint8_t>(sint >> layout.switches[i] & layout.switchMask);
  ts->styleflags = tsStyleFlags(sint >> layout.italic & layout.italicMask,
                                sint >> layout.vertSqueeze & layout.vertSqueezeMask);
  ts->spec.italic = tsItalic(ts->styleflags) != 0;
}

void RegisterFontFamily() {
  const int32_t id = getInt();
  std::string name;
  int c;
  for (c = next(); c != '^' && c != '|' && c != '~'; c = next()) {
    if (c == kEndOfInput) malformed();
    if (c == '{') c = getInt() & 0xFF;
    if (c == 0) malformed();
    if (name.size() < kMaxFamilyName) name += static_cast<char>(c);
  }
  if (registerFamID(name.c_str(), c == '^' ? '?' : c == '|' ? 'i' : 'm') != id) malformed();
}

void selectFamily(int32_t id) {
  const char* name = "";
  if (!lookupFamID(id, &name, &curFontMap)) curFontMap = '?';
  if (std::strcmp(name, TheTypeStyles[0].spec.family) == 0) name = "*";
  std::strcpy(curtypestyle.spec.family, name);
}

eWord* newWord(const std::string& text) {
  return static_cast<eWord*>(Spike().on(eNewWord(text.c_str(), 0, &curtypestyle, curcolorbyte)));
}

Box GetSimpleChars(int c, bool onechar) {
  std::string text(1, static_cast<char>(c));
  while (!Version2Encoding && !onechar) {
    const int d = next();
    if (!EncodingWordJoins(c, text.size(), d)) {
      inStr->unGetChar(d);
      break;
    }
    text += static_cast<char>(d);
  }
  return Box(newWord(text));
}

Box ReadOneByte(int opcode) {
  const int d = next();
  if (d == kEndOfInput) malformed();
  unsigned char code = static_cast<unsigned char>((opcode & 3) << 6 | ((d - 32) & 63));
  if (code >= 128 && curFontMap == 'i') code = TranslateForeignChar(code);
  if (code == 0) malformed();
  return Box(newWord(std::string(1, static_cast<char>(code))));
}

Box newPseudo(char type) { return Box(Spike().on(eNewPseudo(type, &curtypestyle, curcolorbyte))); }

Box ReadAsianWord() {
  const Spike spike;
  const int32_t n = count();
  std::string bytes;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t code = needInt() & 0xFFFF;
    bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
  }
  const int mark = next();
  if (mark == 'L') {
    for (size_t i = 0; i < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  if (mark != '}') skipTo('}');
  // A zero byte cannot stand in a word's text.
  if (bytes.find('\0') != std::string::npos) malformed();
  return Box(spike.on(eNewAsian(bytes.c_str(), 0, &curtypestyle, curcolorbyte)));
}

Box DecNode(bool okBrace, bool onechar);

// The children of a row up to its "}" (in old blocks also up to maxcnt);
// none may be a row.
std::vector<Box> DecString(size_t maxcnt) {
  std::vector<Box> kids;
  while (kids.size() < maxcnt) {
    Box b = DecNode(true, false);
    if (!b) break;
    if (b->isString()) malformed();
    kids.push_back(std::move(b));
  }
  return kids;
}

// A two-byte word of more codes than a word holds becomes several words.
void splitLongAsianWords(std::vector<Box>* kids) {
  constexpr int32_t kBytes = 2 * kMaxAsianCodes;
  for (size_t i = 0; i < kids->size(); ++i) {
    auto* w = dynamic_cast<eAsian*>((*kids)[i].get());
    if (!w || w->charcount <= kBytes) continue;
    const std::string text(w->text, static_cast<size_t>(w->charcount));
    std::vector<Box> pieces;
    for (size_t at = 0; at < text.size(); at += kBytes) {
      eAsian* piece = eNewAsian(text.substr(at, kBytes).c_str(), 0, &TheZeroTypeStyle, w->colorbyte);
      piece->abstractstyle = w->abstractstyle;
      if (at == 0) piece->tweak = w->tweak;
      pieces.push_back(Box(piece));
    }
    kids->erase(kids->begin() + static_cast<std::ptrdiff_t>(i));
    kids->insert(kids->begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
    i += pieces.size() - 1;
  }
}

void fillSlots(eExpr* box, std::vector<Box>& kids) {
  for (size_t i = 0; i < kids.size(); ++i) box->set(static_cast<int>(i), kids[i].release());
}

eString* rowOf(std::vector<Box>& kids) {
  splitLongAsianWords(&kids);
  eString* row = eNewString(static_cast<int>(kids.size()));
  fillSlots(row, kids);
  return row;
}

Box ReadSimpString() {
  const RowLevel row;
  const Spike spike;
  const int32_t n = count();
  std::vector<Box> kids = DecString(Version2Encoding ? static_cast<size_t>(n) : SIZE_MAX);
  return Box(spike.on(rowOf(kids)));
}

Box ReadOneChildRow() {
  const RowLevel row;
  const Spike spike;
  Box only = DecNode(false, true);
  if (only->isString()) malformed();
  std::vector<Box> kids;
  kids.push_back(std::move(only));
  return Box(spike.on(rowOf(kids)));
}

void DecRuler(eDxString* ds) {
  const int32_t n = count();
  for (int32_t i = 0; i < n; ++i) {
    const bool kept = i < kTabStops;
    const int32_t kind = kept ? getInt() : needInt();
    int32_t location = kept ? getInt() : needInt();
    if (!kept) continue;
    if (n == kTabStops && location == kOldVacantStop) location = kVacantStop;
    ds->tabstops[i].bits = static_cast<uint16_t>((kind & 7) << 13 | (location & kVacantStop));
  }
  for (int32_t i = n; i < kTabStops; ++i) ds->tabstops[i].bits = static_cast<uint16_t>(kVacantStop);
  ds->lockstepruler = static_cast<uint8_t>(getInt());
  getInt();
  getInt();
  skipTo('}');
}

Box ReadDxString() {
  const Spike spike;
  count();
  const int32_t vjust = getInt();
  const int32_t linejust = getInt();
  const int32_t colwidth = getInt();
  std::vector<Box> kids = DecString(SIZE_MAX);
  splitLongAsianWords(&kids);
  Box paragraph(spike.on(eNewDxString(static_cast<int>(kids.size()), nullptr)));
  auto* ds = static_cast<eDxString*>(paragraph.get());
  ds->vjust = static_cast<uint8_t>(vjust);
  ds->linejust = static_cast<uint8_t>(linejust);
  ds->colwidth = colwidth;
  fillSlots(ds, kids);
  DecRuler(ds);
  return paragraph;
}

// A slot of a template or a cell of a matrix: always a row, a box of
// another kind wrapped in one.
Box DecSlot() {
  Box box = DecNode(false, false);
  if (!box->isString()) box.reset(eNewStr1(box.release()));
  return box;
}

std::vector<Box> readSlots(int64_t n) {
  std::vector<Box> slots;
  for (int64_t i = 0; i < n; ++i) slots.push_back(DecSlot());
  return slots;
}

Box ReadTemplate() {
  const Spike spike;
  const int32_t code = getInt();
  const int slots = code & 15;
  Box made(eNewTemplate(code));
  if (made && made->count != slots) made.reset();
  if (!made) made.reset(eNewMatrix(1, slots));
  if (!made) malformed();
  std::vector<Box> kids = readSlots(slots);
  if (Version2Encoding) {
    DecVerify('>');
  } else {
    skipTo('}');
  }
  fillSlots(made.get(), kids);
  return Box(spike.on(made.release()));
}

Box ReadSSS() {
  const Spike spike;
  std::vector<Box> kids = readSlots(3);
  eExpr* scripts = eNewSSScript(kids[0].release(), kids[1].release(), kids[2].release(), 3);
  return Box(spike.on(scripts));
}

Box ReadMatrix() {
  const Spike spike;
  const int32_t rows = getInt();
  const int32_t cols = getInt();
  const int32_t kind = Version2Encoding ? 0 : getInt();
  if (rows < 1 || cols < 1) malformed();
  std::vector<Box> cells = readSlots(int64_t{rows} * cols);
  if (Version2Encoding) DecVerify(']');
  if (kind != 1) {
    Box m(spike.on(eNewMatrix(rows, cols)));
    fillSlots(m.get(), cells);
    if (!Version2Encoding) skipTo('}');
    return m;
  }
  Box m(spike.on(eNewDxMatrix(rows, cols, nullptr)));
  auto* grid = static_cast<eDxMatrix*>(m.get());
  fillSlots(grid, cells);
  grid->vjust = static_cast<uint8_t>(getInt());
  grid->hjust = static_cast<uint8_t>(getInt());
  grid->rowuneven = static_cast<uint8_t>(getInt());
  grid->coluneven = static_cast<uint8_t>(getInt());
  getInt();
  grid->nooverhang = static_cast<uint8_t>(getInt());
  getInt();
  getInt();
  for (int32_t& p : grid->rowpartitions) p = getInt();
  for (int32_t& p : grid->colpartitions) p = getInt();
  skipTo('}');
  return m;
}

Box ReadPile() {
  const Spike spike;
  const int32_t n = getInt();
  const int32_t kind = Version2Encoding ? 1 : getInt();
  if (n < 1) malformed();
  std::vector<Box> cells = readSlots(n);
  if (Version2Encoding) {
    DecVerify('}');
  } else {
    skipTo('}');
  }
  Box m(spike.on(kind == 1 ? static_cast<eMatrix*>(eNewMatrix(n, 1)) : eNewDxMatrix(n, 1, nullptr)));
  if (kind != 1) static_cast<eDxMatrix*>(m.get())->hjust = static_cast<uint8_t>(kind);
  fillSlots(m.get(), cells);
  return m;
}

Box ReadHyperLink(const Spike& spike) {
  const int32_t kind = getInt();
  if (kind == 0) {
    getInt();
  } else if (kind == 1) {
    for (int c = next(); c != '~'; c = next()) {
      if (c == kEndOfInput) malformed();
      if (c == '{') getInt();
    }
  }
  Box fence(spike.on(eNewFence(nullptr, kLinkFence)));
  fence->set(0, DecSlot().release());
  return fence;
}

void readBackground() {
  const int32_t red = getInt();
  if (red < 0) {
    getInt();
    getInt();
    DecodedBackColor = oWhite;
    DecodedBackTransparent = 1;
    return;
  }
  const int32_t green = getInt();
  const int32_t blue = getInt();
  DecodedBackColor = {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), 255};
  DecodedBackTransparent = 0;
}

// A grave record: the background and the colour change the state; the
// embedded object and the old hyperlink are boxes.
Box GraveOpcodes() {
  const Spike spike;
  Box made;
  switch (next()) {
    case 'b': readBackground(); break;
    case 'f': curcolorbyte = static_cast<uint8_t>(getInt()); break;
    case 'g': made.reset(spike.on(eNewUFO(oReadUFO(inStr), nullptr, 255))); break;
    case 'h': made = ReadHyperLink(spike); break;
    default: break;
  }
  skipTo('}');
  return made;
}

Box DecNode(bool okBrace, bool onechar) {
  const DepthGuard guard;
  curtweak = {0, 0};
  for (;;) {
    const int c = next();
    if (IsEncodingWordChar(c)) return GetSimpleChars(c, onechar);
    switch (c) {
      case ' ': return newPseudo('s');
      case '!': return newPseudo('t');
      case '\'': return newPseudo(static_cast<char>(getInt()));
      case '"': RegisterFontFamily(); break;
      case '$': return ReadSSS();
      case '&':
        curstyle = getInt();
        unpackStyleBits(&curtypestyle, curstyle, kStyleBits);
        break;
      case '=': {
        const int32_t raw = getInt();
        curstyle = (raw & 127) | (raw & 128) << 7;
        unpackStyleBits(&curtypestyle, curstyle, kOldStyleBits);
        break;
      }
      case '(': return ReadSimpString();
      case ')': return ReadDxString();
      case ',':
      case '-':
      case '.':
      case '/': return ReadOneByte(c);
      case ':': selectFamily(getInt()); break;
      case ';': curtypestyle.spec.size = getInt(); break;
      case '<': return ReadTemplate();
      case '@':
        curtweak.x = getInt();
        curtweak.y = getInt();
        break;
      case '[': return ReadMatrix();
      case '^': return ReadOneChildRow();
      case '_': return Box(Spike().on(eNewBlank()));
      case '`':
        if (Box made = GraveOpcodes()) return made;
        break;
      case '{': return ReadPile();
      case '|': skipTo('|'); break;
      case '}':
        if (okBrace) return nullptr;
        malformed();
      case '~': return ReadAsianWord();
      case '#':
      case '%':
      case '*':
      case '+':
      case '>':
      case '?':
      case '\\':
      case ']': skipTo('}'); break;
      default: malformed();
    }
  }
}

// The row a path of child indices from the root leads to; null when an
// index is out of range or the path ends elsewhere than at a row.
eString* readcocode(eExpr* root) {
  eExpr* box = root;
  for (int32_t i = getInt(); i != kPathEnd; i = getInt()) {
    if (i < 0 || i >= box->count || !box->get(i)) return nullptr;
    box = box->get(i);
  }
  return box->isString() ? static_cast<eString*>(box) : nullptr;
}

bool sameRing(eString* a, eString* b) {
  for (eString* r = a->cohort; r != a; r = r->cohort) {
    if (r == b) return true;
  }
  return a == b;
}

// Links the row into its partner's ring just before the partner, so that
// the records of a ring, read in order, give the ring in its order.
void linkBefore(eString* row, eString* partner) {
  if (sameRing(row, partner)) return;
  eString* before = partner;
  while (before->cohort != partner) before = before->cohort;
  before->coAttach(row);
}

bool ReadCohort(eExpr* root) {
  const int c = next();
  if (c != '`') {
    inStr->unGetChar(c);
    return false;
  }
  DecVerify('c');
  eString* row = readcocode(root);
  eString* partner = row ? readcocode(root) : nullptr;
  skipTo('}');
  if (row && partner) linkBefore(row, partner);
  return true;
}

void startBlock(oIStream* stream) {
  inStr = stream;
  initFamTab();
  const tsts& zero = TheZeroTypeStyle;
  curtypestyle = zero;
  curtypestyle.spec.family[0] = 0;
  curtypestyle.spec.size = -1;
  curstyle = -1;
  curFontMap = 'm';
  curcolorbyte = 0;
  curtweak = {0, 0};
  depth = rowDepth = 0;
  DecodedBackColor = oWhite;
  DecodedBackTransparent = 1;
}
}  // namespace

eExpr* ReadEncoding(oIStream* stream) {
  startBlock(stream);
  for (char c : std::string("]|Expr|[")) DecVerify(c);
  const int c = next();
  Version2Encoding = c != '#';
  if (Version2Encoding) {
    inStr->unGetChar(c);
  } else if (getInt() > kNewestReadVersion) {
    oInfoDialog(kErrNewerEncoding);
  }
  Box root = DecNode(false, false);
  while (ReadCohort(root.get())) {
  }
  for (char m : std::string("]|[")) DecVerify(m);
  return root.release();
}

eExpr* EncodingToTree(const char* datain, int32_t len) {
  oIMemoryStream in(datain, len);
  return ReadEncoding(&in);
}
