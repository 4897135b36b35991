/*
 * Escapes text one byte at a time without looking at character boundaries, so each byte of a
 * multi-byte character is judged and escaped separately.
 */
#include "base/percent.h"

std::string oPercentEncoded(std::string_view bytes, std::string_view kept) {
  static const char *const kHex = "0123456789ABCDEF";
  std::string encoded;
  for (const char ch : bytes) {
    // The unsigned value keeps both indexes into kHex within 0 to 15: byte 0xE9 gives "%E9", where
    // a negative char would index before the table.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') ||
        std::string_view("-._~").find(ch) != std::string_view::npos ||
        kept.find(ch) != std::string_view::npos;
    if (plain) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}
