// The main of every test program: the back end and the hooks of the upper
// layers are installed as the program's own main installs them, so that
// tests see what the program does; then the tests run.
#include <gtest/gtest.h>

#include "dialogs/dialoghooks.h"
#include "platform/headless.h"

int main(int argc, char** argv) {
  oInstallHeadlessBackend();
  InstallDialogHooks();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
