#include "eqedit/ufostream.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "base/pixmap.h"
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

mHandle handleOf(const std::vector<unsigned char>& bytes) {
  mHandle h = mNewHandle(static_cast<int32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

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

void readSize(oUFO* ufo, const std::vector<unsigned char>& text) {
  if (ufo->pixels) return;
  oIMemoryStream in(reinterpret_cast<const char*>(text.data()), static_cast<int32_t>(text.size()));
  const int32_t width = in.getInt();
  const int32_t height = in.getInt();
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * height > kMaxPixels)
    malformed();
  ufo->width = width;
  ufo->height = height;
}

void readPNG(oUFO* ufo, const std::vector<unsigned char>& png) {
  if (ufo->pixels || ufo->width == 0) return;
  int32_t width = 0, height = 0;
  const auto length = static_cast<int32_t>(png.size());
  if (!opngImageSize(png.data(), length, &width, &height) || width != ufo->width || height != ufo->height) {
    oErrorAuxString("height or width don't conform to other clues");
    oError(kErrPNG);
  }
  mHandle pixels = mNewHandle(4 * width * height);
  const int16_t code = oPROTECT(opngDecodeOLD(reinterpret_cast<uint8_t*>(*pixels), width, height, 4 * width,
                                              png.data(), length));
  if (code) mDisposeHandle(pixels);
  oCheck(code);
  ufo->pixels = pixels;
}

// A monochrome picture from its stored text form: dark pixels black, the
// others white; a text that ends before the image raises 13136.
void readMonochrome(oUFO* ufo, const std::vector<unsigned char>& text) {
  if (ufo->pixels || ufo->width == 0) return;
  std::vector<uint8_t> rows;
  if (!oTextToMonoRows(reinterpret_cast<const char*>(text.data()), text.size(), ufo->width, ufo->height, &rows))
    malformed();
  const int32_t rowBytes = (ufo->width + 7) / 8;
  mHandle pixels = mNewHandle(4 * ufo->width * ufo->height);
  auto* out = reinterpret_cast<uint8_t*>(*pixels);
  for (int32_t y = 0; y < ufo->height; ++y)
    for (int32_t x = 0; x < ufo->width; ++x, out += 4) {
      const bool dark = rows[static_cast<size_t>(y) * rowBytes + x / 8] & (0x80 >> (x % 8));
      out[0] = 0;
      out[1] = out[2] = out[3] = dark ? 0 : 255;
    }
  ufo->pixels = pixels;
}

void keepBytes(mHandle* slot, const std::vector<unsigned char>& bytes) {
  if (!*slot) *slot = handleOf(bytes);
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

void WriteAlsoBitmap(oOStream* s, const char* breaker, const oUFO* ufo) {
  oOMemoryStream* size = oNewOMemoryStream(16);
  for (int32_t v : {ufo->width, ufo->height, -1, -1, -1}) size->putInt(v);
  char* text = nullptr;
  int32_t length = 0;
  size->finish(&text, &length);
  oWriteUFOTextual(s, breaker, '1', text, length);
  oDisposeMem(text);
  if (!oufoWritePNG || !ufo->pixels) return;
  uint8_t* png = nullptr;
  int32_t pngLength = 0;
  const int16_t code = oPROTECT(opngEncode(&png, &pngLength, reinterpret_cast<const uint8_t*>(*ufo->pixels),
                                           ufo->width, ufo->height, 4 * ufo->width, "", false));
  if (code) {
    oDropError();
    return;
  }
  oWriteUFOBinary(s, breaker, '3', png, pngLength, 1);
  oDisposeMem(png);
}

void oWriteUFO(oOStream* s, const char* breaker, const oUFO* ufo) {
  const std::string mark = breakerMark(breaker);
  auto writeNative = [&](char type, mHandle h) {
    if (h) oWriteUFOBinary(s, mark.c_str(), type, reinterpret_cast<unsigned char*>(*h), mGetHandleSize(h), 1);
  };
  if (oufoWriteNative) {
    writeNative('p', ufo->picture);
    writeNative('q', ufo->data);
  }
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

bool ReadOne(oIStream* s, oUFO* ufo) {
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
        if (tag == '1') readSize(ufo, text);
        else readMonochrome(ufo, text);
      }
      return true;
    case '3':
    case 'p':
    case 'q': {
      if (int64_t{chars} != 5 * ((int64_t{bytes} + 3) / 4)) malformed();
      const std::vector<unsigned char> data = readBinary(s, bytes);
      if (tag == '3') readPNG(ufo, data);
      else keepBytes(tag == 'p' ? &ufo->picture : &ufo->data, data);
      return true;
    }
    default:
      return passOver(s, chars);
  }
}

oUFO* oReadUFO(oIStream* s) {
  oUFO* ufo = oNewUFO();
  try {
    while (ReadOne(s, ufo)) {
    }
    if (!ufo->pixels) malformed();
  } catch (...) {
    oDisposeUFO(ufo);
    throw;
  }
  return ufo;
}
