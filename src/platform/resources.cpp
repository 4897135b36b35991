/*
 * Holds the one resource file in force as a parsed table and answers lookups by id from it.
 * Opening reads and parses the text, then replaces the table, raises the file number and clears
 * the menu list; closing does the same without a new table. The lookups return pointers into the
 * table, so these end with the next successful open or close, and a changed oResourceFileNumber
 * tells a caller to fetch them again.
 */
#include "platform/resources.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/menus.h"
#include "platform/resourcetext.h"

namespace {
std::unique_ptr<oResourceTable> current;
std::string currentFolder;  // the folder of the current file
uint32_t fileNumber = 0;    // counts the files opened and closed

// The folder of the running executable, or "." when /proc cannot tell.
std::string executableFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long path without notice and adds no terminating zero, so a completely filled
  // buffer counts as failure.
  if (n <= 0 || static_cast<size_t>(n) == sizeof path) return ".";
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == 0 ? "/" : exe.substr(0, slash);
}

bool cannotRead(const std::string& path, int reason, std::string* error) {
  *error = path + ": cannot be read (" + std::strerror(reason) + ")";
  return false;
}

bool readWholeFile(const std::string& path, std::string* text, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return cannotRead(path, errno, error);
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
  const bool failed = std::ferror(file);
  // Saved before fclose, which may change errno.
  const int reason = errno;
  std::fclose(file);
  return failed ? cannotRead(path, reason, error) : true;
}
}  // namespace

std::string oResourceFolder() {
  const char* override = std::getenv("ZELKOVAR_RESOURCES");
  // An empty variable counts as unset.
  if (override && *override) return override;
  return executableFolder() + "/resources";
}

bool oOpenResourceFile(const std::string& path, std::string* error) {
  std::string text;
  if (!readWholeFile(path, &text, error)) return false;
  auto table = std::make_unique<oResourceTable>();
  // Parsing goes into a fresh table, so after a failure the former file, its folder and its number
  // stay in force.
  if (!oParseResourceText(text, path, table.get(), error)) return false;
  current = std::move(table);
  ++fileNumber;
  oClearMenus();  // the menu list holds the menus of the file in force
  const size_t slash = path.rfind('/');
  // A file in the root folder gives an empty folder, to which oGetPicturePath adds the "/".
  currentFolder = slash == std::string::npos ? "." : path.substr(0, slash);
  return true;
}

void oCloseResourceFile() {
  current.reset();
  ++fileNumber;
  oClearMenus();
}

namespace {
// The resource of the id in one of the current file's tables, or null.
template <typename Resource>
const Resource* find(std::map<int16_t, Resource> oResourceTable::*kind, int16_t id) {
  // With no file open, every lookup finds nothing.
  if (!current) return nullptr;
  const std::map<int16_t, Resource>& table = (*current).*kind;
  const auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}
}  // namespace

const std::vector<std::string>* oGetStringList(int16_t id) { return find(&oResourceTable::stringLists, id); }

const oMenuResource* oGetMenu(int16_t id) { return find(&oResourceTable::menus, id); }

const oDialogResource* oGetDialog(int16_t id) { return find(&oResourceTable::dialogs, id); }

const oCursorResource* oGetCursor(int16_t id) {
  // A color cursor takes precedence over a plain one with the same id.
  if (const oCursorResource* c = find(&oResourceTable::colorCursors, id)) return c;
  return find(&oResourceTable::cursors, id);
}

const std::vector<uint8_t>* oGetIcon(int16_t id) { return find(&oResourceTable::icons, id); }
const std::vector<uint8_t>* oGetSmallIcons(int16_t id) { return find(&oResourceTable::smallIcons, id); }

uint32_t oResourceFileNumber() { return fileNumber; }

std::string oGetPicturePath(int16_t id) {
  const std::string* file = find(&oResourceTable::pictures, id);
  return file ? currentFolder + "/" + *file : "";
}
