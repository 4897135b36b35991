// Fetching a web address into a file (against a loopback server the test
// starts) and putting a starters archive in place.
#include "platform/download.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/starterarchive.h"
#include "support/loopserver.h"
#include "support/tempfolder.h"

namespace {
namespace fs = std::filesystem;
constexpr const char* kPath = "/starters/StartersBasic.zip";
// The bound keeps a hanging transfer from hanging the test: 3000 steps of 5 ms are about 15
// seconds. A fetch that reaches it returns the state running, which matches none of the expected
// ends.
constexpr int kMostSteps = 3000;  // 5 ms apart

struct AddressCase {
  const char* url;
  bool allowed;
};

TEST(DownloadAddress, OnlyHttpsOrPlainHttpToThisMachine) {
  const AddressCase cases[] = {
      {"https://zelkovar.example/starters/StartersBasic.zip", true},
      {"HTTPS://zelkovar.example/", true},
      {"http://127.0.0.1:8000/starters/StartersBasic.zip", true},
      {"http://127.0.0.1/x", true},
      {"http://zelkovar.example/starters/StartersBasic.zip", false},
      {"http://localhost:8000/x", false},
      {"http://127.0.0.1@zelkovar.example/x", false},
      {"http://127.0.0.1:80@zelkovar.example/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(oDownloadAddressAllowed(c.url), c.allowed) << c.url;
}

// The download's end after stepping it to the end.
oDownloadStatus fetch(const std::string& url, std::string* body,
                      const oDownloadLimits& limits = kStartersDownloadLimits) {
  FILE* file = std::tmpfile();
  int16_t error = -1;
  oDownload* download = oStartDownload(url, file, &error, limits);
  oDownloadStatus status;
  // Set beforehand for a refused start: the download is then null, the loop never runs, and the
  // caller gets failed with the error oStartDownload gave.
  status.state = oDownloadState::failed;
  status.error = error;
  for (int step = 0; download && step < kMostSteps; ++step) {
    status = oStepDownload(download);
    if (status.state != oDownloadState::running) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Also reached with a null download after a refused start. The download writes to the file, so
  // it is ended before the file is read back and closed.
  oEndDownload(download);
  // Moves back to the start, which C also requires between writing to a stream and reading from
  // it.
  std::rewind(file);
  body->clear();
  // c is an int so that EOF stays distinct from a byte of 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) body->push_back(static_cast<char>(c));
  std::fclose(file);
  return status;
}

// expected is the length the server announced, or -1 where it gave none. It is compared for
// finished downloads alone.
struct FetchCase {
  const char* name;
  LoopAnswer answer;
  oDownloadState state;
  int16_t error;
  int64_t expected;
};

TEST(Download, FinishesOnlyWithTheWholeBodyOfA200) {
  const std::string body(5000, 'z');
  // After the status and the body, an answer says whether the length is announced, after how many
  // bytes the connection breaks off (-1 for not at all) and how long it pauses half way. The 204
  // counts as refused although it is a success status, and a body cut at 3000 of its 5000 bytes is
  // a failure rather than a short file.
  const FetchCase cases[] = {
      {"with a length", {200, body, true, -1, 0}, oDownloadState::finished, 0, 5000},
      {"without a length", {200, body, false, -1, 0}, oDownloadState::finished, 0, -1},
      {"a pause half way", {200, body, true, -1, 200}, oDownloadState::finished, 0, 5000},
      {"not found", {404, "gone", true, -1, 0}, oDownloadState::failed, kErrDownloadRefused, -1},
      {"no content", {204, "", true, -1, 0}, oDownloadState::failed, kErrDownloadRefused, 0},
      {"cut off", {200, body, true, 3000, 0}, oDownloadState::failed, kErrDownloadCutOff, 5000},
  };
  for (const FetchCase& c : cases) {
    LoopServer server({{kPath, c.answer}});
    ASSERT_FALSE(server.address().empty());
    std::string got;
    const oDownloadStatus status = fetch(server.address() + kPath, &got);
    EXPECT_EQ(status.state, c.state) << c.name;
    EXPECT_EQ(status.error, c.error) << c.name;
    if (c.state == oDownloadState::finished) {
      EXPECT_EQ(got, body) << c.name;
      EXPECT_EQ(status.received, 5000) << c.name;
      EXPECT_EQ(status.expected, c.expected) << c.name;
    }
    // Exactly one request for the path: a failed download is not tried again.
    EXPECT_EQ(server.requests(), std::vector<std::string>{kPath}) << c.name;
  }
}

// The limits are, in order, the most bytes, the least bytes a second, the seconds a transfer may
// stay below that speed, and the seconds allowed in all. Zeros in the middle two set no least
// speed.
struct LimitCase {
  const char* name;
  LoopAnswer answer;
  oDownloadLimits limits;
  int16_t error;
};

TEST(Download, StopsABodyOverItsLimitAndAStalledOrEndlessTransfer) {
  const std::string body(5000, 'z');
  const oDownloadLimits roomy = {1 << 20, 0, 0, 600};
  // The body has 5000 bytes, so a limit of 4999 is passed by one and a limit of 5000 is just met.
  // With an announced length the excess is known from the headers; without one it shows only as
  // the bytes are counted. The sixth value of an answer announces a length other than the body's,
  // so 300 MB can be claimed without being sent.
  const LimitCase cases[] = {
      {"an announced length over the limit", {200, body, true, -1, 0}, {4999, 0, 0, 600}, kErrDownloadTooLarge},
      {"a body without a length that grows over the limit", {200, body, false, -1, 0}, {4999, 0, 0, 600},
       kErrDownloadTooLarge},
      {"a body just within the limit", {200, body, false, -1, 0}, {5000, 0, 0, 600}, 0},
      {"300 MB announced to the starters' download", {200, body, true, -1, 0, 300'000'000},
       kStartersDownloadLimits, kErrDownloadTooLarge},
      {"under 1000 bytes a second for a second", {200, body, true, -1, 8000}, {1 << 20, 1000, 1, 600},
       kErrDownloadStalled},
      {"longer than a second in all", {200, body, true, -1, 8000}, {1 << 20, 0, 0, 1}, kErrDownloadStalled},
      {"a pause within the limits", {200, body, true, -1, 200}, roomy, 0},
  };
  for (const LimitCase& c : cases) {
    LoopServer server({{kPath, c.answer}});
    ASSERT_FALSE(server.address().empty());
    std::string got;
    const oDownloadStatus status = fetch(server.address() + kPath, &got, c.limits);
    EXPECT_EQ(status.error, c.error) << c.name;
    EXPECT_EQ(status.state, c.error ? oDownloadState::failed : oDownloadState::finished) << c.name;
    EXPECT_LE(got.size(), 5000u) << c.name;
  }
}

TEST(Download, RefusesAnAddressBeforeConnecting) {
  LoopServer server({});
  ASSERT_FALSE(server.address().empty());
  std::string got;
  // Takes over the server's port, from the last colon on, and changes just the host to localhost.
  // A server is thus listening there, and its empty list of requests shows that the address was
  // refused before anything was sent.
  const std::string plain = "http://localhost" + server.address().substr(server.address().rfind(':')) + kPath;
  const oDownloadStatus status = fetch(plain, &got);
  EXPECT_EQ(status.error, kErrDownloadAddress);
  EXPECT_TRUE(server.requests().empty());
}

TEST(Download, AStoppedDownloadIsReleasedAtAnyPoint) {
  LoopServer server({{kPath, {200, std::string(5000, 'z'), true, -1, 5000}}});
  ASSERT_FALSE(server.address().empty());
  FILE* file = std::tmpfile();
  int16_t error = -1;
  oDownload* download = oStartDownload(server.address() + kPath, file, &error);
  ASSERT_NE(download, nullptr);
  // Steps until the first bytes arrive, so that the download is ended in the middle of a body and
  // not before its start.
  for (int step = 0; step < kMostSteps && oStepDownload(download).received == 0; ++step)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The server sends half of the 5000 bytes and then pauses, so this further step still finds 2500
  // received and the transfer running.
  const oDownloadStatus status = oStepDownload(download);
  EXPECT_EQ(status.state, oDownloadState::running);
  EXPECT_EQ(status.received, 2500) << "the first half, then the pause";
  EXPECT_EQ(status.expected, 5000);
  // Ended while still running, and before the file it writes to is closed.
  oEndDownload(download);
  std::fclose(file);
}

// A user folder with starters and an older "Starters-old".
class InstallingStarters : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(user("Starters/Mine.vsk"), "mine");
    WriteFile(user("Starters-old/Older.vsk"), "older");
  }
  std::string user(const std::string& relative = "") const { return home.at("Zelkovar/" + relative); }
  int16_t install(const std::string& zip) {
    FILE* file = std::tmpfile();
    std::fwrite(zip.data(), 1, zip.size(), file);
    // The installer reads through the descriptor, which does not see what is still in the stream's
    // buffer. After the flush the descriptor's offset stands at the archive's end, and the
    // installer is handed it that way.
    std::fflush(file);
    const int16_t error = oInstallStarters(fileno(file), home.at("Zelkovar"));
    std::fclose(file);
    return error;
  }
  // The entries left in the user folder, by name.
  std::vector<std::string> userEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(user())) names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order, so they are sorted to be compared with
    // a list.
    std::sort(names.begin(), names.end());
    return names;
  }
  TempHome home;
};

