// Start-up adapts the key bindings to the interface language. Without a
// resource file the language code is empty, which counts as a script other
// than the Roman one; each test starts with no category found yet.
#include <gtest/gtest.h>

#include "base/helplinks.h"
#include "documentsupport/notebook_fixture.h"
#include "shell/keys.h"

namespace {
using StartUpKeys = PrefsTest;

TEST_F(StartUpKeys, ANonRomanInterfaceTypesEveryCharacterKey) {
  ASSERT_NE(oGetLanguageCategory(), 'r');
  KeystrokeCommands[31] = 0x1234;
  KeystrokeCommands[65] = 0x1234;
  KeystrokeCommands[256] = 0x1234;
  MassagePrefs();
  EXPECT_EQ(KeystrokeCommands[32], kTypeCharCommand + 32);
  EXPECT_EQ(KeystrokeCommands[65], kTypeCharCommand + 65);
  EXPECT_EQ(KeystrokeCommands[255], kTypeCharCommand + 255);
  EXPECT_EQ(KeystrokeCommands[31], 0x1234) << "control keys keep their commands";
  EXPECT_EQ(KeystrokeCommands[256], 0x1234) << "keys beyond 255 keep their commands";
}
}  // namespace
