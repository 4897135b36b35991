/*
 * Builds, copies, draws, converts and stores picture objects: picture bytes with an optional movie
 * and an optional PNG. Incoming bytes are copied into handles that the object owns, and the frame
 * and descent are read from them once. Drawing plays the picture into a native port and falls back
 * to the PNG, then to a grey frame. PNG images and movie frames from the clipboard take a longer
 * way: they are decoded to pixels, drawn on a pixel map, and that map is recorded as a new
 * picture. Movies play frame by frame straight onto a widget.
 */
#include "platform/mufo.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/fileops.h"
#include "base/nativeport.h"
#include "base/ostream.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "platform/moviereader.h"
#include "platform/pictcodec.h"
#include "platform/pictport.h"
#include "platform/surface_cairo.h"
#include "platform/ticks.h"

namespace {
const uint8_t* bytesOf(mHandle h) { return reinterpret_cast<const uint8_t*>(*h); }
// A null handle counts as empty.
size_t sizeOf(mHandle h) { return h ? static_cast<size_t>(mGetHandleSize(h)) : 0; }

// The caller owns the new handle. A zero or negative length gives an empty one, and data is then
// not read.
mHandle handleOf(const void* data, int32_t len) {
  mHandle h = mNewHandle(std::max(len, 0));
  if (len > 0) std::memcpy(*h, data, len);
  return h;
}

mHandle copyOf(mHandle h) { return h ? handleOf(*h, mGetHandleSize(h)) : nullptr; }

// Big-endian and signed: the bytes 0xFF 0xFE give -2.
int16_t word(const uint8_t* p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }

// The descent comment: a long comment of kind 100 whose data start with
// 0xB7 "xpr" and the id 0, then the descent; the first one wins, found
// only where the whole pattern fits.
int16_t descentOf(const uint8_t* p, size_t size) {
  static const uint8_t head[] = {0xA1, 0x00, 0x64};
  static const uint8_t mark[] = {0xB7, 'x', 'p', 'r', 0x00, 0x00};
  // 3 bytes of head, 2 that are not compared, 6 of mark and 2 of descent make 13, so the last byte
  // read, at i + 12, is still inside.
  constexpr size_t kPatternLength = 3 + 2 + 6 + 2;
  // The sum stands on the left because size is unsigned: size - kPatternLength would wrap round
  // for data shorter than the pattern.
  for (size_t i = 0; i + kPatternLength <= size; ++i) {
    if (std::memcmp(p + i, head, 3) == 0 && std::memcmp(p + i + 5, mark, 6) == 0) return word(p + i + 11);
  }
  return 0;
}

mRect frameOf(const uint8_t* p, size_t size) {
  // The frame fills bytes 2 to 9, in the order top, left, bottom, right; shorter data measure as
  // an empty frame.
  if (size < 10) return {0, 0, 0, 0};
  return {word(p + 2), word(p + 4), word(p + 6), word(p + 8)};
}

constexpr oColor kGrey = {128, 128, 128, 255};

struct PNGReading {
  const uint8_t* at;
  size_t left;
};

// The stream callback for cairo. A request for more than is left fails as a whole and consumes
// nothing, so truncated data end as an error status on the image, not as a read past the end.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reading = static_cast<PNGReading*>(closure);
  if (length > reading->left) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reading->at, length);
  reading->at += length;
  reading->left -= length;
  return CAIRO_STATUS_SUCCESS;
}

// The decoded image of PNG bytes (the caller destroys it); its status
// tells whether they could be decoded.
cairo_surface_t* decodePNG(const uint8_t* bytes, size_t size) {
  PNGReading reading = {bytes, size};
  return cairo_image_surface_create_from_png_stream(readBytes, &reading);
}

