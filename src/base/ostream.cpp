/*
 * Turns strings, formatted text, integers and bytes into characters for a growing memory buffer or
 * a file. The base class's writers all end in putText, so overriding that one method redirects
 * them; the file stream also overrides putString, putChar and putFV, which skip its CR
 * translation. Its first error is kept in failure and raised again by later writes. Ending a
 * stream deletes it, so it must not be used afterwards.
 */
#include "base/ostream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/fileops.h"
#include "base/memory.h"

namespace {
constexpr int32_t kDefaultMemoryStreamSize = 32;

// Formats twice: the first pass only measures, on a copy, because a va_list cannot be walked
// again. The extra byte takes vsnprintf's NUL and is then removed. An encoding error gives an
// empty string.
std::string formatted(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  if (length <= 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.pop_back();
  return text;
}

// Length letter and digit count of the integer code for a value.
void codeLength(int32_t value, char* letter, int* digits) {
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  // With n digits the limit is 2 to the power 6n - 1, one bit being left for the sign: 2047 takes
  // 'b' and 2 digits, 2048 takes 'c' and 3.
  static constexpr int64_t kBelow[] = {2048, 131072, 8388608, 536870912};
  int k = 0;
  while (k < 4 && magnitude >= kBelow[k]) ++k;
  *letter = static_cast<char>('b' + k);
  *digits = k + 2;
}
}  // namespace

// --- Every stream --------------------------------------------------------

void oOStream::putText(const char*, int32_t count) { bytes += count; }

void oOStream::putString(const char* text) { putText(text, static_cast<int32_t>(std::strlen(text))); }

void oOStream::putChar(char c) { putText(&c, 1); }

void oOStream::putF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  putFV(format, args);
  va_end(args);
}

void oOStream::putFV(const char* format, va_list args) {
  const std::string text = formatted(format, args);
  putText(text.data(), static_cast<int32_t>(text.size()));
}

void oOStream::putLine(const char* text) {
  putString(text);
  putChar('\n');
}

void oOStream::putFLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  putFV(format, args);
  va_end(args);
  putChar('\n');
}

// 100 becomes "b!D": 100 >> 6 is 1 and 100 & 63 is 36, each plus 32. Digits lie between 32 and 95,
// below every length letter, so the first character tells a one-character code from a longer one.
void oOStream::putInt(int32_t value) {
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  if (magnitude <= 31) {
    putChar(static_cast<char>((value & 63) + 32));
    return;
  }
  char code[7];
  int digits;
  codeLength(value, &code[0], &digits);
  for (int i = 0; i < digits; ++i) {
    code[1 + i] = static_cast<char>(((static_cast<int64_t>(value) >> (6 * (digits - 1 - i))) & 63) + 32);
  }
  putText(code, digits + 1);
}

void oOStream::putHexUINT8(uint8_t b) {
  static const char* const kDigits = "0123456789ABCDEF";
  const char pair[2] = {kDigits[b >> 4], kDigits[b & 15]};
  putText(pair, 2);
}

void oOStream::putHexUINT16(uint16_t v) {
  putHexUINT8(static_cast<uint8_t>(v & 0xFF));
  putHexUINT8(static_cast<uint8_t>(v >> 8));
}

void oOStream::putHexUINT32(uint32_t v) {
  putHexUINT16(static_cast<uint16_t>(v & 0xFFFF));
  putHexUINT16(static_cast<uint16_t>(v >> 16));
}

void oOStream::putHexUINT64(uint32_t nLo, uint32_t nHi) {
  putHexUINT32(nLo);
  putHexUINT32(nHi);
}

void oOStream::putHexText(const unsigned char* szText, int32_t cLen) {
  // The first byte that fails ends the loop and the caller is not told; a file stream still raises
  // the error at its next write or at close.
  if (oPROTECT(for (int32_t i = 0; i < cLen; ++i) putHexUINT8(szText[i]))) oDropError();
}

void oOStream::close() { oASSERT(!"close of a stream without a kind"); }

// --- Memory streams --------------------------------------------------------

oOMemoryStream::oOMemoryStream(int32_t initialsize) {
  const int32_t size = initialsize > 0 ? initialsize : kDefaultMemoryStreamSize;
  putbuf = static_cast<char*>(oAllocMem(size));
  putp = putbuf;
  putend = putbuf + size;
}

oOMemoryStream* oNewOMemoryStream(int32_t initialsize) { return new oOMemoryStream(initialsize); }

