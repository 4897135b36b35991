/*
 * Builds an MNG animation chunk by chunk through libmng and saves it in one go at the end. Size
 * and rate must be set before Begin, which writes them into the header chunk; AddFrame then feeds
 * the chunks of an encoded PNG to the library. Finish makes the library write, which calls back
 * into oMNGwritedata and fills mStream, and only then do the blocks go to the file. Errors cross
 * the library through callbackError, which check reads after a call.
 */
#include "output/mngwriter.h"

// The shared library is built with write support and chunk access.
#define MNG_USE_SO
#include <libmng.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "base/assert.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/pixmap.h"
#include "output/animationfile.h"
#include "output/png.h"

namespace {
constexpr uint8_t kMNGTermRepeat = 3, kMNGTermShowLast = 0;
constexpr uint32_t kMNGIterationMax = 1000;
constexpr uint32_t kMNGSimplicityProfile = 1;

mng_handle handleOf(void* handle) { return static_cast<mng_handle>(handle); }
// The user data is the oPNGManager pointer given to mng_initialize, so the cast must name that
// same class and not a derived one.
oPNGManager* managerOf(mng_handle handle) { return static_cast<oPNGManager*>(mng_get_userdata(handle)); }

// The library's callbacks run inside C code: a raise there answers
// failure and is kept, and the failed library call raises it once it
// returns.
int16_t callbackError = 0;

// Answers whether code was an error. Only the first is kept, as later ones may be mere
// consequences of it; check collects it.
bool keptFromCallback(int16_t code) {
  if (code == 0) return false;
  if (callbackError == 0) callbackError = code;
  oDropError();
  return true;
}

mng_ptr MNG_DECL oMNGalloc(mng_size_t size) {
  // A refusal here keeps no error of its own, so the failed call is reported with the library's
  // code.
  if (size > static_cast<mng_size_t>(kMaxBlockSize)) return nullptr;
  void* block = nullptr;
  if (keptFromCallback(oPROTECT(block = oAllocMem(static_cast<int32_t>(size))))) return nullptr;
  // libmng relies on its allocator handing out zeroed memory.
  std::memset(block, 0, size);
  return block;
}

void MNG_DECL oMNGfree(mng_ptr block, mng_size_t size) {
  if (block && size) _oDisposeMem(block);
}

mng_bool MNG_DECL oMNGopenstream(mng_handle handle) {
  // A write starts from an empty stream, so a repeated one does not append to the bytes of the
  // last.
  managerOf(handle)->dropBlocks();
  return MNG_TRUE;
}

mng_bool MNG_DECL oMNGclosestream(mng_handle) { return MNG_TRUE; }

mng_bool MNG_DECL oMNGwritedata(mng_handle handle, mng_ptr bytes, mng_uint32 count, mng_uint32p written) {
  // The bytes are copied, as the library's buffer is its own. A count too large for int32_t turns
  // negative and is refused by appendBlock.
  if (!managerOf(handle)->appendBlock(static_cast<const uint8_t*>(bytes), static_cast<int32_t>(count)))
    return MNG_FALSE;
  *written = count;
  return MNG_TRUE;
}

bool bufferWriter(const uint8_t* buffer, int32_t length, void* stream) {
  static_cast<oOFileStream*>(stream)->putBytes(reinterpret_cast<const char*>(buffer), length);
  return true;
}

uint32_t bigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

[[noreturn]] void failChunks(const char* why) {
  oErrorAuxString(why);
  oError(kErrAnimationFrame);
}
}  // namespace

tMemBlock::tMemBlock(int32_t length)
    : Buffer(static_cast<uint8_t*>(oAllocMem(length))), Length(length) {
  std::memset(Buffer, 0, length);
}

tMemBlock::tMemBlock(const uint8_t* bytes, int32_t length)
    : Buffer(static_cast<uint8_t*>(oAllocMem(length))), Length(length) {
  std::memcpy(Buffer, bytes, length);
}

tMemBlock::~tMemBlock() { oDisposeMem(Buffer); }

oPNGManager::oPNGManager() {
  hMNG = mng_initialize(this, oMNGalloc, oMNGfree, MNG_NULL);
  if (!hMNG) failChunks("libmng could not start");
  check(mng_setcb_openstream(handleOf(hMNG), oMNGopenstream));
  check(mng_setcb_closestream(handleOf(hMNG), oMNGclosestream));
  check(mng_setcb_writedata(handleOf(hMNG), oMNGwritedata));
  check(mng_set_storechunks(handleOf(hMNG), MNG_FALSE));
}

oPNGManager::~oPNGManager() {
  mng_handle handle = handleOf(hMNG);
  mng_cleanup(&handle);
  dropBlocks();
}

void oPNGManager::check(int32_t rc) {
  iRC = rc;
  // Cleared on success as well, so that an error kept during one call is never blamed on a later
  // one.
  const int16_t inCallback = std::exchange(callbackError, 0);
  if (rc == MNG_NOERROR) return;
  if (inCallback) oError(inCallback);
  failChunks(("libmng error " + std::to_string(rc)).c_str());
}

void oPNGManager::dropBlocks() {
  for (tMemBlock* block : mStream) delete block;
  mStream.clear();
  mLength = 0;
}

