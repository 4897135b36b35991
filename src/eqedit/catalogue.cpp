/*
 * Builds the default template bands, overlays them with the records of a catalogue file and owns
 * the one catalogue of the program. A load goes through loadCATFile, which points the record
 * handlers at its catalogue; the reader then calls them as the records come. The band being filled
 * is kept in file-wide variables until "Ce" hands it to the catalogue, so two loads cannot
 * overlap. Default and loaded bands alike get their offsets from CalcBand, without which
 * BandString has nothing to go by.
 */
#include "eqedit/catalogue.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "base/filename.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/records.h"
#include "base/specialfolders.h"
#include "boxes/char.h"
#include "boxes/matrix.h"
#include "boxes/string.h"
#include "eqedit/compactstyle.h"
#include "eqedit/encoding.h"

CatDescription* DefaultCAT = nullptr;
CatDescription* CurrentCAT = nullptr;

namespace {
constexpr int32_t kBandHeader = static_cast<int32_t>(offsetof(Band, data));
// A band's byte count B gives a block of B + 518 bytes.
constexpr int32_t kBlockSlack = 518;
constexpr int32_t kMaxBandBytes = 1 << 24;
constexpr int32_t kTopLevelTemplate = 127;

// The reader's state for one load.
CatDescription* readingCAT = nullptr;
Band* TheBand = nullptr;  // the band being given, not yet the catalogue's
int32_t TheBandNo = 0;
// Strings finished in the open band, and so the index of the next one; it must reach 256 before
// "Ce".
int32_t TheStringNo = 0;
char* curloc = nullptr;

void freeBand(Band** band) {
  if (*band) oDisposeMem(*band);
  *band = nullptr;
}

char* blockEnd(Band* band) { return reinterpret_cast<char*>(band) + band->alloc; }

// A band block of room bytes holding the strings, one after the other.
Band* newBand(int32_t room) {
  auto* band = static_cast<Band*>(oAllocMem(room));
  band->alloc = room;
  return band;
}

void dropOpenBand() {
  freeBand(&TheBand);
  TheStringNo = 0;
}

// Leaves by raising the error; the callers rely on it not returning, as they use the checked value
// right after.
void refuse() { oError(kErrBadStreamData); }

int32_t readInRange(oIStream* in, int32_t low, int32_t high) {
  const int32_t n = in->getInt();
  if (n < low || n > high) refuse();
  return n;
}

// A band that has received strings must be closed before another opens, but a "Cb" straight after
// a "Cb" just replaces the still empty band. The lowest B accepted is 1036 - 518 = 518; its block
// is the header alone, and the first "Cs" is then refused.
void CbHandle(oIStream* in) {
  if (TheStringNo != 0) refuse();
  const int32_t bandno = readInRange(in, 0, kBandCount - 1);
  const int32_t bytes = readInRange(in, kBandHeader - kBlockSlack, kMaxBandBytes);
  freeBand(&TheBand);
  TheBand = newBand(bytes + kBlockSlack);
  TheBandNo = bandno;
  curloc = TheBand->data;
  in->skipToChar('\n');
}

// With two bytes left in the block, a line of one character fits with its NUL; a second character
// is refused, because the NUL would have no place.
void CsHandle(oIStream* in) {
  if (!TheBand || TheStringNo >= kBandStrings) refuse();
  char* end = blockEnd(TheBand);
  // Room for the ending NUL is checked before each byte, and so before
  // the NUL of an empty string.
  for (int c = in->getChar();; c = in->getChar()) {
    if (c == kEndOfInput || curloc >= end) refuse();
    if (c == '\n') break;
    if (curloc + 1 >= end) refuse();
    *curloc++ = static_cast<char>(c);
  }
  *curloc++ = '\0';
  ++TheStringNo;
}

// Ownership passes to the catalogue here. TheBand must become null afterwards, or dropOpenBand
// would free a block the catalogue still uses.
void CeHandle(oIStream* in) {
  if (!TheBand || TheStringNo != kBandStrings) refuse();
  CalcBand(TheBand);
  freeBand(&readingCAT->bands[TheBandNo]);
  readingCAT->bands[TheBandNo] = TheBand;
  TheBand = nullptr;
  TheStringNo = 0;
  in->skipToChar('\n');
}

// The style is read into a neutral local and stored only when the reading succeeds, so an error
// leaves slot k as it was.
void CfHandle(oIStream* in) {
  const int32_t k = readInRange(in, 0, kSpecialStyles - 1);
  tsts style = TheZeroTypeStyle;
  ReadATypeStyle(in, &style);
  readingCAT->eccentricTypeStyles[k] = style;
}

void CpHandle(oIStream* in) {
  std::unique_ptr<eExpr> root(ReadEncoding(in));
  // take(0) detaches the child from root, so it outlives root and has to be deleted by hand when
  // it is refused.
  eExpr* child = root->count > 0 ? root->take(0) : nullptr;
  if (!child || !child->isMatrix()) {
    delete child;
    refuse();
  }
  delete readingCAT->patternsMatrix;
  readingCAT->patternsMatrix = static_cast<eMatrix*>(child);
  in->skipToChar('\n');
}

void readRecords(oIStream* stream) {
  oResetReader();
  oInstallReaderHandler("Cb", CbHandle);
  oInstallReaderHandler("Ce", CeHandle);
  oInstallReaderHandler("Cs", CsHandle);
  oInstallReaderHandler("Cf", CfHandle);
  oInstallReaderHandler("Cp", CpHandle);
  oUseReader(stream);
  // A file that ends with a band still open lacks its "Ce" and is refused too.
  if (TheBand) refuse();
}

// The strings laid end to end in a block of exactly their size.
Band* bandOf(const char (*strings)[5]) {
  int32_t room = kBandHeader;
  for (int i = 0; i < kBandStrings; ++i) room += static_cast<int32_t>(std::strlen(strings[i])) + 1;
  Band* band = newBand(room);
  char* at = band->data;
  // stpcpy returns the address of the NUL it wrote; one byte further the next string starts.
  for (int i = 0; i < kBandStrings; ++i) at = stpcpy(at, strings[i]) + 1;
  CalcBand(band);
  return band;
}

Band* defaultStructureBand() {
  char strings[kBandStrings][5] = {};
  std::strcpy(strings[kTopLevelTemplate], "?a?b");
  return bandOf(strings);
}

// Each slot holds at most "?", three digits and a NUL, which is why it has five bytes: character
// 200 becomes "?200". Character 0 would look like an empty string to CATRectify and is set
// directly.
Band* defaultCharacterBand() {
  char strings[kBandStrings][5] = {};
  std::strcpy(strings[0], "?");
  for (int c = 1; c < kBandStrings; ++c) {
    const char one[2] = {static_cast<char>(c), '\0'};
    CATRectify(strings[c], one);
  }
  return bandOf(strings);
}
}  // namespace

