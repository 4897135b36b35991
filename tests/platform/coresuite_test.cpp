// Requests of other programs that name no list of files are answered as
// not handled, with a text of their own for the one who shows the answer.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "platform/coresuite.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"

namespace {
TEST(CoreSuite, OpenAndPrintOfAnotherFormAreNotHandled) {
  mInitOtherAEs();
  int reply = 0;
  const int request = 7;
  EXPECT_EQ(mCoreSuiteOpen(&request, &reply, 0), -1708);
  EXPECT_EQ(mCoreSuitePrint(&request, &reply, 1), -1708);
  EXPECT_EQ(mCoreSuiteOpen(nullptr, nullptr, 0), -1708);
  EXPECT_EQ(reply, 0) << "the reply is left as it was";
}

TEST(CoreSuite, TheAnswerHasItsOwnText) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  const char* own = GetOneString(-1708, kErrorTextBase);
  EXPECT_TRUE(own && *own);
  oCloseResourceFile();
}
}  // namespace
