#include "notebook/textreader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "expr/nameindex.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/typing.h"
#include "notebook/commands.h"
#include "notebook/commentrecords.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/lock.h"
#include "notebook/notebook.h"
#include "notebook/plotrecords.h"
#include "notebook/recordreaders.h"
#include "notebook/scramble.h"
#include "notebook/settingsrecord.h"
#include "platform/fonts.h"

Obj** rTheory[kMaxSelItems + 1];
int32_t rStartIndex[kMaxSelItems + 1];
uint8_t rStartLevels[kMaxSelItems + 1];
uint8_t rTheoryLevel[kMaxSelItems + 1];
int32_t rWhichSel = 0;
bool StillReading = false;
bool ReadingDocument = false;

namespace {
constexpr int16_t kErrEmptyDocument = 13340;
constexpr int16_t kErrNoDocumentHead = 13399;
// A document's head, up to its window record, lies within its first bytes;
// the search for it ends there.
constexpr int32_t kMostHeadBytes = 65536;
constexpr int32_t kMsgDamageAt = 661;
constexpr int kEscape = '~';
constexpr int kOldEscape = 0xFF;
constexpr int kFirstLetter = '@';
constexpr int kLastLetter = 'w';
constexpr int kVerifierField = kPasswordVerifierSize;
constexpr int32_t kSaverFieldSize = 100;

// The places set up for the entries of the selection.
int32_t placeCount = 0;
// The input below the unscrambling stream while a locked section is read.
oIStream* kryptSaveInputStream = nullptr;

bool isEscape(int c) { return c == kEscape || c == kOldEscape; }

void reselect(const Sel* sel) { Select(sel->obj, sel->whole); }

// Where the entry's props go: into the container it selects while that has
// no props yet, else after its prop's row and the rows indented below it.
void setUpPlace(int32_t i, const Sel* sel) {
  Obj** prop = GetObjProp(sel->obj);
  while ((*prop)->parent && (*prop)->level == kContinuesRow && (*prop)->parentindex > FirstProp((*prop)->parent))
    prop = Slot((*prop)->parent, (*prop)->parentindex - 1);
  rTheoryLevel[i] = 0;
  if ((IsTheory(prop) || IsGraph(prop)) && (*prop)->count == FirstProp(prop)) {
    rTheory[i] = prop;
    rStartIndex[i] = FirstProp(prop);
    rStartLevels[i] = 0;
  } else if (!(*prop)->parent) {
    rTheory[i] = prop;
    rStartIndex[i] = (*prop)->count;
    rStartLevels[i] = 0;
  } else {
    rTheory[i] = (*prop)->parent;
    rStartIndex[i] = PropAndKids((*prop)->parent, (*prop)->parentindex);
    rStartLevels[i] = (*prop)->level;
  }
}

void setUpPlaces() {
  placeCount = 0;
  for (Sel* s = TheSelection; s && s->obj; ++s) setUpPlace(placeCount++, s);
}

// An entry the typing added since the places were set up reads from where
// it stands.
void servePlace(int32_t i, Sel* sel) {
  if (i >= placeCount) {
    setUpPlace(i, sel);
    placeCount = i + 1;
  }
  rWhichSel = i;
  Interp1Escape(sel);
}

// Reads one field of a saver record, scrambled as the lock's sections are
// with the saver records' own key, and keeps what fits of it.
void readSaverField(char* kept) {
  char field[kSaverFieldSize + 1];
  oIStream* const outer = getstream;
  DekryptStream unscrambled(outer, kSaverRecordKey);
  getstream = &unscrambled;
  const int16_t code = oPROTECT(LayoutString(field, sizeof field));
  getstream = outer;
  if (code) oError(code);
  const size_t length = std::min(std::strlen(field), static_cast<size_t>(kSaverNameSize - 1));
  std::memcpy(kept, field, length);
  kept[length] = 0;
}

// The records older savers put after the version record, up to the next
// record, which is left to be read: "$" the saver's name, "#" the saver's
// e-mail; anything else there is passed over.
void readSaverRecords(char* saverName, char* saverEMail) {
  for (int c = getstream->getChar(); c != kEndOfInput; c = getstream->getChar()) {
    if (isEscape(c)) {
      getstream->unGetChar(c);
      return;
    }
    if (c == '$') readSaverField(saverName);
    else if (c == '#') readSaverField(saverEMail);
  }
}

void readVersionRecord() {
  ReadVersion();
  ReadingVersion = VersionReadIn;
}

void ReadVersionAndName(char* saverName, char* saverEMail) {
  readVersionRecord();
  readSaverRecords(saverName, saverEMail);
}

void closeLockedSection() {
  getstream->close();
  getstream = kryptSaveInputStream;
  kryptSaveInputStream = nullptr;
}

void rdEnd(Sel*) {
  StillReading = false;
  getstream->getChar();
}

// Met inside the text: the active notebook's saver becomes the record's.
void rdVersion(Sel* sel) {
  char scratchName[kSaverNameSize], scratchEMail[kSaverNameSize];
  char* name = ActiveNotebook ? ActiveNotebook->saverName : scratchName;
  char* email = ActiveNotebook ? ActiveNotebook->saverEMail : scratchEMail;
  name[0] = email[0] = 0;
  ReadVersionAndName(name, email);
  reselect(sel);
}

void rdWindow(Sel* sel) {
  DocumentWindow dropped;
  ReadWinInfo(&dropped);
  reselect(sel);
}

void rdPrefs(Sel* sel) {
  if (!ThePrefs) oError(kErrBadStreamData);
  ReadPrefsFields(ThePrefs);
  reselect(sel);
  if (oUseQorbel) PrefsChanged();
}

// A locked section opens only in a document, at one place, and not inside
// another; its key locks the notebook. The key 0 closes it.
void rdKrypt(Sel* sel) {
  if (!ReadingDocument || !ActiveNotebook) oError(kErrBadStreamData);
  const int32_t key = GetLong(0, 0xFFFFF);
  GetShort(-32768, 32767);
  if (key) {
    if (kryptSaveInputStream || placeCount > 1) oError(kErrBadStreamData);
    kryptSaveInputStream = getstream;
    getstream = NewDekryptStream(kryptSaveInputStream, key);
    ActiveNotebook->encryptKey = key;
    ActiveNotebook->encryptLock = 1;
    ActiveNotebook->passwordVerifier[0] = 0;
  } else {
    if (!kryptSaveInputStream) oError(kErrBadStreamData);
    closeLockedSection();
  }
  reselect(sel);
}

// The password's verifier, inside a locked section of a document.
void rdVerifier(Sel* sel) {
  if (!ReadingDocument || !kryptSaveInputStream) oError(kErrBadStreamData);
  char verifier[kVerifierField];
  LayoutString(verifier, kVerifierField);
  SetPasswordVerifier(ActiveNotebook, verifier);
  reselect(sel);
}

using RecordReader = void (*)(Sel* sel);

// The readers by letter from '@' to 'w'; a letter without one is malformed.
// Scatter, field, surface and contour plots are not read yet.
struct LetterTable {
  RecordReader readers[kLastLetter - kFirstLetter + 1] = {};
  LetterTable() {
    const struct {
      char letter;
      RecordReader reader;
    } entries[] = {
        {'A', rdAssum},   {'B', rdPageBreak}, {'H', rdRule},        {'I', rdIndep},      {'K', rdVerifier},
        {'N', rdTable},   {'T', rdCaseTheory}, {'V', rdVarDef},     {'c', rdContingency}, {'d', rdDefinition},
        {'e', rdEnd},     {'f', rdPrefs},      {'k', rdKrypt},      {'p', rdPropInfo},    {'s', rdSteps},
        {'t', rdThEnd},   {'v', rdVersion},    {'w', rdWindow},
        {'G', rdGraph},   {'Z', rdG3D},        {'L', rdCurvePlot},  {'X', rdAxis},        {'R', rdGrid},
        {'Y', rdTag},     {'g', rdGraphicCache}, {'S', rdScatPlot}, {'F', rdField}, {'D', rdSurface},
        {'O', rdContour},
        {'Q', rdComm},    {'m', ReadCompatFontMap},
        {'P', rdPict},    {'`', rdQuickTime},
    };
    for (const auto& e : entries) readers[e.letter - kFirstLetter] = e.reader;
  }
};
const LetterTable letters;

// What reading pasted text changes, put back however the reading ends:
// the input stream, the typing mode and the version rules.
class PastedTextReading {
 public:
  PastedTextReading(const char* data, int32_t size) : stream(oNewIMemoryStream(data, size)) {
    getstream = stream;
    Fortranish = 1;
  }
  ~PastedTextReading() {
    stream->close();
    getstream = outerStream;
    Fortranish = typingMode;
    ReadingVersion = readingVersion;
    PutBackVersion(rules);
  }
  PastedTextReading(const PastedTextReading&) = delete;
  PastedTextReading& operator=(const PastedTextReading&) = delete;

