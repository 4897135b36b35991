/*
 * Turns C values and typed text into number nodes and back. The constructors put a minus sign in a
 * negation above the leaf and send whole values to integer nodes, while the readers recurse
 * through those negations to recover the value. EncodeNum changes a text node into an integer or
 * real within its own block; DecodeInt and DecodeReal go the other way and must first enlarge the
 * block through MakeItA. Formatting and parsing share two private bytes, one for the exponent and
 * one for infinity, so text written by FormatReal can be read again by StringToReal.
 */
#include "expr/numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "base/integers.h"
#include "base/objmem.h"
#include "base/reals.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/predef.h"
#include "expr/selection.h"

namespace {
constexpr double kIntegerTolerance = 1e-15;
constexpr double kComplexTolerance = 1e-13;
constexpr int kMaxTextLength = kStrvalSize - 1;

// Reads at most kMaxTextLength bytes of text, however long it is.
Obj** newText(uint8_t type, const char* text) {
  // The block has the full 32 bytes however short the text is, so EncodeNum can later store an
  // int32_t or a double in it without resizing.
  Obj** node = NewObj(type, kStrvalSize);
  const size_t length = strnlen(text, kMaxTextLength);
  std::memcpy((*node)->data.strval, text, length);
  (*node)->data.strval[length] = 0;
  return node;
}

// Expects a magnitude of zero or more; NewInt adds the negation.
Obj** newMagnitude(int32_t magnitude) {
  Obj** node = NewObj('i', sizeof(int32_t));
  (*node)->data.intval = magnitude;
  return node;
}

Obj** newRealMagnitude(double magnitude) {
  Obj** node = NewObj('r', sizeof(double));
  (*node)->data.realval = magnitude;
  return node;
}

bool isNumberType(Obj** obj, uint8_t type) { return (*obj)->type == type; }

// The type is tested first because only then does slot 0 hold a child; in a leaf the same bytes
// are a number or text.
bool isNegationOf(Obj** obj, bool (*test)(Obj**)) { return (*obj)->type == '-' && test(Slot(obj, 0)); }

// A number still held as text ('n') matches no value here, so IsOne, IsTwo and IsZero are false
// for it until EncodeNum has converted it.
bool intOrRealEquals(Obj** obj, int32_t value) {
  return ((*obj)->type == 'i' && (*obj)->data.intval == value) ||
         ((*obj)->type == 'r' && (*obj)->data.realval == value);
}

// Rewrites the exponent written by the C library: 'e' becomes the marker
// byte (unless kept), a '+' after it goes, and its leading zeros go.
void rewriteExponent(char* str, bool leavetheE) {
  // For example, "1.5e+07" ends in the marker and 7, and "1e-05" in the marker, a minus and 5. The
  // last digit is kept even when it is zero, and memmove is needed because the two ranges overlap.
  char* e = std::strchr(str, 'e');
  if (!e) return;
  if (!leavetheE) *e = static_cast<char>(kExponentMarker);
  char* digits = e + 1;
  char* out = digits;
  if (*digits == '+') {
    ++digits;
  } else if (*digits == '-') {
    *out++ = *digits++;
  }
  while (*digits == '0' && digits[1]) ++digits;
  std::memmove(out, digits, std::strlen(digits) + 1);
}

void printReal(double rval, char* str, int precision) {
  std::snprintf(str, kStrvalSize, "%-1.*Lg", precision, static_cast<long double>(rval));
}

// Where a position in the displayed text of a number lies in its full text
// (epos: the full text's exponent marker, present when the displayed text
// has one). A selection that starts at the displayed marker starts at the
// full marker; a position in the mantissa stays within the full mantissa,
// so that a range never turns around.
int32_t moveit(int32_t sepos, int32_t current, int32_t slen, int32_t len, int32_t sdotpos, int32_t dotpos,
               int32_t epos, bool isStart) {
  // Example: with three digits shown, 1234567 appears as 1.23, marker, 6, and its full text is
  // 1234567, marker, 0000. The marker is at 4 in the first and at 7 in the second, so a start at 4
  // becomes 7.
  if (sepos >= 0 && isStart && current == sepos) return epos;
  // Behind the marker, positions are matched by their distance from the end of the text: in the
  // example above the end 6 becomes 6 + (12 - 6) = 12.
  if (sepos >= 0 && current > sepos) return std::max(current + (len - slen), epos + 1);
  if (current >= slen) return current + (len - slen);
  const int32_t mantissaEnd = epos >= 0 ? epos : len;
  int32_t moved;
  // Within the mantissa digits are matched with digits, so a point that only one of the texts has
  // before the position shifts it by one. Position 2 in 1.23 follows one digit and becomes 1 in
  // 1234567.
  if (sdotpos >= 0 && sdotpos < current) {
    moved = (dotpos < 0 || current - 1 < dotpos) ? current - 1 : current;
  } else {
    moved = (dotpos < 0 || current <= dotpos) ? current : current + 1;
  }
  return std::min(moved, mantissaEnd);
}

int32_t positionOf(const char* text, char c) {
  const char* p = std::strchr(text, c);
  return p ? static_cast<int32_t>(p - text) : -1;
}


size_t digitsAt(const char* text) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

// The length of the decimal number at the start of text: an optional sign,
// digits with at most one point among them (at least one digit), and an
// optional exponent ('e' or 'E', an optional sign, at least one digit).
// Hexadecimal numbers, "inf" and "nan" are no number texts: of "0x10" only
// the 0 is read.
size_t decimalPrefix(const char* text) {
  // For "-1.5e+3x" n goes 1, 2, 4 and 7. "5." counts its point, while a lone "." gives 0.
  size_t n = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const size_t whole = digitsAt(text + n);
  n += whole;
  size_t fraction = 0;
  if (text[n] == '.') {
    fraction = digitsAt(text + n + 1);
    if (whole + fraction > 0) n += 1 + fraction;
  }
  if (whole + fraction == 0) return 0;
  if (text[n] == 'e' || text[n] == 'E') {
    const size_t sign = (text[n + 1] == '-' || text[n + 1] == '+') ? 1 : 0;
    const size_t exponent = digitsAt(text + n + 1 + sign);
    // An exponent without digits is left out, so "2e+" has length 1 and reads as 2.
    if (exponent > 0) n += 1 + sign + exponent;
  }
  return n;
}

Obj** imaginaryTerm(double im) {
  Obj** coefficient = NewReal(im);
  // Should making the predef raise, MakeAfter disposes the coefficient.
  return nTimes(coefficient, MakeAfter(coefficient, [] { return NewPredef(kPredefI); }));
}
}  // namespace

