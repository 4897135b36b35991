// The animation writers and the movie player on 60 frames of a 600 × 400
// 2D graph, each in the same run as its peer:
// - the movie writer (each frame's pixels taken from its pixel map, coded
//   as qtrle, muxed and put in place of its file) against the ffmpeg
//   program coding the same frames, given as raw RGB, as qtrle in a mov
//   file (package ffmpeg; goal: at most 1.3 times the peer);
// - the movie player's decoding of that movie into the pixels it draws
//   against the ffmpeg program decoding the same file to nothing
//   (goal: at most 1.5 times);
// - the animated GIF writer (goal at most 3 times) and the MNG writer (goal
//   at most 1.2 times) against opngEncode, over libpng, encoding the same
//   frames one by one;
// - the colour quantiser on the first frame against giflib's
//   GifQuantizeBuffer on the same pixels (goal at most 3 times);
// - the quantiser on a frame of a shaded surface of some 4,000 occupied
//   cells (goal under 1 s).
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "medianreporter.h"

#include "base/color.h"
#include "base/error.h"
#include "base/filename.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "base/memory.h"
#include "output/gifwriter.h"
#include "output/mngwriter.h"
#include "output/moviewriter.h"
#include "output/png.h"
#include "output/quantizer.h"
#include "platform/moviereader.h"
#include "platform/runprogram.h"

