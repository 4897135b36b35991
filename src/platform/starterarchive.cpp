/*
 * Unpacks a zip archive with libarchive under limits on entries and bytes, then swaps the result
 * into the user folder by renames. oInstallStarters makes a temporary folder, has oUnpackZip fill
 * it, and hands it to turnFolders. oUnpackZip walks the archive twice through forEachEntry: the
 * first pass adds up what the entries declare, the second writes them and counts the bytes that
 * really come out. Both passes share one descriptor and its file offset, but each has its own
 * UnpackBudget. Errors travel up as nonzero int16_t codes, and the first one stops the walk.
 */
#include "platform/starterarchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/specialfolders.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t kBlockSize = 65536;
constexpr mode_t kFileMode = 0644;
constexpr const char* kAsideTemplate = ".Starters-new-XXXXXX";
constexpr int kMostEntries = 4000;
constexpr int64_t kMostUnpackedBytes = int64_t{256} << 20;
constexpr int64_t kExpansionFloorBytes = int64_t{1} << 20;
constexpr int64_t kMostExpansion = 100;

// The bytes an archive gives, counted against its limits.
struct UnpackBudget {
  int64_t archiveBytes = 0;
  int64_t unpacked = 0;
  int entries = 0;
  // 0, or the limit the bytes pass.
  int16_t take(int64_t bytes) {
    unpacked += bytes;
    if (unpacked > kMostUnpackedBytes) return kErrArchiveTooLarge;
    // The division rounds down, so an archive of 20000 bytes may give up to 2000099 bytes: 2000100
    // / 100 is 20001, which passes 20000. The floor lets small archives that compress very well
    // through.
    if (unpacked > kExpansionFloorBytes && unpacked / kMostExpansion > archiveBytes) return kErrArchiveExpands;
    return 0;
  }
};

// If fstat fails the archive counts as 0 bytes long, so anything past 1 MiB is refused rather than
// left unbounded.
UnpackBudget budgetOf(int archiveFd) {
  struct stat info {};
  UnpackBudget budget;
  if (fstat(archiveFd, &info) == 0) budget.archiveBytes = info.st_size;
  return budget;
}

struct ArchiveDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};

