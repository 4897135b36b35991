#include "base/pixmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/error.h"
#include "platform/surface.h"
#include "support/runtime.h"

namespace {
class PixMapData : public ModelTest {};

constexpr int kAny = -1;

// The bytes of the first pixel as a caller of get24Data sees them.
std::vector<int> firstPixelIn(oColorConf format) {
  oZone zone = {10, 20, 14, 23, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, format);
  const oColor c = {0x12, 0x34, 0x56, 0xFF};
  map->paintZone(&zone, &c);
  uint8_t* data;
  int32_t rowBytes;
  map->get24Data(&data, &rowBytes);
  std::vector<int> bytes(data, data + 4);
  map->set24Data(data, false);
  delete map;
  return bytes;
}

TEST_F(PixMapData, PixelsComeInTheDeclaredByteOrder) {
  const struct {
    oColorConf format;
    std::vector<int> bytes;
  } cases[] = {
      {occRGBA, {0x12, 0x34, 0x56, 0xFF}},
      {occARGB, {0xFF, 0x12, 0x34, 0x56}},
      {occBGRA, {0x56, 0x34, 0x12, 0xFF}},
      // 24-bit formats get a pad byte in front, which conversion leaves alone.
      {occRGB, {kAny, 0x12, 0x34, 0x56}},
      {occBGR, {kAny, 0x56, 0x34, 0x12}},
  };
  for (const auto& c : cases) {
    std::vector<int> bytes = firstPixelIn(c.format);
    if (c.bytes[0] == kAny) bytes[0] = kAny;
    EXPECT_EQ(bytes, c.bytes) << c.format;
  }
}

TEST_F(PixMapData, ChangedPixelsGoBackToTheSurfacesOwnLayout) {
  oZone zone = {0, 0, 2, 2, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occRGBA);
  EXPECT_EQ(map->colorCap, occRGBA);
  uint8_t* data;
  int32_t rowBytes;
  map->get24Data(&data, &rowBytes);
  data[0] = 0xAB;  // red
  data[1] = 0x01;  // green
  data[2] = 0x02;  // blue
  data[3] = 0xFF;
  map->set24Data(data, true);
  const oSurfacePixels raw = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
  // Cairo keeps the native 32-bit word 0xAARRGGBB; byte by byte that is
  // blue, green, red, alpha on little-endian machines.
  uint32_t native;
  std::memcpy(&native, raw.data, 4);
  EXPECT_EQ(native, 0xFFAB0102u);
  const int redByte = occRedPos(oSurfaceFormat());
  EXPECT_EQ(raw.data[redByte], 0xAB);
  EXPECT_EQ(raw.data[occBluePos(oSurfaceFormat())], 0x02);
  delete map;
}

TEST_F(PixMapData, TheScreenFormatIsPadRedGreenBlue) {
  oZone zone = {0, 0, 3, 3, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occColorScreen);
  EXPECT_EQ(map->colorCap, 33644);
  delete map;
  std::vector<int> bytes = firstPixelIn(occColorScreen);
  bytes[0] = kAny;  // the pad byte
  EXPECT_EQ(bytes, (std::vector<int>{kAny, 0x12, 0x34, 0x56}));
}

TEST_F(PixMapData, ReadingThePixelsLeavesThemAsTheyWere) {
  for (const oColorConf format : {occColorScreen, occRGBA, occBGR}) {
    oZone zone = {0, 0, 2, 1, 0, 0};
    oPixMap* map = oNewPixMap(&zone, 16, format);
    const oColor c = {0x12, 0x34, 0x56, 0xFF};
    map->paintZone(&zone, &c);
    uint8_t* data;
    int32_t rowBytes;
    map->get24Data(&data, &rowBytes);
    map->set24Data(data, false);
    const oSurfacePixels raw = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
    uint32_t native;
    std::memcpy(&native, raw.data, 4);
    EXPECT_EQ(native & 0xFFFFFF, 0x123456u) << format;
    delete map;
  }
}

TEST_F(PixMapData, AMapCoversItsZone) {
  oZone zone = {-5, 7, 15, 17, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 48, occXRGB);
  EXPECT_EQ(map->offset.x, 5);
  EXPECT_EQ(map->offset.y, -7);
  EXPECT_EQ(map->size.x, 20);
  EXPECT_EQ(map->onePoint, 3);
  oPoint inside = {20, 10};
  oPoint beyond = {21, 10};
  EXPECT_TRUE(map->saveIsOK(-5, 7, &inside));
  EXPECT_FALSE(map->saveIsOK(-5, 7, &beyond));
  delete map;
  oZone flat = {0, 0, 10, 0, 0, 0};
  EXPECT_EQ(oNewPixMap(&flat, 16, occXRGB), nullptr);
}

TEST_F(PixMapData, MonochromeMapsAreNotMadeHeadless) {
  oZone zone = {0, 0, 8, 8, 0, 0};
  const int16_t code = oPROTECT(oNewPixMap(&zone, 16, occMono));
  EXPECT_EQ(code, kErrUnimplemented);
}
}  // namespace
