#include "eqedit/ufostream.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "base/nativeport.h"
#include "base/pixmap.h"
#include "eqedit/ufocomponents.h"
#include "output/png.h"

uint8_t oufoWritePNG = 1;
uint8_t oufoWriteNative = 1;

namespace {
constexpr int kGroupsALine = 12;
constexpr int kTextALine = 60;
// The largest picture a "1" component may state.
constexpr int32_t kMaxSide = 32000;
constexpr int64_t kMaxPixels = int64_t{1} << 24;

std::string breakerMark(const char* breaker) { return std::string("|") + (breaker ? breaker : "") + "|"; }

void putHeader(oOStream* s, const char* mark, char type, int32_t chars, int32_t bytes) {
  s->putString(mark);
  s->putChar(type);
  s->putInt(chars);
  s->putInt(bytes);
  s->putString(mark);
}

[[noreturn]] void malformed() { oError(kErrBadStreamData); }

// A component's data, as many bytes as its counts state and the input holds.
std::vector<unsigned char> readBinary(oIStream* s, int32_t bytes) {
  std::vector<unsigned char> data;
  for (int32_t at = 0; at < bytes; at += 4) {
    const uint32_t word = ReadOneLong(s);
    for (int shift = 24; shift >= 0 && data.size() < static_cast<size_t>(bytes); shift -= 8)
      data.push_back(static_cast<unsigned char>(word >> shift));
  }
  return data;
}

std::vector<unsigned char> readText(oIStream* s, int32_t chars) {
  std::vector<unsigned char> data;
  for (int32_t i = 0; i < chars; ++i) {
    const int c = GetNonBreaker(s);
    if (c == kEndOfInput) malformed();
    data.push_back(static_cast<unsigned char>(c));
  }
  return data;
}

// A size a bitmap form may have.
bool isBitmapSize(int32_t width, int32_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && int64_t{width} * height <= kMaxPixels;
}

// The size the last "1" component stated, which the "2" and "3"
// components are read at.
int32_t statedWidth = 0;
int32_t statedHeight = 0;

// A size no bitmap can have raises 13136 while it is what the object is
// to be built from; beside a picture already read it only leaves the
// stream's PNG unused.
void readSize(mUFO* built, const std::vector<unsigned char>& text) {
  oIMemoryStream in(reinterpret_cast<const char*>(text.data()), static_cast<int32_t>(text.size()));
  const int32_t width = in.getInt();
  const int32_t height = in.getInt();
  statedWidth = statedHeight = 0;
  if (!isBitmapSize(width, height)) {
    if (!built) malformed();
    return;
  }
  statedWidth = width;
  statedHeight = height;
}

std::unique_ptr<oPixMap> statedPixMap(oColorConf format) {
  oZone zone = {0, 0, statedWidth, statedHeight, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, format));
  if (!map) oError(kErrOutOfMemory);
  return map;
}

// The pixels, 4 bytes a pixel (a filler, red, green, blue) in rows of 4 ×
// the stated width, recorded as a picture.
mUFO* pictureOfPixels(const uint8_t* pixels, oColorConf format) {
  std::unique_ptr<oPixMap> map = statedPixMap(occXRGB);
  uint8_t* brick = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&brick, &rowBytes);
  for (int32_t y = 0; y < statedHeight; ++y)
    std::memcpy(brick + static_cast<size_t>(y) * rowBytes, pixels + static_cast<size_t>(y) * 4 * statedWidth,
                4 * static_cast<size_t>(statedWidth));
  map->set24Data(brick, true);
  mUFO* ufo = oMakePixmapUFO(map.get(), format);
  ufo->fromBitmap = 1;
  return ufo;
}

