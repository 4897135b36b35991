#include "notebook/commentrecords.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/error.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "base/fonttable.h"
#include "base/helplinks.h"
#include "boxes/dxstring.h"
#include "boxes/expr.h"
#include "boxes/matrix.h"
#include "boxes/picture.h"
#include "boxes/string.h"
#include "eqedit/encoding.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "notebook/comment.h"
#include "eqedit/typestyle.h"
#include "notebook/fields.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/recordreaders.h"
#include "notebook/textwriter.h"
#include "platform/fonts.h"
#include "platform/mufo.h"

namespace {
// The fields of a kind's line, read and not used.
constexpr int32_t kKindFieldLimit = 16000000;
constexpr int kKindFields = 3;

// Where a paragraph's line is broken in the block: the line end and two
// blanks, which the reader passes over.
constexpr const char* kBlockBreaker = "\n  ";

bool isKindLetter(int c) { return c >= 'a' && c <= 'z'; }

// The fields of the older form's head.
constexpr int32_t kWidthLimit = 30000;
constexpr int32_t kCountLimit = 16000000;

// The font map of older comments: font numbers with their family names.
struct FontEntry {
  int16_t font;
  std::string family;
};
std::vector<FontEntry> FontEntries;
constexpr int32_t kMapFamilyField = 51;  // 50 characters and the NUL
constexpr int16_t kEndOfMap = -1;

// One run of an older style table, the fields that are used.
struct StyleRun {
  int32_t start;
  int16_t font;
  uint8_t face;
  int16_t size;
  oColor color;
};
constexpr int32_t kTableHead = 2;
constexpr int32_t kRunBytes = 20;
constexpr uint8_t kFaceBold = 1, kFaceItalic = 2, kFaceUnderline = 4;
constexpr const char* kUnmappedFamily = "Times";
constexpr const char* kUndecidedFamily = "*";

uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

StyleRun runAt(const uint8_t* p) {
  StyleRun run;
  run.start = bigEndian16(p + 2);
  run.font = static_cast<int16_t>(bigEndian16(p + 8));
  run.face = p[10];
  run.size = static_cast<int16_t>(bigEndian16(p + 12));
  run.color = {p[15], p[17], p[19], 255};
  return run;
}

// The runs of the table: a table too short for its count, or a start
// before the previous one or past the text, is malformed; with the Option
// flag the runs before it are kept.
std::vector<StyleRun> styleRuns(const MacStScrpRec* st, int32_t textcnt) {
  std::vector<StyleRun> runs;
  const int32_t n = st->size >= kTableHead ? bigEndian16(st->bytes) : 0;
  if (st->size < kTableHead + kRunBytes * n && !ReadingWithOption) oError(kErrBadStreamData);
  for (int32_t i = 0; i < n && kTableHead + kRunBytes * (i + 1) <= st->size; ++i) {
    const StyleRun run = runAt(st->bytes + kTableHead + kRunBytes * i);
    const int32_t previous = runs.empty() ? 0 : runs.back().start;
    if (run.start < previous || run.start > textcnt) {
      if (!ReadingWithOption) oError(kErrBadStreamData);
      break;
    }
    runs.push_back(run);
  }
  return runs;
}

// The family of a run's font number: the first map entry of that number,
// else Times; the notebook's expression family is left undecided, and an
// interface not in a Roman script sets the text in the system font.
void setRunFamily(char* family, int16_t font) {
  std::string name = kUnmappedFamily;
  for (const FontEntry& entry : FontEntries)
    if (entry.font == font) {
      name = entry.family;
      break;
    }
  if (ThePrefs && name == ThePrefs->exprFamily) name = kUndecidedFamily;
  else if (oGetLanguageCategory() != 'r') {
    char system[kFontFamilyNameSize];
    oGetFontFamilyName(oFontTable[oGetDefaultFont('d')].fontid, system);
    name = system;
  }
  std::snprintf(family, kFontFamilyNameSize, "%s", name.c_str());
}

tsts runStyle(const StyleRun& run) {
  tsts style = TheZeroTypeStyle;
  style.spec.size = run.size;
  style.spec.bold = run.face & kFaceBold ? 1 : 0;
  style.spec.italic = run.face & kFaceItalic ? 1 : 0;
  style.spec.underline = run.face & kFaceUnderline ? 1 : 0;
  tsSetItalic(&style, style.spec.italic);
  tsSetVertSqueeze(&style, 1);
  setRunFamily(style.spec.family, run.font);
  return style;
}

eDxString* newParagraph(int children, int32_t width) {
  eDxString* dx = eNewDxString(children, nullptr);
  dx->colwidth = width;
  return dx;
}

// The paragraphs of an older comment as they are built: the current one
// and the galley of the lines before it, if there were line ends.
struct OlderParagraphs {
  eDxString* current;
  eMatrix* galley;
  int32_t width;
};

// The current paragraph becomes the galley's last row: the first makes the
// galley of one row, each later one adds a row at the end.
void addRow(OlderParagraphs* p) {
  p->galley = p->galley ? p->galley->replaceRow(p->galley->count, p->galley->count, 1) : eNewMatrix(1, 1);
  p->galley->set(p->galley->count - 1, p->current);
}

void endLine(OlderParagraphs* p) {
  addRow(p);
  p->current = newParagraph(0, p->width);
}

// The last paragraph without line ends; else a paragraph holding the
// galley with the last paragraph as its final row.
eDxString* olderContent(OlderParagraphs* p) {
  if (!p->galley) return p->current;
  addRow(p);
  eDxString* top = newParagraph(1, p->width);
  top->set(0, p->galley);
  return top;
}

// The byte count of picture and movie records, and the room a picture
// comment's paragraph leaves beside its picture, in points.
constexpr int32_t kLeastRawBytes = 10;
constexpr int32_t kMostRawBytes = 16000000;
constexpr int32_t kPictureRoom = 10;

// The bytes of a picture or movie record: its count, then as many bytes.
std::vector<uint8_t> rawBytes() {
  const int32_t count = GetLong(kLeastRawBytes, kMostRawBytes);
  std::vector<uint8_t> bytes(count);
  int32_t read = 0;
  getstream->getBinary(reinterpret_cast<char*>(bytes.data()), count, &read);
  if (read < count) oError(kErrBadStreamData);
  return bytes;
}
}  // namespace

