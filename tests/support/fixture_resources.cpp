#include "support/fixture_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/resources.h"

void useFixtureResources() {
  const char* folder = std::getenv("ZELKOVAR_TEST_FIXTURES");
  ASSERT_NE(folder, nullptr) << "ZELKOVAR_TEST_FIXTURES is not set";
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(std::string(folder) + "/fixture.rsrc", &error)) << error;
}

void useApplicationResources() {
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
}
