/*
 * Checks pixel maps through the bytes they hand out, the surface beneath them and their single
 * pixels. Tests paint or set pixels, borrow the data with get24Data and give it back with
 * set24Data, whose second argument says whether changes are to be kept. That pair must stay
 * matched, because the data may be converted to the declared byte order in between and the pixels
 * count as held until they are returned. Further tests cover monochrome bits, coordinates that
 * follow the map's origin, and pixels that are given up when memory runs short and made again by
 * realloc.
 */
#include "base/pixmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/error.h"
#include "platform/surface.h"
#include "support/memorywatch_fixture.h"
#include "support/runtime.h"

namespace {
class PixMapData : public ModelTest {};

// Lies outside 0 to 255, so it cannot be mistaken for a byte that was really read. This is also
// why the bytes are kept as ints.
constexpr int kAny = -1;

// The bytes of the first pixel as a caller of get24Data sees them.
std::vector<int> firstPixelIn(oColorConf format) {
  // The zone lies away from 0, 0, yet the data starts with the zone's own top left pixel.
  oZone zone = {10, 20, 14, 23, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, format);
  const oColor c = {0x12, 0x34, 0x56, 0xFF};
  map->paintZone(&zone, &c);
  uint8_t* data;
  int32_t rowBytes;
  map->get24Data(&data, &rowBytes);
  // The bytes are copied before set24Data, after which data must no longer be used. Passing false
  // says that nothing was changed.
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
    // Blanks the first byte of the result where the case expects a pad, so that any value there
    // passes.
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
  // True has the changes written back. The pixel, set as red, green, blue, alpha, must then read
  // 0xFFAB0102 as a word of the surface.
  map->set24Data(data, true);
  const oSurfacePixels raw = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
  // Cairo keeps the native 32-bit word 0xAARRGGBB; byte by byte that is
  // blue, green, red, alpha on little-endian machines.
  uint32_t native;
  // Copying avoids reading the bytes through a pointer of another type.
  std::memcpy(&native, raw.data, 4);
  EXPECT_EQ(native, 0xFFAB0102u);
  // The positions are asked of the surface's format rather than fixed, so these checks hold for
  // either byte order.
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
  // The three formats differ in byte order, and occBGR has a pad byte too. Whatever get24Data does
  // to present them, set24Data must leave the surface as it was painted, even when told that
  // nothing changed.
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
    // The top byte is masked off, so just the three colours are compared.
    EXPECT_EQ(native & 0xFFFFFF, 0x123456u) << format;
    delete map;
  }
}

TEST_F(PixMapData, AMapCoversItsZone) {
  oZone zone = {-5, 7, 15, 17, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 48, occXRGB);
  // The offset is what must be added to a coordinate to count from the map's corner: 5 for a left
  // of -5, and -7 for a top of 7. The width is 15 + 5 = 20, and 48 units to sixteen points make 48
  // / 16 = 3 to one point.
  EXPECT_EQ(map->offset.x, 5);
  EXPECT_EQ(map->offset.y, -7);
  EXPECT_EQ(map->size.x, 20);
  EXPECT_EQ(map->onePoint, 3);
  // 20 by 10 is the map's exact size and still fits; one more in width does not.
  oPoint inside = {20, 10};
  oPoint beyond = {21, 10};
  EXPECT_TRUE(map->saveIsOK(-5, 7, &inside));
  EXPECT_FALSE(map->saveIsOK(-5, 7, &beyond));
  delete map;
  // A zone without height gives no map, so there is nothing to delete.
  oZone flat = {0, 0, 10, 0, 0, 0};
  EXPECT_EQ(oNewPixMap(&flat, 16, occXRGB), nullptr);
}

