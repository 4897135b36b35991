#include "expr/numbers.h"

#include <cmath>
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
  Obj** node = NewObj(type, kStrvalSize);
  const size_t length = strnlen(text, kMaxTextLength);
  std::memcpy((*node)->data.strval, text, length);
  (*node)->data.strval[length] = 0;
  return node;
}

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

bool isNegationOf(Obj** obj, bool (*test)(Obj**)) { return (*obj)->type == '-' && test(Slot(obj, 0)); }

bool intOrRealEquals(Obj** obj, int32_t value) {
  return ((*obj)->type == 'i' && (*obj)->data.intval == value) ||
         ((*obj)->type == 'r' && (*obj)->data.realval == value);
}

// Rewrites the exponent written by the C library: 'e' becomes the marker
// byte (unless kept), a '+' after it goes, and its leading zeros go.
void rewriteExponent(char* str, bool leavetheE) {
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

// Where a position in the displayed text of a number lies in its full text.
int32_t moveit(int32_t sepos, int32_t current, int32_t slen, int32_t len, int32_t sdotpos, int32_t dotpos) {
  if (sepos >= 0 && current > sepos) return current + (len - slen);
  if (current < slen && sdotpos >= 0 && sdotpos < current) {
    return (dotpos < 0 || current - 1 < dotpos) ? current - 1 : current;
  }
  if (current < slen) return (dotpos < 0 || current <= dotpos) ? current : current + 1;
  return current + (len - slen);
}

int32_t positionOf(const char* text, char c) {
  const char* p = std::strchr(text, c);
  return p ? static_cast<int32_t>(p - text) : -1;
}


Obj** imaginaryTerm(double im) {
  Obj** coefficient = NewReal(im);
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
  if (value == INT32_MIN) return NewReal(-2147483648.0);
  if (value < 0) return nNegate(newMagnitude(-value));
  return newMagnitude(value);
}

Obj** NewReal(double value) {
  if (std::isinf(value)) return value < 0 ? nNegate(NewInfinity()) : NewInfinity();
  if (std::isnan(value)) return NewUnk();
  if (value == 0.0) return nZero();
  const int32_t n = oSaturateToInt32(std::floor(value + 0.5));
  if (n != INT32_MIN && std::fabs((n - value) / (n + value)) < kIntegerTolerance) return NewInt(n);
  Obj** magnitude = newRealMagnitude(std::fabs(value));
  return value < 0 ? nNegate(magnitude) : magnitude;
}

Obj** NewComplex(cx cvalue) {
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
bool IsZero(Obj** obj) { return intOrRealEquals(obj, 0) || isNegationOf(obj, IsZero); }
bool IsInt(Obj** obj) { return isNumberType(obj, 'i') || (isNumberType(obj, 'n') && LooksInt((*obj)->data.strval)); }
bool IsInteger(Obj** obj) { return isNumberType(obj, 'i') || isNegationOf(obj, [](Obj** o) { return (*o)->type == 'i'; }); }
bool IsReal(Obj** obj) { return isNumberType(obj, 'r') || isNegationOf(obj, [](Obj** o) { return (*o)->type == 'r'; }); }

bool OneCharSym(const char* name) {
  size_t len = std::strlen(name);
  while (len > 0 && name[len - 1] == '\'') --len;
  return len == 1;
}

bool LooksInt(const char* text) {
  return !std::strchr(text, '.') && !std::strchr(text, static_cast<char>(kExponentMarker)) && std::strlen(text) <= 9;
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
    case '-': return static_cast<int32_t>(0u - static_cast<uint32_t>(GetInt(Slot(obj, 0))));
    default: ErrorNObj(kErrNotANumber, obj);
  }
}

double StringToReal(const char* text) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first == '?') return oNAN;
  if (first == kInfinityChar) return INFINITY;
  if (first && static_cast<unsigned char>(text[1]) == kInfinityChar) return -INFINITY;
  char buf[kStrvalSize + 1];
  const char* source = text;
  char* out = buf;
  if (*source == '.') *out++ = '0';
  std::snprintf(out, kStrvalSize, "%.31s", source);
  if (char* marker = std::strchr(buf, static_cast<char>(kExponentMarker))) *marker = 'e';
  if (char* e = std::strchr(buf, 'e')) {
    const bool last = e[1] == 0;
    const bool signOnly = (e[1] == '-' || e[1] == '+') && e[2] == 0;
    if (last || signOnly) *e = 0;
  }
  double value = 0.0;
  if (std::sscanf(buf, "%lf", &value) != 1) return 0.0;
  return std::isnan(value) ? oNAN : value;
}

double NumToReal(Obj** obj) { return StringToReal((*obj)->data.strval); }

// A text whose value is NaN or infinite stays a number as typed, even one
// that LooksInt, such as "?" or the infinity byte.
char EncodeNum(Obj** obj) {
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
  FormatInt((*obj)->data.intval, buf);
  MakeItA('n', obj);
  std::memcpy((*obj)->data.strval, buf, kStrvalSize);
  return 'n';
}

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
  if (pwhole && IsSelRange(*pwhole)) {
    char shortbuf[kStrvalSize];
    FormatReal(value, shortbuf, false, 0);
    const char marker = static_cast<char>(kExponentMarker);
    if (std::strchr(shortbuf, marker) && !std::strchr(buf, marker)) {
      const char padding[] = {marker, '0', '0', '0', '0', 0};
      std::strcat(buf, padding);
    }
    const auto slen = static_cast<int32_t>(std::strlen(shortbuf));
    const auto len = static_cast<int32_t>(std::strlen(buf));
    const int32_t sepos = positionOf(shortbuf, marker);
    const int32_t sdotpos = positionOf(shortbuf, '.');
    const int32_t dotpos = positionOf(buf, '.');
    const int32_t start = moveit(sepos, *pwhole >> 16, slen, len, sdotpos, dotpos);
    const int32_t end = moveit(sepos, *pwhole & 0xFFFF, slen, len, sdotpos, dotpos);
    *pwhole = start << 16 | end;
  }
  MakeItA('n', obj);
  std::snprintf((*obj)->data.strval, kStrvalSize, "%s", buf);
  return 'n';
}

void MakeItA(uint8_t newtype, Obj** obj) {
  _ResizeObjHandle(reinterpret_cast<ObjHandle>(obj), kObjHeaderSize + kStrvalSize, 0);
  (*obj)->type = newtype;
}
