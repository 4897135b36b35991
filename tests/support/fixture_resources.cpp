/*
 * Puts one of two resource files in force for a test, the fixture's or the application's, and
 * turns a failed open into a fatal failure with the error text.
 */
#include "support/fixture_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/resources.h"

std::string TestFixturesFolder() {
  const char* folder = std::getenv("ZELKOVAR_TEST_FIXTURES");
  return folder ? folder : ZK_TEST_FIXTURES_FOLDER;
}

void useFixtureResources() {
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(TestFixturesFolder() + "/fixture.rsrc", &error)) << error;
}

void useApplicationResources() {
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
}
