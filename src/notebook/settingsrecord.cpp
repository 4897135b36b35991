/*
 * Writes the preferences as a fixed sequence of fields and reads them back by position alone, so a
 * change to WriteOutPrefs needs the matching change in ReadPrefsFields or its helpers. The last
 * fields form three groups, read in turn by readKeysAndLater, readSavingAndLater and
 * readCachesAndLater. Where the first field of a group shows that it is missing, the default
 * functions fill that group and those after it. The streams are the shared putstream and
 * getstream, which must be set beforehand.
 */
#include "notebook/settingsrecord.h"

#include <cstring>

#include "base/error.h"
#include "base/fonttable.h"
#include "base/istream.h"
#include "base/macroman.h"
#include "base/ostream.h"
#include "notebook/fields.h"
#include "notebook/prefs.h"
#include "notebook/textwriter.h"
#include "platform/fonts.h"

namespace {
constexpr int16_t kErrHeaderStartsALine = 13339;
constexpr int32_t kDefaultHeaderMessage = 597;
constexpr int32_t kStringField = 256;
constexpr int32_t kEscapedHeaderField = 300;
constexpr int32_t kHeaderBytesPerLine = 60;

// The reader asks for flags between 0 and 1, so a nonzero value such as 4 is written as 1.
int b(int value) { return value != 0; }

// Red takes the high byte of the three and blue the low one: red 128, green 64 and blue 128 give
// 0x804080, which unpackColor takes apart again.
int32_t packedColor(const oColor& c) { return c.red << 16 | c.green << 8 | c.blue; }

void unpackColor(int32_t packed, oColor* c) {
  c->red = static_cast<uint8_t>(packed >> 16);
  c->green = static_cast<uint8_t>(packed >> 8);
  c->blue = static_cast<uint8_t>(packed);
}

// 'i' and 'm' as they are; any other mapping is written 'f'.
char mappingLetter(const char* family) {
  const char mapping = oGetFontMapping(family);
  return mapping == 'i' || mapping == 'm' ? mapping : 'f';
}

bool isPlainHeaderByte(unsigned char c) { return c >= 32 && c <= 127 && c != '\\' && c != '"'; }

void copyCut(char* to, size_t size, const char* from) {
  // Keeps at most size - 1 bytes to leave room for the closing zero, so size must be at least 1. A
  // 40-byte name copied into 32 bytes keeps its first 31.
  const size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = 0;
}

void readString(char* to, size_t size) {
  // The field is read through a buffer of its own size rather than into the target, so that a name
  // too long for the target is cut by copyCut.
  char field[kStringField];
  LayoutString(field, kStringField);
  copyCut(to, size, field);
}

// What documents without the key fields and later get.
void defaultKeysAndLater(Prefs* p) {
  p->ReturnKey = 0x6641;
  p->EnterKey = 0x6642;
  p->ShReturnKey = 0x6603;
  p->ShEnterKey = 0x6642;
  p->autoReManipulate = 1;
  p->animationBorder = p->animationFrameNo = p->animationParamValue = 1;
  p->rulers = 0;
  p->metric = 0;
  unpackColor(0x804080, &p->axisColor);
}

void defaultSavingAndLater(Prefs* p) {
  p->autoSaveMode = 0;
  p->whenTrueProportions = -1;
  p->centerAxes = 0;
  p->blankSlots = 0;
  p->interPropSpacing = -1;
  p->pageBorders.left = p->pageBorders.right = p->pageBorders.top = p->pageBorders.bottom = -1;
  p->guessDefinitions = 1;
  p->immediateRecalc = 1;
}

void defaultCachesAndLater(Prefs* p) {
  p->saveGraphDataCache = 1;
  p->keyOptions = 0;
  p->comImSave = 2;
  p->copyDisplayedDigits = 0;
  p->useQorbelFont = 0;
  p->ZKEmbedFonts = p->ZKPSNameMethod = 0;
  p->ZKLockFonts = p->MSWPICTPS = p->printHoriz = 0;
}

// Fields 60 to 70; false when the document does not carry them.
bool readCachesAndLater(Prefs* p) {
  const int16_t caches = GetShort(-1, 3);
  // A negative first field means the group is missing. It has been read by then, but nothing in p
  // has changed, and the caller fills in the defaults.
  if (caches < 0) return false;
  p->saveGraphDataCache = static_cast<uint8_t>(caches);
  p->keyOptions = static_cast<uint8_t>(GetShort(0, 31));
  const int16_t images = GetShort(-1, 7);
  p->comImSave = static_cast<uint8_t>(images < 0 ? 2 : images);
  p->copyDisplayedDigits = static_cast<uint8_t>(GetShort(0, 1));
  p->useQorbelFont = static_cast<uint8_t>(GetShort(0, 1));
  oUseQorbel = p->useQorbelFont;
  p->ZKEmbedFonts = GetShort(0, 3);
  p->ZKPSNameMethod = GetShort(0, 3);
  p->ZKLockFonts = static_cast<uint8_t>(GetShort(0, 1));
  p->MSWPICTPS = static_cast<uint8_t>(GetShort(0, 1));
  p->printHoriz = static_cast<uint8_t>(GetShort(0, 1));
  p->printShowPageBreaks = static_cast<uint8_t>(GetShort(0, 1));
  return true;
}

// Fields 49 to 70; false when the document does not carry them.
bool readSavingAndLater(Prefs* p) {
  const int16_t autoSave = GetShort(-1, 1);
  if (autoSave < 0) return false;
  p->autoSaveMode = static_cast<uint8_t>(autoSave);
  p->whenTrueProportions = GetShort(-1, 1023);
  p->centerAxes = static_cast<uint8_t>(GetShort(0, 1));
  // The writer puts blankSlots here. The field is read to keep those after it in step, but its
  // value is dropped and blankSlots is set to 0.
  GetShort(0, 1);
  p->blankSlots = 0;
  p->interPropSpacing = GetShort(-100, 100);
  p->pageBorders.left = GetShort(-1, 1000);
  p->pageBorders.right = GetShort(-1, 1000);
  p->pageBorders.top = GetShort(-1, 1000);
  p->pageBorders.bottom = GetShort(-1, 1000);
  p->guessDefinitions = static_cast<uint8_t>(GetShort(0, 1));
  p->immediateRecalc = static_cast<uint8_t>(GetShort(0, 1));
  if (!readCachesAndLater(p)) defaultCachesAndLater(p);
  return true;
}

// Fields 42 to 70, present when the key fields are.
void readKeysAndLater(Prefs* p) {
  p->autoReManipulate = static_cast<uint8_t>(GetShort(0, 1));
  p->animationBorder = static_cast<uint8_t>(GetShort(0, 1));
  p->animationFrameNo = static_cast<uint8_t>(GetShort(0, 1));
  p->animationParamValue = static_cast<uint8_t>(GetShort(0, 1));
  p->rulers = static_cast<uint8_t>(GetShort(0, 1));
  p->metric = GetShort(0, 3);
  const int32_t axis = GetLong(-1, 0xFFFFFF);
  // A colour of -1 gives the same default as defaultKeysAndLater: red 128, green 64, blue 128.
  unpackColor(axis < 0 ? 0x804080 : axis, &p->axisColor);
  // False comes back before readCachesAndLater has been tried, so the defaults of both groups are
  // needed here.
  if (!readSavingAndLater(p)) {
    defaultSavingAndLater(p);
    defaultCachesAndLater(p);
  }
}

// A byte of the quoted header: a backslash and two letters give the byte
// whose high and low four bits are the letters less 'a'.
void decodeHeader(const char* text, bool fromLatin1, char* header, size_t size) {
  size_t stored = 0;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // A backslash before a line end is the writer's line break and adds nothing to the header. It
    // must be tested before the escape, which would otherwise take the line end as its first
    // letter.
    if (c == '\\' && p[1] == '\n') {
      ++p;
      continue;
    }
    if (c == '\\' && p[1] && p[2]) {
      // The letters "cc" give 2 * 16 + 2 = 34, the double quote. A backslash with fewer than two
      // characters after it does not get here and is stored as it stands.
      c = static_cast<unsigned char>((p[1] - 'a') * 16 + (p[2] - 'a'));
      if (fromLatin1) c = TranslateForeignChar(c);
      p += 2;
    }
    // Bytes beyond size - 1 are dropped while the rest of the text is still walked, which leaves
    // room for the closing zero.
    if (stored + 1 < size) header[stored++] = static_cast<char>(c);
  }
  header[stored] = 0;
}
}  // namespace