 private:
  oIStream* const outerStream = getstream;
  const uint8_t typingMode = Fortranish;
  const int32_t readingVersion = ReadingVersion;
  const VersionRules rules;
  oIStream* const stream;
};

// A line continuation: the LF after the escape, then one or more blanks.
void continueLine(const Sel* sel) {
  int c = getstream->getChar();
  if (c != ' ') oError(kErrBadStreamData);
  while (c == ' ') c = getstream->getChar();
  if (c != kEndOfInput) getstream->unGetChar(c);
  reselect(sel);
}
}  // namespace

void Interp1Escape(Sel* sel) {
  const int c = getstream->getChar();
  if (c == '\n') return continueLine(sel);
  if (c == ' ') return reselect(sel);
  if (c < kFirstLetter || c > kLastLetter || !letters.readers[c - kFirstLetter]) oError(kErrBadStreamData);
  letters.readers[c - kFirstLetter](sel);
}

void InterpEscape() {
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  ZeroTheSel();
  const int32_t count = SelSize(saved);
  if (count == 0) {
    const int32_t props = (*MainTheory)->count;
    Sel end = {props > FirstProp(MainTheory) ? Slot(MainTheory, props - 1) : MainTheory, kSelWhole};
    rTheory[0] = MainTheory;
    rStartIndex[0] = props;
    rStartLevels[0] = rTheoryLevel[0] = 0;
    placeCount = 1;
    rWhichSel = 0;
    return Interp1Escape(&end);
  }
  if (count == 1) return servePlace(0, &saved[0]);
  const int32_t position = getstream->tell();
  for (int32_t i = 0; i < count; ++i) {
    getstream->seek(position);
    servePlace(i, &saved[i]);
  }
}