// A PNG of another size than the one stated is refused; the first PNG
// builds the object when nothing did before, and is kept with it or with
// the stream's picture. A monochrome form read before keeps the object.
void readPNG(mUFO** pufo, const std::vector<unsigned char>& png) {
  if (statedWidth == 0 || (*pufo && ((*pufo)->png || (*pufo)->fromBitmap))) return;
  int32_t width = 0, height = 0;
  const auto length = static_cast<int32_t>(png.size());
  if (!opngImageSize(png.data(), length, &width, &height) || width != statedWidth || height != statedHeight) {
    oErrorAuxString("height or width don't conform to other clues");
    oError(kErrPNG);
  }
  if (!*pufo) {
    std::vector<uint8_t> pixels(4 * static_cast<size_t>(width) * height);
    opngDecodeOLD(pixels.data(), width, height, 4 * width, png.data(), length);
    *pufo = pictureOfPixels(pixels.data(), occColorScreen);
  }
  mAttachPNG(*pufo, png.data(), length);
}

// A monochrome picture from its stored text form; a text that ends before
// the image raises 13136.
void readMonochrome(mUFO** pufo, const std::vector<unsigned char>& text) {
  if (*pufo || statedWidth == 0) return;
  std::unique_ptr<oPixMap> map = statedPixMap(occMono);
  if (!map->restoreData(reinterpret_cast<const char*>(text.data()), text.size())) malformed();
  *pufo = oMakePixmapUFO(map.get(), occMono);
  (*pufo)->fromBitmap = 1;
}

// A movie is written only after a picture, so an object built from the
// bitmap form that gets one is written with its recorded picture.
void readMovie(mUFO** pufo, const std::vector<unsigned char>& movie) {
  MovieHandle(pufo, movie.data(), static_cast<int32_t>(movie.size()));
  (*pufo)->fromBitmap = 0;
}

// Passes over an unlisted component: chars characters from "!" to "~",
// breaker marks and other characters not counted; false when the input
// ends first.
bool passOver(oIStream* s, int32_t chars) {
  for (int32_t passed = 0; passed < chars;) {
    const int c = GetNonBreaker(s);
    if (c == kEndOfInput || c >= 128) return false;
    if (c >= '!' && c <= '~') ++passed;
  }
  return true;
}
}  // namespace

void WriteOneLong(oOStream* s, uint32_t word) {
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<char>(word % 85 + 33);
    word /= 85;
  }
  s->putText(digits, 5);
}

void oWriteUFOBinary(oOStream* s, const char* breaker, char type, const unsigned char* dp, int32_t dlen,
                     unsigned char) {
  const int32_t groups = (dlen + 3) / 4;
  putHeader(s, breaker, type, 5 * groups, dlen);
  for (int32_t g = 0; g < groups; ++g) {
    uint32_t word = 0;
    for (int32_t i = 4 * g; i < 4 * g + 4; ++i) word = word << 8 | (i < dlen ? dp[i] : 0);
    WriteOneLong(s, word);
    if ((g + 1) % kGroupsALine == 0) s->putString(breaker);
  }
}

void oWriteUFOTextual(oOStream* s, const char* breaker, char type, const char* data, int32_t len) {
  putHeader(s, breaker, type, len, len);
  if (!data) return;
  for (int32_t at = 0; at < len; at += kTextALine) {
    if (at > 0) s->putString(breaker);
    s->putText(data + at, std::min(kTextALine, len - at));
  }
}

