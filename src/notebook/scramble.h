// The streams of a locked section of a document: each printable character
// other than the blank is rotated among the 94 printable characters by a
// 20-bit seed that steps after every such character; blanks, line ends and
// other bytes pass unchanged. This keeps a locked notebook from being
// read as text by accident; it is a lock, not encryption.
#pragma once

#include <cstdint>
#include <map>

#include "base/istream.h"
#include "base/ostream.h"

// The key the saver records of older documents are scrambled with.
constexpr int32_t kSaverRecordKey = 0x5AFE5;

// The seed after one scrambled character.
int32_t nextSeed(int32_t thisSeed);

// Writes everything scrambled to baseStream, which stays open when this
// stream is closed.
class EnkryptStream : public oOStream {
 public:
  EnkryptStream(oOStream* out, int32_t key) : baseStream(out), seed(key) {}
  void putText(const char* text, int32_t count) override;
  void close() override;

 private:
  oOStream* baseStream;
  int32_t seed;
};

// Reads baseStream unscrambled; baseStream stays open when this stream is
// closed. A seek goes back to a position tell gave, with the seed it had
// there.
class DekryptStream : public oIStream {
 public:
  DekryptStream(oIStream* in, int32_t key) : baseStream(in), seed(key) {}
  int getChar() override;
  void unGetChar(int c) override;
  // The unscrambled characters: the section is text throughout.
  void getBinary(char* buf, int32_t requested, int32_t* actual) override;
  int32_t tell() override;
  // A position tell did not give raises 13136.
  void seek(int32_t pos) override;

 private:
  oIStream* baseStream;
  int32_t seed;
  int pushback = kEndOfInput;  // a character pushed back, if any
  // Where the character last read began, and the seed before it.
  int32_t lastPos = 0;
  int32_t lastSeed = 0;
  std::map<int32_t, int32_t> seedAt;  // positions tell gave, with their seeds
};

EnkryptStream* NewEnkryptStream(oOStream* out, int32_t key);
DekryptStream* NewDekryptStream(oIStream* in, int32_t key);