Obj** NewUnk() { return NewObj('?', 0); }

Obj** NewWild(char chr) {
  Obj** node = NewObj('`', 2);
  (*node)->data.strval[0] = chr;
  (*node)->data.strval[1] = 0;
  return node;
}

Obj** NewSym(const char* name) { return newText('\'', name); }
Obj** NewNum(const char* text) { return newText('n', text); }

Obj** NewInt(int32_t value) {
  // The negation of INT32_MIN doesn't fit an int32_t, so this value becomes a negated real.
  // NewReal excludes INT32_MIN from its integer case, or the two functions would call each other
  // without end.
  if (value == INT32_MIN) return NewReal(-2147483648.0);
  if (value < 0) return nNegate(newMagnitude(-value));
  return newMagnitude(value);
}

Obj** NewReal(double value) {
  if (std::isinf(value)) return value < 0 ? nNegate(NewInfinity()) : NewInfinity();
  if (std::isnan(value)) return NewUnk();
  // Negative zero is equal to 0.0 and so becomes a plain 0 without a negation.
  if (value == 0.0) return nZero();
  // The difference is measured against the sum of both numbers, so the tolerance scales with the
  // value: 3.000000000000001 differs from 3 by about 9e-16, which over 6 is below the limit, and
  // becomes the integer 3. A tiny value such as 1e-20 rounds to 0, where the ratio is 1, and stays
  // real.
  const int32_t n = oSaturateToInt32(std::floor(value + 0.5));
  if (n != INT32_MIN && std::fabs((n - value) / (n + value)) < kIntegerTolerance) return NewInt(n);
  Obj** magnitude = newRealMagnitude(std::fabs(value));
  return value < 0 ? nNegate(magnitude) : magnitude;
}

Obj** NewComplex(cx cvalue) {
  // A part is dropped when it is negligible beside the other, not when it is small in itself: 2 +
  // 1e-14i gives the real 2, but 1e-14 + 1e-14i keeps both parts.
  if (std::fabs(cvalue.im / cvalue.re) < kComplexTolerance) return NewReal(cvalue.re);
  if (std::fabs(cvalue.re / cvalue.im) < kComplexTolerance) return imaginaryTerm(cvalue.im);
  Obj** real = NewReal(cvalue.re);
  return nPlus(real, MakeAfter(real, [&] { return imaginaryTerm(cvalue.im); }));
}