// Needs 256 NUL-ended strings in data, as it checks no block end. The extra last offset marks the
// end of string 255, so string i is strindices[i + 1] - strindices[i] - 1 bytes long.
void CalcBand(Band* band) {
  const char* base = reinterpret_cast<const char*>(band);
  const char* at = band->data;
  for (int i = 0; i < kBandStrings; ++i) {
    band->strindices[i] = static_cast<int32_t>(at - base);
    at += std::strlen(at) + 1;
  }
  band->strindices[kBandStrings] = static_cast<int32_t>(at - base);
  band->length = band->strindices[kBandStrings];
}

// The output can be four times as long as the input, plus the NUL, and str must have that room.
// Byte 7 gives "?007".
void CATRectify(char* str, const char* input) {
  for (const char* p = input; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 32 && c <= 126) {
      *str++ = static_cast<char>(c);
    } else {
      *str++ = '?';
      *str++ = static_cast<char>('0' + c / 100);
      *str++ = static_cast<char>('0' + c / 10 % 10);
      *str++ = static_cast<char>('0' + c % 10);
    }
  }
  *str = '\0';
}

// Bands and matrix start null because the default methods free what is there before they replace
// it.
CatDescription::CatDescription() : bands{}, patternsMatrix(nullptr) {
  for (tsts& style : eccentricTypeStyles) style = TheZeroTypeStyle;
  defaultBands();
  defaultMatrix();
}

CatDescription::~CatDescription() {
  for (Band*& band : bands) freeBand(&band);
  delete patternsMatrix;
  patternsMatrix = nullptr;
}

void CatDescription::defaultBands() {
  freeBand(&bands[0]);
  bands[0] = defaultStructureBand();
  for (int b = 1; b < kBandCount; ++b) {
    freeBand(&bands[b]);
    bands[b] = defaultCharacterBand();
  }
}

void CatDescription::defaultMatrix() {
  delete patternsMatrix;
  patternsMatrix = eNewMatrix(1, 2);
  for (int i = 0; i < 2; ++i) patternsMatrix->set(i, eNewQuest(0, false));
}

void CatDescription::loadCATFile(oIStream* stream) {
  TheStringNo = 0;
  TheBand = nullptr;
  readingCAT = this;
  delete patternsMatrix;
  patternsMatrix = nullptr;
  // The error is held back until the open band is freed, then raised again by oCheck. Without a
  // "Cp" record patternsMatrix stays null.
  const int16_t error = oPROTECT(readRecords(stream));
  dropOpenBand();
  oCheck(error);
}

void InitCatalogues() {
  DisposeCatalogues();
  DefaultCAT = new CatDescription;
  CurrentCAT = DefaultCAT;
}

// Both pointers name the same object, so it is deleted once and both are cleared.
void DisposeCatalogues() {
  delete DefaultCAT;
  DefaultCAT = nullptr;
  CurrentCAT = nullptr;
}

// InitCatalogues must have run, since CurrentCAT is used without a check.
void LoadVoskTextCatalogue() {
  oFilename file;
  oGetVoskTextCat(&file);
  CurrentCAT->loadCATFile(oNewIFileStream(&file));
}
