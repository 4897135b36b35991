// The main of the test programs of base, platform and the engine: the
// headless back end is installed as the program's own main installs it, and
// no hooks of the upper layers; then the tests run, each from the program's
// starting state.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "support/runtime.h"

int main(int argc, char** argv) {
  oInstallHeadlessBackend();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new StartingStateListener(ResetEngineToStartingState));
  return RUN_ALL_TESTS();
}
