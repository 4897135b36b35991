// Type-style tests start from the program's named styles and the ladder
// built from them, and leave both so for the next test.
#pragma once

#include "documentsupport/notebook_fixture.h"
#include "eqedit/typestyle.h"
#include "layout/typestyles.h"

class TypeStyleTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    restoreStyles();
  }
  void TearDown() override {
    restoreStyles();
    PrefsTest::TearDown();
  }
  static void restoreStyles() {
    CopyDefaultTypeStyles();
    RecalcFontSizes();
  }
  // A style that sets only what the test names.
  static tsts neutral() {
    tsts ts;
    ZeroTypeStyle(&ts);
    return ts;
  }
};
