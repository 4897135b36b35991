// The equation encoding of a comment-like tree of 10,000 boxes (words of
// letters and of digits in three styles and colours, a fraction every 20
// boxes), written as a comment is written (goal: under 5 ms) and read back
// (goal: under 10 ms); and of a row holding one 1000 × 1000 picture,
// written with its bitmap form and read back (goal: under 200 ms each).
// The anchors: a plain copy of the same written bytes beside the comment
// tree, and libpng's own simplified calls writing the same pixels as a PNG
// in memory and reading them back beside the picture.
#include <benchmark/benchmark.h>
#include <png.h>

#include "medianreporter.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ostream.h"
#include "base/pixmap.h"
#include "boxbench.h"
#include "boxes/picture.h"
#include "boxes/templates.h"
#include "eqedit/encoding.h"
#include "eqedit/ufostream.h"
#include "platform/mufo.h"

namespace {
constexpr int kBoxes = 10000;
constexpr int kSide = 1000;

eString* commentRow() { return CommentLikeRow(kBoxes); }

eString* pictureRow() {
  oZone zone = {0, 0, kSide, kSide, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  uint8_t* brick = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&brick, &rowBytes);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const oColor c = {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                        static_cast<uint8_t>((x / 50 + y / 50) % 2 ? 255 : 0), 255};
      set24Pixel(brick, rowBytes, x, y, &c);
    }
  }
  map->set24Data(brick, true);
  return eNewStr1(eNewUFO(oMakePixmapUFO(map.get(), occColorScreen), nullptr, 0));
}

std::string written(eExpr* tree) {
  oOMemoryStream* out = oNewOMemoryStream(1 << 16);
  const oColor yellow = {255, 255, 0, 255};
  WriteEncoding(out, tree, "\n  ", &yellow, 0, 1, 0, 0);
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);
  std::string block(text, static_cast<size_t>(length));
  oDisposeMem(text);
  return block;
}

void writeBench(benchmark::State& state, eString* (*make)()) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  eString* tree = make();
  for (auto _ : state) benchmark::DoNotOptimize(written(tree));
  delete tree;
}

void readBench(benchmark::State& state, eString* (*make)()) {
  if (!StartBoxBench()) {
    state.SkipWithError("no resource file");
    return;
  }
  eString* tree = make();
  const std::string block = written(tree);
  delete tree;
  for (auto _ : state) {
    eExpr* back = EncodingToTree(block.data(), static_cast<int32_t>(block.size()));
    state.PauseTiming();
    if (!back || back->count < 1) state.SkipWithError("the block did not read back");
    delete back;
    state.ResumeTiming();
  }
}

// The written comment tree copied into a fresh string.
void BM_CopyCommentBytes(benchmark::State& state) {
  if (!StartBoxBench()) return state.SkipWithError("no resource file");
  eString* tree = commentRow();
  const std::string block = written(tree);
  delete tree;
  for (auto _ : state) {
    std::string copy(block);
    benchmark::DoNotOptimize(copy.data());
  }
}

// The picture's pixels as pictureRow colours them, packed RGB.
std::vector<uint8_t> pictureRGB() {
  std::vector<uint8_t> pixels(3 * kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &pixels[3 * (y * kSide + x)];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = (x / 50 + y / 50) % 2 ? 255 : 0;
    }
  return pixels;
}

png_image pictureImage() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_RGB;
  return image;
}

// The PNG libpng writes of the pixels; empty when it fails.
std::vector<uint8_t> libpngWritten(const std::vector<uint8_t>& pixels) {
  png_image image = pictureImage();
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  png.resize(size);
  return png;
}

void BM_LibpngWrite(benchmark::State& state) {
  const std::vector<uint8_t> pixels = pictureRGB();
  for (auto _ : state)
    if (libpngWritten(pixels).empty()) return state.SkipWithError("libpng could not write the picture");
}

void BM_LibpngRead(benchmark::State& state) {
  const std::vector<uint8_t> png = libpngWritten(pictureRGB());
  std::vector<uint8_t> pixels(3 * kSide * kSide);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return state.SkipWithError("no PNG");
    image.format = PNG_FORMAT_RGB;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
      return state.SkipWithError("libpng could not read the picture");
  }
}

void printBesideTheAnchors(const MedianReporter& reporter) {
  PrintBeside(reporter, "write comment tree", "BM_WriteCommentTree", "a copy of its bytes", "BM_CopyCommentBytes", "ms");
  PrintBeside(reporter, "read comment tree", "BM_ReadCommentTree", "a copy of its bytes", "BM_CopyCommentBytes", "ms");
  PrintBeside(reporter, "write picture", "BM_WritePicture", "libpng", "BM_LibpngWrite", "ms");
  PrintBeside(reporter, "read picture", "BM_ReadPicture", "libpng", "BM_LibpngRead", "ms");
}

void BM_WriteCommentTree(benchmark::State& state) { writeBench(state, commentRow); }
void BM_ReadCommentTree(benchmark::State& state) { readBench(state, commentRow); }
void BM_WritePicture(benchmark::State& state) { writeBench(state, pictureRow); }
void BM_ReadPicture(benchmark::State& state) { readBench(state, pictureRow); }
}  // namespace

BENCHMARK(BM_WriteCommentTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadCommentTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WritePicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyCommentBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LibpngWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LibpngRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN_THEN(printBesideTheAnchors)
