// Base64 of the program's alphabet, and random digit strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/base64.h"

namespace {
// The buffer is sized by encodedSize, which counts the closing zero. Filling it with '#' lets the
// check of the last place prove that encode wrote that zero; it is then dropped, so that callers
// compare symbols only.
std::string encoded(const std::string& bytes, int* returned = nullptr) {
  std::string out(static_cast<size_t>(Base64::encodedSize(static_cast<int>(bytes.size()))), '#');
  const int r = Base64::encode(reinterpret_cast<const unsigned char*>(bytes.data()), out.data(),
                               static_cast<int>(bytes.size()));
  if (returned) *returned = r;
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}

// An outSize above 64 would let decode run past the local buffer. The result is built from the
// returned count, so decoded zero bytes would be kept.
std::string decoded(const char* text, int outSize = 64) {
  unsigned char out[64];
  const int n = Base64::decode(text, out, outSize);
  return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

TEST(Base64, EncodesAndDecodesWithTheAtSignForSixtyThree) {
  // The byte 0xFF splits into 111111 and 11, the latter filled up to 110000: 63 and 48, hence '@'
  // and 'w' with two pads.
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"", ""},
      {"\xFF", "@w=="}, {"\xFB\xFF", "+@8="}, {"Zelkovar!", "WmVsa292YXIh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded(c.bytes), c.text);
    EXPECT_EQ(decoded(c.text), c.bytes) << c.text;
  }
  int returned = 0;
  encoded("a", &returned);
  EXPECT_EQ(returned, 3) << "the count rounded up to a multiple of 3";
}

TEST(Base64, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
  EXPECT_EQ(decoded("YWJj\nYWJj"), "abc") << "a line break ends the text";
  EXPECT_EQ(decoded("YWJj/w=="), "abc") << "the standard alphabet's solidus is outside ours";
  // Two symbols carry 12 bits: one whole byte and four bits that are dropped.
  EXPECT_EQ(decoded("YW-j"), "a");
  EXPECT_EQ(decoded("Y"), "") << "one symbol makes no byte";
}

TEST(Base64, DecodingNeverWritesPastItsOutput) {
  unsigned char out[8];
  // The text holds nine bytes and the limit of 4 falls inside its second group of three; the 0xEE
  // filling would betray a fifth byte.
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(Base64::decode("WmVsa292YXIh", out, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "Zelk");
  EXPECT_EQ(out[4], 0xEE);
}

TEST(Base64, DecodesInPlace) {
  char text[] = "WmVsa292YXIh";
  // Four symbols shrink to three bytes, so the output can start at the input's address without
  // overtaking it.
  const int n = Base64::decode(text, reinterpret_cast<unsigned char*>(text), sizeof text);
  EXPECT_EQ(std::string(text, static_cast<size_t>(n)), "Zelkovar!");
}

TEST(RandomNumber, GivesDigitsOfTheBase) {
  const std::string decimal = random_number(10, 9);
  EXPECT_EQ(decimal.size(), 9u);
  EXPECT_EQ(decimal.find_first_not_of("0123456789"), std::string::npos);
  const std::string hex = random_number(16, 32);
  EXPECT_EQ(hex.size(), 32u);
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}
}  // namespace
