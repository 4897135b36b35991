// The movie writer: a QuickTime movie through FFmpeg's mov muxer, one
// video sample of duration 1 a frame in a track whose time scale is the
// frame rate (below a frame a second: 60 units a second, a frame lasting
// as many as it takes). Frames are run-length coded (qtrle, 24-bit RGB), or, on a
// screen of 8 bits or less, coded by the graphics codec (smc) over the
// 3:3:2 palette of ByteToColor. The movie is written into a temporary file
// beside the target and put in its place by Finish; a writer destroyed
// unfinished leaves the target as it was.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/filename.h"
#include "output/animationfile.h"

struct MovieEncoder;

class oMovieWriter : public oAnimator {
 public:
  oMovieWriter();
  ~oMovieWriter() override;
  oMovieWriter(const oMovieWriter&) = delete;
  oMovieWriter& operator=(const oMovieWriter&) = delete;

  // Opens the temporary file and the encoder; errors are raised: FFmpeg's
  // AVERROR(e) as e, its others as 13155 with its text as the extra text.
  int32_t Begin() override;
  // Places the finished movie over the target.
  int32_t Finish() override;
  const oFilename* getFilename() override { return &target; }
  // The frame's pixels at its top left, as far as the movie's size goes.
  int32_t AddFrame(oPixMap* frame) override;
  // A movie has no pauses between its samples.
  int32_t AddPause(int32_t) override { return 1; }
  int32_t getWidth() override { return width; }
  int32_t getHeight() override { return height; }
  float getFramerate() override { return rate; }
  int32_t SetSize(int32_t w, int32_t h) override;
  // Frames a second, above 0; whole from 1 on.
  int32_t SetFramerate(float framesPerSecond) override;
  int32_t SetFilename(const oFilename* name) override;

 private:
  void dropFile();

  int32_t width = 0, height = 0;
  float rate = 0;
  oFilename target;
  oFilename safeName;
  FILE* file = nullptr;
  MovieEncoder* encoder = nullptr;
};
