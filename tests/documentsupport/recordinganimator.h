// Animation writers that record what the export hands them: while a
// RecordingAnimators lives it makes every kind's writer, each logged in
// `made`, and answers as its settings say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/animationfile.h"

struct AnimatorLog {
  int32_t kind = 0;
  std::string file;  // the name it was given
  int32_t width = 0, height = 0;
  float rate = 0;
  bool begun = false, finished = false, destroyed = false;
  int32_t frames = 0, nullFrames = 0;
};

class RecordingAnimators {
 public:
  RecordingAnimators();
  ~RecordingAnimators();
  RecordingAnimators(const RecordingAnimators&) = delete;
  RecordingAnimators& operator=(const RecordingAnimators&) = delete;

  // What Begin answers, and the error code it leaves.
  int32_t beginResult = 1;
  int32_t beginError = 0;
  // What AddFrame answers; at frame failAt (counted from 1) it raises
  // failCode instead.
  int32_t frameResult = 1;
  int32_t failAt = 0;
  int16_t failCode = 0;

  std::vector<AnimatorLog> made;
};
