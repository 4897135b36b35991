/*
 * Checks the conversions between Mac Roman and UTF-8 in both directions. All 256 single bytes are
 * compared with what glibc's iconv gives, a longer text is sent there and back, and text that Mac
 * Roman cannot hold or that is not valid UTF-8 must be refused.
 */
#include "base/macroman.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {
// What glibc's iconv makes of a short text, from one character set to
// another. Returns false when iconv refuses it.
bool iconvConvert(const char* to, const char* from, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open reports failure with -1 cast to the handle type, not with null.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert from " << from << " to " << to;
    return false;
  }
  // iconv takes a pointer to non-const text and advances it, so it works on a copy.
  std::string input = in;
  char buffer[64];
  char* inPtr = input.data();
  size_t inLeft = input.size();
  char* outPtr = buffer;
  size_t outLeft = sizeof buffer;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  // iconv has moved outPtr past the last byte it wrote, so this also keeps what was converted
  // before a failure.
  out->assign(buffer, outPtr);
  return ok;
}

TEST(MacRoman, EveryByteConvertsAsGlibcMacintosh) {
  for (int b = 0; b < 256; ++b) {
    // Built from a count and a character, so that byte 0 gives a string of length one.
    const std::string byte(1, static_cast<char>(b));
    std::string expected;
    ASSERT_TRUE(iconvConvert("UTF-8", "MACINTOSH", byte, &expected)) << "byte " << b;
    EXPECT_EQ(oMacRomanToUtf8(byte), expected) << "byte " << b;
    std::string back;
    EXPECT_TRUE(oUtf8ToMacRoman(expected, &back)) << "byte " << b;
    EXPECT_EQ(back, byte) << "byte " << b;
  }
}

TEST(MacRoman, TextOfManyBytesConvertsByteByByte) {
  // The literal is split after \x90 because a hex escape takes in every hex digit that follows,
  // and the 2 would become part of it.
  const std::string macRoman = "x\x90" "2 = \xB9\xB0\x0D";
  std::string back;
  EXPECT_EQ(oMacRomanToUtf8(macRoman), "xê2 = π∞\r");
  ASSERT_TRUE(oUtf8ToMacRoman(oMacRomanToUtf8(macRoman), &back));
  EXPECT_EQ(back, macRoman);
}

TEST(MacRoman, RefusesTextItCannotRepresent) {
  const struct {
    const char* what;
    const char* utf8;
  } cases[] = {
      {"a letter Mac Roman lacks", "\xC5\x82"},               // U+0142
      {"a CJK character", "\xE4\xB8\xAD"},                    // U+4E2D
      {"a character beyond the BMP", "\xF0\x9F\x98\x80"},     // U+1F600
      {"the Ohm sign, not the Omega Mac Roman has", "\xE2\x84\xA6"},
      {"a stray continuation byte", "\x80"},
      {"a sequence cut short", "\xC3"},
      {"a missing continuation byte", "\xE2\x88" "a"},
      {"an overlong two-byte form", "\xC0\xAF"},
      {"an overlong three-byte form", "\xE0\x80\xAF"},
      {"a surrogate", "\xED\xA0\x80"},
      {"a value beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"a byte never used in UTF-8", "\xFF"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The text before the bad sequence shows how much output is kept. The "!" after it makes the
    // sequence cut short run into a byte that cannot continue it.
    EXPECT_FALSE(oUtf8ToMacRoman(std::string("ok") + c.utf8 + "!", &out)) << c.what;
    EXPECT_EQ(out, "ok") << c.what << ": the text before the fault stays converted";
  }
}
}  // namespace
