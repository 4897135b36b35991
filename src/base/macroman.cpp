/*
 * Converts text between Mac Roman bytes and Unicode from one table of the upper 128 code points;
 * bytes below 0x80 stand for themselves. Going out, a byte indexes the table and its code point is
 * written as UTF-8; coming in, a UTF-8 character is decoded and looked up in a map built from the
 * same table, so both directions agree. The Latin-1 translation inverts that table once and then
 * patches some entries. Shift-JIS codes do not use the table but go through iconv.
 */
#include "base/macroman.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace {
// Code points of the bytes 0x80 to 0xFF; the bytes below 0x80 are ASCII.
// As in glibc, 0xDB is the euro sign and 0xF0 the Apple logo in the private
// use area.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x0394, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xE01E, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

char32_t codePointOf(unsigned char byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

// Gives nullopt for a character without a Mac Roman byte. The map is built at the first call with
// a non-ASCII character and kept; since no code point stands twice in the table, each upper byte
// is found again from its own character.
std::optional<unsigned char> byteOf(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  static const std::unordered_map<char32_t, unsigned char> bytes = [] {
    std::unordered_map<char32_t, unsigned char> m;
    for (unsigned i = 0; i < kHighHalf.size(); ++i) m[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
    return m;
  }();
  const auto it = bytes.find(c);
  if (it == bytes.end()) return std::nullopt;
  return it->second;
}

// Three bytes are enough here because the largest code point in the table is 0xFB02. Example: byte
// 0x8E is U+00E9, which is written as 0xC3 0xA9.
void appendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes the character at *pos and moves past it; nullopt for a malformed
// sequence: a stray or missing continuation byte, an overlong form, a
// surrogate or a value beyond U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view s, size_t* pos) {
  const unsigned char lead = static_cast<unsigned char>(s[*pos]);
  int extra;
  char32_t c;
  char32_t least;
  if (lead < 0x80) {
    ++*pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // least is the smallest value that needs a sequence of this length; it exposes overlong forms
    // after decoding. For 0xC0 0x80 the value is 0, below 0x80, so it is refused.
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // The bytes left include the lead byte, so a three-byte character (extra 2) needs at least 3 of
  // them; with 2 left the text is cut off and must not be read further.
  if (s.size() - *pos <= static_cast<size_t>(extra)) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = static_cast<unsigned char>(s[*pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // *pos moves only past this check, so a refused sequence leaves it at the lead byte.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  *pos += extra + 1;
  return c;
}
}  // namespace

char32_t oMacRomanToUnicode(unsigned char byte) { return codePointOf(byte); }

char32_t oShiftJISToUnicode(uint16_t code) {
  // Opened at the first call and kept for later ones; if the open fails, every code gives 0.
  static const iconv_t converter = iconv_open("UTF-32LE", "SHIFT_JIS");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const bool wide = code > 0xFF;
  // A code up to 0xFF is sent as its low byte alone: 0x0041 passes only 0x41, while 0x82A0 passes
  // 0x82 and then 0xA0.
  char* from = wide ? in : in + 1;
  size_t fromLeft = wide ? 2 : 1;
  unsigned char out[4] = {};
  char* to = reinterpret_cast<char*>(out);
  size_t toLeft = sizeof out;
  // Resets the shared converter, so that nothing from an earlier call, a failed one included,
  // carries over into this code.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  // A result counts only when all four output bytes were filled, that is, exactly one UTF-32
  // character came out.
  if (iconv(converter, &from, &fromLeft, &to, &toLeft) == static_cast<size_t>(-1) || toLeft != 0) return 0;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

std::string oMacRomanToUtf8(std::string_view macRoman) {
  std::string out;
  out.reserve(macRoman.size());
  for (const char byte : macRoman) appendUtf8(codePointOf(static_cast<unsigned char>(byte)), &out);
  return out;
}

bool oUtf8ToMacRoman(std::string_view utf8, std::string* out) {
  out->clear();
  size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = decodeUtf8(utf8, &pos);
    const std::optional<unsigned char> byte = c ? byteOf(*c) : std::nullopt;
    if (!byte) return false;
    out->push_back(static_cast<char>(*byte));
  }
  return true;
}

namespace {
// Entry n stands for the Latin-1 character 128 + n. Everything starts as "#", then each Mac Roman
// byte whose code point lies in 0xA0 to 0xFF is entered: byte 0x8E is U+00E9, so entry 0x69
// becomes 0x8E.
std::array<unsigned char, 128> latin1UpperHalf() {
  std::array<unsigned char, 128> table{};
  for (unsigned char& t : table) t = '#';
  for (int byte = 128; byte < 256; ++byte) {
    const char32_t u = oMacRomanToUnicode(static_cast<unsigned char>(byte));
    if (u >= 0xA0 && u <= 0xFF) table[u - 128] = static_cast<unsigned char>(byte);
  }
  // These must follow the loop: it has already given the macron (0xAF) its own byte 0xF8, which is
  // replaced here by the em dash.
  table[0xA4 - 128] = 0xDB;
  table[0x91 - 128] = 0xD4;
  table[0x92 - 128] = 0xD5;
  table[0xAD - 128] = 0xD0;
  table[0xD0 - 128] = 0xD0;
  table[0xAF - 128] = 0xD1;
  // Of these the loop filled only 0xB7, with 0xE1; the others still hold "#".
  for (const int c : {0xA6, 0xB2, 0xB3, 0xB7, 0xB9, 0xBC, 0xBD, 0xBE, 0xD7, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE})
    table[c - 128] = '#';
  return table;
}
}  // namespace

unsigned char TranslateForeignChar(unsigned char c) {
  static const std::array<unsigned char, 128> table = latin1UpperHalf();
  return table[c & 127];
}
