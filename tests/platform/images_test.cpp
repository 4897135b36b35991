// Images by number: their resource ids, their sizes, and how icons and
// pictures are drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/images.h"
#include "base/pixmap.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
// SICN 545 holds four icons: icon n has row n set whole and nothing else.
// ICON 288 has its top-left pixel set. PICT 801 is a 6 by 4 red PNG, PICT
// 802 a 2 by 1 one partly see-through.
std::string smallIcons() {
  // An icon is 16 rows of four hex digits, 32 bytes, so icon n starts at byte 32 * n. The space
  // before each icon also parts the first one from the resource id it is written after.
  std::string hex;
  for (int icon = 0; icon < 4; ++icon) {
    hex += ' ';
    for (int row = 0; row < 16; ++row) hex += row == icon ? "ffff" : "0000";
  }
  return hex;
}

// A PNG of 6 by 4 red pixels.
const char kRedPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x06\x00\x00\x00\x04\x08"
    "\x02\x00\x00\x00\x22\x66\xd9\x14\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x80\x86\xd0"
    "\xf9\x44\x0b\x01\x00\xa4\xd1\x17\xe9\x59\x7b\x31\xe2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// A PNG of 2 by 1 pixels: red at alpha 128, blue at alpha 64.
const char kSeeThroughPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08"
    "\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xd0\xc0\xc0"
    "\xf0\xdf\x01\x00\x0c\xbf\x02\xbf\xc6\x7a\x10\x15\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Every test runs against resource files written on the spot and draws into a fresh 40 by 40 pixel
// map, which it then reads back pixel by pixel.
class Images : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The process id keeps test programs that run side by side out of each other's folder.
    folder = testing::TempDir() + "zelkovar-images-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // The length is given because the PNG holds zero bytes, which would end it early as a C
    // string; the - 1 leaves out the literal's own closing NUL.
    std::ofstream(folder + "/red.png", std::ios::binary).write(kRedPng, sizeof kRedPng - 1);
    std::ofstream(folder + "/see-through.png", std::ios::binary).write(kSeeThroughPng, sizeof kSeeThroughPng - 1);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is opened as a resource file below. The ICON line has 2 + 254 hex digits, 128
    // bytes for 32 by 32 bits, and the leading 80 sets just the leftmost bit of the top row.
    std::ofstream(folder + "/images.rsrc") << "SICN 545" << smallIcons() << "\n"
                                           << "ICON 288 80" << std::string(254, '0') << "\n"
                                           << "PICT 801 \"red.png\"\n"
                                           << "PICT 802 \"see-through.png\"\n";
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(folder + "/images.rsrc", &error)) << error;
    oZone zone = {0, 0, 40, 40, 0, 0};
    map = oNewPixMap(&zone, 16, occXRGB);
    map->eraseZone(&zone);
  }
  void TearDown() override {
    delete map;
    std::filesystem::remove_all(folder);
    // Opening images.rsrc replaced the resource file in force, so the shared fixture's must be
    // opened again or later tests would look in a file that has been deleted.
    ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    ModelTest::TearDown();
  }
  oSurface* surface() const { return static_cast<oSurface*>(map->internalport); }
  // Rows are reached by the stride, which may exceed the width in bytes, and the top byte is
  // masked off because it carries no colour.
  uint32_t pixel(int x, int y) const {
    const oSurfacePixels px = oGetSurfacePixels(surface());
    return *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * x) & 0xFFFFFF;
  }

  std::string folder;
  oPixMap* map = nullptr;
};

// The id is 800 + (imageno - 0x3000) / 16 with C++ division. For 0x2003 that is 800 + -4093 / 16 =
// 800 - 255 = 545; rounding down would give 544. So 0x2000 stands alone at 544, while 0x2001 to
// 0x2010 share 545.
TEST_F(Images, NumbersNameResourcesFromEightHundredTruncatingTowardZero) {
  const struct {
    int32_t imageno;
    int16_t id;
  } cases[] = {{0x3000, 800}, {0x300F, 800}, {0x3010, 801}, {0x3012, 801}, {0x4000, 1056},
               {0x2000, 544}, {0x2003, 545}, {0x2010, 545}, {0x1000, 288}, {0x1010, 289}};
  for (const auto& c : cases) EXPECT_EQ(mImageResourceID(c.imageno), c.id) << std::hex << c.imageno;
}

// Icons have a fixed size by kind, so no resource is needed for 0x1234. The picture's low digit
// doesn't matter: 0x3012 is still PICT 801, 6 by 4.
TEST_F(Images, SizesComeFromTheKindOrThePicturesFrame) {
  const struct {
    int32_t imageno, width, height;
  } cases[] = {{0x2005, 16, 16}, {0x1234, 32, 32}, {0x3012, 6, 4}};
  for (const auto& c : cases) {
    int32_t w = 0, h = 0;
    oGetImageSize(c.imageno, &w, &h);
    EXPECT_EQ(w, c.width) << std::hex << c.imageno;
    EXPECT_EQ(h, c.height) << std::hex << c.imageno;
  }
}

