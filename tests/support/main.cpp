// The main of the test programs of base, platform and the engine: the
// headless back end is installed as the program's own main installs it, and
// no hooks of the upper layers; then the tests run.
#include <gtest/gtest.h>

#include "platform/headless.h"

int main(int argc, char** argv) {
  oInstallHeadlessBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
