// The record reader: dispatch by key, skipping with continuation lines,
// closing the stream, and the size of the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/istream.h"
#include "base/records.h"
#include "support/runtime.h"

namespace {
// Handlers are plain functions that get nothing but the stream, so what they read has to be
// collected in a global.
std::vector<std::string> seen;
int closes = 0;

// A memory stream that counts its closing.
class CountedStream : public oIMemoryStream {
 public:
  using oIMemoryStream::oIMemoryStream;
  void close() override {
    ++closes;
    oIMemoryStream::close();
  }
};

// Each tag makes a separate function, so the log tells which handler ran. The key has been read by
// then, and the line starts with the blank after it.
template <char Tag>
void recordLine(oIStream* in) {
  char line[100];
  in->getLine(line, sizeof line, '\n');
  seen.push_back(std::string(1, Tag) + line);
}

void failing(oIStream*) { oError(13200); }

class Records : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The registry is global, so handlers left by one test would answer in the next.
    oResetReader();
    seen.clear();
    closes = 0;
  }
  void TearDown() override {
    oResetReader();
    ModelTest::TearDown();
  }
  int16_t read(const std::string& text) {
    // Gives the number of the error raised while reading, or 0 if there was none.
    return oPROTECT(oUseReader(new CountedStream(text.data(), static_cast<int32_t>(text.size()))));
  }
};

TEST_F(Records, UnknownRecordsAreSkippedWithTheirContinuationLines) {
  oInstallReaderHandler("Cb", recordLine<'b'>);
  oInstallReaderHandler("Cs", recordLine<'s'>);
  // A line that starts with a blank or a tab continues the record before it and is skipped with
  // it. Empty lines between records are passed over.
  EXPECT_EQ(read("Cb one\n\n\nXx skipped\n\tcontinued\n more\nCs two\nYy last\n"), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"b one", "s two"}));
  EXPECT_EQ(closes, 1);
}

TEST_F(Records, AKeyMayBeWrittenAfterPercentSigns) {
  oInstallReaderHandler("Cb", recordLine<'b'>);
  // The first line ends in a carriage return and a newline, neither of which reaches the log, and
  // the last has no line end at all.
  EXPECT_EQ(read("%%Cb x\r\nCb y"), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"b x", "b y"}));
}

TEST_F(Records, OnlyTheFirstHandlerOfAKeyIsCalled) {
  // Only the first two characters count as the key, so this handler is registered for Cb too.
  oInstallReaderHandler("Cbxx", recordLine<'1'>);
  oInstallReaderHandler("Cb", recordLine<'2'>);
  EXPECT_EQ(read("Cb a\n"), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"1 a"});
}

TEST_F(Records, AnEmptyStreamIsClosed) {
  EXPECT_EQ(read(""), 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(Records, ErrorsPassThroughAfterTheStreamIsClosed) {
  // A skipped record must have a line end, although a handled one may do without.
  EXPECT_EQ(read("Zz no line end"), kErrBadStreamData);
  EXPECT_EQ(closes, 1);
  oInstallReaderHandler("Ee", failing);
  EXPECT_EQ(read("Ee\n"), 13200);
  EXPECT_EQ(closes, 2);
}

TEST_F(Records, TheRegistryHoldsSixtyThreeEntries) {
  // Repeating a key still takes up an entry, so the same handler can fill the registry.
  for (int i = 0; i < kMaxReaderHandlers; ++i) oInstallReaderHandler("Cb", recordLine<'b'>);
  EXPECT_DEATH(oInstallReaderHandler("Cb", recordLine<'b'>), "failed assertion");
}
}  // namespace