// A monochrome map keeps black and white pixels and hands them out as
// rows of bits, a set bit dark, the most significant bit the leftmost.
TEST_F(PixMapData, MonochromeMapsHoldRowsOfBits) {
  oZone zone = {0, 0, 10, 2, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occMono);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->colorCap, occMono);
  map->eraseZone(&zone);
  const oZone first = {0, 0, 1, 1, 0, 0}, last = {9, 1, 10, 2, 0, 0};
  map->paintZone(&first, &oBlack);
  map->paintZone(&last, &oBlack);
  uint8_t* bits;
  int32_t rowBytes;
  map->get24Data(&bits, &rowBytes);
  // Ten pixels need two bytes, and the rows are not padded any further, so the second row starts
  // at bits[2].
  EXPECT_EQ(rowBytes, 2);
  // Pixel 0 of the first row is the top bit of its byte, 0x80. Pixel 9 of the second row is the
  // second bit of that row's second byte, 0x40.
  EXPECT_EQ((std::vector<int>{bits[0], bits[1], bits[2], bits[3]}), (std::vector<int>{0x80, 0x00, 0x00, 0x40}));
  // Clears pixel 0 and sets pixel 7 in one go, which shows that the bits written back replace the
  // old ones.
  bits[0] = 0x01;
  map->set24Data(bits, true);
  EXPECT_EQ(map->getPixel(0, 0), 0);
  EXPECT_EQ(map->getPixel(7, 0), 1);
  EXPECT_EQ(map->savePSData(false), "01000040") << "a byte of eight pixels, the bits beyond the width cleared";
  // Pixel 7 is the right one of the fourth pair, pixel 9 of the fifth:
  // bit 1 of a row's second character, and bit 3.
  EXPECT_EQ(map->saveData(), " \"  ( ");
  delete map;
}

// Pixels are read and set in the map's own coordinates, which setOrigin
// moves, the clip zone with them.
TEST_F(PixMapData, PixelsAreReadAndSetWhereTheMapLies) {
  oZone zone = {10, 20, 26, 24, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occMono);
  map->eraseZone(&zone);
  map->setPixel(10, 20, 1);
  // The last pixel of the map, as right and bottom lie just outside it. The 7 is read back as 1: a
  // value other than 0 sets the pixel.
  map->setPixel(25, 23, 7);
  EXPECT_EQ(map->getPixel(10, 20), 1);
  EXPECT_EQ(map->getPixel(25, 23), 1);
  EXPECT_EQ(map->getPixel(11, 20), 0);
  map->setPixel(25, 23, 0);
  EXPECT_EQ(map->getPixel(25, 23), 0);
  const oZone clip = {12, 21, 20, 23, 0, 0};
  map->clipToZone(&clip);
  // Moves the corner from 10, 20 to 0, 0, so every edge drops by 10 across and 20 down: the clip's
  // 12, 21, 20, 23 becomes 2, 1, 10, 3. The pixels themselves stay put.
  map->setOrigin(0, 0);
  EXPECT_EQ((std::vector<int32_t>{map->portzone.left, map->portzone.top, map->portzone.right, map->portzone.bottom}),
            (std::vector<int32_t>{0, 0, 16, 4}));
  EXPECT_EQ((std::vector<int32_t>{map->clipzone.left, map->clipzone.top, map->clipzone.right, map->clipzone.bottom}),
            (std::vector<int32_t>{2, 1, 10, 3}));
  EXPECT_EQ(map->offset.x, 0);
  EXPECT_EQ(map->getPixel(0, 0), 1) << "the same pixel, named anew";
  delete map;
}

TEST_F(PixMapData, ColourMapsGiveTheirPixelsAsDarkOrLight) {
  oZone zone = {0, 0, 2, 1, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occColorScreen);
  const oZone right = {1, 0, 2, 1, 0, 0};
  const oColor navy = {20, 30, 120, 255};
  map->eraseZone(&zone);
  map->paintZone(&right, &navy);
  // An erased pixel is light and gives 0, while the dark navy gives 1.
  EXPECT_EQ(map->getPixel(0, 0), 0);
  EXPECT_EQ(map->getPixel(1, 0), 1);
  delete map;
}

using PixMapDeath = PixMapData;

TEST_F(PixMapDeath, APixelOutsideTheMapStops) {
  // Runs each dying statement in a freshly started copy of the test program instead of a plain
  // fork, which matters if other threads are running. The death happens in that process, so the
  // map here is still there to delete.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  oZone zone = {10, 20, 26, 24, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occMono);
  // 26 is the right edge, the first column outside the map, and 19 is the row just above its top.
  EXPECT_DEATH(map->getPixel(26, 20), "failed assertion");
  EXPECT_DEATH(map->setPixel(10, 19, 1), "failed assertion");
  delete map;
}

