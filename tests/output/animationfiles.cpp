/*
 * Builds known frames for the animation tests, reads pixels back for comparison, and checks which
 * files an export leaves in the test's home folder. A frame is painted through a 24-bit view of
 * its pixel map, and the same view later yields the RGB bytes a decoded movie is compared with.
 * The old-file helpers work as a pair: one plants fixed bytes before a failing export, the other
 * demands that nothing else remains.
 */
#include "animationfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/error.h"
#include "base/memory.h"
#include "platform/sysmem.h"

std::unique_ptr<oPixMap> AnimationFilesTest::paintedFrame(const oZone& zone, const Painter& paint) {
  oZone bounds = zone;
  std::unique_ptr<oPixMap> map(oNewPixMap(&bounds, oScreenSixteenPoints, occColorScreen));
  uint8_t* pixels = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&pixels, &rowBytes);
  for (int32_t y = 0; y < zone.bottom - zone.top; ++y)
    for (int32_t x = 0; x < zone.right - zone.left; ++x) {
      // The painter gets offsets from the frame's top left, not zone coordinates: a zone from 10
      // to 610 across passes x from 0 to 599.
      const oColor color = paint(x, y);
      set24Pixel(pixels, rowBytes, x, y, &color);
    }
  // The flag is true here, where the pixels were changed; rgbOf passes false after only reading
  // them.
  map->set24Data(pixels, true);
  return map;
}

std::string AnimationFilesTest::rgbOf(const uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height) {
  std::string rgb;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      oColor color;
      get24Pixel(&color, pixels, rowBytes, x, y);
      // Alpha is dropped and rows are not padded, so a 64 by 48 frame gives exactly 9216 bytes.
      rgb += {static_cast<char>(color.red), static_cast<char>(color.green), static_cast<char>(color.blue)};
    }
  return rgb;
}

std::string AnimationFilesTest::rgbOf(oPixMap* map) {
  uint8_t* pixels = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&pixels, &rowBytes);
  const oZone& zone = map->portzone;
  std::string rgb = rgbOf(pixels, rowBytes, zone.right - zone.left, zone.bottom - zone.top);
  map->set24Data(pixels, false);
  return rgb;
}

oFilename AnimationFilesTest::fileNamed(const std::string& name) {
  oFilename file;
  EXPECT_TRUE(oFilenameFromPath(home.at(name), &file));
  return file;
}

std::string AnimationFilesTest::contents(const std::string& name) const {
  std::ifstream in(home.at(name), std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void AnimationFilesTest::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(home.at(name), std::ios::binary) << bytes;
}

std::vector<std::string> AnimationFilesTest::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path()))
    if (entry.path().filename() != "data" && entry.path().filename() != "config")
      names.push_back(entry.path().filename());
  // Directory iteration has no set order, so comparisons with a fixed list need the sort.
  std::sort(names.begin(), names.end());
  return names;
}

void AnimationFilesTest::putOldFile(const std::string& name) const { writeFile(name, "old bytes"); }

void AnimationFilesTest::expectOnlyTheOldFile(const std::string& name) const {
  EXPECT_EQ(contents(name), "old bytes");
  EXPECT_EQ(entries(), std::vector<std::string>{name});
}

int16_t AnimationFilesTest::raisedBy(const std::function<void()>& body) {
  const int16_t code = oPROTECT(body());
  if (code) oDropError();
  return code;
}

// No memory free, and one allocation large enough to make the watch look:
// it stays refused until the figure changes.
AllocationsRefused::AllocationsRefused() {
  oSetFakeFreeMemory(0);
  if (oPROTECT(oDisposeMem(oAllocMem(kMemCheckInterval + 1)))) oDropError();
}

AllocationsRefused::~AllocationsRefused() { oClearFakeFreeMemory(); }
