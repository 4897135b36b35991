// The equation encoding of a comment-like tree of 10,000 boxes (words of
// letters and of digits in three styles and colours, a fraction every 20
// boxes), written as a comment is written (goal: under 5 ms) and read back
// (goal: under 10 ms); and of a row holding one 1000 × 1000 picture,
// written with its bitmap form and read back (goal: under 200 ms each).
#include <benchmark/benchmark.h>

#include "medianreporter.h"

#include <cstring>
#include <memory>
#include <string>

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

void BM_WriteCommentTree(benchmark::State& state) { writeBench(state, commentRow); }
void BM_ReadCommentTree(benchmark::State& state) { readBench(state, commentRow); }
void BM_WritePicture(benchmark::State& state) { writeBench(state, pictureRow); }
void BM_ReadPicture(benchmark::State& state) { readBench(state, pictureRow); }
}  // namespace

BENCHMARK(BM_WriteCommentTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadCommentTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WritePicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
ZK_BENCHMARK_MAIN()