// Draws the PNG scaled into the zone; false when it cannot be decoded.
bool drawPNG(mHandle png, oNativePort* port, const oZone& dest) {
  cairo_surface_t* image = decodePNG(bytesOf(png), sizeOf(png));
  const bool decoded = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  if (decoded) {
    // Cairo may hold back drawing, so it has to be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* rows = cairo_image_surface_get_data(image);
    // The copy has rows of exactly 4 * w bytes, while cairo's stride may be longer; hence the two
    // different row offsets below.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        // Cairo keeps a pixel as one 32-bit word in native byte order. Loaded as a word,
        // 0xFF102030 gives 0, 0x10, 0x20, 0x30 on either byte order.
        std::memcpy(&v, rows + static_cast<size_t>(y) * stride + 4 * x, 4);
        uint8_t* out = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        out[0] = 0;
        out[1] = static_cast<uint8_t>(v >> 16);
        out[2] = static_cast<uint8_t>(v >> 8);
        out[3] = static_cast<uint8_t>(v);
      }
    oGetBackend().drawPixels(*port, pixels.data(), w, h, dest);
  }
  cairo_surface_destroy(image);
  return decoded;
}
}  // namespace

mUFO* mCreateUFO(mHandle pict, mHandle moviedata) {
  auto* ufo = static_cast<mUFO*>(oAllocMem(sizeof(mUFO)));
  ufo->pict = pict;
  ufo->movieflat = moviedata;
  // Frame and descent are taken from the bytes only here; code that replaced pict later would have
  // to read both again.
  ufo->tactile = frameOf(bytesOf(pict), sizeOf(pict));
  ufo->descent = descentOf(bytesOf(pict), sizeOf(pict));
  ufo->png = nullptr;
  ufo->fromBitmap = 0;
  return ufo;
}

void mAttachPNG(mUFO* ufo, const void* data, int32_t len) {
  // The copy is made before the old PNG is disposed, so data may point into the old one, and an
  // error while copying leaves the object as it was.
  mHandle png = handleOf(data, len);
  if (ufo->png) mDisposeHandle(ufo->png);
  ufo->png = png;
}

void mAttachQuickTime(mUFO* ufo, const void* data, int32_t len) {
  mHandle movie = handleOf(data, len);
  if (ufo->movieflat) mDisposeHandle(ufo->movieflat);
  ufo->movieflat = movie;
}

mUFO* mGetUFOFromBin(const void* data, int32_t len) { return mCreateUFO(handleOf(data, len), nullptr); }

mUFO* oDuplicateUFO(const mUFO* ufo) {
  if (!ufo) return nullptr;
  mUFO* copy = mCreateUFO(copyOf(ufo->pict), nullptr);
  // mCreateUFO sets this to 0, so it has to be carried over by hand.
  copy->fromBitmap = ufo->fromBitmap;
  // The copy already owns its picture, and its other two handles are still null. If copying either
  // fails, disposing the copy frees just what it has got so far.
  try {
    copy->movieflat = copyOf(ufo->movieflat);
    copy->png = copyOf(ufo->png);
  } catch (...) {
    oDisposeUFO(copy);
    throw;
  }
  return copy;
}

void oDisposeUFO(mUFO* ufo) {
  if (!ufo) return;
  if (ufo->pict) mDisposeHandle(ufo->pict);
  if (ufo->movieflat) mDisposeHandle(ufo->movieflat);
  if (ufo->png) mDisposeHandle(ufo->png);
  oDisposeMem(ufo);
}

void oGetUFOInfo(const mUFO* ufo, int32_t* width, int32_t* height, int32_t* baseline, int32_t* sixteenPoints,
                 oColorConf* colorCap) {
  // These defaults stand for a null object: an empty frame, and version 2 so that it reports
  // occColorScreen.
  oZone frame = {};
  int version = 2;
  if (ufo) oPictFrame(bytesOf(ufo->pict), sizeOf(ufo->pict), &frame, &version);
  if (width) *width = frame.right - frame.left;
  if (height) *height = frame.bottom - frame.top;
  // The height is read back through its pointer, which is why the baseline needs it. A height of
  // 20 with a descent of 4 gives 16.
  if (baseline && height) *baseline = *height - (ufo ? ufo->descent : 0);
  *sixteenPoints = 16;
  if (colorCap) *colorCap = version == 1 ? occMono : occColorScreen;
}

