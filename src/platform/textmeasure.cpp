/*
 * Measures one-line strings and characters. It corrects a zone by the tall and low characters a
 * string holds, turns a position into a byte offset and back by way of text widths, sorts
 * characters into classes, and warns about a family that is not installed. The family or font
 * decides which character table, step size or class rule applies. The only changing state kept
 * between calls here is the family last warned about.
 */
#include "platform/textmeasure.h"

#include <strings.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/nativeport.h"
#include "base/macroman.h"
#include "base/port.h"
#include "platform/fonts.h"

namespace {
constexpr int16_t kFontNotInstalled = 13094;

using CharSet = std::bitset<256>;

// Both ends of a range belong to it, so {44, 44} is one character. Codes must lie in 0 to 255,
// since set throws beyond the last bit.
CharSet setOf(std::initializer_list<std::pair<int, int>> ranges) {
  CharSet s;
  for (const auto& [from, to] : ranges)
    for (int c = from; c <= to; ++c) s.set(c);
  return s;
}

// Built on the first call, then shared. In ordinary text every code from 128 up counts as
// descending, so one accented letter keeps the zone's full depth.
const CharSet& descenders(bool symbol) {
  static const CharSet ordinary = setOf({{0, 31}, {40, 41}, {44, 44}, {59, 59}, {81, 81}, {91, 91}, {93, 93},
                                         {95, 95}, {103, 103}, {106, 106}, {112, 113}, {121, 121}, {123, 125},
                                         {128, 255}});
  static const CharSet symbols =
      setOf({{0, 31},    {40, 41},   {44, 44},   {59, 59},   {86, 86},   {91, 91},   {93, 93},   {95, 95},
             {98, 99},   {102, 104}, {106, 106}, {109, 109}, {114, 114}, {120, 125}, {128, 160}, {166, 166},
             {173, 173}, {188, 189}, {195, 195}, {202, 202}, {205, 205}, {213, 213}, {225, 225}, {229, 234},
             {236, 239}, {241, 241}, {243, 244}, {246, 250}, {252, 253}});
  return symbol ? symbols : ordinary;
}

const CharSet& ascenders(bool symbol) {
  static const CharSet ordinary = setOf({{0, 31}, {33, 42}, {47, 57}, {63, 94}, {96, 96}, {98, 98}, {100, 100},
                                         {102, 102}, {104, 108}, {116, 116}, {123, 125}, {127, 255}});
  static const CharSet symbols =
      setOf({{0, 31},    {33, 38},   {40, 41},   {47, 57},   {63, 63},   {65, 85},   {87, 91},   {93, 94},
             {96, 96},   {98, 98},   {100, 100}, {102, 102}, {108, 108}, {113, 113}, {118, 118}, {120, 120},
             {122, 125}, {127, 162}, {164, 164}, {166, 166}, {173, 173}, {175, 178}, {182, 182}, {189, 189},
             {191, 194}, {196, 198}, {208, 214}, {221, 221}, {223, 255}});
  return symbol ? symbols : ordinary;
}

// Plain char may be negative from 128 up, hence the unsigned view before indexing the 256 bits. An
// empty string touches no set.
bool anyIn(const char* str, const CharSet& set) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p)
    if (set.test(*p)) return true;
  return false;
}

// The part taken off is rounded down for positive values: 10 loses 2 and gives 8, while 3 loses
// nothing.
int32_t lessAQuarter(int32_t v) { return v - v / 4; }

// The width of the character of n bytes at text.
oCoord charWidth(const char* text, size_t n, int fontix) {
  const std::string one(text, n);
  return oTextWidth(one.c_str(), fontix, oScreenSixteenPoints);
}

std::string lastWarned;
}  // namespace

int16_t oSymbolFamily() { return oUseQorbel ? oQorbelID : oSymbolID; }

bool oFirstAsianByte(unsigned char) { return false; }

