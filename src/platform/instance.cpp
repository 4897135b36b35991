#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kSocketName = "/zelkovar.socket";
// What one peer may hand over, and how long a sender waits to be heard.
constexpr size_t kMostRequestBytes = 1 << 16;
constexpr int kSendTimeoutMs = 2000;

int listener = -1;
std::string listening;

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

int connectTo(const std::string& path) {
  sockaddr_un address;
  if (!addressOf(path, &address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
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

// Reads one peer's request to its end; the peer is given a moment only.
std::string readRequest(int fd) {
  std::string bytes;
  char chunk[4096];
  while (bytes.size() < kMostRequestBytes) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, kSendTimeoutMs) <= 0) break;
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return bytes;
}

// The NUL-ended absolute paths of a request; anything else is dropped.
void splitPaths(const std::string& bytes, std::vector<std::string>* paths) {
  size_t start = 0;
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    std::string path = bytes.substr(start, end - start);
    if (!path.empty() && path[0] == '/') paths->push_back(std::move(path));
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

bool oSendToRunningInstance(const std::vector<std::string>& paths) {
  const int fd = connectTo(oInstanceSocketPath());
  if (fd < 0) return false;
  std::string bytes;
  for (const std::string& path : paths) bytes.append(path).push_back('\0');
  const bool sent = sameUser(fd) && writeAll(fd, bytes);
  shutdown(fd, SHUT_WR);
  // The running program closes its end once it has read the request.
  char ignored;
  pollfd p = {fd, POLLIN, 0};
  if (sent && poll(&p, 1, kSendTimeoutMs) > 0) (void)recv(fd, &ignored, 1, 0);
  close(fd);
  return sent;
}

bool oListenAsRunningInstance() {
  if (listener >= 0) return true;
  const std::string path = oInstanceSocketPath();
  if (path.empty()) return false;
  if (bindTo(path)) return true;
  if (errno != EADDRINUSE) return false;
  const int other = connectTo(path);
  if (other >= 0) {
    close(other);
    return false;
  }
  unlink(path.c_str());
  return bindTo(path);
}

std::vector<std::string> oTakeOpenRequests() {
  std::vector<std::string> paths;
  if (listener < 0) return paths;
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    if (sameUser(fd)) splitPaths(readRequest(fd), &paths);
    close(fd);
  }
  return paths;
}

void oStopListening() {
  if (listener < 0) return;
  close(listener);
  unlink(listening.c_str());
  listener = -1;
  listening.clear();
}