TEST_F(InstallingStarters, AGoodArchiveBecomesStartersAndTheOldFolderStartersOld) {
  // The archive's own Starters folder becomes the new one and is not nested inside another, even
  // with a __MACOSX entry beside it. The 'd' marks a folder entry.
  const std::string zip = MakeZip({{"Starters/", "", 'd'},
                                   {"Starters/Basic Algebra.vsk", "algebra"},
                                   {"Starters/More/Graphs.vsk", "graphs"},
                                   {"__MACOSX/._Basic Algebra.vsk", "junk"}});
  ASSERT_EQ(install(zip), 0);
  EXPECT_EQ(ReadFile(user("Starters/Basic Algebra.vsk")), "algebra");
  EXPECT_EQ(ReadFile(user("Starters/More/Graphs.vsk")), "graphs");
  EXPECT_EQ(ReadFile(user("Starters-old/Mine.vsk")), "mine");
  EXPECT_FALSE(fs::exists(user("Starters-old/Older.vsk"))) << "the older Starters-old is removed";
  // The exact list also shows that no working folder and no __MACOSX remain in the user folder.
  EXPECT_EQ(userEntries(), (std::vector<std::string>{"Starters", "Starters-old"})) << "nothing left aside";
}

TEST_F(InstallingStarters, AnArchiveWithoutAStartersFolderGivesItsEntries) {
  // With no Starters folder at its top, the archive's entries themselves go into the new Starters.
  ASSERT_EQ(install(MakeZip({{"Basic.vsk", "basic"}})), 0);
  EXPECT_EQ(ReadFile(user("Starters/Basic.vsk")), "basic");
  EXPECT_EQ(ReadFile(user("Starters-old/Mine.vsk")), "mine");
  EXPECT_EQ(userEntries(), (std::vector<std::string>{"Starters", "Starters-old"}));
}

