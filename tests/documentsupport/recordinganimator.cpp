/*
 * Makes animation writers that produce no file and instead log each call. The factory is a plain
 * function, so it and the writers reach the living RecordingAnimators through one file-wide
 * pointer, and only one may live at a time.
 */
#include "documentsupport/recordinganimator.h"

#include "base/error.h"
#include "base/filename.h"

namespace {
RecordingAnimators* recording = nullptr;

class RecordingAnimator final : public oAnimator {
 public:
  explicit RecordingAnimator(size_t index) : index(index) {}
  // Writes to the log, so a writer must be deleted while its RecordingAnimators still lives.
  ~RecordingAnimator() override { log().destroyed = true; }
  int32_t Begin() override {
    log().begun = true;
    errorCode = recording->beginError;
    return recording->beginResult;
  }
  int32_t Finish() override {
    log().finished = true;
    return 1;
  }
  const oFilename* getFilename() override { return &name; }
  int32_t AddFrame(oPixMap* frame) override {
    AnimatorLog& entry = log();
    if (!frame) ++entry.nullFrames;
    // The count rises before the comparison: failAt 3 raises at the third frame, and 0 never
    // matches.
    if (++entry.frames == recording->failAt) oError(recording->failCode);
    return recording->frameResult;
  }
  int32_t AddPause(int32_t) override { return 1; }
  int32_t getWidth() override { return log().width; }
  int32_t getHeight() override { return log().height; }
  float getFramerate() override { return log().rate; }
  int32_t SetSize(int32_t width, int32_t height) override {
    log().width = width;
    log().height = height;
    return 1;
  }
  int32_t SetFramerate(float rate) override {
    log().rate = rate;
    return 1;
  }
  int32_t SetFilename(const oFilename* file) override {
    name = *file;
    log().file = file->get_name();
    return 1;
  }

 private:
  // Looked up by index each time, because adding another writer's log may move the vector's
  // elements.
  AnimatorLog& log() { return recording->made[index]; }
  size_t index;
  oFilename name;
};

oAnimator* makeRecording(int32_t kind) {
  recording->made.push_back({});
  recording->made.back().kind = kind;
  return new RecordingAnimator(recording->made.size() - 1);
}
}  // namespace

RecordingAnimators::RecordingAnimators() {
  recording = this;
  oSetAnimatorFactory(makeRecording);
}

RecordingAnimators::~RecordingAnimators() {
  oSetAnimatorFactory(nullptr);
  recording = nullptr;
}
