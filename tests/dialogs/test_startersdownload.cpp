// The starter notebooks' download window on the dialog runtime (headless,
// scripted clicks and keys) against a loopback server the test starts:
// what it fetches, its bar, its buttons and keys, and what it leaves in
// the user folder.
#include "dialogs/startersdownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/dialoghost.h"
#include "base/events.h"
#include "platform/eventqueue.h"
#include "platform/resources.h"
#include "platform/surface.h"
#include "shell/dialogs.h"
#include "support/loopserver.h"
#include "support/runtime.h"
#include "support/tempfolder.h"
#include "documentsupport/runtime_fixture.h"

namespace {
namespace fs = std::filesystem;
// Item numbers in the window: clicks are aimed at the first four, the status text is read from the
// fifth and the bar's bounds come from the sixth.
constexpr int16_t kBasic = 1, kFull = 2, kCancel = 3, kDone = 4, kStatus = 5, kBar = 6;
constexpr const char* kBasicPath = "/starters/StartersBasic.zip";
constexpr const char* kFullPath = "/starters/StartersFull.zip";
// Each counted wait sleeps for at least a millisecond, so a run gets at least 20 seconds before
// runWindow reports it as stuck.
constexpr int kMostIdles = 20000;  // a millisecond apart
// This is compared as the beginning of the status, so the text may go on after it. kStopped has to
// match the whole status, and kUnchanged may stand anywhere in a failure message.
constexpr const char* kInstalled = "The new starter notebooks are in the folder";
constexpr const char* kStopped = "The download was stopped. Your starter notebooks were not changed.";
constexpr const char* kUnchanged = "Your starter notebooks were not changed.";

// A folder entry, a short notebook and a longer one in a subfolder, so that unpacking has to make
// folders at two levels. The tests read both files back and work out the expected fraction from
// the size of the returned string.
std::string goodArchive() {
  return MakeZip({{"Starters/", "", 'd'},
                  {"Starters/Basic Algebra.vsk", "algebra notebook"},
                  {"Starters/Graphs/Curves.vsk", std::string(6000, 'c')}});
}

// Fixture for a user folder that already holds a Starters folder with one notebook. A test first
// calls serve, which puts the server's address into the resource file, and then runWindow, which
// returns when the window has ended; the files are checked after that.
class DownloadWindow : public OnTheRuntime<ModelTest> {
 protected:
  void SetUp() override {
    OnTheRuntime::SetUp();
    // The notebook stands for the user's own work: after a stop or a failure it must still read
    // "mine", and after an installation it must be found in Starters-old.
    WriteFile(user("Starters/Mine.vsk"), "mine");
  }
  void TearDown() override {
    // Closes the file that serve opened before the base class tears down, in the reverse order of
    // the set-up.
    oCloseResourceFile();
    OnTheRuntime::TearDown();
  }
  std::string user(const std::string& relative = "") const { return home.at("data/Zelkovar/" + relative); }
  // Names of the direct entries, sorted because a directory iterator gives them in no fixed order.
  // Comparing the whole list also catches temporary files left behind.
  std::vector<std::string> userEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(user())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Serves the answers and makes the resource file in force name the
  // server, as a setting of the file does.
  void serve(const std::map<std::string, LoopAnswer>& answers) {
    // Replaces the server of an earlier call, so a test can serve anew for each case and finds
    // only that case's requests in it.
    server.emplace(answers);
    // A fatal assertion leaves only this function, which is why the callers wrap serve in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_FALSE(server->address().empty());
    const std::string resources = home.at("Zelkovar.rsrc");
    WriteFile(resources, ResourcesWithServer(server->address()));
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(resources, &error)) << error;
  }
  // Runs the window; at each wait that found no event the step plays the
  // next move (idle counts the waits). Stuck for too long, Cancel ends it.
  void runWindow(const std::function<void(int idle)>& step) {
    int idles = 0;
    // The handler refers to locals of this function and to the caller's step. That holds because
    // the dialog call below returns only after the window has ended, and the handler is removed
    // right after it.
    watching.onIdle = [&]() {
      // Waits without a dialog are neither counted nor passed on, so a step can use mTheDialog and
      // its items.
      if (!mTheDialog) return;
      // Gives the server and the download time to get on; without it the count could run out
      // before an answer came.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (++idles > kMostIdles) {
        // A non-fatal failure, since the handler must go on to queue the click on Cancel that lets
        // the window end.
        ADD_FAILURE() << "the window did not end";
        oQueueEvent(clickOn(kCancel));
        return;
      }
      step(idles);
    };
    oStartDownloadDialog();
    watching.onIdle = nullptr;
  }
  // Queues a key press for the open dialog's window, so it may be called only from a step. The
  // cast is there because the bitwise or yields an int.
  static void press(uint8_t c, uint16_t modifiers = 0) {
    oEventRecord e;
    e.what = kKeyDown;
    e.message = c;
    e.modifiers = static_cast<uint16_t>(kButtonUp | modifiers);
    e.window = mTheDialog->window;
    oQueueEvent(e);
  }
  static std::string status() { return oGetDText(kStatus); }
  // Of the bar's inside, the share of its columns whose middle pixel is dark.
  static double darkShare() {
    const oSurfacePixels px = oGetSurfacePixels(oGetBackend().windowStore(mTheDialog->window));
    const oZone bar = mDialogItemOf(kBar).bounds;
    // One row through the middle of the bar, two pixels in from either end so that the frame is
    // not counted.
    const int y = (bar.top + bar.bottom) / 2, left = bar.left + 2, right = bar.right - 2;
    int dark = 0;
    for (int x = left; x < right; ++x) {
      const uint8_t* p = px.data + y * px.stride + 4 * x;
      // A pixel is dark when the smallest of its first three bytes is below 160, so a strongly
      // coloured fill counts as well: 40, 90, 200 is dark, 200, 200, 200 is not.
      dark += std::min({p[0], p[1], p[2]}) < 160;
    }
    return static_cast<double>(dark) / (right - left);
  }

  TempHome home;
  // Empty until serve is called, since the server is built from the answers of the test.
  std::optional<LoopServer> server;
};