Obj** NewInfinity() { return NewPredef(kPredefInfinity); }
Obj** nZero() { return NewInt(0); }
Obj** nOne() { return NewInt(1); }
Obj** nTwo() { return NewInt(2); }
Obj** nThree() { return NewInt(3); }
Obj** nMOne() { return NewInt(-1); }

bool IsUnk(Obj** obj) { return isNumberType(obj, '?'); }
bool IsOne(Obj** obj) { return intOrRealEquals(obj, 1); }
bool IsTwo(Obj** obj) { return intOrRealEquals(obj, 2); }
bool IsMOne(Obj** obj) { return isNegationOf(obj, IsOne); }
// IsZero passes itself as the test, so zero under several negations is still zero; IsMOne looks
// through exactly one.
bool IsZero(Obj** obj) { return intOrRealEquals(obj, 0) || isNegationOf(obj, IsZero); }
// Typed digits count as an integer here, but not for IsInteger, which in turn accepts a negated
// one.
bool IsInt(Obj** obj) { return isNumberType(obj, 'i') || (isNumberType(obj, 'n') && LooksInt((*obj)->data.strval)); }
bool IsInteger(Obj** obj) { return isNumberType(obj, 'i') || isNegationOf(obj, [](Obj** o) { return (*o)->type == 'i'; }); }
bool IsReal(Obj** obj) { return isNumberType(obj, 'r') || isNegationOf(obj, [](Obj** o) { return (*o)->type == 'r'; }); }

bool OneCharSym(const char* name) {
  // Trailing primes don't count: "x''" is one character, "xy'" is two.
  size_t len = std::strlen(name);
  while (len > 0 && name[len - 1] == '\'') --len;
  return len == 1;
}

bool LooksInt(const char* text) {
  const size_t length = std::strlen(text);
  // Nine digits reach at most 999999999, which fits an int32_t; longer digit strings are treated
  // as reals.
  return length <= 9 && std::all_of(text, text + length, [](char c) { return c >= '0' && c <= '9'; });
}

double GetReal(Obj** obj) {
  switch ((*obj)->type) {
    case 'r': return (*obj)->data.realval;
    case 'i': return (*obj)->data.intval;
    case 'n': return NumToReal(obj);
    case '-': return -GetReal(Slot(obj, 0));
    default:
      if (PredefID(obj) == kPredefInfinity) return oInfinity;
      ErrorNObj(kErrNotANumber, obj);
  }
}

int32_t GetInt(Obj** obj) {
  switch ((*obj)->type) {
    case 'i': return (*obj)->data.intval;
    case 'n': return oSaturateToInt32(NumToReal(obj));
    // Negating as unsigned makes INT32_MIN wrap to itself, where signed negation would overflow. A
    // typed text can give that value through the saturation above.
    case '-': return static_cast<int32_t>(0u - static_cast<uint32_t>(GetInt(Slot(obj, 0))));
    default: ErrorNObj(kErrNotANumber, obj);
  }
}

double StringToReal(const char* text) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first == '?') return oNAN;
  if (first == kInfinityChar) return INFINITY;
  // FormatReal writes minus infinity as a sign and the infinity byte. Testing first keeps the read
  // of text[1] from passing the end of an empty text.
  if (first && static_cast<unsigned char>(text[1]) == kInfinityChar) return -INFINITY;
  char buf[kStrvalSize];
  std::snprintf(buf, sizeof buf, "%.31s", text);
  // strtod knows only 'e', so the display marker is changed back in the copy.
  if (char* marker = std::strchr(buf, static_cast<char>(kExponentMarker))) *marker = 'e';
  char* number = buf;
  while (std::isspace(static_cast<unsigned char>(*number))) ++number;
  const size_t length = decimalPrefix(number);
  if (length == 0) return 0.0;
  // Cutting here keeps strtod to the decimal prefix; by itself it would read "0x10" as 16.
  number[length] = 0;
  return std::strtod(number, nullptr);
}

double NumToReal(Obj** obj) { return StringToReal((*obj)->data.strval); }