// Pixels of 32-bit data in the screen's layout: pad, red, green, blue.
TEST_F(PixMapData, OnePixelOfTheScreensLayoutIsReadAndWritten) {
  oZone zone = {0, 0, 3, 2, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occColorScreen);
  const oColor c = {0x12, 0x34, 0x56, 0xFF};
  map->paintZone(&zone, &c);
  uint8_t* data;
  int32_t rowBytes;
  map->get24Data(&data, &rowBytes);
  // The 7 is a marker that must survive, because get24Pixel fills in the three colours and nothing
  // else.
  oColor read = {0, 0, 0, 7};
  // The column comes before the row: this is the last pixel of a map three wide and two high.
  get24Pixel(&read, data, rowBytes, 2, 1);
  EXPECT_EQ((std::vector<int>{read.red, read.green, read.blue, read.alpha}), (std::vector<int>{0x12, 0x34, 0x56, 7}))
      << "alpha is left alone";
  const oColor w = {0xAB, 0xCD, 0xEF, 0x00};
  set24Pixel(data, rowBytes, 1, 0, &w);
  // Pixel 1 of the first row begins four bytes in.
  const uint8_t* p = data + 4;
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0xAB, 0xCD, 0xEF}));
  map->set24Data(data, true);
  // The data is fetched anew after being given back, so the colours read here have been through
  // the surface.
  map->get24Data(&data, &rowBytes);
  get24Pixel(&read, data, rowBytes, 1, 0);
  EXPECT_EQ((std::vector<int>{read.red, read.green, read.blue}), (std::vector<int>{0xAB, 0xCD, 0xEF}));
  map->set24Data(data, false);
  delete map;
}

// Purgeable pixels go when memory runs short, unless something holds
// them; realloc makes new ones once they are gone.
TEST_F(MemoryWatch, PurgeablePixelsGoWhenMemoryRunsShort) {
  oZone zone = {0, 0, 20, 20, 0, 0};
  // Four maps for four cases: cached may be purged, kept was never marked, unmarked had its mark
  // taken back, and held is marked but has its data lent out.
  oPixMap* cached = oNewPixMap(&zone, 16, occXRGB);
  oPixMap* kept = oNewPixMap(&zone, 16, occXRGB);
  auto* unmarked = static_cast<mGWorld*>(oNewPixMap(&zone, 16, occMono));
  oPixMap* held = oNewPixMap(&zone, 16, occXRGB);
  cached->purgeable();
  unmarked->purgeable();
  unmarked->unpurgeable();
  held->purgeable();
  uint8_t* data;
  int32_t rowBytes;
  // From here until set24Data the pixels are in use, so the map must not lose them although it is
  // marked purgeable.
  held->get24Data(&data, &rowBytes);
  EXPECT_EQ(cached->realloc(), 0) << "its pixels are still there";
  // Each setFree is followed by an allocation, so the maps are looked at after memory has been
  // asked for. Nothing goes at 200,000 and the cached pixels do at 90,000, so the limit lies
  // between the two.
  setFree(200'000);
  allocateAndFree(15001);
  EXPECT_FALSE(cached->isPurged()) << "memory is not short yet";
  setFree(90'000);
  allocateAndFree(15001);
  EXPECT_TRUE(cached->isPurged());
  EXPECT_FALSE(kept->isPurged());
  EXPECT_FALSE(unmarked->isPurged());
  EXPECT_FALSE(held->isPurged()) << "held between get24Data and set24Data";
  held->set24Data(data, false);
  // Returns 1 when it had to make new pixels and 0 when the old ones were still there. After a 1
  // the caller has to draw the contents again, as the next lines do.
  EXPECT_EQ(cached->realloc(), 1);
  EXPECT_FALSE(cached->isPurged());
  cached->eraseZone(&zone);
  EXPECT_EQ(cached->getPixel(3, 3), 0) << "drawn on again";
  EXPECT_EQ(cached->realloc(), 0);
  delete cached;
  delete kept;
  delete unmarked;
  delete held;
}

TEST_F(MemoryWatch, PurgeablePixelsGoBeforeTheReserveDoes) {
  oZone zone = {0, 0, 20, 20, 0, 0};
  oPixMap* cached = oNewPixMap(&zone, 16, occXRGB);
  cached->purgeable();
  setFree(30'000);
  // At 30,000 the answer is that memory does not suffice, and by the time it is given the
  // purgeable pixels have already gone.
  EXPECT_FALSE(oGotEnoughMem());
  EXPECT_TRUE(cached->isPurged());
  delete cached;
}
}  // namespace