void txCommData(Obj** comment) {
  const ComBlock* record = CommentRecord(comment);
  oColor background;
  oUnpackColor(&background, record->bgcolor, occBGR);
  background.alpha = 255;
  if (record->kind == 'c')
    putstream->putString("~Q\n");
  else
    putstream->putF("~Q%c ? ? ?\n", record->kind);
  WriteEncoding(putstream, CommentTop(comment), kBlockBreaker, &background, 0, 1, 1, 0);
}

void rdComm(Sel* sel) {
  char kind = 'c';
  int c = getstream->getChar();
  if (isKindLetter(c)) {
    for (int i = 0; i < kKindFields; ++i) GetLong(-kKindFieldLimit, kKindFieldLimit);
    kind = static_cast<char>(c);
    c = getstream->getChar();
  }
  if (c == '\n') c = getstream->getChar();
  getstream->unGetChar(c);
  if (c != ']') return rdV1Comm(sel);
  eExpr* tree = ReadEncoding(getstream);
  if (!tree->isString()) {
    delete tree;
    oError(kErrBadStreamData);
  }
  oColor background = DecodedBackColor;
  background.alpha = 255;
  Obj** comment = NewCommentFromExprWithBGColor(static_cast<eString*>(tree), kind, oPackColor(&background, occBGR));
  PlaceProp(comment, sel);
  Select(comment, kSelWhole);
}

