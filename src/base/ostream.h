// Output text streams and the compact integer code.
//
// Every text the program stores or exchanges is written through oOStream:
// a growable memory stream (lines end in CR) or a file stream (lines end in
// LF) that writes a new file beside its target and puts it in place of the
// target only when it is closed without error. A stream is ended exactly
// once, by close (finish for a memory stream), which also frees it.
//
// The integer code (putInt): a value of magnitude at most 31 is one
// character, (v AND 63) + 32; otherwise a length letter "b" to "f" and 2 to
// 6 digits, the 6-bit groups of v in two's complement, most significant
// first, each plus 32 ("b" below 2048, "c" below 2^17, "d" below 2^23, "e"
// below 2^29, else "f"). Bytes are written as upper-case hexadecimal pairs,
// wider values low part first.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "base/filename.h"
#include "base/objmem.h"

class oOStream : public oObject {
 public:
  int32_t bytes = 0;  // bytes handed to the stream so far

  virtual void putText(const char* text, int32_t count);
  virtual void putString(const char* text);
  virtual void putChar(char c);
  void putF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual void putLine(const char* text);
  void putFLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual void putInt(int32_t value);
  virtual void putHexUINT8(uint8_t b);
  virtual void putHexUINT16(uint16_t v);
  virtual void putHexUINT32(uint32_t v);
  virtual void putHexUINT64(uint32_t nLo, uint32_t nHi);
  // Each byte as a pair, inside an error frame whose error is dropped.
  virtual void putHexText(const unsigned char* szText, int32_t cLen);
  virtual void close();

 protected:
  // The formatted text, however long, through putText.
  virtual void putFV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
};

class oOMemoryStream : public oOStream {
 public:
  explicit oOMemoryStream(int32_t initialsize);

  // Copies the bytes, each line feed stored as a carriage return.
  void putText(const char* text, int32_t count) override;
  // Grows the buffer to twice its capacity plus count.
  virtual void bufferFull(int32_t count);
  // Hands out the text (a block of length + 1 bytes ending in a NUL,
  // freed with oDisposeMem) and its length, and frees the stream.
  virtual void finish(char** resultbuf, int32_t* finallength);
  // A memory stream is ended with finish: a failed assertion.
  void close() override;

  int32_t capacity() const { return static_cast<int32_t>(putend - putbuf); }

 private:
  char* putbuf;
  char* putp;
  char* putend;
};

// A memory stream with room for initialsize bytes (0 means 32).
oOMemoryStream* oNewOMemoryStream(int32_t initialsize);

class oOFileStream : public oOStream {
 public:
  // Writes the bytes, every CR and every LF as one LF.
  void putText(const char* text, int32_t count) override;
  // These three and putBytes write their bytes unchanged.
  void putString(const char* text) override;
  void putChar(char c) override;
  void putBytes(const char* buf, int32_t count);
  // Closes the file and puts it in place of the target, then frees the
  // stream. After a failure (of a write or of this close) the written file
  // is deleted, the target keeps its old content and the first error is
  // raised.
  void close() override;
  // Frees the stream without replacing the target and without raising:
  // for a caller that is already handling an error.
  void abandon();

 protected:
  void putFV(const char* format, va_list args) override __attribute__((format(printf, 2, 0)));

 private:
  friend oOFileStream* oNewOFileStream(const oFilename* filename, bool binary);
  oOFileStream() = default;

  // Ends a failed write: the file closed, the written file deleted, the
  // error kept for close and raised.
  [[noreturn]] void fail(int error);
  void write(const char* text, size_t count);
  void discardFile();

  FILE* file = nullptr;
  int16_t failure = 0;  // the first error, 0 while none
  oFilename originalName;
  oFilename safeSaveName;
};

// Opens a file stream whose target is filename; binary and text mode are
// the same on Linux. Raises as oFileOpen does.
oOFileStream* oNewOFileStream(const oFilename* filename, bool binary);

// The first occurrence of ch among the first cnt bytes; null when none.
const char* strnchr(const char* buf, char ch, int32_t cnt);
