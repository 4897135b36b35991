// The MNG animation writer over libmng: every frame is encoded as a PNG
// whose chunks are copied unchanged into the datastream, which is
// collected in memory and written to the file only by Finish, through a
// file stream that writes beside the target and puts the file in place
// when closed. A writer destroyed unfinished leaves the target untouched
// and no temporary file. A libmng failure raises 13155 with the library's
// code as the extra text, or the error its callback met (out of memory).
#pragma once

#include <cstdint>
#include <list>

#include "base/filename.h"
#include "output/animationfile.h"

class oOFileStream;

// One piece of the library's output; the block owns its bytes.
class tMemBlock {
 public:
  explicit tMemBlock(int32_t length);
  tMemBlock(const uint8_t* bytes, int32_t length);
  ~tMemBlock();
  tMemBlock(const tMemBlock&) = delete;
  tMemBlock& operator=(const tMemBlock&) = delete;
  uint8_t* getBuffer() const { return Buffer; }
  int32_t getLength() const { return Length; }

 private:
  uint8_t* Buffer;
  int32_t Length;
};

using tMemList = std::list<tMemBlock*>;

// Answers true to go on with the next block.
using tBlockWriter = bool (*)(const uint8_t* buffer, int32_t length, void* context);

// A libmng handle in creation mode whose output is collected in memory.
class oPNGManager {
 public:
  oPNGManager();
  virtual ~oPNGManager();
  oPNGManager(const oPNGManager&) = delete;
  oPNGManager& operator=(const oPNGManager&) = delete;

  virtual int32_t Begin();
  // The library writes the signature and every chunk put so far.
  virtual int32_t Finish();
  // A new block (oAllocMem; the caller frees it) of every collected byte.
  virtual uint8_t* GetStream();
  // Hands each collected block in order to writer, stopping at the first
  // false; the last call's answer (true when there is no block).
  virtual bool GetStream(tBlockWriter writer, void* context);
  // Copies the PNG-style chunks from offset on, up to and including the
  // first of type stop; a chunk running past the buffer raises 13155.
  void AddChunkedBuffer(const uint8_t* buffer, int32_t length, int32_t offset, const char* stop);

  int32_t getStreamLength() const { return mLength; }

  // For the library's callbacks.
  void dropBlocks();
  bool appendBlock(const uint8_t* bytes, int32_t count);

 protected:
  // When a library call failed: raises the error its callback met, else
  // 13155 with the code as extra text.
  void check(int32_t rc);

  int32_t mWidth = 0, mHeight = 0;
  int32_t mLength = 0;
  tMemList mStream;
  void* hMNG = nullptr;
  int32_t iRC = 0;
};

class oMNGManager : public oPNGManager, public oAnimator {
 public:
  ~oMNGManager() override;
  int32_t Begin() override;
  int32_t Finish() override;
  int32_t SetSize(int32_t width, int32_t height) override;
  // Keeps a rate above 0; 0 for any other, the old rate kept.
  int32_t SetFramerate(float rate) override;
  // Opens the file stream; at most once a writer.
  int32_t SetFilename(const oFilename* name) override;
  int32_t AddFrame(oPixMap* frame) override;
  // MNG output has no pauses.
  int32_t AddPause(int32_t) override { return 1; }
  int32_t getWidth() override { return mWidth; }
  int32_t getHeight() override { return mHeight; }
  float getFramerate() override { return mFramerate; }
  const oFilename* getFilename() override;

 private:
  float mFramerate = 1.0f;
  oOFileStream* mClipFile = nullptr;
  oFilename mFilename;
};