void rdV1Comm(Sel* sel) {
  GetShort(0, kWidthLimit);
  const int32_t width = GetShort(0, kWidthLimit);
  const int32_t t = GetLong(0, kCountLimit);
  const int32_t s = GetLong(0, kCountLimit);
  std::vector<char> text(t);
  std::vector<uint8_t> table(s);
  int32_t textRead = 0, tableRead = 0;
  getstream->getText(text.data(), t, &textRead);
  getstream->getBinary(reinterpret_cast<char*>(table.data()), s, &tableRead);
  const MacStScrpRec st = {table.data(), tableRead};
  Obj** comment = NewCommentFromExpr(FormDx(text.data(), textRead, &st, width), 'c');
  PlaceProp(comment, sel);
  Select(comment, kSelWhole);
}

eDxString* FormDx(const char* textblock, int32_t textcnt, const MacStScrpRec* st, int32_t width) {
  const std::vector<StyleRun> runs = styleRuns(st, textcnt);
  OlderParagraphs paragraphs = {newParagraph(0, width), nullptr, width};
  for (size_t i = 0; i < runs.size(); ++i) {
    const int32_t end = i + 1 < runs.size() ? runs[i + 1].start : textcnt;
    const tsts style = runStyle(runs[i]);
    uint8_t colorbyte;
    ColorToByte(&colorbyte, &runs[i].color);
    for (int32_t from = runs[i].start; from < end;) {
      const char* lineEnd = static_cast<const char*>(std::memchr(textblock + from, '\n', end - from));
      const int32_t to = lineEnd ? static_cast<int32_t>(lineEnd - textblock) : end;
      paragraphs.current =
          static_cast<eDxString*>(AppendText(paragraphs.current, textblock + from, to - from, &style, colorbyte));
      if (lineEnd) endLine(&paragraphs);
      from = lineEnd ? to + 1 : end;
    }
  }
  return olderContent(&paragraphs);
}

void ReadCompatFontMap(Sel* sel) {
  ResetCompatFontMap();
  for (;;) {
    const int16_t font = GetShort(-32768, 32767);
    if (font == kEndOfMap) break;
    char family[kMapFamilyField];
    LayoutString(family, kMapFamilyField);
    FontEntries.push_back({font, family});
  }
  getstream->getChar();
  Select(sel->obj, sel->whole);
}

void ResetCompatFontMap() { FontEntries.clear(); }

Obj** NewPictCommentV1(const uint8_t* data, int32_t len) {
  mUFO* picture = nullptr;
  PictHandle(&picture, data, len);
  int32_t width = 0, sixteenPoints = 16;
  oGetUFOInfo(picture, &width, nullptr, nullptr, &sixteenPoints, nullptr);
  eDxString* dx = newParagraph(1, width * oScreenSixteenPoints / sixteenPoints + kPictureRoom);
  dx->set(0, eNewUFO(picture, nullptr, 0));
  return NewCommentFromExpr(dx, 'c');
}

// Only a picture character can take a movie: a comment of one word is
// refused like any other content.
void AttachQuickTimeV1(Obj** comment, const uint8_t* data, int32_t len) {
  eString* top = CommentTop(comment);
  eExpr* only = top->count == 1 ? top->get(0) : nullptr;
  if (!only || only->count != 0 || !only->isUFO()) oError(kErrBadStreamData);
  mAttachQuickTime(static_cast<eUFO*>(only)->ufo, data, len);
}

void rdPict(Sel* sel) {
  const std::vector<uint8_t> bytes = rawBytes();
  Obj** comment = NewPictCommentV1(bytes.data(), static_cast<int32_t>(bytes.size()));
  PlaceProp(comment, sel);
  Select(comment, kSelWhole);
}

void rdQuickTime(Sel* sel) {
  const std::vector<uint8_t> bytes = rawBytes();
  Obj** comment = sel->obj;
  if (!comment || (*comment)->type != 'Q' || !CommentRecord(comment)) oError(kErrBadStreamData);
  AttachQuickTimeV1(comment, bytes.data(), static_cast<int32_t>(bytes.size()));
  Select(comment, kSelWhole);
}
