/*
 * Runs outside programs to their end and reads back what they leave: the log as text, and a binary
 * pixmap as RGB pixels on which ink is then measured. The tool runners and the PostScript renderer
 * share one spawning helper, which tells only success or failure, so the reason has to come from
 * the log. An image that could not be read has width 0, and the measures find no ink in it.
 */
#include "support/ghostscript.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "support/tempfolder.h"

extern char** environ;

namespace {
// Runs the program with the arguments, its errors and, unless dropped, its
// output into the log file, and waits for it; true for status 0.
bool run(const std::vector<std::string>& arguments, const std::string& log, bool dropOutput = false) {
  // The pointers borrow the strings of arguments, which outlive the spawn; the null pointer ends
  // the list.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added: standard error must be on the log before the dup2
  // below sends standard output to the same open file, where both share one write position.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (dropOutput) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  else posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A program ended by a signal has no exit status and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The numbers of a portable pixmap's header, past its comments; at the
// byte after the header's last number on return.
bool headerNumbers(const std::string& bytes, size_t* at, int* numbers, int count) {
  for (int n = 0; n < count; ++n) {
    while (*at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[*at])) || bytes[*at] == '#')) {
      // A comment runs to its newline, which the increment below steps over; without a newline the
      // header is cut short.
      if (bytes[*at] == '#') *at = bytes.find('\n', *at);
      if (*at == std::string::npos) return false;
      ++*at;
    }
    size_t used = 0;
    if (*at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[*at]))) return false;
    // The number ends at the first byte that is no digit, and used says how far to step: "612 792"
    // gives 612 and 3.
    numbers[n] = std::stoi(bytes.substr(*at, 12), &used);
    *at += used;
  }
  return true;
}

// A binary portable pixmap: "P6", width, height, 255, the pixels.
RenderedPage readPixmap(const std::string& bytes) {
  int numbers[3] = {};
  size_t at = 2;
  if (!bytes.starts_with("P6") || !headerNumbers(bytes, &at, numbers, 3) || numbers[2] != 255) return {};
  RenderedPage page;
  page.width = numbers[0];
  page.height = numbers[1];
  // One whitespace byte parts the last number from the pixels, hence at + 1. A page of 4 by 2
  // needs 24 bytes after it; fewer give an empty page.
  const size_t start = at + 1, size = size_t(page.width) * page.height * 3;
  if (bytes.size() < start + size) return {};
  page.rgb.assign(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + size));
  return page;
}
}  // namespace

bool RunTool(const std::vector<std::string>& arguments, const std::string& log, std::string* output) {
  const bool ok = run(arguments, log);
  if (output) *output = ReadFile(log);
  return ok;
}

bool RunToolForErrors(const std::vector<std::string>& arguments, const std::string& log, std::string* errors) {
  const bool ok = run(arguments, log, true);
  *errors = ReadFile(log);
  return ok;
}

RenderedPage ReadPixmapFile(const std::string& path) { return readPixmap(ReadFile(path)); }

RenderedPage RenderPostScript(const std::string& path, bool wholePage, std::string* messages) {
  const std::string out = path + ".ppm", log = path + ".log";
  std::vector<std::string> args = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r72",
                                   "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + out};
  // Index 4 is just past "-dBATCH", so the option stands among the switches, ahead of the file
  // name added last.
  if (!wholePage) args.insert(args.begin() + 4, "-dEPSCrop");
  args.push_back(path);
  const bool ok = run(args, log);
  if (messages) *messages = ReadFile(log);
  // The pixmap is not read after a failed run, as it may be partial or left from an earlier one.
  if (!ok) return {};
  return readPixmap(ReadFile(out));
}

// The band is cut to the page, and bottom itself is outside it. The box includes its edges: one
// dark pixel at (3, 5) gives left and right 3, top and bottom 5. Without a dark pixel right stays
// -1, less than left.
Ink InkOfRows(const RenderedPage& page, int top, int bottom) {
  Ink ink;
  for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y) {
    for (int x = 0; x < page.width; ++x) {
      const uint8_t* p = page.rgb.data() + (size_t(y) * page.width + x) * 3;
      if (std::min({p[0], p[1], p[2]}) < 128)
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    }
  }
  return ink;
}

// The square is cut to the page: left -2 with size 5 looks at columns 0 to 2.
int MarkedPixels(const RenderedPage& page, int left, int top, int size) {
  int marked = 0;
  for (int y = std::max(top, 0); y < std::min(top + size, page.height); ++y)
    for (int x = std::max(left, 0); x < std::min(left + size, page.width); ++x) {
      const uint8_t* p = page.rgb.data() + (size_t(y) * page.width + x) * 3;
      if (std::min({p[0], p[1], p[2]}) < 224) ++marked;
    }
  return marked;
}

Ink InkOfPage(const RenderedPage& page) { return InkOfRows(page, 0, page.height); }
