// The animated GIF writer over giflib: every frame quantised to its own
// 256-entry colour table, looping through the NETSCAPE2.0 extension, the
// delays in hundredths of a second carrying their fraction from frame to
// frame, and a comment at the end. The file is written through a file
// stream beside the target and put in place by Finish; a writer destroyed
// unfinished leaves the target as it was. A giflib failure is answered as
// its negated code, which becomes the extra text of the next error; when
// the file stream failed underneath, its error is left in errorCode. The
// stream's errors outside giflib's calls are raised.
#pragma once

#include <cstdint>
#include <string>

#include "base/filename.h"
#include "output/animationfile.h"

struct ColorMapObject;
struct GifFileType;
class CQuantizer;
class oOFileStream;

class oGifEncoder : public oAnimator {
 public:
  oGifEncoder();
  ~oGifEncoder() override;
  oGifEncoder(const oGifEncoder&) = delete;
  oGifEncoder& operator=(const oGifEncoder&) = delete;

  int32_t Begin() override;
  int32_t Finish() override;
  const oFilename* getFilename() override { return &mFileName; }
  int32_t AddFrame(oPixMap* frame) override;
  // Pixels of format 876 in rows of rowBytes; the palette plays no part.
  int32_t AddImage(const uint8_t* pixels, int32_t rowBytes, int32_t format, void* palette, const char* comment);
  // The next delay becomes the pause, rounded to hundredths.
  int32_t AddPause(int32_t milliseconds) override;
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
  int32_t mLoopCount = 65535;
  bool mStarted = false;
  CQuantizer* pQuant;
  GifFileType* GifFile = nullptr;
  oOFileStream* mStream = nullptr;
  int16_t mStreamError = 0;  // the file stream's error inside a giflib call
  uint8_t mExt[4] = {};      // packed flags, delay low and high, transparent index
  float mDelayErr = 0;

  // The delay of 100 / mFramerate hundredths, whole; 0 at rate 0.
  int32_t baseDelay() const;
  void setDelay(int32_t hundredths);
  int32_t delay() const { return mExt[1] | mExt[2] << 8; }
  // The giflib result as the writer's, the stream's error in errorCode.
  int32_t failed(int code);
  int32_t putFirstImageHeader(ColorMapObject* map);
  static int writeBytes(GifFileType* gif, const unsigned char* bytes, int count);
  void dropFile();
};
