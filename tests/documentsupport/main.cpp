// The main of the test programs of the document and its interface: the
// back end and the hooks of the document layer are installed as the
// program's own main installs them, so that tests see what the program
// does; then the tests run, each from the program's starting state.
#include <gtest/gtest.h>

#include "dialogs/dialoghooks.h"
#include "documentsupport/notebook_fixture.h"
#include "notebook/exprhooks.h"
#include "platform/headless.h"

int main(int argc, char** argv) {
  oInstallHeadlessBackend();
  InstallDialogHooks();
  InstallNotebookHooks();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new StartingStateListener(ResetDocumentToStartingState));
  return RUN_ALL_TESTS();
}