bool oPNGManager::appendBlock(const uint8_t* bytes, int32_t count) {
  // Subtracting avoids the overflow that mLength + count could meet. The limit holds for the
  // total, because GetStream may copy everything into one block.
  if (count < 0 || count > kMaxBlockSize - mLength) return false;
  tMemBlock* block = nullptr;
  if (keptFromCallback(oPROTECT(block = new tMemBlock(bytes, count)))) return false;
  mStream.push_back(block);
  mLength += count;
  return true;
}

int32_t oPNGManager::Begin() {
  check(mng_create(handleOf(hMNG)));
  return 1;
}

int32_t oPNGManager::Finish() {
  check(mng_write(handleOf(hMNG)));
  return 1;
}

uint8_t* oPNGManager::GetStream() {
  auto* bytes = static_cast<uint8_t*>(oAllocMem(mLength));
  int32_t at = 0;
  for (const tMemBlock* block : mStream) {
    std::memcpy(bytes + at, block->getBuffer(), block->getLength());
    at += block->getLength();
  }
  return bytes;
}

bool oPNGManager::GetStream(tBlockWriter writer, void* context) {
  bool result = true;
  for (const tMemBlock* block : mStream) {
    result = writer(block->getBuffer(), block->getLength(), context);
    if (!result) break;
  }
  return result;
}

void oPNGManager::AddChunkedBuffer(const uint8_t* buffer, int32_t length, int32_t offset, const char* stop) {
  bool stopped = false;
  while (offset < length && !stopped) {
    // A chunk has 12 bytes besides its data: length, type and CRC, 4 each. This test comes first
    // so that the subtraction in the next one cannot go below zero.
    if (length - offset < 12) failChunks("a chunk runs past the end of the image");
    const uint32_t size = bigEndian32(buffer + offset);
    if (size > static_cast<uint32_t>(length - offset - 12)) failChunks("a chunk runs past the end of the image");
    const uint8_t* type = buffer + offset + 4;
    // Only type and data are handed over; the CRC in the buffer is passed by.
    check(mng_putchunk_unknown(handleOf(hMNG), static_cast<mng_chunkid>(bigEndian32(type)), size,
                               const_cast<uint8_t*>(type + 4)));
    stopped = std::memcmp(type, stop, 4) == 0;
    // With 13 bytes of data at offset 8, the next chunk starts at 8 + 13 + 12 = 33. The size was
    // checked against the rest, so the cast and the sum stay within length.
    offset += static_cast<int32_t>(size) + 12;
  }
}

oMNGManager::~oMNGManager() {
  if (mClipFile) mClipFile->abandon();
}

int32_t oMNGManager::Begin() {
  oPNGManager::Begin();
  // The rate is cut to whole ticks per second, 29.97 becoming 29. The three zeros leave layer
  // count, frame count and play time unspecified.
  check(mng_putchunk_mhdr(handleOf(hMNG), mWidth, mHeight, static_cast<uint32_t>(mFramerate), 0, 0, 0,
                          kMNGSimplicityProfile));
  check(mng_putchunk_term(handleOf(hMNG), kMNGTermRepeat, kMNGTermShowLast, 0, kMNGIterationMax));
  return 1;
}

int32_t oMNGManager::AddFrame(oPixMap* frame) {
  const oZone zone = frame->portzone;
  uint8_t* png = nullptr;
  int32_t length = 0;
  WithFrameCopyPixels(frame, occRGB, [&](uint8_t* pixels, int32_t rowBytes) {
    opngEncode(&png, &length, pixels, zone.right - zone.left, zone.bottom - zone.top, rowBytes, "", false);
  });
  // Offset 8 skips the PNG signature, which has no place inside an MNG. The error is held back
  // until the encoded image is freed.
  const int16_t copied = oPROTECT(AddChunkedBuffer(png, length, 8, "IEND"));
  oDisposeMem(png);
  oCheck(copied);
  return 1;
}

int32_t oMNGManager::Finish() {
  check(mng_putchunk_mend(handleOf(hMNG)));
  const int32_t written = oPNGManager::Finish();
  // Without a file the bytes stay collected for the caller to fetch through GetStream.
  if (!mClipFile) return written;
  GetStream(bufferWriter, mClipFile);
  oOFileStream* file = mClipFile;
  // Cleared before close, so that the destructor does not abandon a stream already being closed;
  // an error while the blocks are written still finds it set and abandons it.
  mClipFile = nullptr;
  file->close();
  return 1;
}

int32_t oMNGManager::SetSize(int32_t width, int32_t height) {
  mWidth = width;
  mHeight = height;
  return 1;
}

int32_t oMNGManager::SetFramerate(float rate) {
  // Written as a negation so that NaN is refused too.
  if (!(rate > 0)) return 0;
  mFramerate = rate;
  return 1;
}

int32_t oMNGManager::SetFilename(const oFilename* name) {
  oASSERT(!mClipFile);
  mClipFile = oNewOFileStream(name, true);
  mFilename = *name;
  return 1;
}

const oFilename* oMNGManager::getFilename() { return mClipFile ? &mFilename : nullptr; }