struct SetCase {
  int16_t button;
  const char* path;
  const char* kept;
};

TEST_F(DownloadWindow, EachSetFetchesItsArchiveAndTurnsTheFolders) {
  const SetCase cases[] = {{kBasic, kBasicPath, "StartersBasic.zip"}, {kFull, kFullPath, "StartersFull.zip"}};
  for (const SetCase& c : cases) {
    // The first case leaves its archive and the turned folders behind, so each case builds the
    // user folder afresh. A Starters-old is there already, which the installation has to cope
    // with.
    fs::remove_all(user());
    WriteFile(user("Starters/Mine.vsk"), "mine");
    WriteFile(user("Starters-old/Older.vsk"), "older");
    const std::string zip = goodArchive();
    ASSERT_NO_FATAL_FAILURE(serve({{c.path, {200, zip, true, -1, 400}}}));
    std::vector<double> fractions, shares;
    bool idleAtFirst = false;
    runWindow([&](int idle) {
      const StartersProgress bar = StartersDownloadProgress();
      // The first wait comes before any click, so this is the state in which the window opens.
      if (idle == 1) {
        idleAtFirst = !StartersDownloadRunning() && bar.determinate && bar.fraction == 0;
        oQueueEvent(clickOn(c.button));
      } else if (StartersDownloadRunning() && bar.determinate && bar.fraction > 0) {
        // Fraction and pixels are taken in the same wait, so the first pair can be compared with
        // each other below.
        fractions.push_back(bar.fraction);
        shares.push_back(darkShare());
      } else if (status().rfind(kInstalled, 0) == 0) {
        oQueueEvent(clickOn(kDone));
      }
    });
    EXPECT_TRUE(idleAtFirst) << c.path;
    ASSERT_FALSE(fractions.empty()) << c.path;
    // The inner division is of whole numbers and rounds down, as half a byte cannot be sent: an
    // archive of 6501 bytes gives 3250 / 6501, a little under 0.5.
    const double half = static_cast<double>(zip.size() / 2) / static_cast<double>(zip.size());
    EXPECT_DOUBLE_EQ(fractions.front(), half) << "the first half came, then the server paused";
    // The bar fills in whole columns, so its share can only come near the fraction.
    EXPECT_NEAR(shares.front(), half, 0.02) << "the bar is filled as far as the fraction";
    EXPECT_EQ(server->requests(), std::vector<std::string>{c.path});
    EXPECT_EQ(ReadFile(user("Starters/Basic Algebra.vsk")), "algebra notebook") << c.path;
    EXPECT_EQ(ReadFile(user("Starters/Graphs/Curves.vsk")), std::string(6000, 'c')) << c.path;
    EXPECT_EQ(ReadFile(user("Starters-old/Mine.vsk")), "mine") << c.path;
    EXPECT_EQ(ReadFile(user(c.kept)), zip) << "the archive is kept under its own name";
    EXPECT_EQ(userEntries(), (std::vector<std::string>{"Starters", "Starters-old", c.kept}))
        << "nothing under the server's suggested name, nothing left aside";
    EXPECT_FALSE(fs::exists(home.at("data/suggested.zip"))) << "the server suggests \"../suggested.zip\"";
    EXPECT_FALSE(StartersDownloadRunning());
  }
}

