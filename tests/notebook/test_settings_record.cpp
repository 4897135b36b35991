/*
 * Checks the text record that holds a notebook's settings, both as WriteOutPrefs writes it and as
 * ReadPrefsFields reads it back. recordOf gives the record as a string; tests cut or replace its
 * fields by position, and readInto feeds the result to the reader through the global getstream.
 * Records cut short or holding values of older programs show which defaults and corrections the
 * reader applies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/fonttable.h"
#include "base/istream.h"
#include "base/memory.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "notebook/fields.h"
#include "notebook/settingsrecord.h"
#include "notebook/textwriter.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"

namespace {
class SettingsRecord : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    // A short header without spaces keeps the header a single field for fieldsOf and gives the
    // tests a fixed text, m"H", to search for.
    std::strcpy(prefs.printoutHeader, "H");
  }
  void TearDown() override {
    oUseQorbel = 0;
    PrefsTest::TearDown();
  }

  static std::string recordOf(const Prefs& p) {
    return WrittenText([&] { WriteOutPrefs(&p); });
  }

  // The fields of the record, "~f?" being the first.
  static std::vector<std::string> fieldsOf(const std::string& record) {
    // Fields are split at white space, so a header with a space in it would count as several and
    // shift the numbers after it.
    std::istringstream in(record);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
  }

  static std::string join(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& f : fields) text += f + " ";
    return text + "\n";
  }

  // Reads a record's text (from its letter on) into a fresh record.
  int16_t readInto(Prefs* into, const std::string& record) {
    // The two characters "~f" are cut off, as the reader starts behind them. The stream reads from
    // this string, which therefore has to outlive it.
    const std::string fields = record.substr(2);
    getstream = oNewIMemoryStream(fields.data(), static_cast<int32_t>(fields.size()));
    // oPROTECT turns a raised error into a return value, so the stream is closed and getstream
    // reset after a failure too.
    const int16_t error = oPROTECT(ReadPrefsFields(into));
    getstream->close();
    getstream = nullptr;
    return error;
  }

  // The record with field n (counted from 1) replaced.
  std::string withField(int n, const std::string& value) {
    std::vector<std::string> fields = fieldsOf(recordOf(prefs));
    fields[n - 1] = value;
    return join(fields);
  }

  Prefs read;
};

TEST_F(SettingsRecord, DefaultSettingsWriteTheirFieldsLineByLine) {
  const std::string record = recordOf(prefs);
  EXPECT_EQ(record.substr(0, record.find('\n') + 1), "~f? 14 12 10\n");
  // In the numbering of withField, the 15 here is field 25 (digits), 468 is field 34 (comWidth)
  // and the header is field 35.
  EXPECT_NE(record.find(" \"Times\" ? ? ? 1 ? 1 1\n\"Times\" 12 ? ? 15 0 c n 100 0 0 0 k 468\nm\"H\"\n? 1 "),
            std::string::npos)
      << record;
  EXPECT_EQ(record.substr(record.size() - 15), "? ? ? ? ? ? ? \n");
}

TEST_F(SettingsRecord, WhatIsWrittenReadsBackTheSame) {
  prefs.digits = 12;
  prefs.ZKEmbedFonts = 2;
  prefs.showIcons = 4;
  std::strcpy(prefs.arbRealName, "C");
  prefs.axisColor = {1, 2, 3, 255};
  prefs.pageBorders = {10, 20, 30, 40, 0, 0};
  ASSERT_EQ(readInto(&read, recordOf(prefs)), 0);
  // Two equal records cannot show a setting that was never written, so two of the settings are
  // also compared directly.
  EXPECT_EQ(read.ZKEmbedFonts, 2);
  EXPECT_EQ(read.pageBorders.top, 20);
  EXPECT_EQ(recordOf(read), recordOf(prefs));
}

TEST_F(SettingsRecord, TheCommentFontAlwaysReadsBackAsTimes12) {
  std::strcpy(prefs.comFamily, "Courier");
  prefs.comSize = 9;
  // The test sees just the round trip, so it does not tell whether the writer or the reader puts
  // Times 12 in.
  ASSERT_EQ(readInto(&read, recordOf(prefs)), 0);
  EXPECT_STREQ(read.comFamily, "Times");
  EXPECT_EQ(read.comSize, 12);
}

TEST_F(SettingsRecord, FieldsOfOlderProgramsAreMendedAsTheyAreRead) {
  const struct {
    int field;
    const char* value;
    // digits is a member of EngineSettings, a base of Prefs, and a pointer to a base's member
    // converts to this type.
    int32_t Prefs::*setting;
    int32_t expected;
  } cases[] = {
      {6, "1", &Prefs::showIcons, 3},
      {25, "14", &EngineSettings::digits, 15},
      {25, "19", &EngineSettings::digits, 15},
      {25, "13", &EngineSettings::digits, 13},
      {34, "15", &Prefs::comWidth, 468},
      {34, "20", &Prefs::comWidth, 20},
  };
  for (const auto& c : cases) {
    // Fresh settings for each row, so that no value read for an earlier row is taken for this
    // one's.
    Prefs into;
    ASSERT_EQ(readInto(&into, withField(c.field, c.value)), 0) << c.field;
    EXPECT_EQ(into.*(c.setting), c.expected) << "field " << c.field << " = " << c.value;
  }
}

TEST_F(SettingsRecord, WithoutKeyFieldsTheLaterSettingsTakeTheirDefaults) {
  std::vector<std::string> fields = fieldsOf(recordOf(prefs));
  // The record keeps its first 37 fields, and the four "?" after them stand where the four keys
  // are read.
  fields.resize(37);
  for (int i = 0; i < 4; ++i) fields.push_back("?");
  // Set after the record was taken, these zeros are not in it; the 1s read below show that the
  // defaults do not come from prefs.
  prefs.autoReManipulate = 0;
  prefs.guessDefinitions = 0;
  ASSERT_EQ(readInto(&read, join(fields)), 0);
  EXPECT_EQ(read.ReturnKey, 0x6641);
  EXPECT_EQ(read.EnterKey, 0x6642);
  EXPECT_EQ(read.ShReturnKey, 0x6603);
  EXPECT_EQ(read.ShEnterKey, 0x6642);
  EXPECT_EQ(read.autoReManipulate, 1);
  EXPECT_EQ(read.guessDefinitions, 1);
  EXPECT_EQ(read.saveGraphDataCache, 1);
}

TEST_F(SettingsRecord, AnAbsentSavingGroupGivesItsDefaultsAndStopsTheFields) {
  std::vector<std::string> fields = fieldsOf(recordOf(prefs));
  fields.resize(48);
  fields.push_back("?");
  // Both start at the opposite of their defaults, so the checks below prove that the reader set
  // them.
  read.autoSaveMode = 1;
  read.guessDefinitions = 0;
  ASSERT_EQ(readInto(&read, join(fields)), 0);
  EXPECT_EQ(read.autoSaveMode, 0);
  EXPECT_EQ(read.guessDefinitions, 1);
  EXPECT_EQ(read.saveGraphDataCache, 1);
  EXPECT_EQ(read.comImSave, 2);
}

TEST_F(SettingsRecord, TheHeaderEscapesEveryByteThatWouldNotReadBackAsItself) {
  // An escape is a backslash and two letters, one for each half of the byte, counted from a = 0:
  // 0x22 gives cc, 0x5C gives fm and 0x8E gives io.
  const struct {
    const char* header;
    const char* written;
  } cases[] = {
      {"Page 1", "m\"Page 1\""},
      {"\x8E", "m\"\\io\""},
      {"a\"b", "m\"a\\ccb\""},
      {"a\\b", "m\"a\\fmb\""},
  };
  for (const auto& c : cases) {
    std::strcpy(prefs.printoutHeader, c.header);
    EXPECT_EQ(WrittenText([&] { WriteOutPrintHeader(&prefs); }), c.written);
    ASSERT_EQ(readInto(&read, recordOf(prefs)), 0) << c.header;
    EXPECT_STREQ(read.printoutHeader, c.header);
  }
}

TEST_F(SettingsRecord, ALongHeaderIsWrittenOnSeveralLines) {
  std::memset(prefs.printoutHeader, 'x', 99);
  prefs.printoutHeader[99] = 0;
  const std::string record = recordOf(prefs);
  // The 99 characters are split as 61 + 38. With m, the quote and the closing backslash the first
  // line is 64 characters long, and the reader joins the parts again.
  EXPECT_NE(record.find(std::string(61, 'x') + "\\\n" + std::string(38, 'x') + "\""), std::string::npos);
  ASSERT_EQ(readInto(&read, record), 0);
  EXPECT_STREQ(read.printoutHeader, prefs.printoutHeader);
}

TEST_F(SettingsRecord, AHeaderThatStartsALineIsAnError) {
  std::string record = recordOf(prefs);
  // The header's four characters give way to a line break, so the reader meets a new line where
  // the header should begin.
  const size_t header = record.find("m\"H\"");
  record.replace(header, 4, "\n");
  EXPECT_EQ(readInto(&read, record), 13339);
}

TEST_F(SettingsRecord, OlderDocumentsHoldThePlainHeaderAlone) {
  // The application's resources are opened for the default header expected at the end, and closed
  // again by the test itself.
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  std::string record = recordOf(prefs);
  record.replace(record.find("m\"H\""), 4, "Old");
  ASSERT_EQ(readInto(&read, record), 0);
  EXPECT_STREQ(read.printoutHeader, "Old");
  record.replace(record.find("Old"), 3, "?");
  ASSERT_EQ(readInto(&read, record), 0);
  EXPECT_STREQ(read.printoutHeader, "Zelkovar notebook") << "the default header";
  oCloseResourceFile();
}
}  // namespace