// A text whose value is NaN or infinite stays a number as typed, even one
// that LooksInt, such as "?" or the infinity byte.
char EncodeNum(Obj** obj) {
  // The value is taken before any write, since intval and realval share their bytes with the text.
  const double v = NumToReal(obj);
  if (oIsWicked(v)) return 'n';
  if (LooksInt((*obj)->data.strval)) {
    long value = 0;
    std::sscanf((*obj)->data.strval, "%ld", &value);
    (*obj)->type = 'i';
    (*obj)->data.intval = static_cast<int32_t>(value);
    return 'i';
  }
  (*obj)->type = 'r';
  (*obj)->data.realval = v;
  return 'r';
}

void FormatInt(int32_t ival, char* str) { std::snprintf(str, kStrvalSize, "%-1ld", static_cast<long>(ival)); }

char DecodeInt(Obj** obj) {
  char buf[kStrvalSize];
  // The integer is formatted before MakeItA, because the text will overwrite it; the block is then
  // reached afresh through the handle.
  FormatInt((*obj)->data.intval, buf);
  MakeItA('n', obj);
  std::memcpy((*obj)->data.strval, buf, kStrvalSize);
  return 'n';
}

// True if the mantissa has no digit from 0 to 8, as in 99.999. The scan stops at 'e', so it has to
// run before rewriteExponent puts the marker there. A plain 9 also passes, and merely gets printed
// again to the same text.
bool HasNinesProblem(const char* str) {
  for (const char* p = str; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '8') return false;
  }
  return true;
}

void FormatReal(double rval, char* str, bool leavetheE, int fullprecision) {
  if (std::isnan(rval)) {
    std::strcpy(str, "?");
    return;
  }
  if (std::isinf(rval)) {
    const char infinity[] = {static_cast<char>(kInfinityChar), 0};
    std::snprintf(str, kStrvalSize, "%s%s", rval < 0 ? "-" : "", infinity);
    return;
  }
  if (fullprecision == 0) {
    const int digits = DocumentHooks().shownDigits();
    printReal(rval, str, digits);
    if (digits == 15 && HasNinesProblem(str)) printReal(rval, str, 14);
  } else if (fullprecision == 2) {
    printReal(rval, str, 14);
  } else {
    printReal(rval, str, 17);
    if (HasNinesProblem(str)) printReal(rval, str, 14);
  }
  rewriteExponent(str, leavetheE);
}

char DecodeReal(Obj** obj, int32_t* pwhole) {
  const double value = (*obj)->data.realval;
  char buf[kStrvalSize + 8];
  FormatReal(value, buf, false, 2);
  // *pwhole packs a selection in the shown text, start in the high 16 bits and end in the low 16.
  // It is rewritten to cover the matching part of the longer text that becomes editable.
  if (pwhole && IsSelRange(*pwhole)) {
    char shortbuf[kStrvalSize];
    FormatReal(value, shortbuf, false, 0);
    const char marker = static_cast<char>(kExponentMarker);
    // Fewer shown digits can force an exponent the full text lacks. Appending a zero exponent
    // gives a selected exponent something to map to and leaves the value unchanged; buf has 8
    // spare bytes for these 5.
    if (std::strchr(shortbuf, marker) && !std::strchr(buf, marker)) {
      const char padding[] = {marker, '0', '0', '0', '0', 0};
      std::strcat(buf, padding);
    }
    const auto slen = static_cast<int32_t>(std::strlen(shortbuf));
    const auto len = static_cast<int32_t>(std::strlen(buf));
    const int32_t sepos = positionOf(shortbuf, marker);
    const int32_t sdotpos = positionOf(shortbuf, '.');
    const int32_t dotpos = positionOf(buf, '.');
    const int32_t epos = positionOf(buf, marker);
    const int32_t start = moveit(sepos, *pwhole >> 16, slen, len, sdotpos, dotpos, epos, true);
    const int32_t end = moveit(sepos, *pwhole & 0xFFFF, slen, len, sdotpos, dotpos, epos, false);
    *pwhole = start << 16 | end;
  }
  MakeItA('n', obj);
  std::snprintf((*obj)->data.strval, kStrvalSize, "%s", buf);
  return 'n';
}

// A number block may be as small as 4 data bytes, so it must grow before text is written. Callers
// save the old value first and write the text afterwards.
void MakeItA(uint8_t newtype, Obj** obj) {
  _ResizeObjHandle(reinterpret_cast<ObjHandle>(obj), kObjHeaderSize + kStrvalSize, 0);
  (*obj)->type = newtype;
}