void WriteOutPrintHeader(const Prefs* prefs) {
  putstream->putF("%c\"", mappingLetter(prefs->exprFamily));
  int32_t count = 0;
  for (const char* p = prefs->printoutHeader; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (isPlainHeaderByte(c)) {
      putstream->putChar(*p);
      count += 1;
    } else {
      // The high four bits come first: a line end, 10, becomes "\ak" and a backslash, 92, becomes
      // "\fm". The byte is taken as unsigned so that the shift gives 0 to 15 for bytes from 128 up
      // as well.
      putstream->putF("\\%c%c", 'a' + (c >> 4), 'a' + (c & 15));
      count += 3;
    }
    // Tested after a whole byte or escape, so an escape is not split. A header of plain bytes
    // breaks after the 61st; the backslash and line end are taken out again by decodeHeader.
    if (count > kHeaderBytesPerLine) {
      putstream->putString("\\\n");
      count = 0;
    }
  }
  putstream->putChar('"');
}

void WriteOutPrefs(const Prefs* p) {
  putstream->putF("~f? %d %d %d\n", p->exprSize[0], p->exprSize[1], p->exprSize[2]);
  putstream->putF("? %d %d %d %d ? ? ? \"%s\" ? ? ? %d ? %d %d\n", p->showIcons, p->showPalette,
                  b(p->autoSimplify), b(p->autoCasing), p->exprFamily, b(p->postscriptPict),
                  b(p->fortranish), b(p->flipPalette));
  // The text font and size are constants here, not comFamily and comSize from p, and reading the
  // record back sets those two to Times and 12.
  putstream->putF("\"Times\" 12 ? ? %d %d %s %s %ld %d %d %d %s %d\n", p->digits, b(p->autoCollapsar),
                  p->arbRealName, p->arbIntName, static_cast<long>(p->arbIndex), b(p->bitmapPict),
                  b(p->notAutoRedraw), p->exprStyle, p->arbVarName, p->comWidth);
  WriteOutPrintHeader(p);
  putstream->putF("\n? %d %d %d %d %d %d %d %d %d %d %d\n", b(p->showManipSteps), p->ReturnKey, p->EnterKey,
                  p->ShReturnKey, p->ShEnterKey, p->autoReManipulate, p->animationBorder, p->animationFrameNo,
                  p->animationParamValue, p->rulers, p->metric);
  putstream->putF("%ld %d %d %d %d %d %d %d %d %d %d\n", static_cast<long>(packedColor(p->axisColor)),
                  b(p->autoSaveMode), p->whenTrueProportions, b(p->centerAxes), b(p->blankSlots),
                  p->interPropSpacing, p->pageBorders.left, p->pageBorders.right, p->pageBorders.top,
                  p->pageBorders.bottom, b(p->guessDefinitions));
  putstream->putF("%d %d %d %d %d %d %d %d %d %d %d %d ? ? ? ? ? ? ? \n", b(p->immediateRecalc),
                  p->saveGraphDataCache, p->keyOptions, p->comImSave, p->copyDisplayedDigits,
                  b(p->useQorbelFont), p->ZKEmbedFonts, p->ZKPSNameMethod, b(p->ZKLockFonts), b(p->MSWPICTPS),
                  b(p->printHoriz), b(p->printShowPageBreaks));
}