TEST_F(InstallingStarters, WithoutStartersTheNewFolderIsJustPutInPlace) {
  // Starters-old is replaced only when there is a Starters folder to take its place, so here the
  // older one must survive.
  fs::remove_all(user("Starters"));
  ASSERT_EQ(install(MakeZip({{"Starters/Basic.vsk", "basic"}})), 0);
  EXPECT_EQ(ReadFile(user("Starters/Basic.vsk")), "basic");
  EXPECT_EQ(ReadFile(user("Starters-old/Older.vsk")), "older") << "no folder to turn, nothing removed";
}

// The archive with every entry's unpacked size, as its headers give it,
// made the size.
std::string withDeclaredSize(std::string zip, uint32_t size) {
  // A zip gives an entry's unpacked size twice, at offset 22 of its local header and at offset 24
  // of its central directory record, and both are changed so that they agree. The four bytes go
  // lowest first: 300'000'000 is 0x11E1A300 and is written 00 A3 E1 11.
  auto patch = [&](const char* signature, size_t offset) {
    for (size_t at = zip.find(signature, 0, 4); at != std::string::npos; at = zip.find(signature, at + 4, 4))
      for (int byte = 0; byte < 4; ++byte) zip[at + offset + byte] = static_cast<char>(size >> (8 * byte) & 0xFF);
  };
  patch("PK\x03\x04", 22);
  patch("PK\x01\x02", 24);
  return zip;
}

