// Tests of panes and windows start from a fresh desktop pane.
#pragma once

#include "base/window.h"
#include "support/runtime.h"

class DesktopTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    oFreeWindows();
    oInitWindows();
  }
  void TearDown() override {
    oFreeWindows();
    oInitWindows();
    ModelTest::TearDown();
  }
};
