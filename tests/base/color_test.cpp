/*
 * Pins down the number layouts of the colour code: whole colours packed into 32 bits, colours
 * squeezed into one byte, format codes that say where each channel sits, and pixels converted from
 * one format to another. The same channel positions serve packing and pixel conversion, so a
 * change to a format code shows in both groups. These tests are plain calculations, except for the
 * PixMaps one, which uses the runtime fixture because it tries to create pixmaps and reads the
 * error count.
 */
#include "base/color.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/zone.h"
#include "support/runtime.h"

namespace {
bool sameColor(const oColor& a, const oColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

TEST(Colors, PackingInBGRReadsAsHexadecimalRRGGBB) {
  const oColor c = {0x12, 0x34, 0x56, 0x78};
  const int32_t packed = oPackColor(&c, occBGR);
  // Blue sits in byte 0, green in byte 1 and red in byte 2. Alpha has no place in this format, so
  // 0x78 is lost and unpacking gives 255.
  EXPECT_EQ(packed, 0x123456);
  oColor back;
  oUnpackColor(&back, packed, occBGR);
  EXPECT_TRUE(sameColor(back, {0x12, 0x34, 0x56, 255}));
}

TEST(Colors, PackedPositionsAreBytesFromTheLeastSignificant) {
  const oColor c = {0x12, 0x34, 0x56, 0x78};
  // Byte 0 is the unused one and stays zero; red 0x12, green 0x34 and blue 0x56 follow in bytes 1
  // to 3.
  EXPECT_EQ(static_cast<uint32_t>(oPackColor(&c, occXRGB)), 0x56341200u);
  EXPECT_EQ(static_cast<uint32_t>(oPackColor(&c, occRGBA)), 0x78563412u);
  EXPECT_EQ(static_cast<uint32_t>(oPackColor(&c, occARGB)), 0x56341278u);
}

TEST(Colors, UnpackingWithoutAlphaIgnoresTheAlphaByte) {
  oColor c;
  oUnpackColor(&c, static_cast<int32_t>(0x99563412u), occRGBX);
  EXPECT_TRUE(sameColor(c, {0x12, 0x34, 0x56, 255}));
}

TEST(Colors, OneByteColours) {
  oColor c;
  ByteToColor(0xFF, &c);
  EXPECT_TRUE(sameColor(c, oWhite));
  ByteToColor(0, &c);
  EXPECT_TRUE(sameColor(c, oBlack));
  // As bits this is 100 100 01: three each for red and green, two for blue.
  ByteToColor(0x91, &c);  // red 4, green 4, blue 1
  EXPECT_TRUE(sameColor(c, {145, 145, 73, 255}));
  uint8_t b;
  ColorToByte(&b, &oMauve);
  EXPECT_EQ(b, 0xB5);
}

TEST(PixelFormats, SizesAreTestedInOrder) {
  // A code may carry several size flags, and the first one tested decides: occColor32 together
  // with occColorIndexed counts as 32 bits.
  const struct {
    oColorConf format;
    int bits, bytes;
  } cases[] = {
      {occColor32 | occColorIndexed, 32, 4}, {occColorScreen, 1, 1}, {occRGB, 24, 3}, {occIndexed, 8, 1},
      {occ16bit, 16, 2},                     {occMono, 1, 1},        {occARGB, 32, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(occSizeBit(c.format), c.bits) << c.format;
    EXPECT_EQ(occSizeByte(c.format), c.bytes) << c.format;
  }
}

TEST(PixelFormats, ShiftingMovesEveryChannelAndWraps) {
  // Red, green and blue start at positions 1, 2 and 3; one step up gives 2, 3 and, by wrapping
  // past 3, 0.
  const oColorConf shifted = occShiftRight(occXRGB);
  EXPECT_EQ(occRedPos(shifted), 2);
  EXPECT_EQ(occGreenPos(shifted), 3);
  EXPECT_EQ(occBluePos(shifted), 0);
  EXPECT_EQ(occAlphaPos(shifted), 0);  // no alpha: bits 1-0 stay clear
  EXPECT_EQ(occShiftRight(occRGB | occColor32), occXRGB);
  EXPECT_EQ(occShiftRight(occBGR | occColor32), 996);
  EXPECT_EQ(occShiftRight(occRGBA), occARGB);  // alpha 3 wraps to 0
  EXPECT_EQ(occShiftLeft(occShiftRight(occBGRA)), occBGRA);
  EXPECT_EQ(occShiftRight(occRGB | 0x10000), occShiftRight(occRGB));  // higher bits dropped
  EXPECT_TRUE(occIsSameFormat(occXRGB, occXRGB | occColorScreen));
}

TEST(PixelFormats, ChangingTheFormatInPlaceKeepsUnusedBytes) {
  uint8_t pixels[2][4] = {{0xAA, 0x12, 0x34, 0x56}, {0xBB, 0x65, 0x43, 0x21}};  // XRGB
  const oPoint size = {2, 1};
  // Source and destination are the same memory and each channel moves down one byte, so a pixel
  // has to be read whole before it is written. The 8 is the length of a row, two pixels of four
  // bytes.
  oPixMapRawProcess(&pixels[0][0], 8, occRGBA, &pixels[0][0], 8, occXRGB, &size, oPixMapChangeFormat);
  EXPECT_EQ(pixels[0][0], 0x12);
  EXPECT_EQ(pixels[0][2], 0x56);
  EXPECT_EQ(pixels[0][3], 0xFF);  // alpha of a format without one
  EXPECT_EQ(pixels[1][0], 0x65);
  // On the way back byte 0 is the unused one and is not written, so it still holds the red that
  // the first conversion put there.
  oPixMapRawProcess(&pixels[0][0], 8, occXRGB, &pixels[0][0], 8, occRGBA, &size, oPixMapChangeFormat);
  EXPECT_EQ(pixels[0][0], 0x12);  // the pad byte was left as it was
  EXPECT_EQ(pixels[0][1], 0x12);
  EXPECT_EQ(pixels[0][3], 0x56);
}

TEST(PixelFormats, RedCanBecomeAlpha) {
  uint8_t dst[4] = {1, 2, 3, 4};
  const uint8_t src[4] = {0x80, 0, 0, 0};
  oPixMapInjectRedAsAlpha(dst, occRGBA, src, occRGBA);
  EXPECT_EQ(dst[3], 0x80);
  EXPECT_EQ(dst[0], 1);
}

TEST(PixelFormats, DataSizeOfSixPixelsACharacter) {
  // The width is first rounded up to a multiple of eight: 1 becomes 8, and (8 + 5) / 6 = 2, while
  // 16 stays.
  EXPECT_EQ(oPixMapDataSize(1, 1), 2);    // 8 pixels: two characters
  EXPECT_EQ(oPixMapDataSize(16, 3), 9);   // (16 + 5) / 6 = 3 a row
}

class PixMaps : public ModelTest {};

TEST_F(PixMaps, TryPixMapGivesNullWithoutAnErrorReachingTheCaller) {
  oZone empty = {10, 10, 10, 20, 0, 0};
  EXPECT_EQ(oTryPixMap(&empty), nullptr);
  oZone huge = {0, 0, 100000, 100000, 0, 0};  // beyond what a surface can hold
  EXPECT_EQ(oTryPixMap(&huge), nullptr);
  // The failed attempts must leave no error pending, since a null result is all the caller is
  // told.
  EXPECT_EQ(ErrorCount, 0);
}
}  // namespace
