// A CUPS daemon of the test's own, run as CUPS's own tests run one: its
// configuration, spool and logs in a temporary folder, listening on a free
// port of 127.0.0.1, file devices allowed. The machine's daemon and its
// configuration are never touched; programs find this one through
// CUPS_SERVER.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PrivateCups {
 public:
  // Starts the daemon and waits until it answers; on failure a test
  // failure is added and server() is empty.
  PrivateCups();
  // Stops the daemon it started and removes its folder.
  ~PrivateCups();
  // Stops the daemon, so that its clients find no one at its address.
  void stop();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // "127.0.0.1:<port>", the value of CUPS_SERVER for its clients.
  const std::string& server() const { return address; }
  // Adds an enabled queue that writes each PDF job, byte for byte as it was
  // sent, to the file; false with a test failure when lpadmin refuses.
  bool addFileQueue(const std::string& name, const std::string& file);
  // Whether a client has asked for the list of its printers.
  bool printersAsked() const;
  // lpstat's list of the queue's completed jobs.
  std::string completedJobs(const std::string& queue) const;

 private:
  std::string run(const std::vector<std::string>& arguments, bool* ok = nullptr) const;

  std::string folder, address;
  pid_t pid = -1;
};