void ReadInPrintoutHeader(Prefs* prefs) {
  // Depends on exprFamily, which ReadPrefsFields has therefore read before it calls this.
  const char current = mappingLetter(prefs->exprFamily);
  const int first = getstream->getChar();
  if (first == '\n') oError(kErrHeaderStartsALine);
  if (first == 'f' || first == 'i' || first == 'm') {
    char quoted[kEscapedHeaderField];
    LayoutString(quoted, kEscapedHeaderField);
    // Only a header marked 'i' read under a font that maps to 'm' has its bytes translated. In
    // decodeHeader this touches escaped bytes alone, as the writer puts out no byte above 127
    // plain.
    decodeHeader(quoted, first == 'i' && current == 'm', prefs->printoutHeader, sizeof prefs->printoutHeader);
    return;
  }
  // Without a mapping letter the character belongs to the header itself and goes back to be read
  // with it.
  getstream->unGetChar(first);
  char plain[sizeof prefs->printoutHeader];
  LayoutString(plain, sizeof plain);
  // A lone "?" asks for the default header from message 597, or an empty one if there is no such
  // message.
  if (std::strcmp(plain, "?") == 0) {
    const char* text = oGetString(kDefaultHeaderMessage);
    copyCut(prefs->printoutHeader, sizeof prefs->printoutHeader, text ? text : "");
  } else {
    copyCut(prefs->printoutHeader, sizeof prefs->printoutHeader, plain);
  }
}

