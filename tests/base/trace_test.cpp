/*
 * Checks the trace log: where messages go, how they end, and when a prefix is written. A Capture
 * stands in for the log file, so a test can read what arrived and see whether the stream was
 * closed. The file, the options and the prefix are state shared by the whole process, which
 * TearDown puts back after each test. Once a file is set the log owns it and closes it when null
 * is passed; without a file, messages go to standard error.
 */
#include "base/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A stream whose bytes collect in a string and whose closing is recorded.
struct Capture {
  std::string text;
  bool closed = false;
  FILE* stream = nullptr;

  // fopencookie, a GNU extension, makes a stream whose writes and closing call these functions.
  // The stream keeps this object's address, so the object must neither move nor be copied.
  Capture() {
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* buf, size_t size) -> ssize_t {
      static_cast<Capture*>(cookie)->text.append(buf, size);
      return static_cast<ssize_t>(size);
    };
    io.close = [](void* cookie) {
      static_cast<Capture*>(cookie)->closed = true;
      return 0;
    };
    stream = fopencookie(this, "w", io);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture() {
    // The log may have closed the stream already, and closing it twice is undefined.
    if (!closed) std::fclose(stream);
  }
};

// The captures outlive TearDown, which closes the one still set as the file.
class TraceLog : public testing::Test {
 protected:
  Capture log;
  Capture other;

  void TearDown() override {
    oTraceFile(nullptr);
    oTraceSetOptions(oTraceNone);
    oTracePrefix("");
  }
};

TEST_F(TraceLog, GoesToStandardErrorUntilAFileIsSet) {
  testing::internal::CaptureStderr();
  oTrace("unknown option: %s", "-x");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unknown option: -x\n");
  EXPECT_EQ(ZKDebugStream, stderr);
}

struct LineCase {
  const char* first;
  const char* second;
  const char* expected;
};

TEST_F(TraceLog, EndsEachMessageWithALineFeedUnlessTheFormatEndsInATab) {
  const LineCase cases[] = {
      {"a\t", "b", "a\tb\n"},
      {"a", "b", "a\nb\n"},
      {"%d\t", "%d", "1\t2\n"},
      {"", "", "\n\n"},
  };
  oTraceFile(log.stream);
  for (const LineCase& c : cases) {
    log.text.clear();
    // Formats without a conversion get the number too; printf-style functions ignore surplus
    // arguments.
    oTrace(c.first, 1);
    oTrace(c.second, 2);
    EXPECT_EQ(log.text, c.expected) << c.first << "|" << c.second;
  }
}

TEST_F(TraceLog, LooksAtTheFormatNotTheFormattedTextForTheTab) {
  oTraceFile(log.stream);
  // The format ends in s and only the inserted text ends in a tab, so a line feed follows all the
  // same.
  oTrace("%s", "x\t");
  EXPECT_EQ(log.text, "x\t\n");
}

TEST_F(TraceLog, WritesEachMessageAtOnce) {
  oTraceFile(log.stream);
  oTrace("first\t");
  // Read without flushing or closing the stream, so the text is here only if the log flushed it
  // itself.
  EXPECT_EQ(log.text, "first\t");
}

TEST_F(TraceLog, WritesThePrefixOnlyWhenTheApplicationIsShown) {
  oTraceFile(log.stream);
  oTracePrefix("[zk] ");
  oTrace("hidden");
  oTraceSetOptions(oTraceShowThread);
  oTrace("thread");
  // Setting options returns the previous ones. The thread option alone brought no prefix, as the
  // expected text shows.
  EXPECT_EQ(oTraceSetOptions(oTraceShowApplication), oTraceShowThread);
  oTrace("one");
  oTrace("two");
  EXPECT_EQ(log.text, "hidden\nthread\n[zk] one\n[zk] two\n");
}

TEST_F(TraceLog, KeepsThePrefixOnNullAndTruncatesItTo127Characters) {
  oTraceFile(log.stream);
  oTraceSetOptions(oTraceShowApplication);
  oTracePrefix("p:");
  oTracePrefix(nullptr);
  oTrace("m");
  // 200 characters go in and the first 127 are kept; the message follows directly after them.
  oTracePrefix(std::string(200, 'x').c_str());
  oTrace("m");
  EXPECT_EQ(log.text, "p:m\n" + std::string(127, 'x') + "m\n");
}

TEST_F(TraceLog, StoresAndReturnsTheOptions) {
  EXPECT_EQ(oTraceGetOptions(), oTraceNone);
  EXPECT_EQ(oTraceSetOptions(oTraceShowThread), oTraceNone);
  EXPECT_EQ(oTraceGetOptions(), oTraceShowThread);
}

TEST_F(TraceLog, KeepsTheFirstFileAndClosesItOnNull) {
  oTraceFile(log.stream);
  // While a file is set another one is ignored and not taken over, so it stays open and belongs to
  // the caller.
  oTraceFile(other.stream);
  oTrace("to the first");
  EXPECT_EQ(log.text, "to the first\n");
  EXPECT_EQ(other.text, "");
  EXPECT_FALSE(other.closed);

  oTraceFile(nullptr);
  EXPECT_TRUE(log.closed);
  EXPECT_FALSE(other.closed);
  EXPECT_EQ(ZKDebugStream, stderr);

  oTraceFile(other.stream);
  oTrace("to the second");
  EXPECT_EQ(other.text, "to the second\n");
}

TEST_F(TraceLog, NullWithoutAFileLeavesStandardErrorOpen) {
  oTraceFile(nullptr);
  // F_GETFD fails with -1 on a closed descriptor, so any other result shows that standard error is
  // still open.
  EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
  testing::internal::CaptureStderr();
  oTrace("still here");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "still here\n");
}

}  // namespace
