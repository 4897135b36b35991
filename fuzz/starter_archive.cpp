// The starter archive's entry checks as a function of its listing: the
// input lists entries, one a line, a zip archive of them is written and
// unpacked into an empty folder inside a folder of its own. Whatever the
// listing, nothing appears beside that folder, nothing inside it is a
// link, and no file holds more than its entry gave. An archive of more
// than 4000 entries is refused as such; one with a link, an absolute name
// or a ".." part is refused; one that unpacks lists only plain files and
// folders of names that stay inside.
//
// A line "f name" is a file whose bytes are its name, "d name" a folder,
// "l name" a link to "../outside" (a folder when the name ends in "/",
// as a zip archive marks folders), and "# count" that many files
// "n0", "n1"...; other lines, and entries of no name, are skipped.
#include <archive.h>
#include <archive_entry.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support.h"
#include "platform/starterarchive.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t kMostLines = 64;
constexpr size_t kMostNameBytes = 64;
constexpr long kMostRepeated = 4200;
constexpr int kMostEntries = 4000;
constexpr size_t kArchiveRoom = static_cast<size_t>(8) << 20;

struct Entry {
  char kind;  // 'f', 'd' or 'l'
  std::string name;
};

std::vector<Entry> listing(std::string_view text) {
  std::vector<Entry> entries;
  size_t lines = 0;
  while (!text.empty() && lines++ < kMostLines) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.size() < 2 || line[1] != ' ') continue;
    const std::string_view rest = line.substr(2, kMostNameBytes);
    const std::string name(rest.substr(0, rest.find('\0')));  // as the archive keeps it
    if (line[0] == '#') {
      const long count = std::min(std::strtol(name.c_str(), nullptr, 10), kMostRepeated);
      for (long i = 0; i < count; ++i) entries.push_back({'f', "n" + std::to_string(i)});
    } else if (name.empty()) {
      continue;  // the zip writer makes no entry of no name
    } else if (line[0] == 'f' || line[0] == 'd' || line[0] == 'l') {
      entries.push_back({line[0], name});
    }
  }
  return entries;
}

// A link as the archive reads it: a name ending in "/" is a folder's.
bool isLink(const Entry& e) { return e.kind == 'l' && !e.name.ends_with('/'); }

// Relative and without a ".." part, as this target judges it.
bool staysInside(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    if (name.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

struct WriterDeleter {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// The zip archive of the entries in a file of its own; -1 when the writer
// refuses one of them.
int zipOf(const std::vector<Entry>& entries) {
  std::vector<char> bytes(kArchiveRoom);
  size_t used = 0;
  const std::unique_ptr<archive, WriterDeleter> a(archive_write_new());
  archive_write_set_format_zip(a.get());
  archive_write_set_options(a.get(), "zip:compression=store");
  if (archive_write_open_memory(a.get(), bytes.data(), bytes.size(), &used) != ARCHIVE_OK) return -1;
  for (const Entry& e : entries) {
    const std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), e.name.c_str());
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_filetype(entry.get(), e.kind == 'f' ? AE_IFREG : e.kind == 'd' ? AE_IFDIR : AE_IFLNK);
    if (e.kind == 'l') archive_entry_set_symlink(entry.get(), "../outside");
    archive_entry_set_size(entry.get(), e.kind == 'f' ? static_cast<la_int64_t>(e.name.size()) : 0);
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) return -1;
    if (e.kind == 'f' && archive_write_data(a.get(), e.name.data(), e.name.size()) < 0) return -1;
  }
  if (archive_write_close(a.get()) != ARCHIVE_OK) return -1;
  const int fd = memfd_create("starters.zip", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (write(fd, bytes.data(), used) != static_cast<ssize_t>(used)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The longest name given to a file: what no unpacked file may pass.
size_t longestFile(const std::vector<Entry>& entries) {
  size_t longest = 0;
  for (const Entry& e : entries) {
    if (e.kind == 'f') longest = std::max(longest, e.name.size());
  }
  return longest;
}

void checkUnpacked(const fs::path& sandbox, const fs::path& into, size_t longest) {
  for (const fs::directory_entry& beside : fs::directory_iterator(sandbox)) FUZZ_CHECK(beside.path() == into);
  for (const fs::directory_entry& inside : fs::recursive_directory_iterator(into)) {
    FUZZ_CHECK(!inside.is_symlink());
    if (inside.is_regular_file()) FUZZ_CHECK(inside.file_size() <= longest);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Entry> entries = listing({reinterpret_cast<const char*>(data), size});
  const int fd = zipOf(entries);
  if (fd < 0) return 0;
  const fs::path sandbox = fs::path(FuzzFolder()) / "starters";
  const fs::path into = sandbox / "into";
  fs::remove_all(sandbox);
  fs::create_directories(into);
  const int16_t code = oUnpackZip(fd, into.string());
  close(fd);
  FUZZ_CHECK(code == 0 || code == kErrArchiveUnreadable || code == kErrArchiveEntry ||
             code == kErrArchiveEntries);
  checkUnpacked(sandbox, into, longestFile(entries));
  bool plain = entries.size() <= static_cast<size_t>(kMostEntries);
  for (const Entry& e : entries) plain = plain && !isLink(e) && staysInside(e.name);
  if (entries.size() > static_cast<size_t>(kMostEntries)) FUZZ_CHECK(code == kErrArchiveEntries);
  if (!plain) FUZZ_CHECK(code != 0);
  fs::remove_all(sandbox);
  return 0;
}
