/*
 * Catches six signals, writes a stack listing to a new log file and starts a helper program with
 * that file's path. The work is split because a signal can arrive in the middle of an allocation:
 * oInstallCrashHandler does the allocating and looking up beforehand, and crashHandler uses only
 * what it finds in prepared. The handler first puts back the dispositions kept in previous, then
 * writes and closes the log, starts the helper and raises the signal again. Code reached from
 * crashHandler must not allocate, take locks or use buffered output.
 */
#include "platform/crashlog.h"

#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

// Handed to execve, so the helper runs in the program's own environment.
extern char** environ;

namespace {
// previous holds the old dispositions in this same order, one for each entry.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxFrames = 100;
constexpr size_t kAltStackSize = 65536;
constexpr int kLogSuffixLength = 3;  // ".cr"

// A loaded image: its path and the address range of its segments.
struct Image {
  std::string path;
  // What the loader added to the addresses in the image's file. Listing offsets are counted from
  // here, not from start; an image loaded at its linked addresses has 0.
  uintptr_t bias;
  uintptr_t start;
  uintptr_t end;
};

// Everything the handler reads, made at installation and not changed
// while it is installed.
struct Prepared {
  oCrashHandlerSettings settings;
  std::string logTemplate;
  std::vector<char> logPath;  // the template copied and filled at the crash
  // Pointers into settings and logPath of the same object, ended by a null. Those strings must not
  // be changed or resized once this is filled.
  std::vector<char*> helperArgv;
  std::vector<Image> images;
};

// Null until the first installation, which is how a later one is recognised.
Prepared* prepared = nullptr;
struct sigaction previous[kSignalCount];
std::unique_ptr<char[]> altStack;

// --- Output with write() only ---------------------------------------------

void writeAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    // An interrupted write is tried again and a partial one continued; on any other failure the
    // rest of the text is dropped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void writeHex(int fd, uintptr_t value) {
  char digits[2 * sizeof value];
  size_t n = 0;
  do {
    // Digits are filled in from the end of the buffer, lowest first, so 0x2af stores f, a, 2 and
    // reads correctly forwards. The loop runs at least once, so zero prints as "0x0".
    digits[sizeof digits - 1 - n++] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value != 0);
  writeText(fd, "0x");
  writeAll(fd, digits + sizeof digits - n, n);
}

void writeDecimal(int fd, int value) {
  char digits[12];
  size_t n = 0;
  // Negating as unsigned also works for the smallest int, whose positive value doesn't fit in an
  // int. Ten digits and a sign fit in the 12 bytes.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[sizeof digits - 1 - n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[sizeof digits - 1 - n++] = '-';
  writeAll(fd, digits + sizeof digits - n, n);
}

void writeHeader(int fd, int signum) {
  if (signum == SIGSEGV) {
    writeText(fd, "Fatal Error: Segment Violation:\n");
  } else if (signum == SIGABRT) {
    writeText(fd, "Program Terminating.\n");
  } else {
    writeText(fd, "Signal Intercepted: ");
    writeDecimal(fd, signum);
    writeText(fd, "\n");
  }
}

const Image* imageHolding(uintptr_t address) {
  for (const Image& image : prepared->images) {
    // The end is exclusive, so an address just past an image isn't counted as part of it.
    if (address >= image.start && address < image.end) return &image;
  }
  return nullptr;
}

void writeStackListing(int fd) {
  void* frames[kMaxFrames];
  const int n = backtrace(frames, kMaxFrames);
  for (int i = 0; i < n; ++i) {
    const auto address = reinterpret_cast<uintptr_t>(frames[i]);
    if (const Image* image = imageHolding(address)) {
      writeText(fd, image->path.c_str());
      writeText(fd, "+");
      writeHex(fd, address - image->bias);
    } else {
      writeText(fd, "--unknown--");
    }
    writeText(fd, " [");
    writeHex(fd, address);
    writeText(fd, "]\n");
  }
}

// fileno only reads the descriptor field of the stream.
void traceCrashLogName(const char* path) {
  // The setting points to a stream variable that is read at the crash, so a stream changed since
  // installation is the one used. If either pointer is null, stderr is used.
  FILE* trace = prepared->settings.traceStream ? *prepared->settings.traceStream : nullptr;
  const int fd = trace ? fileno(trace) : STDERR_FILENO;
  writeText(fd, "Crash report put in ");
  writeText(fd, path);
  writeText(fd, "\n");
}

