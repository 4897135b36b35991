// Memory streams: the integer and hexadecimal codes, line ends, growth,
// and reading back.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "support/runtime.h"

namespace {
using Streams = ModelTest;

// What a memory stream holds after the writes.
std::string written(const std::function<void(oOStream*)>& write) {
  oOMemoryStream* out = oNewOMemoryStream(0);
  write(out);
  char* text;
  int32_t length;
  // finish hands the buffer to the caller, who releases it with oDisposeMem; the stream itself is
  // not closed separately.
  out->finish(&text, &length);
  std::string result(text, static_cast<size_t>(length));
  oDisposeMem(text);
  return result;
}

// Every character the stream delivers up to the end of input.
std::vector<int> readAll(oIStream* in) {
  std::vector<int> chars;
  // c is an int so that the byte 0xFF stays distinct from the end of input.
  for (int c; (c = in->getChar()) != kEndOfInput;) chars.push_back(c);
  in->close();
  return chars;
}

// Meant for ASCII text: where char is signed, a byte above 0x7F would become a negative number
// here, while getChar gives 0 to 255.
std::vector<int> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(Streams, IntegerCodeTakesOneCharacterUpTo31AndALengthLetterBeyond) {
  // A digit is a character from 32 to 95 worth its code less 32, in base 64, highest first. 100 is
  // "b!D": '!' is 1 and 'D' is 36, so 64 + 36. Negative values wrap around the digits' range: -33
  // in two digits is 4096 - 33 = 4063 = 63 * 64 + 31, written "b_?". The letters b to f announce
  // two to six digits.
  const struct {
    int32_t value;
    const char* code;  // the exact text, or the length letter and size
    char letter;
    size_t size;
  } cases[] = {
      {0, " ", 0, 1},           {31, "?", 0, 1},          {-1, "_", 0, 1},
      {-31, "A", 0, 1},         {32, nullptr, 'b', 3},    {-32, nullptr, 'b', 3},
      {33, "b A", 0, 3},        {-33, "b_?", 0, 3},       {100, "b!D", 0, 3},
      {2047, nullptr, 'b', 3},  {2048, nullptr, 'c', 4},  {-2048, nullptr, 'c', 4},
      {5000, "c!.(", 0, 4},     {-5000, "c^QX", 0, 4},    {(1 << 23) - 1, nullptr, 'd', 5},
      {1 << 23, nullptr, 'e', 6}, {(1 << 29) - 1, nullptr, 'e', 6}, {1 << 29, nullptr, 'f', 7},
      {INT_MAX, "f!_____", 0, 7}, {INT_MIN, "f^     ", 0, 7},
  };
  for (const auto& c : cases) {
    const std::string code = written([&](oOStream* out) { out->putInt(c.value); });
    // Cases without an exact text check only the length and the letter, which pins the values
    // where the code grows: 2047 still fits b, while 2048 and -2048 need c.
    if (c.code) {
      EXPECT_EQ(code, c.code) << c.value;
    } else {
      EXPECT_EQ(code.size(), c.size) << c.value;
      EXPECT_EQ(code[0], c.letter) << c.value;
    }
    int32_t back = 0;
    // Reading back must use up the whole code, so the end of input has to follow the number
    // directly.
    EXPECT_EQ(oPROTECT({
                oIMemoryStream* in = oNewIMemoryStream(code.data(), static_cast<int32_t>(code.size()));
                back = in->getInt();
                EXPECT_EQ(in->getChar(), kEndOfInput);
                in->close();
              }),
              0);
    EXPECT_EQ(back, c.value) << code;
  }
}

TEST_F(Streams, HexadecimalIsUpperCaseWithTheLowPartFirst) {
  EXPECT_EQ(written([](oOStream* out) { out->putHexUINT8(0xAB); }), "AB");
  EXPECT_EQ(written([](oOStream* out) { out->putHexUINT16(0x1234); }), "3412");
  EXPECT_EQ(written([](oOStream* out) { out->putHexUINT32(0x12345678); }), "78563412");
  // The two halves are written in the order of the arguments, each with its own lowest byte first.
  EXPECT_EQ(written([](oOStream* out) { out->putHexUINT64(0x01020304, 0xA0B0C0D0); }), "04030201D0C0B0A0");
  const unsigned char bytes[] = {0x00, 0xFF, 0x7E};
  EXPECT_EQ(written([&](oOStream* out) { out->putHexText(bytes, 3); }), "00FF7E");

  const std::string text = "3412zz78563412";
  oIMemoryStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  uint16_t n16;
  uint8_t n8;
  uint32_t n32;
  in->getHexUINT16(&n16);
  // The two characters that are not digits are still consumed; otherwise the 32-bit read after
  // them would start in the wrong place.
  in->getHexUINT8(&n8);
  in->getHexUINT32(&n32);
  in->close();
  EXPECT_EQ(n16, 0x1234);
  EXPECT_EQ(n8, 0) << "characters that are not digits count as 0";
  EXPECT_EQ(n32, 0x12345678u);
}

TEST_F(Streams, MemoryTextEndsLinesWithCarriageReturns) {
  EXPECT_EQ(written([](oOStream* out) { out->putLine("a"); }), "a\r");
  EXPECT_EQ(written([](oOStream* out) { out->putFLine("%d-%s", 7, "x"); }), "7-x\r");
  // A newline becomes a carriage return, and a carriage return already in the text stays as it is.
  EXPECT_EQ(written([](oOStream* out) { out->putText("1\n2\r3", 5); }), "1\r2\r3");
}

TEST_F(Streams, MemoryBufferGrowsToTwiceItsSizePlusTheRequest) {
  oOMemoryStream* out = oNewOMemoryStream(0);
  EXPECT_EQ(out->capacity(), 32);
  const std::string hundred(100, 'x');
  out->putText(hundred.data(), 100);
  // The smallest buffer is 32 bytes, so a request of 100 gives 2 * 32 + 100 = 164.
  EXPECT_EQ(out->capacity(), 164);
  EXPECT_EQ(out->bytes, 100);
  char* text;
  int32_t length;
  out->finish(&text, &length);
  EXPECT_EQ(std::string(text, 100), hundred);
  // The closing NUL lies just past the text and is not counted in the length.
  EXPECT_EQ(text[100], '\0');
  oDisposeMem(text);
}

TEST_F(Streams, FinishOfAnEmptyStreamHandsOutOneNulByte) {
  oOMemoryStream* out = oNewOMemoryStream(8);
  char* text;
  int32_t length = -1;
  out->finish(&text, &length);
  EXPECT_EQ(length, 0);
  // The block measures 1 although the stream was opened with 8: finish gives out only the text and
  // its NUL.
  EXPECT_EQ(mGetPtrSize(text), 1);
  EXPECT_EQ(text[0], '\0');
  oDisposeMem(text);
}

TEST_F(Streams, FormattedOutputIsNeverCut) {
  const std::string long_(1000, 'y');
  EXPECT_EQ(written([&](oOStream* out) { out->putF("<%s>", long_.c_str()); }), "<" + long_ + ">");
}

TEST_F(Streams, MemoryInputFoldsLineEndsAndNul) {
  // The length is given because the text contains a NUL. The pair \r\n counts as one line end,
  // while a lone \r and the NUL each become a newline.
  const std::string text("a\r\nb\rc\0d", 8);
  EXPECT_EQ(readAll(oNewIMemoryStream(text.data(), 8)), bytesOf("a\nb\nc\nd"));
}

TEST_F(Streams, BytesComeAsZeroTo255AndOnlyTheEndIsMinusOne) {
  const std::string text = "\xFF\xB0\x80x";
  EXPECT_EQ(readAll(oNewIMemoryStream(text.data(), 4)), (std::vector<int>{0xFF, 0xB0, 0x80, 'x'}));

  char buf[8];
  int32_t actual = 0;
  oIMemoryStream* in = oNewIMemoryStream(text.data(), 4);
  in->getText(buf, 8, &actual);
  in->close();
  EXPECT_EQ(actual, 4) << "getText stops only at the end";
}

TEST_F(Streams, GetIntLeavesAClosingBraceAndRefusesWhatCannotStartANumber) {
  const struct {
    const char* text;
    int16_t code;
  } cases[] = {{"a", kErrBadStreamData}, {"", kErrBadStreamData}, {"\xB0", kErrBadStreamData},
               {"c!", kErrBadStreamData}};
  for (const auto& c : cases) {
    EXPECT_EQ(oPROTECT({
                oIMemoryStream* in = oNewIMemoryStream(c.text, static_cast<int32_t>(std::strlen(c.text)));
                const int16_t code = oPROTECT(in->getInt());
                in->close();
                oCheck(code);
              }),
              c.code)
        << c.text;
  }
  oIMemoryStream* in = oNewIMemoryStream("}", 1);
  EXPECT_EQ(in->getInt(), 0);
  EXPECT_EQ(in->getChar(), '}');
  in->close();
}

TEST_F(Streams, GetLineStopsAtTheStopByteTheBufferOrTheEnd) {
  const std::string text = "0123456789abcdefghij\n";
  char buf[10];
  oIMemoryStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  // A buffer of 10 takes 9 characters and the closing NUL, so the 20 characters arrive as 9, 9 and
  // 2, and the call after them returns 0.
  EXPECT_EQ(in->getLine(buf, sizeof buf, '\n'), 9);
  EXPECT_STREQ(buf, "012345678");
  EXPECT_EQ(in->getLine(buf, sizeof buf, '\n'), 9);
  EXPECT_EQ(in->getLine(buf, sizeof buf, '\n'), 2);
  EXPECT_STREQ(buf, "ij") << "the stop byte is consumed, not stored";
  EXPECT_EQ(in->getLine(buf, sizeof buf, '\n'), 0);
  in->close();

  const std::string high = "x\xB0y";
  in = oNewIMemoryStream(high.data(), 3);
  EXPECT_EQ(in->getLine(buf, sizeof buf, 0xB0), 1) << "a stop byte above 0x7F";
  in->close();
}

TEST_F(Streams, GetLineIntoABufferOfNoSizeStoresNothing) {
  const std::string text = "abc";
  // With no room even for a NUL, the buffer must stay untouched and the input must not advance.
  for (const int buflen : {0, -1}) {
    char buf[2] = {'#', '#'};
    oIMemoryStream* in = oNewIMemoryStream(text.data(), 3);
    EXPECT_EQ(in->getLine(buf, buflen, '\n'), 0) << buflen;
    EXPECT_EQ(buf[0], '#') << buflen;
    EXPECT_EQ(in->getChar(), 'a') << buflen << ": nothing was read";
    in->close();
  }
}

TEST_F(Streams, PushBackSeekAndTell) {
  const std::string text = "ab\r\ncd";
  oIMemoryStream* in = oNewIMemoryStream(text.data(), 6);
  in->getChar();
  in->getChar();
  EXPECT_EQ(in->getChar(), '\n');
  // tell counts bytes of the input, not characters delivered: three calls have used a, b and the
  // pair \r\n, four bytes.
  EXPECT_EQ(in->tell(), 4);
  in->unGetChar('\n');
  // Pushing back steps one byte, onto the \n of the pair, which then reads as a line end by
  // itself.
  EXPECT_EQ(in->tell(), 3);
  EXPECT_EQ(in->getChar(), '\n');
  EXPECT_EQ(in->getChar(), 'c');
  in->seek(1);
  EXPECT_EQ(in->getChar(), 'b');
  EXPECT_EQ(oPROTECT(in->skipToChar('d')), 0);
  // The first skip consumed the only d, so the second runs into the end and fails.
  EXPECT_EQ(oPROTECT(in->skipToChar('d')), kErrBadStreamData);
  in->close();
}
}  // namespace
