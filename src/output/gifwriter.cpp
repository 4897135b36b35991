/*
 * Writes an animation as a GIF file through giflib, which sends its bytes to an oOFileStream by
 * way of writeBytes. Begin opens the stream and the encoder, AddFrame reduces a frame to its own
 * colour table and writes it at once, and Finish ends the file and closes the stream. Name, size
 * and rate must be set before these steps. The delay in mExt belongs to the next frame written,
 * and both the rate's rounding and pauses set it.
 */
#include "output/gifwriter.h"

#include <gif_lib.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/assert.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/ostream.h"
#include "base/pixmap.h"
#include "output/animationfile.h"
#include "output/quantizer.h"

namespace {
constexpr int32_t kPixelFormat = 876;
const char kNetscape[] = "NETSCAPE2.0";
}  // namespace

oGifEncoder::oGifEncoder() : pQuant(new CQuantizer(256, 8)) {}

oGifEncoder::~oGifEncoder() {
  dropFile();
  delete pQuant;
}

// Closing the encoder still writes through writeBytes, which needs mStream, so the stream is
// abandoned only afterwards.
void oGifEncoder::dropFile() {
  if (GifFile) {
    int error = 0;
    EGifCloseFile(GifFile, &error);
    GifFile = nullptr;
  }
  if (mStream) mStream->abandon();
  mStream = nullptr;
}

// A stream error is caught here so that it does not leave through giflib's C code; giflib sees a
// short count and fails instead. Later writes are refused until failed() takes the error.
int oGifEncoder::writeBytes(GifFileType* gif, const unsigned char* bytes, int count) {
  auto* writer = static_cast<oGifEncoder*>(gif->UserData);
  if (writer->mStreamError) return 0;
  writer->mStreamError = oPROTECT(writer->mStream->putBytes(reinterpret_cast<const char*>(bytes), count));
  if (writer->mStreamError) return 0;
  return count;
}

// Moves a pending stream error to errorCode; it stays 0 when the fault was giflib's alone.
int32_t oGifEncoder::failed(int code) {
  errorCode = std::exchange(mStreamError, 0);
  oErrorAuxString(("giflib error " + std::to_string(code)).c_str());
  return -code;
}

// Rounded down: 40 frames a second make 2.5 hundredths, so 2, and AddImage carries the rest.
int32_t oGifEncoder::baseDelay() const {
  return mFramerate == 0 ? 0 : static_cast<int32_t>(std::floor(100.0f / mFramerate));
}

// Low byte first, as GIF stores it: 300 becomes 44, 1.
void oGifEncoder::setDelay(int32_t hundredths) {
  mExt[1] = static_cast<uint8_t>(hundredths);
  mExt[2] = static_cast<uint8_t>(hundredths >> 8);
}

int32_t oGifEncoder::Begin() {
  oASSERT(!mStream);
  mStream = oNewOFileStream(&mFileName, true);
  int error = 0;
  GifFile = EGifOpen(this, writeBytes, &error);
  if (!GifFile) return failed(error);
  // The header waits for the first image, whose colours become the file's global table.
  mStarted = false;
  setDelay(baseDelay());
  mDelayErr = 0;
  return 1;
}

int32_t oGifEncoder::AddFrame(oPixMap* frame) {
  int32_t result = 0;
  WithFrameCopyPixels(frame, occXRGB, [&](uint8_t* pixels, int32_t rowBytes) {
    result = AddImage(pixels, rowBytes, kPixelFormat, nullptr, "");
  });
  return result;
}

