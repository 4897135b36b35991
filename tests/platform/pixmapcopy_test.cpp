// Pixel maps: their size limits, copies between ports at different
// resolutions and into other layouts, and the stored text and PostScript
// forms of their pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pixmap.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
using PixMapCopies = ModelTest;

// oNewPixMap writes the zone it settled on back through the pointer. A side longer than 31000 is
// cut, so 0 to 40000 ends at 31000. A short side that lies too far out is moved to 0, so 33000 to
// 33100 becomes 0 to 100. In the third case 33000 to 66000 is cut to 64000, 31000 long, and keeps
// its start. The last case shows that each direction is treated by itself: only top and bottom
// move.
TEST_F(PixMapCopies, SidesBeyondThePlatformsReachAreCutOrMoved) {
  const struct {
    oZone asked, made;
  } cases[] = {
      {{0, 0, 40000, 10, 0, 0}, {0, 0, 31000, 10, 0, 0}},
      {{33000, 0, 33100, 10, 0, 0}, {0, 0, 100, 10, 0, 0}},
      {{33000, 0, 66000, 10, 0, 0}, {33000, 0, 64000, 10, 0, 0}},
      {{5, 33000, 25, 33010, 0, 0}, {5, 0, 25, 10, 0, 0}},
  };
  for (const auto& c : cases) {
    // A copy, because the call changes the zone it is given while the messages below still need
    // the zone asked for.
    oZone zone = c.asked;
    oPixMap* map = oNewPixMap(&zone, 16, occXRGB);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(zone.left, c.made.left) << c.asked.left << "-" << c.asked.right;
    EXPECT_EQ(zone.right, c.made.right) << c.asked.left << "-" << c.asked.right;
    EXPECT_EQ(zone.top, c.made.top);
    EXPECT_EQ(zone.bottom, c.made.bottom);
    // The map's size must agree with the changed zone, not with the one asked for.
    EXPECT_EQ(map->size.x, c.made.right - c.made.left);
    delete map;
  }
}