uint8_t oFontLeftToRight(const char*) { return 0; }

void AdjustNonTTZone(const char* str, int fontix, int32_t ascent, oZone* zp) {
  const bool symbol = oFontTable[fontix].fontid.font == oSymbolFamily();
  if (symbol) {
    zp->bottom = lessAQuarter(zp->bottom);
    zp->base = lessAQuarter(zp->base);
    zp->math = lessAQuarter(zp->math);
    ascent = lessAQuarter(ascent);
  }
  // With ascent 16, "x" moves base 16 and bottom 20 up by 5, to 11 and 15. As "x" does not descend
  // either, bottom then becomes 11. The last test must follow this step because it copies the
  // corrected base.
  if (!anyIn(str, ascenders(symbol))) {
    const int32_t d = ascent * 5 / 16;
    zp->base -= d;
    zp->math -= d;
    zp->bottom -= d;
  }
  if (!anyIn(str, descenders(symbol))) zp->bottom = zp->base;
}

int oGetCharOffset(const char* string, int fontix, int32_t position) {
  mResetThePort();
  const size_t n = std::strlen(string);
  if (n == 0) return 0;
  if (n == 1 && std::strchr(".!,?", string[0])) return 1;
  // A two-byte text steps by whole characters.
  const size_t step = std::min<size_t>(n, oCharBytes(fontix));
  // The loop leaves the last character to the 30 % rule. With three characters 10 wide, position 9
  // gives 0, 10 gives 1, 22 gives 2 and 25 gives 3. The result counts bytes, so a two-byte font
  // moves on by 2.
  int64_t total = 0;
  size_t i = 0;
  for (; i + step < n; i += step) {
    total += charWidth(string + i, step, fontix);
    if (total > position) return static_cast<int>(i);
  }
  const oCoord last = charWidth(string + i, n - i, fontix);
  return static_cast<int>(i) + (position >= total + 0.3 * last ? static_cast<int>(n - i) : 0);
}

int oGetCharType(unsigned char c, const char* family) {
  if (c < 128) {
    if (c == '\t' || c == ' ') return 3;
    if ((c >= '0' && c <= '9') || c == '@' || c == '`') return 1;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 0;
    return 2;
  }
  // The family matters only from 128 up. Symbol and two-byte families are settled first, because
  // the Mac Roman meaning looked up below does not apply to them.
  const int16_t fam = mGetFontNum(family);
  if (fam == kSymbolFamily || fam == kQorbelFamily) return 2;
  if (fam == kTwoByteFamily) return 0;
  const char32_t u = oMacRomanToUnicode(c);
  // The two codes left out are the multiplication and division signs, which Unicode places among
  // the accented letters.
  const bool latin = u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7;
  const bool greek = u >= 0x386 && u <= 0x3FF;
  const bool letterLike = u == 0xAA || u == 0xBA || u == 0xFB01 || u == 0xFB02;
  return latin || greek || letterLike ? 0 : 2;
}

// The offset counts bytes and is clamped: a negative one measures nothing, one past the end the
// whole string.
int32_t oGetCharPosition(const char* string, int fontix, int offset) {
  mSetAnyPort();
  const std::string prefix(string, std::min<size_t>(std::strlen(string), std::max(0, offset)));
  return oTextWidth(prefix.c_str(), fontix, oScreenSixteenPoints);
}

// Only one name is remembered, compared without regard to case: asking for missing families A, B,
// A warns three times, A, A, B twice.
void oVerifyFont(const oFontSpec* spec) {
  if (mGetFontNum(spec->family) != kUnknownFontFamily) return;
  if (strcasecmp(lastWarned.c_str(), spec->family) == 0) return;
  lastWarned = spec->family;
  oErrorAuxString(spec->family);
  oInfoDialog(kFontNotInstalled);
  oErrorAux = nullptr;
}

void oForgetFontWarning() { lastWarned.clear(); }
