// The MNG animation writer, so far in its least form: it takes its
// settings, and Begin answers that the format is not available yet (13134),
// so the export writes nothing.
#pragma once

#include <cstdint>

#include "base/filename.h"
#include "output/animationfile.h"

class oMNGManager : public oAnimator {
 public:
  int32_t Begin() override;
  int32_t Finish() override { return 0; }
  const oFilename* getFilename() override { return named ? &mFilename : nullptr; }
  int32_t AddFrame(oPixMap*) override { return 0; }
  // MNG output has no pauses.
  int32_t AddPause(int32_t) override { return 1; }
  int32_t getWidth() override { return mWidth; }
  int32_t getHeight() override { return mHeight; }
  float getFramerate() override { return mFramerate; }
  int32_t SetSize(int32_t width, int32_t height) override;
  // Keeps a rate above 0; 0 for any other, the old rate kept.
  int32_t SetFramerate(float rate) override;
  // At most once a writer.
  int32_t SetFilename(const oFilename* name) override;

 private:
  int32_t mWidth = 0, mHeight = 0;
  float mFramerate = 1.0f;
  oFilename mFilename;
  bool named = false;
};
