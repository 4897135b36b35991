/*
 * Starts programs by fork and exec and sees that they end. A started pid enters a list shared by
 * these functions and leaves it once it has been waited for, either by WaitForExit, which kills at
 * its bound, or by EndProgramsLeftRunning, which kills whatever is still listed. Shell commands go
 * through popen instead and never enter the list. The environment is rebuilt for each program, so
 * this process's own stays as it is.
 */
#include "support/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
// The environment with each setting in place of the variable of its name.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> result;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its "=", so that a setting "HOME=/tmp/a" replaces HOME but not HOMEPAGE.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& s : settings) replaced = replaced || s.compare(0, name.size(), name) == 0;
    if (!replaced) result.push_back(entry);
  }
  result.insert(result.end(), settings.begin(), settings.end());
  return result;
}

// The programs started and not waited for yet.
std::vector<pid_t>& running() {
  static std::vector<pid_t> pids;
  return pids;
}

void forget(pid_t pid) { std::erase(running(), pid); }

// The pointers lead into the strings, which must neither change nor go away while the pointers are
// in use.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}
}  // namespace

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // Without pclose the shell would not be waited for. A shell ended by a signal gives -1; when the
  // pipe could not be opened, *status is left as it was.
  const int s = pclose(pipe);
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

std::string ProgramPath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/zelkovar";
}

namespace {
// In the child between fork and exec, where only async-signal-safe calls
// may run: the program is killed when this process ends, however it ends
// (a crash, a sanitizer's abort, ctest's time limit), so that it never
// outlives the test holding ctest's pipe.
[[noreturn]] void execTiedToThisProcess(pid_t parent, const char* program, char* const argv[], char* const envp[],
                                        const char* errorsTo) {
  // The order matters: a parent that ended before prctl took effect sends no signal, but the child
  // then has another parent, which getppid shows. The kernel sends the signal when the thread that
  // forked ends, so start programs from a thread that lasts.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  if (errorsTo) {
    const int fd = open(errorsTo, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(127);
    close(fd);
  }
  execve(program, argv, envp);
  // Reached only when execve fails. _exit leaves out the exit handlers and stream buffers copied
  // from the parent; the caller has a valid pid all the same and learns of the failure as exit
  // status 127.
  _exit(127);
}
}  // namespace

pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& settings,
                   const std::string& errorsTo) {
  return SpawnTiedProcess(ProgramPath(), arguments, settings, errorsTo);
}

pid_t SpawnTiedProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& settings, const std::string& errorsTo) {
  // All strings, pointers and the parent's pid are made before the fork, since the child may not
  // allocate memory.
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environmentWith(settings);
  std::vector<char*> argvPointers = pointersTo(argv), envpPointers = pointersTo(envp);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0)
    execTiedToThisProcess(parent, program.c_str(), argvPointers.data(), envpPointers.data(),
                          errorsTo.empty() ? nullptr : errorsTo.c_str());
  if (pid < 0) return -1;
  running().push_back(pid);
  return pid;
}

void EndProgramsLeftRunning() {
  // The list is cleared after the loop, not through forget, which would erase from the vector
  // being walked. The kill comes first, or waitpid would block on a program that never ends.
  for (pid_t pid : running()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  running().clear();
}

int WaitForExit(pid_t pid, int boundSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
  int status = 0;
  // With WNOHANG, 0 means still running, so this looks every 20 ms; the steady clock keeps the
  // bound when the system time is changed.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      forget(pid);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  forget(pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// The fields of /proc/<pid>/stat after the command's name in brackets (which
// may hold spaces), numbered from 3 as the proc manual numbers them.
std::vector<std::string> statFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last bracket is the one sought, since the command's name may hold brackets too; the text
  // goes on two bytes later, past the bracket and a space.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream stream(text.substr(close + 2));
  // Three empty entries make the index equal the manual's number: the first field read lands at 3.
  std::vector<std::string> fields = {"", "", ""};
  for (std::string field; stream >> field;) fields.push_back(field);
  return fields;
}
}  // namespace

int64_t ProcessorTicks(pid_t pid) {
  const std::vector<std::string> fields = statFields(pid);
  if (fields.size() <= 15) return -1;
  // Fields 14 and 15 are the user and system time; 250 and 30 give 280 ticks.
  return std::stoll(fields[14]) + std::stoll(fields[15]);
}

std::vector<std::string> HeadlessSettings(const std::string& home, const std::string& runtime) {
  return {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "XDG_CONFIG_HOME=" + home + "/config",
          "XDG_RUNTIME_DIR=" + runtime, "ZELKOVAR_BACKEND=headless"};
}