// Number 0x2003 leads to SICN 545 and its low bits, 3, to the fourth icon. The zone is 16 by 16,
// so nothing is scaled and row 3 lands at y = 10 + 3 = 13.
TEST_F(Images, ASmallIconIsPickedByTheLowBits) {
  const oZone zone = {10, 10, 26, 26, 0, 0};
  map->drawImage(0x2003, &zone, &oBlack, nullptr, 0);
  const Ink ink = inkOf(surface());
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 25);
  EXPECT_EQ(ink.top, 13) << "the fourth icon (bytes 96 to 127) has its fourth row set";
  EXPECT_EQ(ink.bottom, 13);
}

// In mode 1 clear pixels keep the green below even when a background is passed. In mode 0 they
// take that background, or white when it is null. The map is painted green again for each case
// because the drawings would otherwise pile up.
TEST_F(Images, OverlaidIconsLeaveTheirClearPixelsAndCopiedOnesTakeTheBackground) {
  const oZone area = {0, 0, 40, 40, 0, 0};
  const oColor green = {0, 200, 0, 255};
  const oZone zone = {0, 0, 32, 32, 0, 0};
  const struct {
    oMode mode;
    const oColor* back;
    uint32_t clear;
  } cases[] = {{1, nullptr, 0x00C800}, {1, &oBlack, 0x00C800}, {0, nullptr, 0xFFFFFF}, {0, &oBlack, 0x000000}};
  for (const auto& c : cases) {
    map->paintZone(&area, &green);
    map->drawImage(0x1000, &zone, &oRed, c.back, c.mode);
    EXPECT_EQ(pixel(0, 0), 0xFF0000u) << int(c.mode);
    EXPECT_EQ(pixel(1, 0), c.clear) << int(c.mode);
    EXPECT_EQ(pixel(35, 35), 0x00C800u) << "outside the zone";
  }
}

// The zone is exactly 6 by 4, so the picture isn't scaled. The clip removes its columns 10 and 11,
// and the right and bottom edges are exclusive: x = 15 and y = 13 are the last red ones.
TEST_F(Images, APictureAtItsOwnSizeIsCopiedOverWhatIsThereCutByTheClip) {
  const oZone area = {0, 0, 40, 40, 0, 0}, clip = {12, 0, 40, 40, 0, 0}, zone = {10, 10, 16, 14, 0, 0};
  const oColor green = {0, 200, 0, 255};
  map->paintZone(&area, &green);
  map->clipToZone(&clip);
  map->drawImage(0x3010, &zone, &oBlack, nullptr, 1);
  const struct {
    int x, y;
    uint32_t colour;
  } cases[] = {{11, 10, 0x00C800}, {12, 10, 0xFF0000}, {15, 13, 0xFF0000}, {16, 13, 0x00C800}, {12, 14, 0x00C800},
               {12, 9, 0x00C800}};
  for (const auto& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// The green left over is 200 * (255 - alpha) / 255, rounded: 200 * 127 / 255 gives 100, or 0x64,
// under the red, and 200 * 191 / 255 gives 150, or 0x96, under the blue.
TEST_F(Images, APartlySeeThroughPictureBlendsWithWhatIsUnderIt) {
  const oZone area = {0, 0, 40, 40, 0, 0}, zone = {5, 6, 7, 7, 0, 0};
  const oColor green = {0, 200, 0, 255};
  map->paintZone(&area, &green);
  map->drawImage(0x3020, &zone, &oBlack, nullptr, 1);
  EXPECT_EQ(pixel(5, 6), 0x806400u) << "red at alpha 128 over green";
  EXPECT_EQ(pixel(6, 6), 0x009640u) << "blue at alpha 64 over green";
  EXPECT_EQ(pixel(7, 6), 0x00C800u);
}

// The same number is asked for under two files and then under the first again, so a picture
// remembered by its id alone would show up as a wrong size or colour.
TEST_F(Images, AnIdNamesThePictureOfTheResourceFileInForce) {
  std::ofstream(folder + "/swapped.rsrc") << "PICT 801 \"see-through.png\"\n";
  const oZone area = {0, 0, 40, 40, 0, 0};
  const oColor green = {0, 200, 0, 255};
  const struct {
    const char* file;
    int32_t width, height;
    uint32_t colour;
  } cases[] = {{"images.rsrc", 6, 4, 0xFF0000}, {"swapped.rsrc", 2, 1, 0x806400}, {"images.rsrc", 6, 4, 0xFF0000}};
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(folder + "/" + c.file, &error)) << error;
    int32_t w = 0, h = 0;
    oGetImageSize(0x3010, &w, &h);
    EXPECT_EQ(w, c.width) << c.file;
    EXPECT_EQ(h, c.height) << c.file;
    map->paintZone(&area, &green);
    const oZone zone = {0, 0, w, h, 0, 0};
    map->drawImage(0x3010, &zone, &oBlack, nullptr, 1);
    EXPECT_EQ(pixel(0, 0), c.colour) << c.file;
  }
}

// The 6 by 4 picture fills 12 by 8 pixels. The last red pixel is (15, 15), and the neighbours
// outside keep the white that SetUp erased the map to.
TEST_F(Images, PicturesAreStretchedIntoTheirZone) {
  const oZone zone = {4, 8, 16, 16, 0, 0};
  map->stretchImage(0x3010, &zone);
  EXPECT_EQ(pixel(4, 8), 0xFF0000u);
  EXPECT_EQ(pixel(15, 15), 0xFF0000u);
  EXPECT_EQ(pixel(16, 15), 0xFFFFFFu);
  EXPECT_EQ(pixel(3, 8), 0xFFFFFFu);
}
}  // namespace
