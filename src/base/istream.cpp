/*
 * Reads text, encoded integers, hex digits and raw bytes from memory or from a file. The parsing
 * methods of the base class take their characters from the virtual getChar, so they work alike on
 * both kinds of stream. getChar turns CR and CR LF into one '\n', while getBinary and
 * getAllBinaryData leave the bytes as they are. A stream is made with new and ends with close,
 * which deletes it, so the pointer must not be used afterwards.
 */
#include "base/istream.h"

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/fileops.h"

namespace {
// A value that is no hex digit counts as 0 and raises nothing.
int hexNibble(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

int nextDigit(oIStream* in) {
  const int c = in->getChar();
  if (c == kEndOfInput) oError(kErrBadStreamData);
  return c;
}
}  // namespace

// --- Every stream --------------------------------------------------------

int oIStream::getChar() { return -13; }

void oIStream::unGetChar(int) {}

void oIStream::getText(char* buf, int32_t requested, int32_t* actual) {
  int32_t n = 0;
  // The count is tested before getChar, so no character beyond the request is consumed. No NUL is
  // added.
  for (int c; n < requested && (c = getChar()) != kEndOfInput;) buf[n++] = static_cast<char>(c);
  *actual = n;
}

void oIStream::getBinary(char*, int32_t, int32_t*) { oASSERT(!"getBinary of a stream without a kind"); }

void oIStream::close() { delete this; }

// The stop character is consumed but not stored. A full buffer ends the call early: with buflen 4,
// "abcdef" gives "abc" and the next call starts at "d".
int oIStream::getLine(char* buf, int buflen, int untilchar) {
  if (buflen <= 0) return 0;
  // Masked because getChar gives bytes as 0 to 255, while a plain char argument may be negative.
  const int stop = untilchar & 0xFF;
  int n = 0;
  while (n < buflen - 1) {
    const int c = getChar();
    if (c == kEndOfInput || c == stop) break;
    buf[n++] = static_cast<char>(c);
  }
  buf[n] = '\0';
  return n;
}

// A character from 32 to 96 is a whole value from -32 to 31: '!' gives 1 and '@' gives -32. The
// letters 'b' to 'f' announce two to six base-64 digits, of which the first carries the sign:
// "b!!" gives 1 * 64 + 1 = 65. A 0 or '}' is put back for the caller and reads as 0.
int32_t oIStream::getInt() {
  const int c = getChar();
  if (c == 0 || c == '}') {
    unGetChar(c);
    return 0;
  }
  if (c >= 32 && c <= 96) return (c & 63) - 32;
  if (c < 'b' || c > 'f') oError(kErrBadStreamData);
  int64_t value = (nextDigit(this) & 63) - 32;
  for (int i = 0; i < c - 'a'; ++i) value = value * 64 + ((nextDigit(this) - 32) & 63);
  // Six digits hold 36 bits, so the value is gathered in 64 bits and its low 32 are kept.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void oIStream::skipToChar(int chr) {
  const int wanted = chr & 0xFF;
  for (int c = getChar(); c != wanted; c = getChar()) {
    if (c == kEndOfInput) oError(kErrBadStreamData);
  }
}

int32_t oIStream::tell() {
  oASSERT(!"tell of a stream without a kind");
  return 0;
}

void oIStream::seek(int32_t) { oASSERT(!"seek of a stream without a kind"); }

void oIStream::getHexUINT8(uint8_t* n) {
  // Read in a statement of its own, because C++ does not fix the order of two calls within one
  // expression.
  const int high = hexNibble(getChar());
  *n = static_cast<uint8_t>(high << 4 | hexNibble(getChar()));
}

// The low byte comes first: "3412" gives 0x1234.
void oIStream::getHexUINT16(uint16_t* n) {
  uint8_t low, high;
  getHexUINT8(&low);
  getHexUINT8(&high);
  *n = static_cast<uint16_t>(high << 8 | low);
}

void oIStream::getHexUINT32(uint32_t* n) {
  uint16_t low, high;
  getHexUINT16(&low);
  getHexUINT16(&high);
  *n = static_cast<uint32_t>(high) << 16 | low;
}

void oIStream::getHexUINT64(uint32_t* nLo, uint32_t* nHi) {
  getHexUINT32(nLo);
  getHexUINT32(nHi);
}

void oIStream::getHexText(unsigned char* szText, int32_t cLen) {
  // A raise ends the loop and is dropped; bytes not yet reached keep their old values.
  if (oPROTECT(for (int32_t i = 0; i < cLen; ++i) getHexUINT8(&szText[i]))) oDropError();
}

// --- Memory streams --------------------------------------------------------

oIMemoryStream::oIMemoryStream(const char* text, int32_t length)
    : getbuf(text), getp(text), getend(text + length) {}

// The text is not copied and must outlive the stream.
oIMemoryStream* oNewIMemoryStream(const char* text, int32_t length) { return new oIMemoryStream(text, length); }

int oIMemoryStream::getChar() {
  if (pushed != kEndOfInput) {
    const int c = pushed;
    pushed = kEndOfInput;
    // unGetChar moved getp back by one, so taking the pushed character moves it forward again.
    ++getp;
    return c;
  }
  if (getp >= getend) return kEndOfInput;
  const auto c = static_cast<unsigned char>(*getp++);
  if (c == '\r') {
    if (getp < getend && *getp == '\n') ++getp;
    return '\n';
  }
  // A NUL byte reads as a line end here, while a file stream returns it as 0.
  return c == 0 ? '\n' : c;
}

void oIMemoryStream::unGetChar(int c) {
  if (c == kEndOfInput) return;
  oASSERT(getp > getbuf);
  // After a CR LF this steps back onto the LF only, and the pushed '\n' stands for it. There is
  // one slot, so a second push-back would replace the first.
  --getp;
  pushed = c & 0xFF;
}

// A pushed-back character is the first byte, in place of the raw byte it
// stands on, as the C library's push-back gives it from a file.
void oIMemoryStream::getBinary(char* buf, int32_t requested, int32_t* actual) {
  int32_t n = 0;
  if (pushed != kEndOfInput && requested > 0) {
    buf[n++] = static_cast<char>(pushed);
    pushed = kEndOfInput;
    ++getp;
  }
  const auto left = static_cast<int32_t>(getend - getp);
  const int32_t rest = requested - n < left ? requested - n : left;
  if (rest > 0) std::memcpy(buf + n, getp, static_cast<size_t>(rest));
  getp += rest > 0 ? rest : 0;
  *actual = n + (rest > 0 ? rest : 0);
}

void oIMemoryStream::close() { delete this; }

int32_t oIMemoryStream::tell() { return static_cast<int32_t>(getp - getbuf); }

void oIMemoryStream::seek(int32_t pos) {
  oASSERT(pos >= 0 && pos <= getend - getbuf);
  // Otherwise the next read would give the old character instead of the byte at pos.
  pushed = kEndOfInput;
  getp = getbuf + pos;
}

// --- File streams ------------------------------------------------------------

oIFileStream* oNewIFileStream(const oFilename* filename) {
  auto* stream = new oIFileStream;
  // The error is caught so that the stream can be deleted before it is raised again.
  const int16_t code = oPROTECT(stream->file = oOpenRegularFile(*filename));
  if (code) {
    delete stream;
    oError(code);
  }
  return stream;
}

int oIFileStream::getChar() {
  const int c = std::fgetc(file);
  if (c == EOF) return kEndOfInput;
  if (c == '\r') {
    const int next = std::fgetc(file);
    if (next != '\n' && next != EOF) std::ungetc(next, file);
    return '\n';
  }
  return c;
}

void oIFileStream::unGetChar(int c) {
  if (c != kEndOfInput) std::ungetc(c, file);
}

void oIFileStream::getBinary(char* buf, int32_t requested, int32_t* actual) {
  *actual = static_cast<int32_t>(std::fread(buf, 1, static_cast<size_t>(requested > 0 ? requested : 0), file));
}

void oIFileStream::close() {
  // The code is taken before the delete, which could change errno, and raised after it, so the
  // stream is freed even when closing fails.
  const int16_t code = std::fclose(file) == 0 ? 0 : oSystemError(errno);
  delete this;
  oCheck(code);
}

int32_t oIFileStream::tell() { return static_cast<int32_t>(std::ftell(file)); }

void oIFileStream::seek(int32_t pos) { std::fseek(file, pos, SEEK_SET); }

// Reads from the current position, not from the start.
std::string oIFileStream::getAllBinaryData() {
  std::string data;
  char piece[1024];
  size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, file)) > 0) data.append(piece, n);
  return data;
}