TEST_F(DownloadWindow, WithoutALengthTheBarStaysIndeterminateUntilTheEnd) {
  ASSERT_NO_FATAL_FAILURE(serve({{kBasicPath, {200, goodArchive(), false, -1, 400}}}));
  int running = 0, determinate = 0;
  double share = 0;
  runWindow([&](int idle) {
    if (idle == 1) {
      oQueueEvent(clickOn(kBasic));
    } else if (StartersDownloadRunning()) {
      ++running;
      // Adds 1 for each wait that saw a determinate bar; a single one makes the test fail.
      determinate += StartersDownloadProgress().determinate;
      // Overwritten at each wait, so the last look during the download is the one judged: between
      // 0.3 and 0.7 dark, neither an empty nor a full bar.
      share = darkShare();
    } else if (status().rfind(kInstalled, 0) == 0) {
      oQueueEvent(clickOn(kDone));
    }
  });
  EXPECT_GT(running, 0);
  EXPECT_EQ(determinate, 0);
  EXPECT_GT(share, 0.3) << "stripes across the bar";
  EXPECT_LT(share, 0.7);
  EXPECT_EQ(ReadFile(user("Starters/Basic Algebra.vsk")), "algebra notebook");
}

TEST_F(DownloadWindow, ASecondPressStopsTheDownloadAndTheWindowStaysIdle) {
  // The long pause after the first half keeps the download running until the second press arrives.
  ASSERT_NO_FATAL_FAILURE(serve({{kBasicPath, {200, goodArchive(), true, -1, 20000}}}));
  int step = 0;
  bool stayed = false;
  runWindow([&](int) {
    if (step == 0) {
      oQueueEvent(clickOn(kBasic));
      ++step;
    } else if (step == 1 && StartersDownloadProgress().fraction > 0) {
      oQueueEvent(clickOn(kBasic));
      ++step;
    } else if (step == 2 && !StartersDownloadRunning()) {
      stayed = status() == kStopped && StartersDownloadProgress().determinate &&
               StartersDownloadProgress().fraction == 0;
      oQueueEvent(clickOn(kDone));
      ++step;
    }
  });
  EXPECT_TRUE(stayed) << "idle, the bar at 0, the window open";
  EXPECT_EQ(ReadFile(user("Starters/Mine.vsk")), "mine");
  EXPECT_EQ(userEntries(), std::vector<std::string>{"Starters"}) << "the temporary file is gone";
}

// Return hits the basic set's button only while idle, Ctrl+period only
// while a download runs.
TEST_F(DownloadWindow, ReturnStartsWhenIdleAndCtrlPeriodStopsOnlyARunningDownload) {
  ASSERT_NO_FATAL_FAILURE(serve({{kBasicPath, {200, goodArchive(), true, -1, 20000}}}));
  std::vector<bool> runningAfter;
  int step = 0, waited = 0;
  // Character and modifiers of each key. The first Ctrl+period finds nothing to stop, the second
  // Return finds a download running and changes nothing, and the character 3 starts one just as 13
  // does.
  const std::vector<std::pair<uint8_t, uint16_t>> keys = {
      {'.', kCommandKey}, {13, 0}, {13, 0}, {'.', kCommandKey}, {3, 0}, {'.', kCommandKey}};
  runWindow([&](int) {
    // Leaves 50 waits for a key to take effect before its result is read and the next key pressed.
    // The first key goes out at once.
    if (step > 0 && ++waited < 50) return;
    waited = 0;
    // Belongs to the key of the step before, so entry 0 is the state after keys[0]; the last entry
    // is taken in the step that clicks Done.
    if (step > 0) runningAfter.push_back(StartersDownloadRunning());
    if (step < static_cast<int>(keys.size())) press(keys[step].first, keys[step].second);
    else oQueueEvent(clickOn(kDone));
    ++step;
  });
  EXPECT_EQ(runningAfter, (std::vector<bool>{false, true, true, false, true, false}));
  // Two requests for three starting keys: the Return during the download did not fetch again.
  EXPECT_EQ(server->requests(), (std::vector<std::string>{kBasicPath, kBasicPath}));
  EXPECT_EQ(ReadFile(user("Starters/Mine.vsk")), "mine");
}

