/*
 * Feeds short texts to the functions that read a document's numbers, strings and version record,
 * and checks the values, errors and warnings they give. read() puts a text behind the global
 * getstream, and the calls after it take the fields one by one from where the last one stopped.
 * ReadVersion also sets global version flags that change later reading, until ForgetVersion clears
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/construct.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"

namespace {
constexpr int16_t kMalformed = 13136;

class Fields : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  // The stream, the option flag and the version flags are global, so they are reset here;
  // otherwise they would carry over into the next test.
  void TearDown() override {
    oCloseResourceFile();
    if (getstream) getstream->close();
    getstream = nullptr;
    ReadingWithOption = false;
    ForgetVersion();
    PrefsTest::TearDown();
  }

  // The text is kept in a member so that the bytes handed to the stream outlast this call. A
  // stream still open is not closed here, which is why the loops below close theirs after each
  // case.
  void read(const std::string& text) {
    input = text;
    getstream = oNewIMemoryStream(input.data(), static_cast<int32_t>(input.size()));
  }

  template <class Read>
  int16_t errorOf(Read readField) {
    // oPROTECT turns an error raised while reading into a code that the test can compare.
    return oPROTECT(readField());
  }

  std::string input;
};

TEST_F(Fields, NumbersAreDecimalFieldsBetweenBlanks) {
  read("  12\n-7 ? 300000\r9");
  EXPECT_EQ(GetShort(0, 100), 12);
  EXPECT_EQ(GetShort(-10, 10), -7);
  EXPECT_EQ(GetShort(1, 2), 1) << "? reads as the lowest value";
  EXPECT_EQ(GetLong(0, 1000000), 300000);
  EXPECT_EQ(GetShort(0, 9), 9) << "the end of input ends the last field";
}

TEST_F(Fields, AMalformedFieldIsAnError) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"5 ", "out of range"},
      {"x1 ", "not a number"},
      {"3x ", "letters after the digits"},
      {"- ", "a sign alone"},
      {"", "the end of input"},
      {"1234567890123456 ", "too long"},
  };
  // The range is 0 to 3. The 3 of "3x" would fit, so there it is the letter that makes the field
  // malformed.
  for (const auto& c : cases) {
    read(c.text);
    EXPECT_EQ(errorOf([] { GetShort(0, 3); }), kMalformed) << c.why;
    getstream->close();
    getstream = nullptr;
  }
}

TEST_F(Fields, WithTheOptionFlagRangesClampAndLongFieldsAreCut) {
  ReadingWithOption = true;
  // With the flag set, 5 becomes 3 and -9 becomes 0, each the nearest end of its range. The rest
  // of the 16-digit field must be skipped too, or the last call would read its leftover digits
  // instead of 2.
  read("5 -9 1234567890123456 2");
  EXPECT_EQ(GetShort(0, 3), 3);
  EXPECT_EQ(GetShort(0, 3), 0);
  EXPECT_EQ(GetShort(0, 32767), 32767) << "cut to its first digits, then clamped";
  EXPECT_EQ(GetShort(0, 3), 2) << "reading goes on after the cut field";
}

TEST_F(Fields, StringsAreQuotedOrRunToABlank) {
  read("\"Times New Roman\" next Courier x");
  char buf[100];
  LayoutString(buf, sizeof buf);
  EXPECT_STREQ(buf, "Times New Roman");
  LayoutString(buf, sizeof buf);
  EXPECT_STREQ(buf, "next");
  LayoutString(buf, sizeof buf);
  EXPECT_STREQ(buf, "Courier");
}

TEST_F(Fields, AStringThatFillsItsBufferIsAnError) {
  read("Helvetica ");
  // Nine letters cannot fit in five chars; the string is refused, not cut short.
  char buf[5];
  EXPECT_EQ(errorOf([&] { LayoutString(buf, sizeof buf); }), kMalformed);
}

// The program's version is 300 (general string 628, "3.0.0").
TEST_F(Fields, TheProgramsVersionComesFromItsVersionString) {
  EXPECT_EQ(ProgramVersionText(), "300");
  EXPECT_EQ(ProgramVersionNumber(), 300);
}

TEST_F(Fields, ADocumentForANewerProgramIsReadAfterAWarning) {
  // The second number decides, not the first: 310 250 is read silently by program 300, while 310
  // 310 asks for a newer one and warns once. Letters after the digits, as in 312b4, do no harm.
  const struct {
    const char* record;
    size_t messages;
  } cases[] = {
      {"310 250\n", 0},
      {"310 310\n", 1},
      {"300 300\n", 0},
      {"312b4 200\n", 0},
  };
  for (const auto& c : cases) {
    dialogs.messages.clear();
    read(c.record);
    ReadVersion();
    EXPECT_EQ(dialogs.messages.size(), c.messages) << c.record;
    if (c.messages) {
      EXPECT_EQ(dialogs.messages[0].text, oErrorString(13337));
    }
    getstream->close();
    getstream = nullptr;
  }
}

TEST_F(Fields, OldDocumentsReadWithTheirOwnRules) {
  read("99\n");
  ReadVersion();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13338));
  EXPECT_TRUE(Version100 == false && Version110 && Version150);
}

TEST_F(Fields, Version150BindsDotAndCrossProductsTighterUntilItIsForgotten) {
  // Reading 150 raises the precedence of both products from 54 to 72, and ForgetVersion must bring
  // it back for documents read later.
  read("150 ");
  ReadVersion();
  EXPECT_EQ(VersionReadIn, 150);
  EXPECT_EQ(GetPreced('d'), 72);
  EXPECT_EQ(GetPreced('c'), 72);
  ForgetVersion();
  EXPECT_EQ(GetPreced('d'), 54);
  EXPECT_FALSE(Version150);
}
}  // namespace
