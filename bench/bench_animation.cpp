// A movie of 60 frames of 600 × 400 written by the movie writer (each
// frame's pixels taken from its pixel map, coded as qtrle, muxed and put in
// place of its file), against the ffmpeg program coding the same frames,
// given as raw RGB, as qtrle in a mov file (peer, package ffmpeg); both in
// the same run (goal: at most 1.3 times the peer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "benchruntime.h"
#include "medianreporter.h"

#include "base/color.h"
#include "base/filename.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "output/moviewriter.h"
#include "platform/runprogram.h"

namespace {
constexpr int kFrames = 60, kWidth = 600, kHeight = 400;

std::string tempPath(const char* name) {
  const char* tmp = getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// Frame k as a graph's frame looks: white, black axes, a red curve of
// sin(x + k pi / 30) a few pixels thick.
void drawFrame(int k, uint8_t* pixels, int32_t rowBytes, std::string* rgb) {
  const oColor white = {255, 255, 255, 255}, black = {0, 0, 0, 255}, red = {255, 0, 0, 255};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double curve = kHeight / 2 - 150 * std::sin(x / 60.0 + k * 3.141592653589793 / 30);
      const oColor* c = std::fabs(y - curve) < 2 ? &red : (x == 40 || y == kHeight / 2) ? &black : &white;
      set24Pixel(pixels, rowBytes, x, y, c);
      *rgb += {static_cast<char>(c->red), static_cast<char>(c->green), static_cast<char>(c->blue)};
    }
}

struct AnimationBench {
  std::vector<std::unique_ptr<oPixMap>> frames;
  std::string rawPath = tempPath("bench_animation.rgb");

  bool start() {
    if (!StartBenchRuntime()) return false;
    std::string rgb;
    for (int k = 0; k < kFrames; ++k) {
      oZone zone = {0, 0, kWidth, kHeight, 0, 0};
      frames.emplace_back(oNewPixMap(&zone, oScreenSixteenPoints, occColorScreen));
      uint8_t* pixels = nullptr;
      int32_t rowBytes = 0;
      frames.back()->get24Data(&pixels, &rowBytes);
      drawFrame(k, pixels, rowBytes, &rgb);
      frames.back()->set24Data(pixels, true);
    }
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

void BM_MovieWriter(benchmark::State& state) {
  AnimationBench* b = bench();
  if (!b) return state.SkipWithError("no run-time");
  oFilename target;
  if (!oFilenameFromPath(tempPath("bench_animation.mov"), &target)) return state.SkipWithError("no folder");
  for (auto _ : state) {
    oMovieWriter writer;
    writer.SetFilename(&target);
    writer.SetSize(kWidth, kHeight);
    writer.SetFramerate(10);
    writer.Begin();
    for (const auto& frame : b->frames) writer.AddFrame(frame.get());
    writer.Finish();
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

BENCHMARK(BM_MovieWriter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FFmpegProgram)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.median("BM_MovieWriter"), peer = reporter.median("BM_FFmpegProgram");
  std::printf("A %d-frame %d x %d movie: ours %.1f ms, the ffmpeg program %.1f ms, ratio %.2f (goal at most 1.3)\n",
              kFrames, kWidth, kHeight, ours, peer, ours / peer);
  benchmark::Shutdown();
  return 0;
}
