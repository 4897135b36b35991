// What tests of the program's model share: the run-time set up once (memory,
// special reals, the settings numbers are shown with), a dialog host that
// records instead of showing, and a fake clock and free-memory figure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notebook/prefs.h"
#include "platform/dialoghost.h"

// Records every message dialog and answers OK.
class RecordingDialogHost final : public oDialogHost {
 public:
  struct Message {
    int16_t dialogId;
    std::string text;
    std::string extra;
  };
  int showMessage(int16_t dialogId, const char* text, const char* extra) override;
  std::vector<Message> messages;
};

// Base of tests that use the model: sets the run-time up and, for each
// test, fresh settings, a recording dialog host, a quiet event queue and
// real clock and memory figures again afterwards.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Prefs prefs;
  RecordingDialogHost dialogs;
};

// Sets the run-time up once per process (memory, special reals).
void StartTestRuntime();
