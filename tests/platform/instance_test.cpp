// The per-user socket between the running program and a later start: what
// the running program takes as a request, the peers it lets go, and the
// answers a later start reads.
#include "platform/instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ticks.h"
#include "support/tempfolder.h"

namespace {
using namespace std::string_literals;

sockaddr_un socketAddress() {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, oInstanceSocketPath().c_str(), sizeof address.sun_path - 1);
  return address;
}

// A peer of the running program, connected as a later start connects.
int connectedPeer() {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = socketAddress();
  EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return fd;
}

void sendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    ASSERT_GT(n, 0);
    done += static_cast<size_t>(n);
  }
}

// What the peer was sent before its connection closed; nullopt while the
// connection stays open with nothing to read.
std::optional<std::string> receivedBeforeTheEnd(int fd) {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) bytes.append(chunk, static_cast<size_t>(n));
    else if (n == 0 || errno == ECONNRESET) return bytes;
    else return std::nullopt;
  }
}

class RunningInstance : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(oListenAsRunningInstance()); }
  void TearDown() override {
    oStopListening();
    oClearFakeTicks();
  }

  TempHome home;
};

// Each peer sends its bytes and ends its side: paths each ended by a NUL
// and a NUL after the last are a request (relative entries dropped); a
// lone NUL asks for a new notebook; anything else is let go unanswered.
TEST_F(RunningInstance, TakesOnlyRequestsOfPathsWithTheirEnd) {
  const struct {
    std::string bytes;
    std::optional<std::vector<std::string>> paths;
  } cases[] = {
      {"/a.vsk\0/b c.vsk\0\0"s, std::vector<std::string>{"/a.vsk", "/b c.vsk"}},
      {"\0"s, std::vector<std::string>{}},
      {"/a.vsk\0rel.vsk\0\0"s, std::vector<std::string>{"/a.vsk"}},
      {""s, std::nullopt},
      {"/a.vsk\0"s, std::nullopt},
      {"/a.vsk"s, std::nullopt},
      {"rel.vsk\0\0"s, std::nullopt},
      {"\0\0"s, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const int peer = connectedPeer();
    sendAll(peer, c.bytes);
    shutdown(peer, SHUT_WR);
    const std::vector<oOpenRequest> requests = oTakeOpenRequests();
    if (c.paths) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].paths, *c.paths);
      EXPECT_EQ(receivedBeforeTheEnd(peer), std::nullopt) << "it waits for its answer";
      oAnswerOpenRequest(requests[0], {0, ""});
      EXPECT_EQ(receivedBeforeTheEnd(peer), "0\0\0"s);
    } else {
      EXPECT_TRUE(requests.empty());
      EXPECT_EQ(receivedBeforeTheEnd(peer), "") << "let go unanswered";
    }
    close(peer);
  }
}

// A first entry "print" or "quit=..." names the request's kind; it is
// read only there, a quit holds no documents and a print some.
TEST(Requests, TheFirstEntryNamesAPrintOrAQuit) {
  const struct {
    std::string bytes;
    bool taken;
    oRequestKind kind;
    int16_t saveAnswer;
    std::vector<std::string> paths;
  } cases[] = {
      {"print\0/a.vsk\0/b.vsk\0\0"s, true, oRequestKind::print, -1, {"/a.vsk", "/b.vsk"}},
      {"quit=save\0\0"s, true, oRequestKind::quit, 1, {}},
      {"quit=discard\0\0"s, true, oRequestKind::quit, 2, {}},
      {"quit=ask\0\0"s, true, oRequestKind::quit, -1, {}},
      {"/a.vsk\0print\0\0"s, true, oRequestKind::open, -1, {"/a.vsk"}},
      {"print\0\0"s, false, oRequestKind::print, -1, {}},
      {"quit=ask\0/a.vsk\0\0"s, false, oRequestKind::quit, -1, {"/a.vsk"}},
      {"quit=maybe\0\0"s, false, oRequestKind::open, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    oOpenRequest request;
    EXPECT_EQ(oRequestFromBytes(c.bytes, &request), c.taken);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.saveAnswer, c.saveAnswer);
    EXPECT_EQ(request.paths, c.paths);
    if (c.taken && c.bytes.rfind("/", 0) != 0) EXPECT_EQ(oRequestBytes(request), c.bytes) << "written as read";
  }
}

// A peer that has not finished is waited for two seconds, without the
// program waiting on it; one that sends more than a request may hold is
// let go at once.
TEST_F(RunningInstance, LetsGoOfSilentAndOverlongPeers) {
  oSetFakeTicks(1000);
  const int silent = connectedPeer();
  sendAll(silent, "/a.vsk\0"s);
  const int overlong = connectedPeer();
  sendAll(overlong, "/" + std::string(1 << 16, 'a'));
  EXPECT_TRUE(oTakeOpenRequests().empty());
  EXPECT_EQ(receivedBeforeTheEnd(overlong), "");
  EXPECT_EQ(receivedBeforeTheEnd(silent), std::nullopt) << "still heard";
  oAdvanceFakeTicks(120);
  EXPECT_TRUE(oTakeOpenRequests().empty());
  EXPECT_EQ(receivedBeforeTheEnd(silent), std::nullopt) << "two seconds are not over";
  oAdvanceFakeTicks(1);
  EXPECT_TRUE(oTakeOpenRequests().empty());
  EXPECT_EQ(receivedBeforeTheEnd(silent), "");
  close(silent);
  close(overlong);
}

