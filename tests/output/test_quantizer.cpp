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

TEST(Quantizer, AnEmptyImageHasNoPalette) { EXPECT_TRUE(quantise({}, 256, 1).palette.empty()); }
}  // namespace
