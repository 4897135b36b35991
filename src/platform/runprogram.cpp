/*
 * Starts a program through GLib, gathers what it writes and waits for its end, all against one
 * deadline. oRunProgram spawns it and closes its input, collect reads both output pipes until they
 * end, and reaped then checks for the exit. If either runs out of time, the program is killed and
 * waited for, so that no zombie process is left.
 */
#include "platform/runprogram.h"

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {
constexpr size_t kKeptOutput = 64 * 1024;

// A monotonic clock, so setting the system time does not move the deadline.
int64_t nowMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads what is ready on fd into text; false at its end.
bool drain(int fd, std::string* text) {
  std::array<char, 4096> buffer;
  const ssize_t n = read(fd, buffer.data(), buffer.size());
  if (n <= 0) return false;
  // Beyond the limit bytes are still read but dropped, since a program writing to a full pipe
  // would block. The test comes before a whole buffer is added, so text can end up to 4095 bytes
  // over the limit.
  if (text->size() < kKeptOutput) text->append(buffer.data(), static_cast<size_t>(n));
  return true;
}

// Collects both pipes until they close or the deadline passes; false when
// it passed.
bool collect(int out, int err, int64_t deadline, std::string* outText, std::string* errText) {
  std::array<pollfd, 2> fds = {pollfd{err, POLLIN, 0}, pollfd{out, POLLIN, 0}};
  std::array<std::string*, 2> texts = {errText, outText};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const int64_t left = deadline - nowMilliseconds();
    if (left <= 0) return false;
    if (poll(fds.data(), fds.size(), static_cast<int>(left)) < 0) continue;
    // poll skips an entry with a negative fd, so a pipe that has ended no longer wakes the loop.
    for (size_t i = 0; i < fds.size(); ++i)
      if (fds[i].fd >= 0 && fds[i].revents && !drain(fds[i].fd, texts[i])) fds[i].fd = -1;
  }
  return true;
}

// Waits for the program's end until the deadline; false when it passed.
bool reaped(GPid pid, int64_t deadline, int* status) {
  for (;;) {
    const pid_t done = waitpid(pid, status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (nowMilliseconds() >= deadline) return false;
    const timespec pause = {0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}
}  // namespace

oProgramRun oRunProgram(const std::vector<std::string>& argv, int timeoutSeconds) {
  oProgramRun run;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  GPid pid = 0;
  int in = -1, out = -1, err = -1;
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the exit status for waitpid to collect.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
  if (!g_spawn_async_with_pipes(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid, &in, &out, &err,
                                &error)) {
    run.errors = error ? error->message : "";
    g_clear_error(&error);
    return run;
  }
  run.started = true;
  close(in);
  std::string outText;
  const int64_t deadline = nowMilliseconds() + static_cast<int64_t>(timeoutSeconds) * 1000;
  if (!collect(out, err, deadline, &outText, &run.errors)) {
    run.timedOut = true;
    kill(pid, SIGKILL);
  }
  close(out);
  close(err);
  int status = 0;
  // A program can close its outputs and run on, so its exit is awaited separately.
  if (!run.timedOut && !reaped(pid, deadline, &status)) {
    run.timedOut = true;
    kill(pid, SIGKILL);
  }
  if (run.timedOut) waitpid(pid, &status, 0);
  g_spawn_close_pid(pid);
  if (!run.timedOut && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.errors += outText;
  return run;
}