void InterpText() {
  if (!MainTheory) oError(kErrBadStreamData);
  setUpPlaces();
  StillReading = true;
  while (StillReading) {
    const int c = getstream->getChar();
    if (c == kEndOfInput) break;
    if (isEscape(c))
      InterpEscape();
    else
      NotebookChar(c);
    oTakeABreath();
  }
}

void ReadPastedText(const char* data, int32_t size) {
  const PastedTextReading reading(data, size);
  InterpText();
}

void ReadInObj() {
  const uint8_t typingMode = Fortranish;
  Fortranish = 1;
  FromKeyboard = 0;
  FromFile = 1;
  ReadingDocument = true;
  int16_t error = 0;
  {
    const NameIndexScope declarations;
    error = oPROTECT(InterpText());
  }
  ForgetVersion();
  ReadingVersion = 0;
  if (kryptSaveInputStream) closeLockedSection();
  ReadingDocument = false;
  FromFile = 0;
  Fortranish = typingMode;
  oCheck(error);
  PrefsChanged();
  DeSizeNotebook(ActiveNotebook);
  ZeroTheSel();
}

void ReadWinInfo(DocumentWindow* window) {
  const int32_t top = GetLong(-2000, 5000);
  const int32_t left = GetLong(-2000, 5000);
  const int32_t height = GetLong(-2000, 5000);
  const int32_t width = GetLong(-2000, 5000);
  window->zone = {};
  window->zone.left = left;
  window->zone.top = top;
  window->zone.right = left + width;
  window->zone.bottom = top + height;
  window->scroll.y = GetLong(0, 10000000);
  window->extent.y = std::max(1, GetLong(0, 10000000));
  window->scroll.x = GetLong(0, 10000000);
  window->extent.x = std::max(1, GetLong(0, 10000000));
}