namespace {
constexpr int kFrames = 60, kWidth = 600, kHeight = 400;

std::string tempPath(const char* name) {
  const char* tmp = getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

using Painter = oColor (*)(int x, int y, int k);

// Frame k as a graph's frame looks: white, black axes, a red curve of
// sin(x + k pi / 30) a few pixels thick.
oColor graphPixel(int x, int y, int k) {
  const double curve = kHeight / 2 - 150 * std::sin(x / 60.0 + k * 3.141592653589793 / 30);
  if (std::fabs(y - curve) < 2) return {255, 0, 0, 255};
  if (x == 40 || y == kHeight / 2) return {0, 0, 0, 255};
  return {255, 255, 255, 255};
}

// z = sin u cos v over u, v = -3:3 seen from above, lit from the upper
// left: its colour runs from blue at the bottom to red at the top and
// gains green along u, its brightness follows the light on the surface.
oColor surfacePixel(int x, int y, int) {
  const double u = 6.0 * x / kWidth - 3, v = 6.0 * y / kHeight - 3;
  const double z = std::sin(u) * std::cos(v);
  const double nx = -std::cos(u) * std::cos(v), ny = std::sin(u) * std::sin(v), nz = 0.6;
  const double light = (-0.5 * nx - 0.5 * ny + 0.7 * nz) / std::sqrt(nx * nx + ny * ny + nz * nz);
  const double bright = 0.2 + 0.8 * std::max(0.0, light), up = (z + 1) / 2;
  const auto channel = [&](double c) { return static_cast<uint8_t>(std::lround(255 * bright * c)); };
  return {channel(up), channel((u + 3) / 6), channel(1 - up), 255};
}

// A frame's pixels as the writers take them: filler, red, green, blue.
struct Frame {
  std::unique_ptr<oPixMap> map;
  std::vector<uint8_t> xrgb;
};

Frame paintFrame(Painter paint, int k) {
  Frame frame;
  oZone zone = {0, 0, kWidth, kHeight, 0, 0};
  frame.map.reset(oNewPixMap(&zone, oScreenSixteenPoints, occColorScreen));
  uint8_t* pixels = nullptr;
  int32_t rowBytes = 0;
  frame.map->get24Data(&pixels, &rowBytes);
  frame.xrgb.reserve(4 * kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const oColor c = paint(x, y, k);
      set24Pixel(pixels, rowBytes, x, y, &c);
      frame.xrgb.insert(frame.xrgb.end(), {0, c.red, c.green, c.blue});
    }
  frame.map->set24Data(pixels, true);
  return frame;
}

// The cells of the quantiser's 5:5:5 histogram the frame occupies.
size_t occupiedCells(const Frame& frame) {
  std::set<int> cells;
  for (size_t i = 0; i < frame.xrgb.size(); i += 4)
    cells.insert((frame.xrgb[i + 1] >> 3) << 10 | (frame.xrgb[i + 2] >> 3) << 5 | frame.xrgb[i + 3] >> 3);
  return cells.size();
}

struct AnimationBench {
  std::vector<Frame> frames;
  Frame surface;
  std::string rawPath = tempPath("bench_animation.rgb");

  bool start() {
    if (!StartBenchRuntime()) return false;
    std::string rgb;
    for (int k = 0; k < kFrames; ++k) {
      frames.push_back(paintFrame(graphPixel, k));
      const std::vector<uint8_t>& xrgb = frames.back().xrgb;
      for (size_t i = 0; i < xrgb.size(); i += 4) rgb.append(reinterpret_cast<const char*>(&xrgb[i + 1]), 3);
    }
    surface = paintFrame(surfacePixel, 0);
    FILE* file = std::fopen(rawPath.c_str(), "wb");
    if (!file) return false;
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    return std::fclose(file) == 0;
  }
};

AnimationBench* bench() {
  static AnimationBench b;
  static const bool started = b.start();
  return started ? &b : nullptr;
}

// Every frame through the writer at 10 frames a second into the file.
void writeAll(oAnimator* writer, const std::vector<Frame>& frames, const oFilename& target) {
  writer->SetFilename(&target);
  writer->SetSize(kWidth, kHeight);
  writer->SetFramerate(10);
  writer->Begin();
  for (const Frame& frame : frames) writer->AddFrame(frame.map.get());
  writer->Finish();
}

void writeFrames(benchmark::State& state, oAnimator* (*make)(), const char* file) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  oFilename target;
  if (!oFilenameFromPath(tempPath(file), &target)) return state.SkipWithError("no folder");
  for (auto _ : state) {
    std::unique_ptr<oAnimator> writer(make());
    writeAll(writer.get(), b->frames, target);
  }
}

std::string wholeFile(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  std::fclose(file);
  return bytes;
}

// The movie the writer made of the frames, for the players: its path and
// its bytes.
struct WrittenMovie {
  std::string path = tempPath("bench_animation_play.mov");
  std::string bytes;
};
const WrittenMovie* writtenMovie() {
  static WrittenMovie movie;
  static const bool written = [] {
    AnimationBench* b = bench();
    oFilename target;
    if (!b || !oFilenameFromPath(movie.path, &target)) return false;
    oMovieWriter writer;
    if (oPROTECT(writeAll(&writer, b->frames, target))) return false;
    movie.bytes = wholeFile(movie.path);
    return !movie.bytes.empty();
  }();
  return written ? &movie : nullptr;
}

bool decodeFailed = false;

// Every frame of the movie decoded into the pixels the player draws.
void BM_MovieDecode(benchmark::State& state) {
  const WrittenMovie* movie = writtenMovie();
  if (!movie) return state.SkipWithError("no movie written");
  for (auto _ : state) {
    int frames = 0;
    const int16_t code = oPROTECT({
      oMovieReader reader = oOpenMovie(reinterpret_cast<const uint8_t*>(movie->bytes.data()), movie->bytes.size());
      oMovieFrame frame;
      while (oNextMovieFrame(reader.get(), &frame)) ++frames;
    });
    if (code || frames != kFrames) {
      if (code) oDropError();
      decodeFailed = true;
      return state.SkipWithError("the movie did not decode whole");
    }
  }
}

// The ffmpeg program decoding the same movie, its frames thrown away.
void BM_FFmpegDecodeProgram(benchmark::State& state) {
  const WrittenMovie* movie = writtenMovie();
  if (!movie) return state.SkipWithError("no movie written");
  for (auto _ : state) oRunProgram({"ffmpeg", "-v", "error", "-i", movie->path, "-f", "null", "-"}, 120);
}

template <class Writer>
oAnimator* makeWriter() {
  return new Writer;
}

void BM_MovieWriter(benchmark::State& state) { writeFrames(state, makeWriter<oMovieWriter>, "bench_animation.mov"); }
void BM_GifWriter(benchmark::State& state) { writeFrames(state, makeWriter<oGifEncoder>, "bench_animation.gif"); }
void BM_MngWriter(benchmark::State& state) { writeFrames(state, makeWriter<oMNGManager>, "bench_animation.mng"); }

void BM_PngEncode(benchmark::State& state) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  for (auto _ : state)
    for (const Frame& frame : b->frames) {
      uint8_t* png = nullptr;
      int32_t length = 0;
      opngEncode(&png, &length, frame.xrgb.data(), kWidth, kHeight, 4 * kWidth, "", false);
      oDisposeMem(png);
    }
}

