// A web server on 127.0.0.1 with fixed answers, for the tests of the
// download: loopserver.py of the fixtures' folder run by python3 on a free
// port for at most a minute, killed when the server object goes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LoopAnswer {
  int status = 200;
  std::string body;
  bool announceLength = true;
  int64_t cutAfter = -1;  // bytes of the body sent before the connection closes; -1 all
  int pauseMillis = 0;    // pause after the first half of the body
  int64_t claimedLength = -1;  // the length announced in place of the body's; -1 the body's
};

class LoopServer {
 public:
  // Starts the server with the answers by path (others are 404); on failure
  // a test failure is added and address() is empty.
  explicit LoopServer(const std::map<std::string, LoopAnswer>& answers);
  ~LoopServer();
  LoopServer(const LoopServer&) = delete;
  LoopServer& operator=(const LoopServer&) = delete;

  // "http://127.0.0.1:<port>".
  const std::string& address() const { return base; }
  // The paths asked for so far, in order.
  std::vector<std::string> requests() const;

 private:
  std::string folder, base;
  pid_t pid = -1;
};

// The text of the application resource file (resources/Zelkovar.rsrc)
// with the starters' server, its general message 680, set to the address;
// empty, with a test failure, when the file lacks the message.
std::string ResourcesWithServer(const std::string& address);

// The zip archive of the entries: kind 'f' a file with the data, 'd' a
// folder, 'l' a symbolic link to the data.
struct ZipEntry {
  std::string name;
  std::string data;
  char kind = 'f';
};
std::string MakeZip(const std::vector<ZipEntry>& entries);
