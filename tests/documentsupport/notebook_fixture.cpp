#include "documentsupport/notebook_fixture.h"

#include "layout/updateprefs.h"

void PrefsTest::SetUp() {
  ModelTest::SetUp();
  DefaultPrefs(&prefs);
  SetUpdatePrefs(&prefs);
}

void PrefsTest::TearDown() {
  UpdatePrefs = nullptr;
  UpdateSize = nullptr;
  ModelTest::TearDown();
}