namespace {
// The PNG the object was read with, when it is of the size written.
bool keptPNGFits(const mUFO* ufo, int32_t width, int32_t height) {
  if (!ufo->png) return false;
  int32_t w = 0, h = 0;
  return opngImageSize(reinterpret_cast<const uint8_t*>(*ufo->png), mGetHandleSize(ufo->png), &w, &h) &&
         w == width && h == height;
}

// The object drawn on white as a PNG without alpha; raises what drawing
// or encoding raises.
void writeDrawnPNG(oOStream* s, const char* breaker, const mUFO* ufo, int32_t width, int32_t height) {
  oZone zone = {0, 0, width, height, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  if (!map) oError(kErrOutOfMemory);
  map->eraseZone(&map->portzone);
  oDrawUFO(ufo, map.get(), 0, 0);
  mResetThePort();
  uint8_t* brick = nullptr;
  int32_t rowBytes = 0;
  map->get24Data(&brick, &rowBytes);
  uint8_t* png = nullptr;
  int32_t pngLength = 0;
  const int16_t code = oPROTECT(opngEncode(&png, &pngLength, brick, width, height, rowBytes, "", false));
  map->set24Data(brick, false);
  oCheck(code);
  oWriteUFOBinary(s, breaker, '3', png, pngLength, 1);
  oDisposeMem(png);
}
}  // namespace

void WriteAlsoBitmap(oOStream* s, const char* breaker, const mUFO* ufo) {
  int32_t width = 0, height = 0, points = 16;
  oGetUFOInfo(ufo, &width, &height, nullptr, &points, nullptr);
  oOMemoryStream* size = oNewOMemoryStream(16);
  for (int32_t v : {width, height, -1, -1, -1}) size->putInt(v);
  char* text = nullptr;
  int32_t length = 0;
  size->finish(&text, &length);
  oWriteUFOTextual(s, breaker, '1', text, length);
  oDisposeMem(text);
  if (!oufoWritePNG || !isBitmapSize(width, height)) return;
  if (keptPNGFits(ufo, width, height)) {
    oWriteUFOBinary(s, breaker, '3', reinterpret_cast<const unsigned char*>(*ufo->png), mGetHandleSize(ufo->png), 1);
    return;
  }
  oOMemoryStream* drawn = oNewOMemoryStream(1024);
  if (oPROTECT(writeDrawnPNG(drawn, breaker, ufo, width, height))) {
    oDropError();
    drawn->finish(&text, &length);
    oDisposeMem(text);
    return;
  }
  drawn->finish(&text, &length);
  s->putText(text, length);
  oDisposeMem(text);
}

void oWriteUFO(oOStream* s, const char* breaker, const mUFO* ufo) {
  const std::string mark = breakerMark(breaker);
  if (oufoWriteNative && !ufo->fromBitmap) oWriteUFOComponents(s, breaker, ufo);
  WriteAlsoBitmap(s, mark.c_str(), ufo);
  s->putString(mark.c_str());
  s->putChar('9');
}

int GetNonBreaker(oIStream* s) {
  for (;;) {
    int c = s->getChar();
    if (c != '|') return c;
    do c = s->getChar();
    while (c != '|' && c != kEndOfInput);
    if (c == kEndOfInput) return c;
  }
}

uint32_t ReadOneLong(oIStream* s) {
  int c = GetNonBreaker(s);
  while (c != kEndOfInput && (c < '!' || c > '~')) c = GetNonBreaker(s);
  uint64_t word = 0;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) c = s->getChar();
    if (c < '!' || c > 'u') malformed();
    word = word * 85 + static_cast<uint64_t>(c - '!');
  }
  if (word > 0xFFFFFFFFu) malformed();
  return static_cast<uint32_t>(word);
}

bool ReadOne(oIStream* s, mUFO** pufo) {
  const int tag = GetNonBreaker(s);
  if (tag == kEndOfInput || tag == '9' || tag >= 128) return false;
  const int32_t chars = s->getInt();
  const int32_t bytes = s->getInt();
  if (chars < 0 || bytes < 0) malformed();
  switch (tag) {
    case '1':
    case '2':
      if (chars != bytes) malformed();
      {
        const std::vector<unsigned char> text = readText(s, chars);
        if (tag == '1') readSize(*pufo, text);
        else readMonochrome(pufo, text);
      }
      return true;
    case '3':
    case 'p':
    case 'q': {
      if (int64_t{chars} != 5 * ((int64_t{bytes} + 3) / 4)) malformed();
      const std::vector<unsigned char> data = readBinary(s, bytes);
      const auto length = static_cast<int32_t>(data.size());
      if (tag == '3') readPNG(pufo, data);
      else if (tag == 'p') PictHandle(pufo, data.data(), length);
      else readMovie(pufo, data);
      return true;
    }
    default:
      return passOver(s, chars);
  }
}

mUFO* oReadUFO(oIStream* s) {
  statedWidth = statedHeight = 0;
  mUFO* ufo = nullptr;
  try {
    while (ReadOne(s, &ufo)) {
    }
    if (!ufo) malformed();
  } catch (...) {
    oDisposeUFO(ufo);
    throw;
  }
  return ufo;
}
