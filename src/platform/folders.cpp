/*
 * Works out the home, data and desktop folders from the environment, falling back step by step to
 * the password entry and fixed defaults. The desktop comes from scanning the user-dirs file line
 * by line, with $HOME in a value replaced through oHomeFolderPath. Nothing is cached, so a later
 * call sees a changed environment or file.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/fsys.h"

namespace {
// An environment variable that holds an absolute path, or "".
std::string absoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? value : "";
}

std::string configFolderPath() {
  const std::string config = absoluteFromEnvironment("XDG_CONFIG_HOME");
  return config.empty() ? oHomeFolderPath() + "/.config" : config;
}

// The value of a line `XDG_DESKTOP_DIR="..."`: "$HOME/..." or an absolute
// path, in double quotes, with backslash escapes; "" for any other form.
std::string desktopFromLine(const std::string& line) {
  const std::string key = "XDG_DESKTOP_DIR=\"";
  size_t pos = line.find_first_not_of(" \t");
  if (pos == std::string::npos || line.compare(pos, key.size(), key) != 0) return "";
  pos += key.size();
  std::string value;
  for (; pos < line.size() && line[pos] != '"'; ++pos) {
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // value.
    if (line[pos] == '\\' && pos + 1 < line.size()) ++pos;
    value += line[pos];
  }
  // The loop ran off the line without a closing quote.
  if (pos == line.size()) return "";
  // With /home/u as home, $HOME/Desk gives /home/u/Desk; the check of the sixth character keeps
  // $HOMES/Desk from matching.
  if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
    return oHomeFolderPath() + value.substr(5);
  }
  return value[0] == '/' ? value : "";
}

std::string configuredDesktop() {
  std::FILE* file = std::fopen((configFolderPath() + "/user-dirs.dirs").c_str(), "r");
  if (!file) return "";
  std::string desktop;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::string found = desktopFromLine(text);
    // A later valid line wins over an earlier one.
    if (!found.empty()) desktop = found;
  }
  std::fclose(file);
  return desktop;
}
}  // namespace

std::string oHomeFolderPath() {
  const std::string home = absoluteFromEnvironment("HOME");
  if (!home.empty()) return home;
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> scratch(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found);
  // The entry's strings lie in scratch, so the path is copied into the result before scratch goes;
  // found is null when the lookup fails.
  return found && found->pw_dir && found->pw_dir[0] == '/' ? found->pw_dir : "/";
}

std::string oUserDataFolderPath() {
  const std::string data = absoluteFromEnvironment("XDG_DATA_HOME");
  return data.empty() ? oHomeFolderPath() + "/.local/share" : data;
}

std::string oDesktopFolderPath() {
  const std::string desktop = configuredDesktop();
  return !desktop.empty() && oPathIsFolder(desktop) ? desktop : oHomeFolderPath();
}