namespace {
// The first bytes of a stream, then its end.
class HeadStream : public oIStream {
 public:
  explicit HeadStream(oIStream* whole) : whole(whole) {}
  int getChar() override {
    if (left == 0) return kEndOfInput;
    --left;
    return whole->getChar();
  }
  void unGetChar(int c) override {
    if (c == kEndOfInput) return;
    ++left;
    whole->unGetChar(c);
  }
  int32_t tell() override { return whole->tell(); }
  bool ended() const { return left == 0; }

 private:
  oIStream* whole;
  int32_t left = kMostHeadBytes;
};

void readHead(DocumentWindow* window) {
  int c = getstream->getChar();
  if (c == kEndOfInput) oError(kErrEmptyDocument);
  if (c == 'x') c = getstream->getChar();
  if (c == kOldEscape) {
    if (getstream->getChar() != 'v') oError(kErrBadStreamData);
    readVersionRecord();
    getstream->skipToChar(kOldEscape);
  } else {
    if (c != kEscape) getstream->skipToChar(kEscape);
    for (c = getstream->getChar(); c != 'v'; c = getstream->getChar()) {
      if (c == kEndOfInput) oError(kErrBadStreamData);
      if (c != kEscape) getstream->skipToChar(kEscape);
    }
    ReadVersionAndName(window->saverName, window->saverEMail);
  }
  getstream->skipToChar('w');
  ReadWinInfo(window);
}
}  // namespace

void ReadDocumentHead(DocumentWindow* window) {
  window->saverName[0] = window->saverEMail[0] = 0;
  oIStream* const whole = getstream;
  HeadStream head(whole);
  getstream = &head;
  const int16_t code = oPROTECT(readHead(window));
  getstream = whole;
  if (code) oError(head.ended() ? kErrNoDocumentHead : code);
}

void ReadDocument(Notebook* nb, oIStream* in, DocumentWindow* window) {
  oIStream* outer = getstream;
  getstream = in;
  SetActiveNotebook(nb);
  const int16_t error = oPROTECT({
    ReadDocumentHead(window);
    std::snprintf(nb->saverName, sizeof nb->saverName, "%s", window->saverName);
    std::snprintf(nb->saverEMail, sizeof nb->saverEMail, "%s", window->saverEMail);
    ZeroTheSel();
    Select(MainTheory, kSelWhole);
    ReadInObj();
  });
  const int32_t stoppedAt = in->tell();
  getstream = outer;
  SetNotebookChanged(nb, 0);
  if (!error) return;
  if (ReadingWithOption && error != kErrInterrupted) {
    oDropError();
    ZeroTheSel();
    DeSizeNotebook(nb);
    return;
  }
  if (error == kErrBadStreamData) {
    char where[256] = "";
    if (const char* format = oGetString(kMsgDamageAt))
      std::snprintf(where, sizeof where, format, static_cast<long>(stoppedAt));
    oErrorAuxString(where);
  }
  oError(error);
}
