// The main of the test programs of the document and its interface: the
// back end and the hooks of the document layer are installed as the
// program's own main installs them, so that tests see what the program
// does; then the tests run.
#include <gtest/gtest.h>

#include "dialogs/dialoghooks.h"
#include "notebook/exprhooks.h"
#include "platform/headless.h"

int main(int argc, char** argv) {
  oInstallHeadlessBackend();
  InstallDialogHooks();
  InstallNotebookHooks();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