// A name that stays inside the folder it is unpacked into: relative, no
// part "..".
bool isSafeName(const char* name) {
  if (!name || !name[0] || name[0] == '/') return false;
  std::string_view rest = name;
  // Parts are compared whole: "a/../b" fails at its second part, while "..a" passes. A trailing
  // slash, as folder entries have, leaves an empty rest and ends the loop.
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    if (rest.substr(0, slash) == "..") return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

// A hard link can carry the type of a regular file, so the link fields are checked besides the
// type.
bool isPlainEntry(archive_entry* entry) {
  const mode_t type = archive_entry_filetype(entry);
  return (type == AE_IFREG || type == AE_IFDIR) && !archive_entry_hardlink(entry) && !archive_entry_symlink(entry);
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    if (written < 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Copies the entry's data into a new file (never through an existing
// entry or link), within the budget.
int16_t unpackFile(archive* a, const fs::path& path, UnpackBudget* budget) {
  std::error_code failed;
  // An archive need not list a folder before the files in it, so the parents are made here.
  fs::create_directories(path.parent_path(), failed);
  if (failed) return kErrArchiveEntry;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  // EEXIST means the archive names the same file twice, or a file where a folder already stands;
  // that is the archive's fault and not the disk's, hence the different code.
  if (fd < 0) return errno == EEXIST ? kErrArchiveEntry : kErrStartersPlace;
  int16_t error = 0;
  char block[kBlockSize];
  for (;;) {
    const la_ssize_t got = archive_read_data(a, block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      error = kErrArchiveUnreadable;
      break;
    }
    // Counted before it is written, so the block that passes a limit never reaches the disk.
    if ((error = budget->take(got))) break;
    if (!writeAll(fd, block, static_cast<size_t>(got))) {
      error = kErrStartersPlace;
      break;
    }
  }
  // Closing can report a write that failed late. An earlier error is kept, since it is the cause.
  if (close(fd) != 0 && !error) error = kErrStartersPlace;
  return error;
}

int16_t unpackEntry(archive* a, archive_entry* entry, const fs::path& into, UnpackBudget* budget) {
  const char* name = archive_entry_pathname(entry);
  if (!isSafeName(name) || !isPlainEntry(entry)) return kErrArchiveEntry;
  const fs::path path = into / name;
  if (archive_entry_filetype(entry) == AE_IFREG) return unpackFile(a, path, budget);
  std::error_code failed;
  // A folder that already exists is no failure, so a folder entry may repeat or follow the files
  // inside it.
  fs::create_directories(path, failed);
  return failed ? kErrArchiveEntry : 0;
}

// The entries' count and declared sizes against the limits.
int16_t surveyEntry(archive_entry* entry, UnpackBudget* budget) {
  if (++budget->entries > kMostEntries) return kErrArchiveEntries;
  // An entry without a declared size counts as 0 here; its real bytes are still counted when it is
  // unpacked.
  return budget->take(archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0);
}

// Reads the zip archive of the open file from its start, handing each
// entry to the visit until one answers an error; 0 at the archive's end.
template <class Visit>
int16_t forEachEntry(int archiveFd, Visit visit) {
  // The offset belongs to the descriptor, so without this the second walk would begin where the
  // first one stopped reading.
  if (lseek(archiveFd, 0, SEEK_SET) != 0) return kErrArchiveUnreadable;
  const std::unique_ptr<archive, ArchiveDeleter> a(archive_read_new());
  if (!a) return -108;
  archive_read_support_format_zip(a.get());
  if (archive_read_open_fd(a.get(), archiveFd, kBlockSize) != ARCHIVE_OK) return kErrArchiveUnreadable;
  for (;;) {
    archive_entry* entry = nullptr;
    const int got = archive_read_next_header(a.get(), &entry);
    if (got == ARCHIVE_EOF) return 0;
    // ARCHIVE_WARN still gives a usable entry, so the walk goes on.
    if (got != ARCHIVE_OK && got != ARCHIVE_WARN) return kErrArchiveUnreadable;
    if (const int16_t error = visit(a.get(), entry)) return error;
  }
}

void removeTree(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

bool renamed(const fs::path& from, const fs::path& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

// The old folders out of the way and the new one in: an older
// "Starters-old" removed, "Starters" renamed to it, the new folder to
// "Starters". When the last step fails the old folder is put back.
int16_t turnFolders(const fs::path& fresh, const fs::path& user) {
  const fs::path current = user / kStartersName, old = user / kOldStartersName;
  std::error_code failed;
  // symlink_status looks at the link itself, so even a dangling link named "Starters" counts as
  // present and is moved aside.
  const bool hadCurrent = fs::exists(fs::symlink_status(current));
  if (hadCurrent) {
    // A folder can't be renamed onto one that isn't empty, so the older copy must go first.
    // Without a current folder it is left alone.
    fs::remove_all(old, failed);
    if (failed || !renamed(current, old)) return kErrStartersPlace;
  }
  if (renamed(fresh, current)) return 0;
  if (hadCurrent) renamed(old, current);
  return kErrStartersPlace;
}
}  // namespace

FILE* oNewArchiveFile(const std::string& folder, const std::string& name, std::string* path) {
  std::string pattern = folder + "/." + name + ".part-XXXXXX";
  // mkostemp writes the chosen letters into pattern itself, which therefore holds the real path
  // afterwards.
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "w+b");
  if (!file) {
    // The descriptor passes to the FILE only when fdopen succeeds, so here it is closed by hand
    // and the empty file removed.
    close(fd);
    unlink(pattern.c_str());
    return nullptr;
  }
  *path = pattern;
  return file;
}

int16_t oUnpackZip(int archiveFd, const std::string& into) {
  UnpackBudget declared = budgetOf(archiveFd);
  if (const int16_t error = forEachEntry(archiveFd, [&](archive*, archive_entry* e) { return surveyEntry(e, &declared); }))
    return error;
  UnpackBudget unpacked = budgetOf(archiveFd);
  return forEachEntry(archiveFd, [&](archive* a, archive_entry* e) { return unpackEntry(a, e, into, &unpacked); });
}

int16_t oInstallStarters(int archiveFd, const std::string& userFolder) {
  std::string aside = userFolder + "/" + kAsideTemplate;
  // Made inside the user folder so that the later renames stay on one file system, where rename
  // works.
  if (!mkdtemp(aside.data())) return kErrStartersPlace;
  int16_t error = oUnpackZip(archiveFd, aside);
  if (!error) {
    const fs::path inner = fs::path(aside) / kStartersName;
    std::error_code failed;
    const bool hasInner = fs::is_directory(fs::symlink_status(inner, failed));
    error = turnFolders(hasInner ? inner : fs::path(aside), userFolder);
  }
  // After a success this removes what lay beside the inner folder, or finds nothing when the whole
  // folder was renamed.
  removeTree(aside);
  return error;
}
