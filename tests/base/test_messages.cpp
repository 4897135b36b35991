/*
 * Checks how a message number is turned into a text from the resource file. GetOneString finds a
 * list and an entry from a number and a base, and gives null when either is absent. oGetString
 * passes that null on, while oErrorString falls back to a general text that names the code. The
 * last two tests work without the fixture and open or close the resource file themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/crashreport.h"
#include "base/error.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/messages_fixture.h"
#include "support/runtime.h"

namespace {
TEST_F(Messages, NumbersFindTheirListAndEntry) {
  // A list covers 32 numbers and the division rounds down for negative ones too. So -108 is -4 *
  // 32 + 20, which is entry 20 of the fourth list below 10000, and -33 is -2 * 32 + 31, in list
  // 9998.
  const struct {
    int16_t id, base;
    const char* expected;
  } cases[] = {
      {31, kGeneralTextBase, "fixture general 31"},   // entry 31 of list 256
      {32, kGeneralTextBase, "fixture general 32"},   // entry 0 of list 257
      {-1, kErrorTextBase, "fixture error -1"},       // entry 31 of list 9999
      {-108, kErrorTextBase, "fixture error -108"},   // entry 20 of list 9996
      {0, 300, "fixture string 0"},
      {4, 300, "fixture string 4"},
      {33, kGeneralTextBase, "<null>"},               // beyond the list's count
      {-33, kErrorTextBase, "<null>"},                // a list that does not exist
  };
  for (const auto& c : cases) EXPECT_EQ(text(GetOneString(c.id, c.base)), c.expected) << c.id << " of " << c.base;
}

TEST_F(Messages, AListOfFiveStringsHasNoEntriesFrom5To31) {
  for (int16_t entry = 5; entry < 32; ++entry) EXPECT_EQ(GetOneString(entry, 300), nullptr) << entry;
}

TEST_F(Messages, CodesWithoutATextUseTheGeneralErrorText) {
  EXPECT_EQ(text(oErrorString(13097)), "fixture error 13097");
  EXPECT_EQ(text(oErrorString(13001)), "fixture error code 13001");
  EXPECT_EQ(text(oErrorString(-32768)), "fixture error code -32768");
}

TEST_F(Messages, GeneralMessagesComeFromTheirOwnFamily) {
  EXPECT_EQ(text(oGetString(31)), "fixture general 31");
  EXPECT_EQ(oGetString(13097), nullptr);
}

TEST(ApplicationMessages, GeneralTextMissingStillGivesTheCode) {
  // With no resource file open the general error text cannot be found either, and the code must
  // still reach the user.
  oCloseResourceFile();
  EXPECT_EQ(std::string(oErrorString(13129)), "Error 13129");
}

TEST(ApplicationMessages, TheProgramsOwnTextsAreThere) {
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
  for (int16_t code : {13091, 13092, 13097, 13129, 13134, 13136, 13140, 13172, 13175, 13176, -43, -108}) {
    const char* own = GetOneString(code, kErrorTextBase);
    EXPECT_TRUE(own && *own) << "no text for " << code;
  }
  mInitErrors();
  // rfind with position 0 matches only at the start, so this tests the beginning of the string.
  EXPECT_EQ(productVersion.rfind("Zelkovar ", 0), 0u) << productVersion;
  oCloseResourceFile();
}
}  // namespace