void startHelper() {
  // _Fork runs no pthread_atfork handlers, which could wait on locks held at the crash. The parent
  // returns at once, as it also does when the fork fails.
  const pid_t child = _Fork();
  if (child != 0) return;
  // A session of its own detaches the helper from the terminal and process group of the ending
  // program.
  setsid();
  execve(prepared->settings.helperProgram.c_str(), prepared->helperArgv.data(), environ);
  // Reached only if execve fails; _exit skips the exit handlers and stream flushing copied from
  // the parent.
  _exit(127);
}

void restorePreviousHandlers() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

void crashHandler(int signum) {
  const int savedErrno = errno;
  // Done first, so that a further fault while the log is written goes to the previous handlers and
  // doesn't enter this one again.
  restorePreviousHandlers();
  char* path = prepared->logPath.data();
  // mkstemps overwrites the X's in place, so it works on this copy. helperArgv already points at
  // the buffer, so the helper receives the finished name.
  std::memcpy(path, prepared->logTemplate.c_str(), prepared->logTemplate.size() + 1);
  const int fd = mkstemps(path, kLogSuffixLength);
  if (fd >= 0) {
    traceCrashLogName(path);
    writeHeader(fd, signum);
    writeStackListing(fd);
    // The log is closed before the helper starts, so the helper finds it fully written.
    close(fd);
    startHelper();
  }
  errno = savedErrno;
  // The signal is blocked while its handler runs, so this one stays pending and is delivered to
  // the restored disposition on return.
  raise(signum);
}

// --- Preparation ------------------------------------------------------------

std::string ownExecutable() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // readlink adds no closing zero and cuts off silently, so a result that fills the buffer is
  // taken as cut off and gives an empty path.
  return n > 0 && static_cast<size_t>(n) < sizeof path ? std::string(path, static_cast<size_t>(n)) : "";
}

std::vector<Image> loadedImages() {
  std::vector<Image> images;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        // The main program is reported with an empty name, so its path is looked up. The range
        // starts out reversed, so an image without a loadable segment fails the test below and is
        // left out.
        Image image{info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : ownExecutable(),
                    info->dlpi_addr, UINTPTR_MAX, 0};
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (start < image.start) image.start = start;
          if (start + segment.p_memsz > image.end) image.end = start + segment.p_memsz;
        }
        if (image.start < image.end) static_cast<std::vector<Image>*>(data)->push_back(image);
        return 0;
      },
      &images);
  return images;
}

// After a stack overflow the normal stack has no room for a handler; together with SA_ONSTACK this
// gives it another. sigaltstack sets it for the calling thread, and a later installation keeps the
// same one.
void installAltStack() {
  if (altStack) return;
  altStack = std::make_unique<char[]>(kAltStackSize);
  stack_t stack{};
  stack.ss_sp = altStack.get();
  stack.ss_size = kAltStackSize;
  sigaltstack(&stack, nullptr);
}
}  // namespace

void oInstallCrashHandler(const oCrashHandlerSettings& settings) {
  auto next = std::make_unique<Prepared>();
  next->settings = settings;
  if (next->settings.helperProgram.empty()) next->settings.helperProgram = ownExecutable();
  next->logTemplate = settings.folder + "/ZKError-XXXXXX.cr";
  next->logPath.resize(next->logTemplate.size() + 1);
  // The pointers must come from next->settings, not from the parameter, whose strings may be gone
  // by the time of a crash.
  for (std::string& argument : next->settings.helperArguments) next->helperArgv.push_back(argument.data());
  next->helperArgv.insert(next->helperArgv.begin(), next->settings.helperProgram.data());
  next->helperArgv.push_back(next->logPath.data());
  next->helperArgv.push_back(nullptr);
  next->images = loadedImages();

  void* frame[1];
  backtrace(frame, 1);  // loads the unwinder now rather than in the handler
  installAltStack();

  const bool reinstalling = prepared != nullptr;
  Prepared* old = prepared;
  // The new object is in place before the old one is deleted, so a signal in between finds a
  // complete one.
  prepared = next.release();
  delete old;
  struct sigaction action{};
  action.sa_handler = crashHandler;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    // On a later installation the current handler is crashHandler itself; saving it would lose the
    // original one and make the raised signal come back here.
    sigaction(kSignals[i], &action, reinstalling ? nullptr : &previous[i]);
  }
}