TEST_F(DownloadWindow, DoneOrCancelDuringADownloadStopsIt) {
  for (const int16_t closing : {kDone, kCancel}) {
    ASSERT_NO_FATAL_FAILURE(serve({{kBasicPath, {200, goodArchive(), true, -1, 20000}}}));
    int step = 0;
    runWindow([&](int) {
      // The closing click waits for the first bytes, so that it surely meets a download in
      // progress.
      if (step == 0 || (step == 1 && StartersDownloadProgress().fraction > 0)) {
        oQueueEvent(clickOn(step == 0 ? kBasic : closing));
        ++step;
      }
    });
    EXPECT_EQ(mTheDialog, nullptr);
    EXPECT_FALSE(StartersDownloadRunning()) << closing;
    EXPECT_EQ(ReadFile(user("Starters/Mine.vsk")), "mine") << closing;
    EXPECT_EQ(userEntries(), std::vector<std::string>{"Starters"}) << closing;
  }
}

struct FailureCase {
  const char* name;
  LoopAnswer answer;
  // The beginning of the expected message; the test looks for kUnchanged separately.
  const char* says;
};

TEST_F(DownloadWindow, AFailureKeepsStartersAndSaysSoInTheWindow) {
  const std::string zip = goodArchive();
  // The fourth field of an answer cuts the body off, here at half the size, and -1 sends it whole.
  // The archives with a bad entry begin with a good one, so refusing them must also leave nothing
  // of the good entry behind.
  const FailureCase cases[] = {
      {"404", {404, "missing", true, -1, 0}, "The server did not send the starter notebooks"},
      {"a cut-off body", {200, zip, true, static_cast<int64_t>(zip.size() / 2), 0},
       "The download ended before the whole archive came."},
      {"not a zip", {200, "<html>Starters</html>", true, -1, 0}, "What the server sent is not a readable zip archive."},
      {"an entry ../x", {200, MakeZip({{"Starters/Basic.vsk", "b"}, {"../x", "escaped"}}), true, -1, 0},
       "The archive holds a link"},
      {"an absolute path", {200, MakeZip({{"Starters/Basic.vsk", "b"}, {home.at("abs"), "escaped"}}), true, -1, 0},
       "The archive holds a link"},
      {"a symbolic link", {200, MakeZip({{"Starters/Basic.vsk", "b"}, {"Starters/l", "/etc", 'l'}}), true, -1, 0},
       "The archive holds a link"},
  };
  for (const FailureCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(serve({{kBasicPath, c.answer}}));
    std::string said;
    runWindow([&](int idle) {
      if (idle == 1) oQueueEvent(clickOn(kBasic));
      else if (!StartersDownloadRunning() && said.empty()) {
        said = status();
        oQueueEvent(clickOn(kDone));
      }
    });
    EXPECT_EQ(said.rfind(c.says, 0), 0u) << c.name << ": " << said;
    EXPECT_NE(said.find(kUnchanged), std::string::npos) << c.name;
    EXPECT_EQ(ReadFile(user("Starters/Mine.vsk")), "mine") << c.name;
    EXPECT_EQ(userEntries(), std::vector<std::string>{"Starters"}) << c.name;
    // The places the escaping entries aim at: "../x" seen from data/Zelkovar is data/x, and the
    // absolute path is "abs" in the temporary home.
    EXPECT_FALSE(fs::exists(home.at("data/x")) || fs::exists(home.at("abs"))) << c.name;
  }
}

TEST_F(DownloadWindow, AnAddressButHttpsOrLoopbackIsRefusedInTheWindow) {
  // Starts a server and opens the resource file as usual; the file is then rewritten with a plain
  // http address that is not loopback and opened again.
  ASSERT_NO_FATAL_FAILURE(serve({}));
  const std::string resources = home.at("Zelkovar.rsrc");
  WriteFile(resources, ResourcesWithServer("http://zelkovar.example"));
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(resources, &error)) << error;
  std::string said;
  runWindow([&](int idle) {
    if (idle == 1) oQueueEvent(clickOn(kBasic));
    else if (said.empty()) {
      said = status();
      oQueueEvent(clickOn(kDone));
    }
  });
  EXPECT_EQ(said.rfind("The address of the starter notebooks' server must begin with https://.", 0), 0u) << said;
  EXPECT_EQ(userEntries(), std::vector<std::string>{"Starters"});
}
}  // namespace