// Rounds to the nearest whole factor: 16 gives 1, 23 still gives 1, 24 gives 2. Below 8 the factor
// is 0 and the picture has no extent.
int32_t oUFOFactor(oCoord sixteenPoints) { return (sixteenPoints + 8) / 16; }

oZone oUFODestination(const mUFO* ufo, const oGraphPort* port, oCoord x, oCoord y) {
  int32_t w = 0, h = 0, points = 16;
  oGetUFOInfo(ufo, &w, &h, nullptr, &points, nullptr);
  const int64_t factor = oUFOFactor(port->sixteenPoints);
  // The edges are computed in 64 bits and clamped, so a huge picture stops at the 32-bit limit
  // instead of wrapping. With x 100, a width of 50 and a factor of 2, the right edge is 200.
  auto edge = [](int64_t v) { return static_cast<oCoord>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {x, y, edge(int64_t{x} + w * factor), edge(int64_t{y} + h * factor), 0, 0};
}

void oDrawUFO(const mUFO* ufo, oGraphPort* port, oCoord x, oCoord y) {
  // A port that is not a native one is passed over silently.
  auto* native = dynamic_cast<oNativePort*>(port);
  if (!native || !ufo) return;
  const oZone dest = oUFODestination(ufo, port, x, y);
  // The port is still the current one on return; a caller that draws on a temporary map has to
  // reset it, as oUFOToPNG does.
  mSetThePort(native);
  if (oPlayPicture(bytesOf(ufo->pict), sizeOf(ufo->pict), native, dest)) return;
  if (!ufo->png || !drawPNG(ufo->png, native, dest))
    native->frameZone(&dest, std::max(1, native->onePoint), &kGrey, oSolid, 0);
}

mUFO* oMakePixmapUFO(oPixMap* pixmap, oColorConf colorCap) {
  // The map's own zone serves as the picture's frame and the map is put at its top-left corner, so
  // the picture gets exactly the map's extent.
  oPictPort* port = oNewPictPort(pixmap->portzone, colorCap, 0, 0, 0);
  port->restorePix(pixmap->portzone.left, pixmap->portzone.top, pixmap);
  return port->finishUFO();
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string oUFOToPNG(const mUFO* ufo) {
  int32_t w = 0, h = 0, points = 16;
  oGetUFOInfo(ufo, &w, &h, nullptr, &points, nullptr);
  // A null or empty picture measures 0 by 0, so the map is kept at least 1 by 1. At 16 sixteenths
  // the factor is 1: one pixel for each point.
  oZone zone = {0, 0, std::max(1, w), std::max(1, h), 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  if (!map) oError(kErrOutOfMemory);
  map->eraseZone(&map->portzone);
  oDrawUFO(ufo, map.get(), 0, 0);
  // The map dies at the end of this function, so it must not stay the current port.
  mResetThePort();
  std::string png;
  oSurface* surface = mSetupBitmap(map.get());
  cairo_surface_flush(surface->image);
  cairo_surface_write_to_png_stream(surface->image, appendBytes, &png);
  mReleaseBitmap(map.get());
  return png;
}

namespace {
constexpr int16_t kErrPictureCodec = 13155;

// The pixel size of PNG bytes; 13155 when they cannot be decoded.
oZone pngFrame(const std::string& png) {
  cairo_surface_t* image = decodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  const bool decoded = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  const oZone frame = {0, 0, decoded ? cairo_image_surface_get_width(image) : 0,
                       decoded ? cairo_image_surface_get_height(image) : 0, 0, 0};
  cairo_surface_destroy(image);
  // The image is destroyed before the error is raised, since nothing after oError would free it.
  if (!decoded || frame.right <= 0 || frame.bottom <= 0) oError(kErrPictureCodec);
  return frame;
}

// A picture of the pixels of a PNG image, which keeps the PNG beside it.
mUFO* pictureOfPNG(const std::string& png) {
  oZone frame = pngFrame(png);
  mHandle bytes = handleOf(png.data(), static_cast<int32_t>(png.size()));
  std::unique_ptr<oPixMap> map(oNewPixMap(&frame, 16, occXRGB));
  if (!map) {
    // The handle has no owner that would free it when the error is raised, so it is disposed by
    // hand.
    mDisposeHandle(bytes);
    oError(kErrOutOfMemory);
  }
  map->eraseZone(&map->portzone);
  mSetThePort(map.get());
  drawPNG(bytes, map.get(), frame);
  mResetThePort();
  mDisposeHandle(bytes);
  mUFO* ufo = oMakePixmapUFO(map.get(), occColorScreen);
  // The object gets its own copy of the original bytes, which oDrawUFO can fall back on if the
  // recorded picture cannot be played.
  mAttachPNG(ufo, png.data(), static_cast<int32_t>(png.size()));
  return ufo;
}
}  // namespace

namespace {
// A picture of pixels (a filler byte, red, green, blue), recorded as the
// picture port records a pixel map.
mUFO* pictureOfPixels(const uint8_t* xrgb, int32_t width, int32_t height) {
  oZone frame = {0, 0, width, height, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&frame, 16, occXRGB));
  if (!map) oError(kErrOutOfMemory);
  mSetThePort(map.get());
  oGetBackend().drawPixels(*map, xrgb, width, height, frame);
  mResetThePort();
  return oMakePixmapUFO(map.get(), occColorScreen);
}

// The first frame of a movie as its picture; null for a movie without one.
mUFO* pictureOfFirstFrame(const std::string& movie) {
  // The reader works on the string's own bytes; the caller's string outlives it, as oOpenMovie
  // requires.
  oMovieReader reader = oOpenMovie(reinterpret_cast<const uint8_t*>(movie.data()), movie.size());
  oMovieFrame frame;
  if (!oNextMovieFrame(reader.get(), &frame)) return nullptr;
  return pictureOfPixels(frame.xrgb.data(), frame.width, frame.height);
}

// The first form found wins: picture, then PNG, then movie. A PNG that cannot be decoded raises an
// error; the movie is not tried in its place.
mUFO* clipboardPicture() {
  std::string bytes;
  if (oGetClipboardFlavour("image/x-pict", &bytes))
    return mGetUFOFromBin(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (oGetClipboardFlavour("image/png", &bytes)) return pictureOfPNG(bytes);
  // A movie alone shows as its first frame.
  if (mQuickTimeCapable() && oGetClipboardFlavour("video/quicktime", &bytes)) return pictureOfFirstFrame(bytes);
  return nullptr;
}

// Waits while the mouse button stays down after the press that started
// the movie, so that the press itself does not stop it.
void awaitRelease() {
  while (oGetBackend().buttonDown()) {
    // Events are pumped so that the release can be noticed while this loop holds up the program.
    oGetBackend().pumpEvents();
    usleep(5000);
  }
}

// Waits until the time comes, looking at the queue every few milliseconds;
// false when the user pressed a key or the mouse meanwhile.
bool waitUntil(int64_t when) {
  for (;;) {
    // The user is asked before the clock, so a key press is noticed even when frames are late and
    // there is no waiting at all.
    if (oUserAnxious()) return false;
    const int64_t left = when - oMonotonicNanoseconds();
    if (left <= 0) return true;
    // Nanoseconds become microseconds, 5000 at most: with 12 ms left it sleeps about 5, 5 and 2
    // ms, looking for input in between.
    usleep(static_cast<useconds_t>(std::min<int64_t>(left / 1000, 5000)));
  }
}
}  // namespace

mUFO* oGetClipboardUFO() {
  mUFO* ufo = clipboardPicture();
  if (!ufo) return nullptr;
  mHandle movie = nullptr;
  // The error is caught as a code so that the picture can be disposed first; oCheck then raises it
  // again.
  if (const int16_t code = oPROTECT(movie = mGetAnyQuickTimeData())) {
    oDisposeUFO(ufo);
    oCheck(code);
  }
  if (movie) {
    if (ufo->movieflat) mDisposeHandle(ufo->movieflat);
    ufo->movieflat = movie;
  }
  return ufo;
}

void oSetClipboardUFO(const mUFO* ufo, bool, int32_t) {
  // The PNG is made before the copy is started, so an error while drawing leaves no copy half
  // begun.
  const std::string png = oUFOToPNG(ufo);
  if (!oStartToCopy()) return;
  const auto size = static_cast<int32_t>(sizeOf(ufo->pict));
  char* pict = static_cast<char*>(oAllocMem(size));
  std::memcpy(pict, *ufo->pict, size);
  oSetClipboardText(pict, size, kClipPicture, 0);
  oSetClipboardFlavour("image/png", png);
  oFlushCopy();
}

void RestoreColorPix2(const oPSImageTarget& target, oCoord x, oCoord y, oPixMap* pixmap) {
  oOStream* out = target.out;
  const int32_t w = pixmap->size.x, h = pixmap->size.y;
  // Twelve bits a pixel, rounded up to whole bytes: 10 pixels give 127 / 8 = 15.
  const int32_t rowbytes = (12 * w + 7) / 8;
  if (target.kind == 0) {
    out->putF("gsave /mUFOpicstr %d string def ", rowbytes);
    out->putString(target.point.c_str());
    out->putLine("translate");
    // The rows are sent from the top in either orientation; only the sign in the image matrix
    // changes.
    out->putF("%d %d 8 [1 0 0 %d 0 %d]", w, h, target.upsidedown ? -1 : 1, 0);
    out->putLine("{currentfile mUFOpicstr readhexstring pop } false 3 colorimage");
  } else if (target.kind == 1) {
    // Turns port units into points: at 32 sixteenths s is 0.5. The lower bound of 1 prevents a
    // division by zero.
    const double s = 16.0 / std::max(1, target.sixteenPoints);
    // The port counts y downwards and PostScript upwards: with a height of 800, y 100 becomes 700
    // before scaling.
    const double top = static_cast<double>(target.portHeight) - y;
    out->putLine("() 0 XG");
    out->putFLine("[1 0 0 1 %.5f %.5f ] %.5f %.5f 0 Xh", x * s, top * s, w * s, h * s);
    out->putFLine("[1 0 0 1 %.5f %.5f ] 0 0 %.5f %.5f %.5f %.5f 8 4 0 0 0 0 ", x * s, top * s, w * s, h * s, w * s,
                  h * s);
    out->putFLine("%%%%BeginData: %lld", static_cast<long long>(h) * rowbytes);
    out->putLine("XI");
  }
  uint8_t* pixels;
  int32_t rowBytes;
  // The pixels are borrowed until set24Data; the loop runs under oPROTECT so that they are given
  // back even if a write or a breath raises an error.
  pixmap->get24Data(&pixels, &rowBytes);
  const oColorConf format = pixmap->colorCap;
  const int step = occSizeByte(format);
  static const char kDigits[] = "0123456789ABCDEF";
  const int16_t code = oPROTECT({
    for (int32_t row = 0; row < h; ++row) {
      // The percent sign makes each row a PostScript comment.
      if (target.kind == 1) out->putString("%");
      for (int32_t column = 0; column < w; ++column) {
        const uint8_t* p = pixels + static_cast<size_t>(row) * rowBytes + column * step;
        char hex[7];
        // The positions come from the map's format, so the output is in the order red, green, blue
        // however the map stores them. Red 255, green 128, blue 0 is written as FF8000.
        const uint8_t rgb[3] = {p[occRedPos(format)], p[occGreenPos(format)], p[occBluePos(format)]};
        for (int c = 0; c < 3; ++c) {
          hex[2 * c] = kDigits[rgb[c] >> 4];
          hex[2 * c + 1] = kDigits[rgb[c] & 15];
        }
        hex[6] = 0;
        out->putString(hex);
        if (column % 16 == 15) {
          // readhexstring skips characters that are not hexadecimal digits, so the spaces and line
          // ends do not disturb the data.
          if (target.kind == 0) out->putChar(' ');
          oTakeABreath();
        }
      }
      out->putChar('\n');
      oTakeABreath();
    }
  });
  pixmap->set24Data(pixels, false);
  // Raised only after the pixels are given back; the closing lines below are then left out.
  oCheck(code);
  if (target.kind == 1) {
    out->putLine("%%EndData");
    out->putLine("XH");
  } else if (target.kind == 0) {
    out->putLine("grestore");
  }
}

void PictHandle(mUFO** slot, const uint8_t* data, int32_t len) {
  if (*slot) return;
  // Only the low 16 bits of the length are compared, as the size word holds no more: 65546 bytes
  // (0x1000A) must start with 00 0A. The length is tested first because two bytes are read.
  if (len < 2 || (len & 0xFFFF) != static_cast<uint16_t>(data[0] << 8 | data[1])) oError(kErrBadStreamData);
  *slot = mGetUFOFromBin(data, len);
}

void MovieHandle(mUFO** slot, const uint8_t* data, int32_t len) {
  if (!*slot) oError(kErrBadStreamData);
  // A second movie replaces the first, unlike a second picture, which is ignored.
  mAttachQuickTime(*slot, data, len);
}

namespace {
constexpr int32_t kSmallestPictureFile = 25;
constexpr size_t kPictureFileHead = 512;
constexpr size_t kChunk = 16384;
}  // namespace

void oMakeUFOFile(const oFilename& filename, mUFO* ufo) {
  const size_t size = sizeOf(ufo->pict);
  if (size < kSmallestPictureFile) oError(kErrOutOfMemory);
  oFilename safename;
  FILE* file = oCreateSafeSaveFile(filename, &safename);
  // Failures are collected as a code instead of being raised at once, so that one place below
  // closes and deletes the unfinished file.
  int16_t failure = 0;
  static const char zeros[kPictureFileHead] = {};
  if (std::fwrite(zeros, 1, kPictureFileHead, file) != kPictureFileHead) failure = oSystemError(errno);
  // A picture of 40000 bytes goes out as 16384, 16384 and 7232; the first failure ends the loop.
  for (size_t at = 0; !failure && at < size; at += kChunk) {
    const size_t n = std::min(kChunk, size - at);
    if (std::fwrite(bytesOf(ufo->pict) + at, 1, n, file) != n) failure = oSystemError(errno);
  }
  // fflush hands the buffered bytes to the system and fsync puts them on the disk, both before the
  // file takes its final place.
  if (!failure && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) failure = oSystemError(errno);
  if (!failure) failure = oPROTECT(oPlaceSafeSaveFile(file, filename, safename));
  if (failure) {
    std::fclose(file);
    // An error while deleting is dropped, so that the caller sees the failure that came first.
    if (!safename.get_name().empty() && oPROTECT(oDeleteFile(safename))) oDropError();
    oCheck(failure);
  }
  std::fclose(file);
  oSetFileType(filename, static_cast<char>(0xB9), 't');
  // Comes last because an error above leaves the object with the caller; after success the
  // caller's pointer is dead.
  oDisposeUFO(ufo);
}

uint32_t GetPictSignature(const mUFO* ufo) {
  static const uint8_t signature[] = {'G', 'r', 0x89, 'p', 'h', 0xAF, 'b', 'j'};
  // The signature's first byte lies within the first 1024 bytes, with
  // room for the code before it; its last bytes may lie beyond them.
  constexpr size_t searched = 1024, codeBefore = 14;
  const uint8_t* p = bytesOf(ufo->pict);
  const size_t size = sizeOf(ufo->pict);
  // Starting at 14 keeps the code's bytes inside the picture, and the second condition keeps the
  // whole signature inside. A match at 40 takes bytes 26 to 29, the first as the highest: 'ABCD'
  // gives 0x41424344.
  for (size_t i = codeBefore; i < searched && i + sizeof signature <= size; ++i) {
    if (std::memcmp(p + i, signature, sizeof signature) == 0)
      return static_cast<uint32_t>(p[i - codeBefore]) << 24 | static_cast<uint32_t>(p[i - codeBefore + 1]) << 16 |
             static_cast<uint32_t>(p[i - codeBefore + 2]) << 8 | p[i - codeBefore + 3];
  }
  return 0;
}

bool mSendPictForEditing(const mUFO*, const mRect&, void (*)(mUFO*, void*), void*) { return false; }

bool mQuickTimeCapable() {
  static const bool capable = oMovieDecodersPresent();
  return capable;
}

mHandle mGetAnyQuickTimeData() {
  std::string bytes;
  // The clipboard is not asked at all when movies cannot be played, and empty data count as no
  // movie.
  if (!mQuickTimeCapable() || !oGetClipboardFlavour("video/quicktime", &bytes) || bytes.empty()) return nullptr;
  return handleOf(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void PlayQuickTime(mHandle moviedata, oWidget* widget, oCoord x, oCoord y) {
  if (!moviedata || !mQuickTimeCapable()) return;
  // The reader goes on reading from the handle's bytes, so the movie data must stay in place until
  // playing ends.
  oMovieReader reader = oOpenMovie(bytesOf(moviedata), sizeOf(moviedata));
  awaitRelease();
  // Empty until a frame is drawn, so a movie stopped before its first frame marks no area for
  // repainting.
  oZone shown = {x, y, x, y, 0, 0};
  oMovieFrame frame;
  // The clock starts after the button is released, so that wait takes nothing from the frame
  // times.
  for (int64_t start = oMonotonicNanoseconds(); oNextMovieFrame(reader.get(), &frame);) {
    // Each time is measured from the one start, so delays do not add up: a frame due at 40 ms is
    // shown at once if it is ready only at 45.
    if (!waitUntil(start + frame.atNanoseconds)) break;
    shown = {x, y, x + frame.width, y + frame.height, 0, 0};
    mSetThePort(widget);
    oGetBackend().drawPixels(*widget, frame.xrgb.data(), frame.width, frame.height, shown);
    oGetBackend().pumpEvents();
  }
  mResetThePort();
  // What the movie covered is painted again as the window shows it.
  if (oActiveWindow) {
    // The frame is in the widget's coordinates; adding the offset gives the window's, which
    // invalidateWindow is passed.
    const oZone inWindow = {shown.left + widget->offset.x, shown.top + widget->offset.y,
                            shown.right + widget->offset.x, shown.bottom + widget->offset.y, 0, 0};
    oGetBackend().invalidateWindow(oActiveWindow, inWindow);
  }
}

bool oClickUFO(mUFO* ufo, oWidget* widget, oCoord x, oCoord y, oPoint*, void (*modifyproc)(mUFO*, void*),
               void* modifyarg) {
  if (!oDoubleClick || !ufo) return false;
  const oZone frame = oUFODestination(ufo, widget, x, y);
  const mRect where = {static_cast<int16_t>(frame.top + widget->offset.y),
                       static_cast<int16_t>(frame.left + widget->offset.x),
                       static_cast<int16_t>(frame.bottom + widget->offset.y),
                       static_cast<int16_t>(frame.right + widget->offset.x)};
  // Editing comes first: only when it is declined does the click go on to the movie.
  if (mSendPictForEditing(ufo, where, modifyproc, modifyarg)) return true;
  if (!ufo->movieflat) return false;
  PlayQuickTime(ufo->movieflat, widget, x, y);
  return true;
}