// A colour map's pixels copied into another layout: each layout's bytes,
// the map itself left as it was, wherever its zone lies.
TEST_F(PixMapCopies, PixelsAreCopiedInTheLayoutAMapOfItPresents) {
  // Four bytes a pixel in all four layouts. For red 10, green 20, blue 30, occXRGB and occRGB put
  // a 0 first, occBGRX reverses the colours and puts the 0 last, and occRGBA ends with an opaque
  // 255.
  const struct {
    oColorConf mapFormat, layout;
    std::vector<uint8_t> bytes;  // the pixel at 0, 0 (red 10, green 20, blue 30), then at 1, 0 (white)
  } cases[] = {
      {occColorScreen, occXRGB, {0, 10, 20, 30, 0, 255, 255, 255}},
      {occColorScreen, occRGB, {0, 10, 20, 30, 0, 255, 255, 255}},
      {occXRGB, occBGRX, {30, 20, 10, 0, 255, 255, 255, 0}},
      {occColorScreen, occRGBA, {10, 20, 30, 255, 255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    // The zone starts away from 0, 0 on purpose: the copy has to start at the map's own corner.
    // Two pixels in one row make the 8 bytes that the buffers hold.
    oZone zone = {7, 3, 9, 4, 0, 0};
    oPixMap* map = oNewPixMap(&zone, 16, c.mapFormat);
    // Erasing turns both pixels white; the paint below then changes the first alone, which leaves
    // the second as the white one expected.
    map->eraseZone(&zone);
    const oZone first = {7, 3, 8, 4, 0, 0};
    const oColor colour = {10, 20, 30, 255};
    map->paintZone(&first, &colour);
    // Filled with 99, which no case expects, so a byte the copy skips shows up, the filler byte of
    // a pixel included.
    std::vector<uint8_t> copied(8, 99);
    oCopyPixMapPixels(map, copied.data(), c.layout);
    EXPECT_EQ(copied, c.bytes) << c.mapFormat << " into " << c.layout;
    // A copy that rearranged the map's own bytes and left them so would give another result the
    // second time.
    std::vector<uint8_t> again(8, 99);
    oCopyPixMapPixels(map, again.data(), c.layout);
    EXPECT_EQ(again, c.bytes) << "the map is unchanged";
    delete map;
  }
}

// The source is made with 32 and the port with 16, so lengths are halved: 40 by 20 becomes 20 by
// 10. Placed at 10, 30, it covers columns 10 to 29 and rows 30 to 39, since the ink's right and
// bottom name the last dark pixel.
TEST_F(PixMapCopies, AMapMadeAtAnotherResolutionIsScaledToThePorts) {
  oZone small = {0, 0, 40, 20, 0, 0};
  oPixMap* fine = oNewPixMap(&small, 32, occXRGB);
  fine->paintZone(&small, &oBlack);
  oZone big = {0, 0, 100, 100, 0, 0};
  oPixMap* screen = oNewPixMap(&big, 16, occXRGB);
  screen->eraseZone(&big);
  screen->restorePix(10, 30, fine);
  const Ink ink = inkOf(static_cast<oSurface*>(screen->internalport));
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 30);
  EXPECT_EQ(ink.right, 29) << "half as wide";
  EXPECT_EQ(ink.bottom, 39) << "half as high";
  delete fine;
  delete screen;
}

// The icon has one black pixel and three white ones. Drawn at 2, 3, its black pixel turns red,
// while the white one beside it must leave the port's green alone because the background colour is
// null.
TEST_F(PixMapCopies, ColorizingWithoutABackgroundLeavesTheClearPixels) {
  oZone zone = {0, 0, 4, 1, 0, 0};
  oPixMap* icon = oNewPixMap(&zone, 16, occXRGB);
  icon->eraseZone(&zone);
  const oZone first = {0, 0, 1, 1, 0, 0};
  icon->paintZone(&first, &oBlack);
  oZone area = {0, 0, 10, 10, 0, 0};
  oPixMap* port = oNewPixMap(&area, 16, occXRGB);
  const oColor green = {0, 200, 0, 255};
  // A green ground, not a white one, so that a clear pixel wrongly drawn as white would be
  // noticed.
  port->paintZone(&area, &green);
  port->restoreColorize(2, 3, icon, &oRed, nullptr);
  uint8_t* px;
  int32_t rowBytes;
  port->get24Data(&px, &rowBytes);
  // Row y starts y * rowBytes into the data and a pixel takes four bytes, so pixel 2, 3 lies at 3
  // * rowBytes + 8. Byte 0 is the filler of occXRGB and is skipped.
  auto rgb = [&](int x, int y) {
    const uint8_t* p = px + y * rowBytes + 4 * x;
    return std::vector<int>{p[1], p[2], p[3]};
  };
  EXPECT_EQ(rgb(2, 3), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgb(3, 3), (std::vector<int>{0, 200, 0}));
  // Pairs with get24Data above, so the pixels are read through px before this call and not after
  // it.
  port->set24Data(px, false);
  delete icon;
  delete port;
}

// A character is 32 plus six bits, the leftmost pixel in the lowest bit: pixel 0 alone gives 33,
// '!', pixel 1 alone gives 34, and six set pixels give 95, '_'. Rows are filled up to whole bytes
// and each starts a new character, so a row 6 wide takes 8 pixels, four pairs, two characters.
TEST_F(PixMapCopies, TheTextFormHoldsThreePixelPairsACharacter) {
  const struct {
    std::vector<uint8_t> rows;
    int32_t width, height;
    std::string text;
  } cases[] = {
      {{0x80}, 6, 1, "! "},     // set, five clear; pixels 6 and 7 start the second character
      {{0x40}, 6, 1, "\" "},    // clear, set, four clear
      {{0x03}, 8, 1, " #"},     // pixels 6 and 7 in the second character's bits 0-1
      {{0xFF, 0x00}, 8, 2, "_#  "},    // four pairs a row: three, then one
      {{0xFF, 0xC0}, 10, 1, "_/ "},    // ten pixels take sixteen: eight pairs
  };
  for (const auto& c : cases) {
    // Bytes a row, rounded up: a width of 10 gives 17 / 8 = 2.
    const int32_t rowBytes = (c.width + 7) / 8;
    EXPECT_EQ(oMonoRowsToText(c.rows.data(), rowBytes, c.width, c.height), c.text) << c.text;
    std::vector<uint8_t> back;
    ASSERT_TRUE(oTextToMonoRows(c.text.data(), c.text.size(), c.width, c.height, &back));
    EXPECT_EQ(back, c.rows) << c.text;
  }
}

// The length passed in decides, not the end of the string: the second case has five characters in
// memory but offers one, and a row of 8 pixels needs two.
TEST_F(PixMapCopies, ReadingTheTextFormStopsAtItsLength) {
  std::vector<uint8_t> rows;
  EXPECT_FALSE(oTextToMonoRows("__", 2, 8, 2, &rows)) << "two rows take four characters";
  EXPECT_FALSE(oTextToMonoRows("_____", 1, 8, 1, &rows));
  EXPECT_TRUE(oTextToMonoRows("____", 4, 8, 2, &rows));
}

// The zone is 6 wide and 2 high, so each row takes two characters and the map four. One character
// is too few and is refused.
TEST_F(PixMapCopies, APixelMapKeepsItsTextForm) {
  oZone zone = {3, 4, 9, 6, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occXRGB);
  map->eraseZone(&zone);
  ASSERT_TRUE(map->restoreData("! \" ", 4));
  EXPECT_EQ(map->saveData(), "! \" ");
  EXPECT_FALSE(map->restoreData("!", 1));
  delete map;
}

// With 10 pixels in 16 bits, only the top two bits of the second byte count: FF becomes c0 and 7F
// becomes 40. Inverting comes after the clearing, so c0 turns into 3f and the bits beyond the
// width are set there. At width 16 nothing is cleared, and a height of 1 leaves the second row
// out.
TEST_F(PixMapCopies, PostScriptDataClearsTheBitsBeyondTheWidth) {
  const std::vector<uint8_t> rows = {0xFF, 0xFF, 0x12, 0x7F};
  EXPECT_EQ(oMonoRowsToPSHex(rows.data(), 2, 10, 2, false), "ffc01240");
  EXPECT_EQ(oMonoRowsToPSHex(rows.data(), 2, 10, 2, true), "003fedbf");
  EXPECT_EQ(oMonoRowsToPSHex(rows.data(), 2, 16, 1, false), "ffff");
}

// Inverting takes each byte from 255, so 12 34 56 becomes ed cb a9 and white becomes zeros.
TEST_F(PixMapCopies, ColourPostScriptDataIsRedGreenBlueAPixel) {
  oZone zone = {0, 0, 2, 1, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occXRGB);
  const oZone left = {0, 0, 1, 1, 0, 0}, right = {1, 0, 2, 1, 0, 0};
  const oColor c = {0x12, 0x34, 0x56, 255};
  map->paintZone(&left, &c);
  map->paintZone(&right, &oWhite);
  EXPECT_EQ(map->savePSData(false), "123456ffffff");
  EXPECT_EQ(map->savePSData(true), "edcba9000000");
  delete map;
}

// A copy draws a map's dark pixels in the colours set for copies and its
// light ones in the light colour; black on white copies colours as they
// are.
TEST_F(PixMapCopies, CopiesDrawInTheColoursSetForThem) {
  oZone zone = {0, 0, 2, 1, 0, 0};
  oPixMap* bits = oNewPixMap(&zone, 16, occMono);
  bits->eraseZone(&zone);
  bits->setPixel(0, 0, 1);
  oPixMap* colour = oNewPixMap(&zone, 16, occXRGB);
  const oColor teal = {0x10, 0x80, 0x80, 255};
  colour->paintZone(&zone, &teal);
  oZone area = {0, 0, 4, 1, 0, 0};
  oPixMap* port = oNewPixMap(&area, 16, occColorScreen);
  port->eraseZone(&area);
  const oColor yellow = {255, 255, 0, 255};
  port->restoreColorize(0, 0, bits, &oRed, &yellow);
  // Comes after the red and yellow copy on purpose: the teal must arrive unchanged, so colours set
  // for one copy may not linger into the next.
  port->restorePix(2, 0, colour);
  uint8_t* px;
  int32_t rowBytes;
  port->get24Data(&px, &rowBytes);
  std::vector<std::vector<int>> pixels;
  for (int x = 0; x < 4; ++x) {
    oColor c;
    get24Pixel(&c, px, rowBytes, x, 0);
    pixels.push_back({c.red, c.green, c.blue});
  }
  port->set24Data(px, false);
  EXPECT_EQ(pixels, (std::vector<std::vector<int>>{{255, 0, 0}, {255, 255, 0}, {0x10, 0x80, 0x80}, {0x10, 0x80, 0x80}}));
  delete bits;
  delete colour;
  delete port;
}

using PixMapCopiesDeath = PixMapCopies;

// The threadsafe style runs the test program anew for each death check, so the steps up to that
// check are repeated in the child.
TEST_F(PixMapCopiesDeath, AMapWhosePixelsWentIsNotCopied) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  oZone zone = {0, 0, 4, 4, 0, 0};
  oPixMap* map = oNewPixMap(&zone, 16, occXRGB);
  oPixMap* port = oNewPixMap(&zone, 16, occXRGB);
  // Only this map is marked for purging; port is left unmarked, so the failure expected below
  // comes from the source of the copy.
  map->purgeable();
  ASSERT_TRUE(oPurgePixMaps());
  // Without this check a map that kept its pixels would make the death checks below fail for a
  // reason hard to see.
  ASSERT_TRUE(map->isPurged());
  // The copy runs in a child process, so this one goes on to the second check and still deletes
  // both maps.
  EXPECT_DEATH(port->restorePix(0, 0, map), "failed assertion");
  EXPECT_DEATH(mSetupBitmap(map), "failed assertion");
  delete map;
  delete port;
}
}  // namespace
