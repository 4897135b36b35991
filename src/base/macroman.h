// Conversion between the program's internal 8-bit Mac Roman text and UTF-8,
// used at the edges: window-system text, file names, the clipboard, the
// resource file. The table is glibc's "MACINTOSH" character set, one byte a
// character, all 256 bytes mapped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of one byte.
char32_t oMacRomanToUnicode(unsigned char byte);

// The Unicode code point of a two-byte Shift-JIS code (high byte first)
// or of a one-byte one; 0 for a code Shift-JIS does not map.
char32_t oShiftJISToUnicode(uint16_t code);

// Every byte has a character, so this never fails.
std::string oMacRomanToUtf8(std::string_view macRoman);

// Converts into *out and returns true; returns false when the text is not
// well-formed UTF-8 or holds a character that has no Mac Roman byte (*out
// then holds the bytes converted before that character).
bool oUtf8ToMacRoman(std::string_view utf8, std::string* out);

// The Mac Roman byte for a character of the upper half of Latin-1 (only
// the low seven bits of c count): the standard correspondence, the
// currency sign at 0xDB, the C1 controls "#" except the curly single
// quotes, the soft hyphen and capital eth as the en dash, the macron as
// the em dash, and "#" for the characters without a counterpart used here.
unsigned char TranslateForeignChar(unsigned char c);
