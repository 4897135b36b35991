// Tests of the error and information dialogs, laid out by the application
// resource file.
#pragma once

#include "base/errordialog.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

class ErrorDialogs : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  void TearDown() override {
    oErrorAuxString(nullptr);
    oCloseResourceFile();
    ModelTest::TearDown();
  }
};
