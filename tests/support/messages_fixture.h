// Tests of the program's messages, read from the fixture resource file.
#pragma once

#include <string>

#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

class Messages : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  }
  void TearDown() override {
    oCloseResourceFile();
    ModelTest::TearDown();
  }

  static std::string text(const char* t) { return t ? t : "<null>"; }
};
