// Opening web addresses and files with the default application: what
// reaches the launcher, what is refused, and what a launcher that takes
// nothing shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filename.h"
#include "base/surf.h"
#include "support/errordialogs_fixture.h"
#include "support/tempfolder.h"

namespace {
// Fixture that puts a recorder in the launcher's place. The recorder notes each URI first and then
// answers with launcherTakes, so a refused launch is recorded too. It reads launcherTakes at the
// moment of the call, so a test can change the answer between two calls.
class Surfing : public ErrorDialogs {
protected:
  std::vector<std::string> launched;
  bool launcherTakes = true;

  void SetUp() override {
    ErrorDialogs::SetUp();
    oSetLaunchRecorder([this](const std::string &uri) {
      launched.push_back(uri);
      return launcherTakes;
    });
  }
  void TearDown() override {
    // The recorder holds a pointer to this fixture and has to go before the fixture does, or a
    // later launch would write into a destroyed object.
    oSetLaunchRecorder(nullptr);
    ErrorDialogs::TearDown();
  }
};

TEST_F(Surfing, AnAddressReachesTheLauncherAsOnePercentEncodedUri) {
  // In the first case the single byte 8E, é in Mac Roman, comes out as the two UTF-8 bytes C3 A9.
  // In the second, %41 stays as it is: an escape already present must not be encoded again to
  // %2541.
  const struct {
    const char *address;
    const char *uri;
  } cases[] = {
      {"https://example.org/a b\x8E", "https://example.org/a%20b%C3%A9"},
      {"http://example.org/p?q=1&r=%41#top",
       "http://example.org/p?q=1&r=%41#top"},
      {"HTTPS://Example.org/", "HTTPS://Example.org/"},
      {"file:///tmp/x y", "file:///tmp/x%20y"},
      {"https://example.org/\"<q>\"", "https://example.org/%22%3Cq%3E%22"},
  };
  for (const auto &c : cases) {
    launched.clear();
    EXPECT_EQ(oWebSurfTo(c.address), 0) << c.address;
    EXPECT_EQ(launched, std::vector<std::string>{c.uri}) << c.address;
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Surfing, SchemesOtherThanWebAndFileAreRefusedAndShown) {
  const char *const refused[] = {"mailto:a@example.org", "javascript:alert(1)",
                                 "ftp://example.org/", "example.org/no-scheme",
                                 ""};
  for (const char *address : refused) {
    // Cleared for each address so that the count of one below belongs to this address alone.
    dialogs.messages.clear();
    EXPECT_EQ(oWebSurfTo(address), 13396) << address;
    ASSERT_EQ(dialogs.messages.size(), 1u) << address;
    EXPECT_EQ(dialogs.messages[0].dialogId, 803) << address;
    EXPECT_EQ(dialogs.messages[0].extra, address);
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(Surfing, AnAddressNoProgramTakesIsShownToCopyAndAnswered) {
  launcherTakes = false;
  // The scripted answer must be in place before the call that shows the dialog. The empty answers
  // list at the end proves that it was used.
  dialogs.script({808, nullptr, 4});
  EXPECT_EQ(oWebSurfTo("https://example.org/a b"), 13397);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].first, 808);
  EXPECT_EQ(dialogs.shown[0].second.text[3], "https://example.org/a%20b");
  EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(Surfing, AFileNoProgramTakesIsNamedInTheErrorDialog) {
  TempHome home;
  WriteFile(home.at("Note.vsk"), "");
  oFilename note;
  ASSERT_TRUE(oFilenameFromPath(home.at("Note.vsk"), &note));
  launcherTakes = false;
  EXPECT_EQ(oFileSurfTo(&note), 13397);
  // The recorder saw the URI although it answered no, so the failure comes after the launch was
  // tried and not before.
  EXPECT_EQ(launched,
            std::vector<std::string>{"file://" + home.at("Note.vsk")});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, 803);
  EXPECT_EQ(dialogs.messages[0].extra, "Note.vsk");

  launcherTakes = true;
  dialogs.messages.clear();
  EXPECT_EQ(oFileSurfTo(&note), 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Surfing, AFileNameWithoutAPathAnswersItsErrorAndLaunchesNothing) {
  TempHome home;
  oFilename bad;
  ASSERT_TRUE(oFilenameFromPath(home.at("Note.vsk"), &bad));
  // A slash separates folders, so a name that contains one cannot be made into a path.
  bad.set_name("a/b");
  EXPECT_EQ(oFileSurfTo(&bad), -37);
  EXPECT_TRUE(launched.empty());
}
} // namespace