std::vector<ZipEntry> emptyNotebooks(int count) {
  std::vector<ZipEntry> entries;
  for (int n = 0; n < count; ++n) entries.push_back({"Starters/" + std::to_string(n) + ".vsk", ""});
  return entries;
}

TEST_F(InstallingStarters, ArchivesWithinTheLimitsAreInstalled) {
  // 900,000 zeros pack to very little, but they stay under 1 MiB (1,048,576 bytes), where the
  // expansion limit does not apply.
  const std::string zeros(900'000, '\0');
  ASSERT_EQ(install(MakeZip({{"Starters/Zeros.vsk", zeros}})), 0) << "below 1 MiB any expansion will do";
  EXPECT_EQ(ReadFile(user("Starters/Zeros.vsk")), zeros);
  // 4000 is the largest count accepted, as 4001 is refused below. The names count from 0, so the
  // last one is 3999.vsk. This install also replaces the Starters folder the one before it made.
  ASSERT_EQ(install(MakeZip(emptyNotebooks(4000))), 0);
  EXPECT_EQ(ReadFile(user("Starters/3999.vsk")), "");
}

struct BadArchive {
  const char* name;
  // A string and not a char pointer, because a zip contains zero bytes that would end a C string
  // early.
  std::string bytes;
  int16_t error;
};

TEST_F(InstallingStarters, ABadArchiveLeavesStartersAsItWas) {
  // Several cases put a good entry before the bad one, so a refusal must leave nothing of the good
  // one in place either. The entry claiming 300 MB holds one byte and is refused for its header
  // alone. The last case claims 10 bytes but unpacks to 2,097,152, so the limit has to hold for
  // the bytes really unpacked and not for the size declared.
  const BadArchive cases[] = {
      {"not a zip", "<html>Not Found</html>", kErrArchiveUnreadable},
      {"empty", "", kErrArchiveUnreadable},
      {"a cut zip", MakeZip({{"Starters/Basic.vsk", std::string(3000, 'b')}}).substr(0, 60), kErrArchiveUnreadable},
      {"an entry ../x", MakeZip({{"Starters/Basic.vsk", "b"}, {"../x", "escaped"}}), kErrArchiveEntry},
      {"an entry a/../../x", MakeZip({{"Starters/../../x", "escaped"}}), kErrArchiveEntry},
      {"an absolute path", MakeZip({{"Starters/Basic.vsk", "b"}, {home.at("abs"), "escaped"}}), kErrArchiveEntry},
      {"a symbolic link", MakeZip({{"Starters/Basic.vsk", "b"}, {"Starters/link", "/etc/passwd", 'l'}}),
       kErrArchiveEntry},
      {"a name twice", MakeZip({{"Starters/Basic.vsk", "b"}, {"Starters/Basic.vsk", "c"}}), kErrArchiveEntry},
      {"4001 entries", MakeZip(emptyNotebooks(4001)), kErrArchiveEntries},
      {"an entry that says it unpacks to 300 MB", withDeclaredSize(MakeZip({{"Starters/Big.vsk", "b"}}), 300'000'000),
       kErrArchiveTooLarge},
      {"2 MiB of zeros from a few kilobytes", MakeZip({{"Starters/Zeros.vsk", std::string(2 << 20, '\0')}}),
       kErrArchiveExpands},
      {"2 MiB of zeros in an entry that says it holds 10 bytes",
       withDeclaredSize(MakeZip({{"Starters/Zeros.vsk", std::string(2 << 20, '\0')}}), 10), kErrArchiveExpands},
  };
  // The cases share one user folder, so both old files and the folder's list are checked after
  // each archive.
  for (const BadArchive& c : cases) {
    EXPECT_EQ(install(c.bytes), c.error) << c.name;
    EXPECT_EQ(ReadFile(user("Starters/Mine.vsk")), "mine") << c.name;
    EXPECT_EQ(ReadFile(user("Starters-old/Older.vsk")), "older") << c.name;
    EXPECT_EQ(userEntries(), (std::vector<std::string>{"Starters", "Starters-old"})) << c.name;
    // These are the places outside the user folder where the climbing and the absolute paths would
    // have put their files.
    EXPECT_FALSE(fs::exists(home.at("x")) || fs::exists(home.at("abs"))) << c.name;
  }
}
}  // namespace
