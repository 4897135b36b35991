// The colour quantiser on small images: its palettes (cells kept, merged,
// ties) and its indexes.
#include "output/quantizer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {
using RGB = std::array<uint8_t, 3>;

struct Quantised {
  std::vector<RGB> palette;
  std::vector<uint8_t> indexes;
};

// The image as 24-bit pixels, one row.
Quantised quantise(const std::vector<RGB>& pixels, uint32_t colours, int32_t width = 0) {
  if (width == 0) width = static_cast<int32_t>(pixels.size());
  const int32_t height = static_cast<int32_t>(pixels.size()) / width;
  std::vector<uint8_t> bytes;
  for (const RGB& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
  CQuantizer quantizer(colours, 8);
  EXPECT_EQ(quantizer.ProcessImage(width, height, 24, 3 * width, bytes.data(), nullptr), 1);
  Quantised out;
  for (int32_t i = 0; i < quantizer.GetColorCount(); ++i) {
    RGB entry;
    quantizer.GetColor(i, entry.data());
    out.palette.push_back(entry);
  }
  out.indexes.assign(quantizer.GetOutputBuffer(), quantizer.GetOutputBuffer() + pixels.size());
  return out;
}

struct PaletteCase {
  const char* name;
  std::vector<RGB> pixels;
  uint32_t colours;
  std::vector<RGB> palette;
};

TEST(Quantizer, PalettesOfSmallImages) {
  const std::vector<PaletteCase> cases = {
      // Cells in index order, each its rounded mean, red's 2.5 weight undone
      // after truncation (200 × 2.5 + 201 × 2.5 = 1002, × 0.4 = 400.8).
      {"fewer cells than colours", {{200, 100, 50}, {0, 0, 255}, {201, 101, 51}}, 256,
       {{0, 0, 255}, {200, 101, 51}}},
      {"one colour", {{12, 34, 56}, {12, 34, 56}, {12, 34, 56}, {12, 34, 56}}, 256, {{12, 34, 56}}},
      {"low three bits apart", {{64, 128, 192}, {71, 135, 199}}, 256, {{67, 132, 196}}},
      // Merging 0 with 1 costs as much as 1 with 2: the lowest index merges,
      // into 1, and the last cell moves into its slot.
      {"a tie", {{0, 0, 0}, {0, 0, 64}, {0, 0, 128}}, 2, {{0, 0, 128}, {0, 0, 32}}},
  };
  for (const PaletteCase& c : cases) EXPECT_EQ(quantise(c.pixels, c.colours).palette, c.palette) << c.name;
}

TEST(Quantizer, OneColourMapsEveryPixelToEntryZero) {
  EXPECT_EQ(quantise(std::vector<RGB>(6, RGB{12, 34, 56}), 256, 3).indexes, std::vector<uint8_t>(6, 0));
}

TEST(Quantizer, TheSameImageGivesTheSamePaletteAndIndexes) {
  std::vector<RGB> pixels;
  for (int32_t k = 0; k < 64; ++k)
    pixels.push_back({static_cast<uint8_t>(37 * k), static_cast<uint8_t>(91 * k), static_cast<uint8_t>(13 * k)});
  const Quantised first = quantise(pixels, 5, 8), second = quantise(pixels, 5, 8);
  EXPECT_EQ(first.palette.size(), 5u);
  EXPECT_EQ(first.palette, second.palette);
  EXPECT_EQ(first.indexes, second.indexes);
}

struct MappingCase {
  const char* name;
  std::vector<RGB> pixels;
  uint32_t colours;
  int32_t width;
  std::vector<RGB> palette;
  std::vector<uint8_t> indexes;
};

// Each worked through by hand, sixteenths rounded as (error + 8) >> 4.
TEST(Quantizer, DitheredIndexesOfSmallImages) {
  const std::vector<MappingCase> cases = {
      // Green 255 is 2 above its entry 253: 14 sixteenths lift the next
      // 255 to 256, clamped to 255 in its own cell; unclamped it would
      // wrap into black's cell and take black's entry.
      {"a value past 255 clamped",
       {{0, 0, 0}, {0, 255, 0}, {0, 255, 0}, {0, 248, 0}},
       256,
       4,
       {{0, 0, 0}, {0, 253, 0}},
       {0, 1, 1, 1}},
      // 98 and 158 merge into 128, and 158 is 30 above it, spread as 20:
      // the next 158 becomes 167, whose squared distances are 1521 from
      // 128 and 1665 from (24, 200, 0). Spread as 30 it would be 171, at
      // 1849 and 1417.
      {"an error of 30 spread as 20",
       {{0, 158, 0}, {0, 158, 0}, {0, 98, 0}, {0, 98, 0}, {24, 200, 0}, {24, 200, 0}},
       2,
       6,
       {{24, 200, 0}, {0, 128, 0}},
       {1, 1, 1, 1, 0, 0}},
      // Green 0 0 7 over 0 8 7: entries 3 and 8. The first row's errors
      // -3, -3, +3 give the second row, taken right to left, 12, -9 and
      // -24 sixteenths from above: 7 becomes 8 (entry 1), 8 becomes 7 and
      // takes the entry of the cell 0 ... 7 (0), 0 stays 0.
      {"the second row right to left",
       {{0, 0, 0}, {0, 0, 0}, {0, 7, 0}, {0, 0, 0}, {0, 8, 0}, {0, 7, 0}},
       256,
       3,
       {{0, 3, 0}, {0, 8, 0}},
       {0, 0, 0, 0, 0, 1}},
  };
  for (const MappingCase& c : cases) {
    const Quantised q = quantise(c.pixels, c.colours, c.width);
    EXPECT_EQ(q.palette, c.palette) << c.name;
    EXPECT_EQ(q.indexes, c.indexes) << c.name;
  }
}

TEST(Quantizer, AnEmptyImageHasNoPalette) { EXPECT_TRUE(quantise({}, 256, 1).palette.empty()); }
}  // namespace
