// Movies read from memory: the frames of movies the ffmpeg program wrote,
// with their pixels and the times they show at, and movies that cannot
// be read, which raise their error rather than fail in any other way.
#include "platform/moviereader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "support/movies.h"
#include "support/tempfolder.h"

namespace {
struct ReadFrame {
  int32_t width, height;
  std::vector<uint8_t> first;  // the first pixel
  int64_t at;
};

std::vector<ReadFrame> framesOf(const std::string& movie) {
  std::vector<ReadFrame> frames;
  oMovieReader reader = oOpenMovie(reinterpret_cast<const uint8_t*>(movie.data()), movie.size());
  oMovieFrame frame;
  while (oNextMovieFrame(reader.get(), &frame)) {
    EXPECT_EQ(frame.xrgb.size(), static_cast<size_t>(4 * frame.width * frame.height));
    frames.push_back({frame.width, frame.height, {frame.xrgb.begin(), frame.xrgb.begin() + 4}, frame.atNanoseconds});
  }
  return frames;
}

TEST(MovieReader, ReadsEveryFrameWithItsPixelsAndTime) {
  TempHome home;
  EXPECT_TRUE(oMovieDecodersPresent());
  const struct {
    const char* coder;
    const char* pixels;
    std::vector<uint8_t> first;  // its filler byte, then the colour given
  } cases[] = {
      {"qtrle", "rgb24", {0, 255, 0, 0}},
      {"qtrle", "argb", {0, 0, 255, 0}},
      {"qtrle", "rgb555be", {0, 0, 0, 255}},
      {"smc", "pal8", {0, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coder + std::string(" ") + c.pixels);
    const std::string movie = ThreeFrameMovie(home, {c.first.begin() + 1, c.first.end()}, c.coder, c.pixels);
    std::vector<ReadFrame> frames;
    ASSERT_EQ(oPROTECT(frames = framesOf(movie)), 0);
    ASSERT_EQ(frames.size(), 3u);
    const int64_t times[] = {0, 100000000, 200000000};
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].width, 4);
      EXPECT_EQ(frames[i].height, 2);
      EXPECT_EQ(frames[i].first, c.first);
      EXPECT_EQ(frames[i].at, times[i]);
    }
  }
}

// No movie, a movie cut short, a movie whose frames are overwritten: the
// error 13407, never anything else.
TEST(MovieReader, WhatCannotBeReadRaisesItsError) {
  TempHome home;
  const std::string movie = ThreeFrameMovie(home, std::string(1, '\xFF') + std::string(2, '\0'), "qtrle", "rgb24");
  ASSERT_GT(movie.size(), 200u);
  std::string overwritten = movie;
  const size_t frames = overwritten.find("mdat");
  ASSERT_NE(frames, std::string::npos);
  for (size_t i = frames + 4; i < frames + 60 && i < overwritten.size(); ++i) overwritten[i] = '\xFF';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no movie", "This is not a movie at all, only some words."},
      {"nothing", ""},
      {"cut short", movie.substr(0, movie.size() / 2)},
      {"frames overwritten", overwritten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t code = oPROTECT(framesOf(c.bytes));
    EXPECT_EQ(code, kErrMovieUnreadable);
    if (code) oDropError();
  }
}
}  // namespace