void ReadPrefsFields(Prefs* p) {
  GetShort(-1, 32);
  for (oCoord& size : p->exprSize) size = GetShort(3, oMaximumSize);
  GetShort(0, 1);
  const int16_t icons = GetShort(0, 4);
  // An icon setting of 1 is stored as 3; the others are kept.
  p->showIcons = icons == 1 ? 3 : icons;
  p->showPalette = GetShort(0, 2);
  p->autoSimplify = static_cast<uint8_t>(GetShort(0, 1));
  p->autoCasing = static_cast<uint8_t>(GetShort(0, 1));
  char dropped[kStringField];
  for (int i = 0; i < 3; ++i) LayoutFields(dropped, 1, kStringField);
  readString(p->exprFamily, sizeof p->exprFamily);
  for (int i = 0; i < 3; ++i) GetShort(-1, oMaximumSize);
  p->postscriptPict = static_cast<uint8_t>(GetShort(0, 1));
  GetShort(-1, 2);
  p->fortranish = static_cast<uint8_t>(GetShort(0, 1));
  const int16_t flip = GetShort(-1, 1);
  // -1 turns flipPalette on, as 1 does.
  p->flipPalette = static_cast<int8_t>(flip < 0 ? 1 : flip);
  readString(p->comFamily, sizeof p->comFamily);
  p->comSize = GetShort(2, oMaximumSize);
  GetShort(-1, 255);
  GetLong(0, 0xFFFFFF);
  const int16_t digits = GetShort(1, 19);
  // 14 and everything from 16 to 19 become 15, while 13 and below are kept.
  p->digits = digits > 15 || digits == 14 ? 15 : digits;
  p->autoCollapsar = static_cast<uint8_t>(GetShort(0, 1));
  readString(p->arbRealName, sizeof p->arbRealName);
  readString(p->arbIntName, sizeof p->arbIntName);
  p->arbIndex = GetLong(0, 999999999);
  p->bitmapPict = static_cast<uint8_t>(GetShort(0, 1));
  p->notAutoRedraw = static_cast<uint8_t>(GetShort(0, 1));
  p->exprStyle = static_cast<uint8_t>(GetShort(0, 2));
  readString(p->arbVarName, sizeof p->arbVarName);
  // Only the first character is replaced, so "?1" becomes "k1".
  if (p->arbVarName[0] == '?') p->arbVarName[0] = 'k';
  const int16_t width = GetShort(10, 32000);
  // Widths from 10 to 19 are replaced by 468; 20 is the smallest one kept.
  p->comWidth = width < 20 ? 468 : width;
  ReadInPrintoutHeader(p);
  GetShort(-2, 10);
  p->showManipSteps = static_cast<uint8_t>(GetShort(0, 1));
  const int16_t returnKey = GetShort(0, 32767);
  const int16_t enterKey = GetShort(0, 32767);
  const int16_t shReturnKey = GetShort(0, 32767);
  const int16_t shEnterKey = GetShort(0, 32767);
  // A zero return key means that the document has no key fields. All four keys are read before the
  // test, and none is stored unless the first is nonzero, so the defaults never mix with keys from
  // the document.
  if (returnKey) {
    p->ReturnKey = returnKey;
    p->EnterKey = enterKey;
    p->ShReturnKey = shReturnKey;
    p->ShEnterKey = shEnterKey;
    readKeysAndLater(p);
  } else {
    defaultKeysAndLater(p);
    defaultSavingAndLater(p);
    defaultCachesAndLater(p);
  }
  // Passes over what the readers left on the line, such as the placeholders that close the record
  // or fields after a group found missing.
  getstream->skipToChar('\n');
  PrecalcFonts(p);
}
