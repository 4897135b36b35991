/*
 * Runs a python web server that is reached through a folder of its own: the answers are written
 * there first, the server is started on it, and the port file is polled until it gives the
 * address. The requests are read from the same folder, which is removed with the object. Beside
 * that, it puts a server address into the resource text and builds zip archives in memory.
 */
#include "support/loopserver.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"

extern char** environ;

namespace {
constexpr const char* kLifetimeSeconds = "60";
constexpr int kStartWaitMillis = 10000;
// Debian's own, which the install step provides.
constexpr const char* kPython = "/usr/bin/python3";

std::string scriptPath() {
  return TestFixturesFolder() + "/loopserver.py";
}

// Each path gets one line, and its body a numbered file, so that newlines in a body cannot break
// the lines. The map's order ties the two: the first line goes with 0.body. A path "/a" with the
// default answer gives "/a 200 1 -1 0 -1".
void writeAnswers(const std::string& folder, const std::map<std::string, LoopAnswer>& answers) {
  std::ofstream lines(folder + "/answers");
  int number = 0;
  for (const auto& [path, answer] : answers) {
    lines << path << ' ' << answer.status << ' ' << (answer.announceLength ? 1 : 0) << ' ' << answer.cutAfter << ' '
          << answer.pauseMillis << ' ' << answer.claimedLength << '\n';
    WriteFile(folder + "/" + std::to_string(number++) + ".body", answer.body);
  }
}

// Called by libarchive for each piece of output; answering the full size tells it that nothing is
// left to write again.
la_ssize_t appendBytes(archive*, void* out, const void* data, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}
}  // namespace

LoopServer::LoopServer(const std::map<std::string, LoopAnswer>& answers) {
  // mkdtemp overwrites the X's in place, so the pattern holds the real folder name afterwards.
  std::string pattern = std::filesystem::temp_directory_path().string() + "/zelkovar-server-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make the server's folder";
    return;
  }
  folder = pattern;
  writeAnswers(folder, answers);
  const std::string script = scriptPath();
  const char* argv[] = {kPython, script.c_str(), folder.c_str(), kLifetimeSeconds, nullptr};
  if (posix_spawn(&pid, kPython, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    // The destructor signals only a pid above 0; kill with -1 would reach every process the user
    // may signal.
    pid = -1;
    ADD_FAILURE() << "cannot start python3";
    return;
  }
  // Looks every 20 ms, at most 500 times. When time runs out base stays empty, and the process is
  // left for the destructor to end.
  for (int waited = 0; waited < kStartWaitMillis; waited += 20) {
    const std::string port = ReadFile(folder + "/port");
    if (port != "<missing>") {
      base = "http://127.0.0.1:" + port;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "the loopback server did not start";
}

LoopServer::~LoopServer() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    // Waiting for the killed server leaves no zombie and makes sure it writes nothing more while
    // the folder is removed.
    waitpid(pid, nullptr, 0);
  }
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> LoopServer::requests() const {
  std::vector<std::string> paths;
  std::istringstream lines(ReadFile(folder + "/requests"));
  for (std::string line; std::getline(lines, line);)
    if (line != "<missing>") paths.push_back(line);
  return paths;
}

std::string ResourcesWithServer(const std::string& address) {
  std::string text = ReadFile(oResourceFolder() + "/Zelkovar.rsrc");
  // The match is exact, with indent and number, so a changed message 680 in the resource file must
  // be changed here too.
  const std::string line = "  680 \"https://zelkovar.example\"";
  const size_t at = text.find(line);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the resource file has no server address";
    return "";
  }
  return text.replace(at, line.size(), "  680 \"" + address + "\"");
}

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  std::string out;
  archive* zip = archive_write_new();
  archive_write_set_format_zip(zip);
  archive_write_open(zip, &out, nullptr, appendBytes, nullptr);
  for (const ZipEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, e.kind == 'd' ? 0755 : 0644);
    if (e.kind == 'd') archive_entry_set_filetype(entry, AE_IFDIR);
    if (e.kind == 'l') {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, e.data.c_str());
    }
    // The size belongs to the entry's header and must be set before the header is written; only
    // files have data after it.
    if (e.kind == 'f') {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
    }
    archive_write_header(zip, entry);
    if (e.kind == 'f') archive_write_data(zip, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  // Closing writes the zip's central directory through appendBytes, so out is complete only after
  // this.
  archive_write_close(zip);
  archive_write_free(zip);
  return out;
}
