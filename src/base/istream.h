// Input text streams over a text in memory or a file.
//
// getChar delivers bytes as 0 to 255 after line-end folding; only the end
// of input is -1 (so a byte 0xFF is a byte). CR and CR LF fold to LF; a
// memory stream also reads a NUL as LF. The integer and hexadecimal codes
// are those written by oOStream (base/ostream.h); malformed data raises
// 13136. A stream is ended by close, which frees it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/filename.h"
#include "base/objmem.h"

constexpr int kEndOfInput = -1;

class oIStream : public oObject {
 public:
  virtual int getChar();
  // Pushes one character back, to be read next; the base does nothing.
  virtual void unGetChar(int c);
  // Up to requested characters, stopping only at the end; stores no NUL.
  virtual void getText(char* buf, int32_t requested, int32_t* actual);
  // Up to requested raw bytes, without line-end folding.
  virtual void getBinary(char* buf, int32_t requested, int32_t* actual);
  virtual void close();
  // Stores characters until the stop byte (consumed, not stored), until
  // buflen - 1 are stored or until the end; adds a NUL and returns the count.
  // A buflen below 1 stores nothing, not even the NUL, and reads nothing.
  virtual int getLine(char* buf, int buflen, int untilchar);
  virtual int32_t getInt();
  // Reads up to and including the next chr; the end of input raises 13136.
  virtual void skipToChar(int chr);
  virtual int32_t tell();
  virtual void seek(int32_t pos);
  // Two hexadecimal digits, high nibble first; any other character counts 0.
  virtual void getHexUINT8(uint8_t* n);
  virtual void getHexUINT16(uint16_t* n);
  virtual void getHexUINT32(uint32_t* n);
  virtual void getHexUINT64(uint32_t* nLo, uint32_t* nHi);
  // getHexUINT8 into each byte, inside an error frame whose error is dropped.
  virtual void getHexText(unsigned char* szText, int32_t cLen);
};

// Over the caller's text, which is not copied and must stay in place until
// the stream is closed; it is never written.
class oIMemoryStream : public oIStream {
 public:
  oIMemoryStream(const char* text, int32_t length);

  int getChar() override;
  // Only after a character was read.
  void unGetChar(int c) override;
  void getBinary(char* buf, int32_t requested, int32_t* actual) override;
  void close() override;
  int32_t tell() override;
  void seek(int32_t pos) override;

 private:
  const char* getbuf;
  const char* getp;
  const char* getend;
  int pushed = kEndOfInput;  // the character pushed back, if any
};

oIMemoryStream* oNewIMemoryStream(const char* text, int32_t length);

class oIFileStream : public oIStream {
 public:
  int getChar() override;
  void unGetChar(int c) override;
  void getBinary(char* buf, int32_t requested, int32_t* actual) override;
  // Closes the file and frees the stream; a failed close raises the C
  // library's error number.
  void close() override;
  int32_t tell() override;
  void seek(int32_t pos) override;
  // Every remaining byte of the file.
  virtual std::string getAllBinaryData();

 private:
  friend oIFileStream* oNewIFileStream(const oFilename* filename);
  oIFileStream() = default;
  FILE* file = nullptr;
};

// Opens the regular file for reading; raises as oOpenRegularFile does.
oIFileStream* oNewIFileStream(const oFilename* filename);
