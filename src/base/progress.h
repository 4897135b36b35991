// The progress of long work in a status dialog: made when the work starts
// and told of each step, it shows the dialog once the work has gone on for
// a second and fills its bar, and hides it when the work ends, however it
// ends.
#pragma once

#include <cstdint>

class oLongWorkProgress {
 public:
  // The dialog of resource id dialogId, whose item 2 is the bar, for work
  // of total steps.
  oLongWorkProgress(int16_t dialogId, int32_t total);
  ~oLongWorkProgress();
  oLongWorkProgress(const oLongWorkProgress&) = delete;
  oLongWorkProgress& operator=(const oLongWorkProgress&) = delete;
  // done of the total steps are done.
  void step(int32_t done);

 private:
  int16_t dialogId_;
  int32_t total_;
  int32_t started_;
  bool shown_ = false;
};
