#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/eventqueue.h"
#include "platform/ticks.h"

namespace {
constexpr const char* kSocketName = "/zelkovar.socket";
// What one peer may hand over and how long it may take; how long a later
// start waits to be heard, and for the answer (the running program may be
// showing the errors of the documents, one dialog each).
constexpr size_t kMostRequestBytes = 1 << 16;
constexpr int64_t kMostRequestTicks = 2 * 60;
constexpr int kSendTimeoutSeconds = 2;
constexpr int64_t kAnswerTimeoutNanoseconds = int64_t{60} * 1000000000;
// How long a later start keeps trying a program too busy to take it in.
constexpr int64_t kBusyTimeoutNanoseconds = int64_t{60} * 1000000000;
// What an answer may hold: the code, a message and their two NUL bytes.
constexpr size_t kMostMessageBytes = 1024;
constexpr size_t kMostAnswerBytes = kMostMessageBytes + 16;

// A peer of the running program whose request is still coming.
struct Peer {
  int fd;
  std::string bytes;
  int64_t since;
};

int listener = -1;
std::string listening;
std::vector<Peer> peers;

// The runtime folder must be the user's own and closed to others.
bool usableRuntimeFolder(const char* folder) {
  struct stat st;
  if (!folder || folder[0] != '/' || stat(folder, &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool addressOf(const std::string& path, sockaddr_un* address) {
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Connects within the send timeout, which also bounds every later send;
// -1 with errno on failure.
int connectTo(const std::string& path) {
  sockaddr_un address;
  if (!addressOf(path, &address)) {
    errno = ENOENT;
    return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const timeval bound = {kSendTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  int connected;
  do connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  while (connected != 0 && errno == EINTR);
  if (connected == 0) return fd;
  const int error = errno;
  close(fd);
  errno = error;
  return -1;
}

// A failed connection that says nothing listens at the socket: no file
// there, or one no program holds. Any other failure (a full backlog that
// outlasts the timeout) is a program there too busy to take the peer in.
bool nobodyListens(int error) { return error == ENOENT || error == ECONNREFUSED || error == ENOTSOCK; }

// Connects to the running program, waiting out a busy one within its
// bound and saying so once; -1 with errno when none is reached.
int connectWaitingIfBusy(const std::string& path, void (*busy)()) {
  const int64_t until = oMonotonicNanoseconds() + kBusyTimeoutNanoseconds;
  for (bool said = false;;) {
    const int fd = connectTo(path);
    if (fd >= 0 || nobodyListens(errno) || oMonotonicNanoseconds() >= until) return fd;
    if (!said && busy) busy();
    said = true;
  }
}

bool sameUser(int fd) {
  ucred peer;
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The code and the message of an answer as the running program wrote it.
bool answerOf(const std::string& bytes, oOpenAnswer* answer) {
  const size_t first = bytes.find('\0');
  if (first == std::string::npos || bytes.find('\0', first + 1) != bytes.size() - 1) return false;
  int16_t code = 0;
  const auto [end, failed] = std::from_chars(bytes.data(), bytes.data() + first, code);
  if (first == 0 || failed != std::errc() || end != bytes.data() + first) return false;
  answer->code = code;
  answer->errs = bytes.substr(first + 1, bytes.size() - first - 2);
  return true;
}

// Reads the running program's answer to its end, waiting at most the
// answer's time; kErrNoAnswer when none comes whole.
oOpenAnswer awaitAnswer(int fd) {
  const int64_t until = oMonotonicNanoseconds() + kAnswerTimeoutNanoseconds;
  std::string bytes;
  char chunk[512];
  for (int64_t now; bytes.size() <= kMostAnswerBytes && (now = oMonotonicNanoseconds()) < until;) {
    pollfd p = {fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>((until - now) / 1000000) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    oOpenAnswer answer;
    if (n == 0) return answerOf(bytes, &answer) ? answer : oOpenAnswer{kErrNoAnswer, ""};
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return {kErrNoAnswer, ""};
}

enum class Heard { more, ended, failed };

// Takes what the peer has sent so far without waiting: more to come, the
// end of its request, or a request too long or a broken connection.
Heard hearPeer(Peer* peer) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = recv(peer->fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) return Heard::ended;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? Heard::more : Heard::failed;
    peer->bytes.append(chunk, static_cast<size_t>(n));
    if (peer->bytes.size() > kMostRequestBytes) return Heard::failed;
  }
}

void acceptPeers() {
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    if (sameUser(fd)) peers.push_back({fd, std::string(), oPlatformTicks()});
    else close(fd);
  }
}

bool bindTo(const std::string& path) {
  sockaddr_un address;
  if (!addressOf(path, &address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const mode_t mask = umask(077);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(mask);
  if (!bound || listen(fd, 8) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  listener = fd;
  listening = path;
  return true;
}
}  // namespace

std::string oInstanceSocketPath() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  return usableRuntimeFolder(folder) ? std::string(folder) + kSocketName : std::string();
}

bool oSendToRunningInstance(const std::vector<std::string>& paths, oOpenAnswer* answer, void (*busy)()) {
  oOpenRequest request;
  request.paths = paths;
  return oSendRequestToRunningInstance(request, answer, busy);
}

bool oSendRequestToRunningInstance(const oOpenRequest& request, oOpenAnswer* answer, void (*busy)()) {
  const int fd = connectWaitingIfBusy(oInstanceSocketPath(), busy);
  if (fd < 0 && !nobodyListens(errno)) {
    *answer = {kErrNoAnswer, ""};
    return true;
  }
  if (fd < 0) return false;
  const bool sent = sameUser(fd) && writeAll(fd, oRequestBytes(request));
  shutdown(fd, SHUT_WR);
  if (sent) *answer = awaitAnswer(fd);
  close(fd);
  return sent;
}

bool oListenAsRunningInstance() {
  if (listener >= 0) return true;
  const std::string path = oInstanceSocketPath();
  if (path.empty()) return false;
  if (bindTo(path)) return true;
  if (errno != EADDRINUSE) return false;
  // Only a socket that nothing listens on is taken over: a program too busy
  // to take a peer in keeps its own.
  const int other = connectTo(path);
  if (other >= 0) close(other);
  if (other >= 0 || !nobodyListens(errno)) return false;
  unlink(path.c_str());
  return bindTo(path);
}

namespace {
// The first entries that name a request other than opening.
const struct {
  const char* entry;
  oRequestKind kind;
  int16_t saveAnswer;
} kVerbs[] = {
    {"print", oRequestKind::print, -1},
    {"quit=save", oRequestKind::quit, 1},
    {"quit=discard", oRequestKind::quit, 2},
    {"quit=ask", oRequestKind::quit, -1},
};
}  // namespace

bool oRequestFromBytes(const std::string& bytes, oOpenRequest* request) {
  if (bytes.empty() || bytes.back() != '\0' || (bytes.size() > 1 && bytes[bytes.size() - 2] != '\0')) return false;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\0', start)) < bytes.size() - 1; start = end + 1) {
    std::string entry = bytes.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/') {
      request->paths.push_back(std::move(entry));
      continue;
    }
    for (const auto& verb : kVerbs) {
      if (start != 0 || entry != verb.entry) continue;
      request->kind = verb.kind;
      request->saveAnswer = verb.saveAnswer;
    }
  }
  if (request->kind == oRequestKind::quit) return request->paths.empty();
  return (bytes.size() == 1 && request->kind == oRequestKind::open) || !request->paths.empty();
}

std::string oRequestBytes(const oOpenRequest& request) {
  std::string bytes;
  for (const auto& verb : kVerbs) {
    if (verb.kind == request.kind && (verb.kind != oRequestKind::quit || verb.saveAnswer == request.saveAnswer))
      bytes.append(verb.entry).push_back('\0');
  }
  for (const std::string& path : request.paths) bytes.append(path).push_back('\0');
  bytes.push_back('\0');
  return bytes;
}

std::vector<oOpenRequest> oTakeOpenRequests() {
  std::vector<oOpenRequest> requests;
  if (listener < 0) return requests;
  acceptPeers();
  const int64_t now = oPlatformTicks();
  std::erase_if(peers, [&requests, now](Peer& peer) {
    const Heard heard = hearPeer(&peer);
    oOpenRequest request;
    if (heard == Heard::ended && oRequestFromBytes(peer.bytes, &request)) {
      request.peer = peer.fd;
      requests.push_back(std::move(request));
      return true;
    }
    if (heard == Heard::more && now - peer.since <= kMostRequestTicks) return false;
    close(peer.fd);
    return true;
  });
  // Serving a request is work: the program is not idle until a pass finds none.
  if (!requests.empty()) oNoteProgramIdle(false);
  return requests;
}

void oAnswerOpenRequest(const oOpenRequest& request, const oOpenAnswer& answer) {
  size_t length = std::min(answer.errs.size(), kMostMessageBytes);
  // A message cut short ends before a character, not inside one.
  while (length < answer.errs.size() && length > 0 && (answer.errs[length] & 0xC0) == 0x80) --length;
  std::string bytes = std::to_string(answer.code);
  bytes.push_back('\0');
  bytes.append(answer.errs, 0, length).push_back('\0');
  ssize_t sent;
  do sent = send(request.peer, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  close(request.peer);
}

void oStopListening() {
  for (const Peer& peer : peers) close(peer.fd);
  peers.clear();
  if (listener < 0) return;
  close(listener);
  unlink(listening.c_str());
  listener = -1;
  listening.clear();
}
