// The crash reporter: the texts of the report page, and whole crashes of a
// child process that the program itself turns into a report page.
#include "base/crashreport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
using CrashPage = ModelTest;

TEST_F(CrashPage, EscapingTouchesOnlyAnglesAndQuotes) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {{"a<b>c", "a&lt;b&gt;c"}, {"say \"x\"", "say &quot;x&quot;"}, {"A & B", "A & B"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(EscapeHtml(c.text), c.escaped);
}

TEST_F(CrashPage, TheMachineDescriptionDropsSerialNumbersAndEmptyLines) {
  // Lines are trimmed at the front, and the word "serial" drops a line in either case and at any
  // place in it, as "board serial" shows.
  EXPECT_EQ(oFilterMachineFacts("  Model Name: Box\n\nSerial Number: C02X\nHardware UUID: 1234\n"
                                "\t Cores: 8\nboard serial: 77\n"),
            "Model Name: Box\nCores: 8\n");
  EXPECT_EQ(oMachineDescription().find("\n\n"), std::string::npos);
}

TEST_F(CrashPage, PlaceholdersAreReplacedEverywhereInOnePass) {
  CrashReporter reporter;
  reporter.platformInfo = "cpu <fast> & \"big\"";
  // The placeholder inside this value must reach the page as it stands: text that was put in is
  // not searched again. The angles are escaped here, whereas the dump information below goes in as
  // markup.
  reporter.productCrashInfo = "frame <1> $loggedInfo$";
  reporter.loggedInfo = "LOGGED";
  reporter.dumpfileInfo = "<b>dump</b>";
  // The space in the folder name has to become %20 in the base address made from this path.
  reporter.modelFilename = oFilename(0, 0, "/opt/z z/crash.html");
  const std::string savedVersion = productVersion;
  productVersion = "Zelkovar <test>";
  const std::string page = oFillCrashPage(
      "$productVersion$|$productVersion$|$platformInfo$|$crashReport$|$loggedInfo$|$dumpfileInfo$|<!-- BASE -->",
      reporter);
  productVersion = savedVersion;
  EXPECT_EQ(page,
            "Zelkovar &lt;test&gt;|Zelkovar &lt;test&gt;|cpu &lt;fast&gt; & &quot;big&quot;|"
            "frame &lt;1&gt; $loggedInfo$|LOGGED|<b>dump</b>|<base href=\"file:///opt/z%20z/crash.html\"/>");
}

// --- Whole crashes ---------------------------------------------------------

std::string programFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Each crash happens in a child process made by EXPECT_EXIT. The child inherits the folder, helper
// and record set here, and the files it leaves are what the test examines afterwards.
class Crashes : public ModelTest {
 protected:
  // This has to stay the first member, since the two paths below are initialised from it in order
  // of declaration.
  TempHome home;
  const std::string folder = home.at("crash");
  const std::string record = home.at("launches");

  void SetUp() override {
    ModelTest::SetUp();
    std::filesystem::create_directories(folder);
    oSetCrashFolder(folder);
    oSetCrashHelperProgram(programFolder() + "/zelkovar");
    oSetCrashLaunchRecord(record);
  }
  void TearDown() override {
    // The settings belong to the whole process and would otherwise point later tests at a folder
    // that is gone.
    oSetCrashFolder("/tmp");
    oSetCrashHelperProgram("");
    oSetCrashLaunchRecord("");
    ModelTest::TearDown();
  }

  // The files of the crash folder whose names begin with the stem.
  std::vector<std::string> filesOf(const std::string& stem) const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      // Searching backwards from position 0 can match only at the start of the name.
      if (e.path().filename().string().rfind(stem, 0) == 0) found.push_back(e.path().string());
    }
    return found;
  }

  // The launches the helper recorded, waiting a little for the first.
  std::string launches() const {
    // The wait ends after 100 rounds of 50 ms, about five seconds, so a launch that never happens
    // does not hang the test.
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadFile(record);
  }
};

[[noreturn]] void crashWith(int signum) {
  // The reporter has to be in scope when the signal comes; nothing else in this function prepares
  // for the crash.
  mCrashReporter reporter;
  if (signum == SIGSEGV) {
    // Making both the pointer and its target volatile keeps the compiler from dropping or
    // reasoning away the store through null.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  }
  raise(signum);
  // This is reached only if the signal did not end the process, and the normal exit then fails the
  // KilledBySignal check.
  _exit(0);
}

TEST_F(Crashes, ASegmentViolationWritesTheLogAndTheReportPageAndStillEndsTheProgram) {
  // The pattern is matched against the child's standard error; its six dots stand for the part of
  // the log's name that varies.
  EXPECT_EXIT(crashWith(SIGSEGV), testing::KilledBySignal(SIGSEGV), "Crash report put in .*/ZKError-......\\.cr");
  const std::vector<std::string> logs = filesOf("ZKError-");
  const std::vector<std::string> pages = filesOf("ZKCrashReport-");
  ASSERT_EQ(logs.size(), 1u);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(launches(), "file://" + pages[0] + "\n") << "the page is opened, here recorded";

  const std::string log = ReadFile(logs[0]);
  EXPECT_EQ(log.rfind("Fatal Error: Segment Violation:\n", 0), 0u) << log;
  EXPECT_NE(log.find(" [0x"), std::string::npos) << "a stack listing follows";
  const std::string page = ReadFile(pages[0]);
  // The page holds the log in escaped form, so the log is escaped the same way before the search.
  EXPECT_NE(page.find(EscapeHtml(log)), std::string::npos);
  EXPECT_NE(page.find("Zelkovar for Linux"), std::string::npos) << "the version";
  EXPECT_EQ(page.find("$crashReport$"), std::string::npos);
}

TEST_F(Crashes, OtherSignalsNameThemselvesInTheHeader) {
  // The number in the first header is that of SIGHUP, which is 1; SIGABRT has a text of its own.
  const struct {
    int signum;
    const char* header;
  } cases[] = {{SIGHUP, "Signal Intercepted: 1\n"}, {SIGABRT, "Program Terminating.\n"}};
  for (const auto& c : cases) {
    EXPECT_EXIT(crashWith(c.signum), testing::KilledBySignal(c.signum), "");
    const std::vector<std::string> logs = filesOf("ZKError-");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadFile(logs[0]).rfind(c.header, 0), 0u) << c.header;
    // The folder is emptied because the next case again expects to find exactly one log.
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e.path());
  }
}

TEST_F(Crashes, WithoutTheModelPageNoPageIsMadeAndTheSignalStillEndsTheProgram) {
  // This folder is never created, so no model page can be found there. The variable is set before
  // the child starts, which therefore inherits it.
  ScopedEnv noModel("ZELKOVAR_RESOURCES", home.at("empty"));
  EXPECT_EXIT(crashWith(SIGSEGV), testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(filesOf("ZKError-").size(), 1u);
  EXPECT_TRUE(filesOf("ZKCrashReport-").empty());
  EXPECT_FALSE(std::filesystem::exists(record));
}
}  // namespace
