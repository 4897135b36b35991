/*
 * Reads the text fields of a document byte by byte from getstream, which must be set before any
 * call. The number readers share one path: LayoutFields copies a field with its delimiter,
 * decimalValue checks and converts it, and numberField applies the range. Delimiters are consumed
 * with their fields, so calls must follow the order in which the fields were written.
 */
#include "notebook/fields.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "base/istream.h"

oIStream* getstream = nullptr;
bool ReadingWithOption = false;

namespace {
constexpr int16_t kErrMalformed = 13136;
constexpr int32_t kShortField = 15;
constexpr int32_t kLongField = 20;

bool isSeparator(int c) { return c == ' ' || c == '\n' || c == '\r'; }

int nextByte() {
  const int c = getstream->getChar();
  if (c == kEndOfInput) oError(kErrMalformed);
  return c;
}

// The decimal value of a field ended by its delimiter; with leadingOnly,
// what follows the digits is ignored.
int64_t decimalValue(const char* field, bool leadingOnly) {
  const char* p = field;
  if (*p == '-' || *p == '+') ++p;
  const char* digits = p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  const bool ended = !*p || isSeparator(static_cast<unsigned char>(*p));
  // A field without digits is malformed even with the Option flag; "312b4" passes only with
  // leadingOnly, as 312.
  if (p == digits || (!ended && !leadingOnly)) oError(kErrMalformed);
  const int64_t value = std::strtoll(std::string(field, p).c_str(), nullptr, 10);
  return std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
}

int32_t numberField(int32_t fieldLength, int32_t mini, int32_t maxi, bool leadingOnly) {
  char field[kLongField + 4];
  LayoutFields(field, 1, fieldLength + 3);
  if (field[0] == '?') return mini;
  const int64_t value = decimalValue(field, leadingOnly);
  if (value >= mini && value <= maxi) return static_cast<int32_t>(value);
  if (!ReadingWithOption) oError(kErrMalformed);
  // With Option, 5000 in a field allowed 0 to 4000 reads as 4000.
  return static_cast<int32_t>(std::clamp<int64_t>(value, mini, maxi));
}
}  // namespace

void LayoutFields(char* buf, int32_t n, int32_t maxalloc) {
  int32_t copied = 0;
  for (int32_t field = 0; field < n; ++field) {
    int c;
    do c = nextByte(); while (isSeparator(c));
    for (;;) {
      // Keeps room for a closing blank and the zero byte. GetShort passes 18, so 14 characters and
      // their delimiter fit; a longer field raises the error or, with Option, keeps its first 15.
      if (copied >= maxalloc - 3) {
        if (!ReadingWithOption) oError(kErrMalformed);
        while (c != kEndOfInput && !isSeparator(c)) c = getstream->getChar();
        buf[copied++] = ' ';
        break;
      }
      buf[copied++] = static_cast<char>(c);
      if (isSeparator(c)) break;
      c = getstream->getChar();
      // The last field may end with the input, without a delimiter.
      if (c == kEndOfInput) break;
    }
  }
  buf[copied] = 0;
}

int16_t GetShort(int32_t mini, int32_t maxi) {
  return static_cast<int16_t>(numberField(kShortField, mini, maxi, false));
}

int32_t GetLong(int32_t mini, int32_t maxi) { return numberField(kLongField, mini, maxi, false); }

int16_t GetLeadingShort(int32_t mini, int32_t maxi) {
  return static_cast<int16_t>(numberField(kShortField, mini, maxi, true));
}

void LayoutString(char* buf, int32_t maxalloc) {
  int c = nextByte();
  const bool quoted = c == '"';
  if (quoted) c = nextByte();
  int32_t length = 0;
  while (quoted ? c != '"' : !isSeparator(c)) {
    if (length >= maxalloc - 1) oError(kErrMalformed);
    buf[length++] = static_cast<char>(c);
    // The input may end an unquoted string, but inside quotes nextByte raises the error.
    c = quoted ? nextByte() : getstream->getChar();
    if (c == kEndOfInput) break;
  }
  buf[length] = 0;
  if (quoted) getstream->getChar();
}