void oOMemoryStream::bufferFull(int32_t count) {
  const int32_t used = static_cast<int32_t>(putp - putbuf);
  // Adding count makes room even for a text longer than the old buffer: capacity 32 and count 100
  // give 164.
  const int32_t size = 2 * capacity() + count;
  char* grown = static_cast<char*>(oAllocMem(size));
  std::memcpy(grown, putbuf, used);
  oDisposeMem(putbuf);
  putbuf = grown;
  putp = grown + used;
  putend = grown + size;
}

void oOMemoryStream::putText(const char* text, int32_t count) {
  if (count > putend - putp) bufferFull(count);
  bytes += count;
  for (int32_t i = 0; i < count; ++i) *putp++ = text[i] == '\n' ? '\r' : text[i];
}

void oOMemoryStream::finish(char** resultbuf, int32_t* finallength) {
  const auto length = static_cast<int32_t>(putp - putbuf);
  char* text = static_cast<char*>(oAllocMem(length + 1));
  std::memcpy(text, putbuf, length);
  text[length] = '\0';
  oDisposeMem(putbuf);
  *resultbuf = text;
  *finallength = length;
  delete this;
}

void oOMemoryStream::close() { oASSERT(!"a memory stream is ended with finish"); }

// --- File streams ------------------------------------------------------------

oOFileStream* oNewOFileStream(const oFilename* filename, bool) {
  auto* stream = new oOFileStream;
  stream->originalName = *filename;
  const int16_t code = oPROTECT(stream->file = oCreateSafeSaveFile(*filename, &stream->safeSaveName));
  if (code) {
    delete stream;
    oError(code);
  }
  return stream;
}

// May run twice: fail discards at once, and close or abandon does it again. By then file is null,
// and an error from deleting the name a second time is dropped.
void oOFileStream::discardFile() {
  if (file) std::fclose(file);
  file = nullptr;
  if (!safeSaveName.get_name().empty() && oPROTECT(oDeleteFile(safeSaveName))) oDropError();
}

void oOFileStream::fail(int error) {
  if (failure == 0) failure = oSystemError(error);
  discardFile();
  oError(failure);
}

void oOFileStream::write(const char* text, size_t count) {
  // After a failure file is null, so the stored error must be raised before the file is touched.
  if (failure) oError(failure);
  if (count > 0 && std::fwrite(text, 1, count, file) != count) fail(errno);
  bytes += static_cast<int32_t>(count);
}

void oOFileStream::putText(const char* text, int32_t count) {
  const char* end = text + count;
  while (text < end) {
    const char* cr = strnchr(text, '\r', static_cast<int32_t>(end - text));
    const char* runEnd = cr ? cr : end;
    write(text, static_cast<size_t>(runEnd - text));
    if (cr) write("\n", 1);
    text = cr ? cr + 1 : end;
  }
}

void oOFileStream::putString(const char* text) { write(text, std::strlen(text)); }

void oOFileStream::putChar(char c) { write(&c, 1); }

void oOFileStream::putBytes(const char* buf, int32_t count) { write(buf, static_cast<size_t>(count)); }

void oOFileStream::putFV(const char* format, va_list args) {
  if (failure) oError(failure);
  const int written = std::vfprintf(file, format, args);
  if (written < 0) fail(errno);
  bytes += written;
}

// The data is flushed and synced before the new file takes the target's place, so content that
// never reached the disk does not replace the target. Each step runs only if those before it
// succeeded.
void oOFileStream::close() {
  if (!failure) {
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) failure = oSystemError(errno);
  }
  if (!failure) failure = oPROTECT(oPlaceSafeSaveFile(file, originalName, safeSaveName));
  if (!failure) {
    const int error = std::fclose(file) != 0 ? errno : 0;
    // fclose releases the FILE even when it reports an error, so discardFile must not close it
    // again.
    file = nullptr;
    if (error != 0) failure = oSystemError(error);
  }
  // Copied out because failure is gone once the stream is deleted.
  const int16_t code = failure;
  if (code) discardFile();
  delete this;
  oCheck(code);
}

void oOFileStream::abandon() {
  discardFile();
  delete this;
}

// Looks past NUL bytes, unlike strchr; a negative count is taken as 0 instead of turning into a
// huge size_t.
const char* strnchr(const char* buf, char ch, int32_t cnt) {
  return static_cast<const char*>(std::memchr(buf, ch, static_cast<size_t>(cnt > 0 ? cnt : 0)));
}
