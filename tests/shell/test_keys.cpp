// A Roman interface keeps the key bindings; the language category is fixed
// for the run by the application resource file this test opens.
#include <gtest/gtest.h>

#include <string>

#include "base/helplinks.h"
#include "documentsupport/notebook_fixture.h"
#include "platform/resources.h"
#include "shell/keys.h"

namespace {
using StartUpKeys = PrefsTest;

TEST_F(StartUpKeys, ARomanInterfaceKeepsTheKeyBindings) {
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
  ASSERT_EQ(oGetLanguageCategory(), 'r') << "the language category of this run was fixed before";
  KeystrokeCommands[65] = 0x1234;
  KeystrokeCommands[200] = 0;
  MassagePrefs();
  EXPECT_EQ(KeystrokeCommands[65], 0x1234);
  EXPECT_EQ(KeystrokeCommands[200], 0);
  KeystrokeCommands[65] = 0;
  oCloseResourceFile();
}
}  // namespace

namespace {
// Left, right, up and down (the program's key codes 0x11C, 0x11D, 0x11E
// and 0x11F) move the selection.
TEST(DefaultKeys, TheArrowKeysMoveTheSelection) {
  EXPECT_EQ(KeystrokeCommands[0x11C], 0x6310);
  EXPECT_EQ(KeystrokeCommands[0x11D], 0x6311);
  EXPECT_EQ(KeystrokeCommands[0x11E], 0x6312);
  EXPECT_EQ(KeystrokeCommands[0x11F], 0x6313);
}
}  // namespace
