/*
 * Rotates printable characters on their way to or from another stream. Writer and reader each step
 * a seed once per rotated character, so they agree only when they start from the same key and pass
 * the same characters in order. The reader also notes the seed at the positions it tells, because
 * a seed cannot be had from a position alone.
 */
#include "notebook/scramble.h"

#include <algorithm>

#include "base/error.h"

namespace {
constexpr int32_t kSeedMask = 0xFFFFF;
constexpr int32_t kSeedMultiplier = 0x41C65;
constexpr int32_t kSeedAddend = 12345;
constexpr int kFirstRotated = 0x21;
constexpr int kRotatedCount = 94;
constexpr int32_t kRun = 4096;
constexpr int16_t kErrMalformed = 13136;

bool isRotated(int c) { return c >= kFirstRotated && c < kFirstRotated + kRotatedCount; }

int rotate(int c, int32_t by) {
  // The remainder of a negative sum is negative in C++, hence the correction. Character 65 with
  // seed 100 is written as 65 - 33 - 100 = -68, plus 94 = 26, so 59; read back, 59 - 33 + 100 =
  // 126 leaves 32, so 65.
  const int r = static_cast<int>((c - kFirstRotated + by) % kRotatedCount);
  return kFirstRotated + (r < 0 ? r + kRotatedCount : r);
}
}  // namespace

int32_t nextSeed(int32_t thisSeed) {
  // The product can pass 32 bits, so it is formed in 64.
  return static_cast<int32_t>((static_cast<int64_t>(thisSeed) * kSeedMultiplier + kSeedAddend) & kSeedMask);
}

void EnkryptStream::putText(const char* text, int32_t count) {
  char enc[kRun];
  for (int32_t done = 0; done < count; done += kRun) {
    const int32_t run = std::min(kRun, count - done);
    for (int32_t i = 0; i < run; ++i) {
      const auto c = static_cast<unsigned char>(text[done + i]);
      if (isRotated(c)) {
        enc[i] = static_cast<char>(rotate(c, -seed));
        seed = nextSeed(seed);
      } else {
        enc[i] = static_cast<char>(c);
      }
    }
    baseStream->putText(enc, run);
  }
  bytes += count;
}

void EnkryptStream::close() { delete this; }

int DekryptStream::getChar() {
  if (pushback != kEndOfInput) {
    const int c = pushback;
    pushback = kEndOfInput;
    return c;
  }
  lastPos = baseStream->tell();
  lastSeed = seed;
  const int e = baseStream->getChar();
  if (!isRotated(e)) return e;
  const int c = rotate(e, seed);
  seed = nextSeed(seed);
  return c;
}

void DekryptStream::unGetChar(int c) { pushback = c; }

void DekryptStream::getBinary(char* buf, int32_t requested, int32_t* actual) { getText(buf, requested, actual); }

int32_t DekryptStream::tell() {
  const bool pending = pushback != kEndOfInput;
  const int32_t pos = pending ? lastPos : baseStream->tell();
  // With a character pushed back, the position and seed from before it are noted, so that a later
  // seek reads it again.
  seedAt[pos] = pending ? lastSeed : seed;
  return pos;
}

void DekryptStream::seek(int32_t pos) {
  const auto known = seedAt.find(pos);
  // Checked before baseStream moves, so a refused position leaves the stream as it was.
  if (known == seedAt.end()) oError(kErrMalformed);
  baseStream->seek(pos);
  seed = known->second;
  pushback = kEndOfInput;
}

EnkryptStream* NewEnkryptStream(oOStream* out, int32_t key) { return new EnkryptStream(out, key); }

DekryptStream* NewDekryptStream(oIStream* in, int32_t key) { return new DekryptStream(in, key); }