// The running program's answer as the later start reads it: the code and
// the message, a long one cut before a character.
TEST_F(RunningInstance, ALaterStartReadsTheAnswer) {
  const std::string accented = "\xC3\xA9";
  std::string longMessage = "a";
  for (int i = 0; i < 600; ++i) longMessage += accented;
  const struct {
    oOpenAnswer sent;
    std::string read;
  } cases[] = {
      {{0, ""}, ""},
      {{2, "The file could not be found. missing.vsk"}, "The file could not be found. missing.vsk"},
      {{-43, accented}, accented},
      {{2, longMessage}, longMessage.substr(0, 1023)},
  };
  for (const auto& c : cases) {
    bool taken = false;
    oOpenAnswer answer;
    std::thread later([&] { taken = oSendToRunningInstance({"/a.vsk"}, &answer); });
    std::vector<oOpenRequest> requests;
    while (requests.empty()) requests = oTakeOpenRequests();
    for (const oOpenRequest& request : requests) oAnswerOpenRequest(request, c.sent);
    later.join();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].paths, std::vector<std::string>{"/a.vsk"});
    EXPECT_TRUE(taken);
    EXPECT_EQ(answer.code, c.sent.code);
    EXPECT_EQ(answer.errs, c.read);
  }
}

// A program at the socket that answers nothing whole leaves the later
// start with kErrNoAnswer.
TEST(LaterStart, WithoutAWholeAnswerHasNoAnswer) {
  TempHome home;
  const std::string answers[] = {""s, "x\0\0"s, "99999\0\0"s, "2\0message"s, "2\0a\0b\0"s, "\0message\0"s};
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = socketAddress();
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  for (const std::string& bytes : answers) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    bool taken = false;
    oOpenAnswer answer;
    std::thread later([&] { taken = oSendToRunningInstance({"/a.vsk"}, &answer); });
    const int peer = accept(listener, nullptr, nullptr);
    char request[64];
    while (recv(peer, request, sizeof request, 0) > 0) {
    }
    sendAll(peer, bytes);
    close(peer);
    later.join();
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(taken);
    EXPECT_EQ(answer.code, kErrNoAnswer);
    EXPECT_EQ(answer.errs, "");
  }
  close(listener);
}
// A program at the socket too busy to take anyone in (its backlog full, as
// when it is stopped): a later start neither takes its socket over nor
// runs alone, but says once that it waits and is answered once the
// program takes it in.
std::atomic<int> busyNotices = 0;
void noteBusy() { ++busyNotices; }

TEST(LaterStart, WaitsForAProgramTooBusyToTakeItIn) {
  TempHome home;
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = socketAddress();
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  const int filler = connectedPeer();  // the one place of its backlog
  struct stat before, after;
  ASSERT_EQ(stat(oInstanceSocketPath().c_str(), &before), 0);
  EXPECT_FALSE(oListenAsRunningInstance()) << "a busy program keeps its socket";
  ASSERT_EQ(stat(oInstanceSocketPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  bool taken = false;
  oOpenAnswer answer;
  std::thread later([&] { taken = oSendToRunningInstance({"/a.vsk"}, &answer, noteBusy); });
  while (busyNotices == 0) std::this_thread::yield();
  close(accept(listener, nullptr, nullptr));  // the filler's place is free
  const int peer = accept(listener, nullptr, nullptr);
  std::string request;
  char chunk[64];
  for (ssize_t n; (n = recv(peer, chunk, sizeof chunk, 0)) > 0;) request.append(chunk, static_cast<size_t>(n));
  sendAll(peer, "2\0gone\0"s);
  close(peer);
  later.join();
  EXPECT_EQ(request, "/a.vsk\0\0"s);
  EXPECT_TRUE(taken);
  EXPECT_EQ(answer.code, 2);
  EXPECT_EQ(answer.errs, "gone");
  EXPECT_EQ(busyNotices, 1);
  close(filler);
  close(listener);
}

// A socket that nothing listens on any more is taken over.
TEST(LaterStart, TakesOverASocketNothingListensOn) {
  TempHome home;
  const int left = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = socketAddress();
  ASSERT_EQ(bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(left);
  oOpenAnswer answer;
  EXPECT_FALSE(oSendToRunningInstance({"/a.vsk"}, &answer, noteBusy)) << "none runs";
  EXPECT_TRUE(oListenAsRunningInstance());
  oStopListening();
}
}  // namespace
