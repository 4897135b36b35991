/*
 * Classifies doubles by their bit patterns, nudges them by a relative step, and wraps system calls
 * for colour choice, time and user name. The special values are globals that mInitMath must fill
 * before they are read, while the tests do not depend on it. The text writers fill a buffer of the
 * caller's, whose size counts the closing NUL.
 */
#include "base/reals.h"

#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "base/backend.h"
#include "base/dialoghost.h"
#include "base/port.h"

oReal oInfinity = 0;
oReal oNegInfinity = 0;
oReal oNAN = 0;

namespace {

constexpr uint64_t kExponentBits = 0x7FF0000000000000;
constexpr uint64_t kFractionBits = 0x000FFFFFFFFFFFFF;
constexpr uint64_t kNANBits = 0x7FF8064000000000;
constexpr oReal kNudge = 1e-13;
constexpr oReal kNudgeFromZero = 2.3e-308;

uint64_t bitsOf(oReal val) { return std::bit_cast<uint64_t>(val); }

// Infinity and NaN share this exponent; the fraction tells them apart, zero for infinity and
// anything else for NaN.
bool exponentAllOnes(oReal val) { return (bitsOf(val) & kExponentBits) == kExponentBits; }

// Copies at most size - 1 bytes of text and ends them with a NUL.
void copyTruncated(char* buf, size_t size, const char* text, size_t length) {
  if (size == 0) return;
  // The NUL needs a byte of its own: with size 4, a length of 3 fits whole and a length of 4 is
  // cut to 3.
  const size_t n = length < size ? length : size - 1;
  std::memcpy(buf, text, n);
  buf[n] = '\0';
}

}  // namespace

void mInitMath() {
  oInfinity = std::numeric_limits<oReal>::infinity();
  oNegInfinity = -oInfinity;
  oNAN = std::bit_cast<oReal>(kNANBits);
}

bool oIsNAN(oReal val) { return exponentAllOnes(val) && (bitsOf(val) & kFractionBits) != 0; }

bool oIsInfinity(oReal val) { return exponentAllOnes(val) && (bitsOf(val) & kFractionBits) == 0; }

bool oIsWicked(oReal val) { return exponentAllOnes(val); }

// The magnitude is used so that negative values also move up: -1 becomes -1 + 1e-13. Zero needs a
// fixed step, since a relative one would leave it at zero.
void oNextHigherReal(oReal* pr) {
  *pr = *pr == 0 ? kNudgeFromZero : *pr + std::fabs(*pr) * kNudge;
}

void oNextLowerReal(oReal* pr) {
  *pr = *pr == 0 ? -kNudgeFromZero : *pr - std::fabs(*pr) * kNudge;
}

// The comparison holds for -0.0 too; without it atan2(0, -0.0) would give pi instead of 0.
oReal mAtan2(oReal y, oReal x) { return std::atan2(y, x == 0 ? 0.0 : x); }

void oBeep() { oGetBackend().beep(); }

bool oColorWheelDialog(const char* prompt, oColor* color) {
  constexpr int32_t kFewestColourBits = 8;
  if (oScreenDepth < kFewestColourBits) return false;
  return oGetDialogHost().chooseColor(prompt ? prompt : "", color);
}

void oGetTimeStamp(char* buf, size_t size) {
  if (size == 0) return;
  const time_t now = time(nullptr);
  struct tm local;
  // When the text does not fit, strftime returns 0 and leaves the buffer's contents undefined, so
  // it is emptied here.
  if (localtime_r(&now, &local) == nullptr || strftime(buf, size, " %A %d %B %Y %X", &local) == 0) {
    buf[0] = '\0';
  }
}

void oGetUserName(char* buf, size_t size) {
  // sysconf gives -1 when it has no figure to suggest; the fixed size then serves.
  const auto suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> scratch(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found);
  const char* gecos = found != nullptr && found->pw_gecos != nullptr ? found->pw_gecos : "";
  copyTruncated(buf, size, gecos, std::strcspn(gecos, ","));
}

bool mStrCmpPstr(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void oTimestampText(char* buf, size_t size, time_t when) {
  struct tm utc;
  if (gmtime_r(&when, &utc) == nullptr) {
    copyTruncated(buf, size, "", 0);
    return;
  }
  snprintf(buf, size, "_%4lld-%02d-%02d-%02d-%02d-%02d.txt", utc.tm_year + 1900LL,
           utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::string oTimestampedName(const char* basename, time_t when) {
  char text[64];
  oTimestampText(text, sizeof text, when);
  return std::string(basename) + text;
}
