/*
 * Converts between bytes and Base64 text, and builds strings of random digits. The alphabet is
 * held twice, in kAlphabet for encode and in valueOf for decode, so the two must change together.
 */
#include "base/base64.h"

#include <cstdlib>

#include "base/assert.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+@";
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// The value of a symbol; -1 outside the alphabet.
int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '@') return 63;
  return -1;
}
}  // namespace

// Rounds up to whole groups: len 4 gives 6 / 3 * 4 + 1 = 9, len 0 gives 1.
int Base64::encodedSize(int len) { return (len + 2) / 3 * 4 + 1; }

int Base64::encode(const unsigned char* in, char* out, int len) {
  for (int i = 0; i < len; i += 3) {
    const int b0 = in[i];
    // -1 marks a missing byte, keeping it distinct from a real 0.
    const int b1 = i + 1 < len ? in[i + 1] : -1;
    const int b2 = i + 2 < len ? in[i + 2] : -1;
    *out++ = kAlphabet[b0 >> 2];
    *out++ = kAlphabet[((b0 << 4) & 63) | (b1 >= 0 ? b1 >> 4 : 0)];
    *out++ = b1 >= 0 ? kAlphabet[((b1 << 2) & 63) | (b2 >= 0 ? b2 >> 6 : 0)] : '=';
    *out++ = b2 >= 0 ? kAlphabet[b2 & 63] : '=';
  }
  *out = '\0';
  return (len + 2) / 3 * 3;
}

int Base64::decode(const char* in, unsigned char* out, int outSize) {
  int written = 0;
  const auto put = [&](int byte) {
    if (written >= outSize) return false;
    out[written++] = static_cast<unsigned char>(byte);
    return true;
  };
  for (;;) {
    const int s0 = valueOf(in[0]);
    // Each symbol is read only after the previous one proved valid, so nothing beyond the NUL is
    // touched.
    const int s1 = s0 < 0 ? -1 : valueOf(in[1]);
    if (s1 < 0 || !put(s0 << 2 | s1 >> 4)) return written;
    const int s2 = valueOf(in[2]);
    // The mask drops bits of s1 already written: in "TWE=", 22 << 4 | 4 >> 2 is 353, leaving 97,
    // "a".
    if (s2 < 0 || !put((s1 << 4 | s2 >> 2) & 0xFF)) return written;
    const int s3 = valueOf(in[3]);
    if (s3 < 0 || !put((s2 << 6 | s3) & 0xFF)) return written;
    in += 4;
  }
}

std::string random_number(unsigned base, unsigned num_digits) {
  // Base 0 would divide by zero below; above 36 the index could pass the last digit.
  oASSERT(base >= 2 && base <= 36);
  std::string digits;
  for (unsigned i = 0; i < num_digits; ++i) digits += kDigits[static_cast<unsigned>(std::rand()) % base];
  return digits;
}
