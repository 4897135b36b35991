// The animated GIF writer, so far in its least form: it takes its
// settings, and Begin answers that the format is not available yet (13134),
// so the export writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "base/filename.h"
#include "output/animationfile.h"

class oGifEncoder : public oAnimator {
 public:
  int32_t Begin() override;
  int32_t Finish() override { return 0; }
  const oFilename* getFilename() override { return &mFileName; }
  int32_t AddFrame(oPixMap*) override { return 0; }
  int32_t AddPause(int32_t) override { return 1; }
  int32_t getWidth() override { return mWidth; }
  int32_t getHeight() override { return mHeight; }
  float getFramerate() override { return mFramerate; }
  // Both must be positive.
  int32_t SetSize(int32_t width, int32_t height) override;
  int32_t SetFramerate(float rate) override;
  int32_t SetFilename(const oFilename* name) override;
  // The entries of every colour table.
  int32_t SetTargetColorCount(int32_t count);
  // The comment the file ends with.
  int32_t SetCopyrt(const char* text);
  int32_t getColorDepth() const { return mColors; }

 private:
  float mFramerate = 0;
  int32_t mColors = 256;
  int32_t mWidth = 0, mHeight = 0;
  oFilename mFileName;
  std::string mCopyrt;
};