int32_t oGifEncoder::putFirstImageHeader(ColorMapObject* map) {
  // Extensions need the 89a signature, which goes out with the screen descriptor, so this comes
  // first.
  EGifSetGifVersion(GifFile, true);
  if (EGifPutScreenDesc(GifFile, mWidth, mHeight, mColors, 0, map) != GIF_OK) return failed(GifFile->Error);
  if (mLoopCount > 1) {
    const unsigned char loop[3] = {1, static_cast<unsigned char>(mLoopCount),
                                   static_cast<unsigned char>(mLoopCount >> 8)};
    if (EGifPutExtensionLeader(GifFile, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(GifFile, 11, kNetscape) != GIF_OK || EGifPutExtensionBlock(GifFile, 3, loop) != GIF_OK ||
        EGifPutExtensionTrailer(GifFile) != GIF_OK)
      return failed(GifFile->Error);
  }
  mStarted = true;
  return 1;
}

int32_t oGifEncoder::AddImage(const uint8_t* pixels, int32_t rowBytes, int32_t format, void*, const char* comment) {
  oASSERT(!mFileName.get_name().empty() && mWidth && mHeight && format == kPixelFormat && GifFile);
  pQuant->ProcessImage(mWidth, mHeight, 32, rowBytes, pixels, nullptr);
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(mColors, nullptr),
                                                                 GifFreeMapObject);
  if (!map) oError(kErrOutOfMemory);
  pQuant->GetColorTable(map.get());
  if (!mStarted) {
    const int32_t started = putFirstImageHeader(map.get());
    if (started <= 0) return started;
  }
  // Every frame, the first too, shows for the animation's delay: a frame
  // without one would flash by.
  if (delay() != 0) {
    if (EGifPutExtension(GifFile, GRAPHICS_EXT_FUNC_CODE, 4, mExt) != GIF_OK) return failed(GifFile->Error);
    const int32_t base = baseDelay();
    // At rate 0 the delays after a pause are 0, with no fraction to carry.
    if (mFramerate != 0) mDelayErr += 100.0f / mFramerate - static_cast<float>(base);
    // This frame's delay is already written, so the choice is for the next one. At 40 a second the
    // remainder grows by 0.5 a frame, giving delays of 2, 2, 3, 2, 3.
    if (mDelayErr < 1) {
      setDelay(base);
    } else {
      mDelayErr -= 1;
      setDelay(base + 1);
    }
  }
  if (EGifPutImageDesc(GifFile, 0, 0, mWidth, mHeight, false, map.get()) != GIF_OK) return failed(GifFile->Error);
  const uint8_t* indexes = pQuant->GetOutputBuffer();
  for (int32_t y = 0; y < mHeight; ++y)
    if (EGifPutLine(GifFile, const_cast<GifPixelType*>(indexes + static_cast<ptrdiff_t>(y) * mWidth), mWidth) !=
        GIF_OK)
      return failed(GifFile->Error);
  if (comment && *comment && EGifPutComment(GifFile, comment) != GIF_OK) return failed(GifFile->Error);
  return 1;
}

// Rounds to the nearest hundredth and replaces the next frame's delay; successive pauses do not
// add up.
int32_t oGifEncoder::AddPause(int32_t milliseconds) {
  setDelay((milliseconds + 5) / 10);
  return 1;
}

int32_t oGifEncoder::Finish() {
  if (!GifFile) return 1;
  if (!mCopyrt.empty() && EGifPutComment(GifFile, mCopyrt.c_str()) != GIF_OK) return failed(GifFile->Error);
  int error = 0;
  const int closed = EGifCloseFile(GifFile, &error);
  GifFile = nullptr;
  if (closed != GIF_OK) return failed(error);
  // Cleared before close(), so that if closing raises an error the destructor does not abandon the
  // same stream again.
  oOFileStream* stream = mStream;
  mStream = nullptr;
  stream->close();
  return 1;
}

// Frames must be at least this large: AddImage reads this many pixels and rows without checking
// the frame's own size.
int32_t oGifEncoder::SetSize(int32_t width, int32_t height) {
  oASSERT(width > 0 && height > 0);
  mWidth = width;
  mHeight = height;
  return 1;
}

int32_t oGifEncoder::SetFramerate(float rate) {
  mFramerate = rate;
  return 1;
}

int32_t oGifEncoder::SetFilename(const oFilename* name) {
  oASSERT(name && !name->get_name().empty());
  mFileName = *name;
  return 1;
}

// Must be a power of two, or GifMakeMapObject returns null and AddImage raises an error.
int32_t oGifEncoder::SetTargetColorCount(int32_t count) {
  mColors = count;
  return 1;
}

// Must not be null; Finish writes it as the closing comment, and an empty text writes none.
int32_t oGifEncoder::SetCopyrt(const char* text) {
  mCopyrt = text;
  return 1;
}