void quantize(benchmark::State& state, const Frame& frame) {
  CQuantizer quantizer(256, 8);
  for (auto _ : state) {
    quantizer.ProcessImage(kWidth, kHeight, 32, 4 * kWidth, frame.xrgb.data(), nullptr);
    benchmark::DoNotOptimize(quantizer.GetOutputBuffer());
  }
  state.counters["colours"] = quantizer.GetColorCount();
}

void BM_Quantizer(benchmark::State& state) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  quantize(state, b->frames[0]);
}

void BM_QuantizerSurface(benchmark::State& state) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  quantize(state, b->surface);
}

void BM_GifQuantizeBuffer(benchmark::State& state) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  const std::vector<uint8_t>& xrgb = b->frames[0].xrgb;
  std::vector<GifByteType> planes[3], out(kWidth * kHeight);
  for (size_t i = 0; i < xrgb.size(); i += 4)
    for (int c = 0; c < 3; ++c) planes[c].push_back(xrgb[i + 1 + c]);
  GifColorType map[256];
  for (auto _ : state) {
    int size = 256;
    GifQuantizeBuffer(kWidth, kHeight, &size, planes[0].data(), planes[1].data(), planes[2].data(), out.data(), map);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_FFmpegProgram(benchmark::State& state) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  for (auto _ : state)
    oRunProgram({"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-r", "10", "-i",
                 b->rawPath, "-c:v", "qtrle", tempPath("bench_animation_ffmpeg.mov")},
                120);
}
}  // namespace

#define ANIMATION_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
ANIMATION_BENCHMARK(BM_MovieWriter);
ANIMATION_BENCHMARK(BM_FFmpegProgram);
ANIMATION_BENCHMARK(BM_MovieDecode);
ANIMATION_BENCHMARK(BM_FFmpegDecodeProgram);
ANIMATION_BENCHMARK(BM_GifWriter);
ANIMATION_BENCHMARK(BM_MngWriter);
ANIMATION_BENCHMARK(BM_PngEncode);
ANIMATION_BENCHMARK(BM_Quantizer);
ANIMATION_BENCHMARK(BM_GifQuantizeBuffer);
ANIMATION_BENCHMARK(BM_QuantizerSurface);

// One line of a goal: ours, the peer's and their ratio.
void printRatio(const MedianReporter& reporter, const char* what, const char* ours, const char* peer,
                const char* peerName, double goal) {
  const double a = reporter.median(ours), b = reporter.median(peer);
  std::printf("%s: ours %.1f ms, %s %.1f ms, ratio %.2f (goal at most %.1f)\n", what, a, peerName, b, a / b, goal);
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string frames = std::to_string(kFrames) + "-frame " + std::to_string(kWidth) + " x " +
                             std::to_string(kHeight);
  printRatio(reporter, ("A " + frames + " movie").c_str(), "BM_MovieWriter", "BM_FFmpegProgram",
             "the ffmpeg program", 1.3);
  printRatio(reporter, ("A " + frames + " movie played (decoded)").c_str(), "BM_MovieDecode",
             "BM_FFmpegDecodeProgram", "the ffmpeg program decoding it", 1.5);
  printRatio(reporter, ("A " + frames + " GIF").c_str(), "BM_GifWriter", "BM_PngEncode", "opngEncode", 3);
  printRatio(reporter, ("A " + frames + " MNG").c_str(), "BM_MngWriter", "BM_PngEncode", "opngEncode", 1.2);
  printRatio(reporter, "One frame quantised", "BM_Quantizer", "BM_GifQuantizeBuffer", "GifQuantizeBuffer", 3);
  if (AnimationBench* b = bench())
    std::printf("A shaded surface of %zu occupied cells quantised: %.1f ms (goal under 1000)\n",
                occupiedCells(b->surface), reporter.median("BM_QuantizerSurface"));
  benchmark::Shutdown();
  return decodeFailed ? 1 : reporter.exitStatus();
}
