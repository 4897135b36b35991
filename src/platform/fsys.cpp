/*
 * Wraps POSIX file calls for copying, moving, listing and safe saving, turning failures into
 * returned error numbers. A copy starts at oCopyPath, which picks a helper by the kind of entry;
 * for a folder the helper comes back to oCopyPath for each entry. A safe save takes two steps:
 * oCreateFileBeside opens a file in the target's folder, and once the data is written
 * oPlaceFileBeside renames it over the target. Both must lie on one file system, since rename
 * cannot cross from one to another. A move that meets that limit runs the same two steps itself.
 */
#include "platform/fsys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/filename.h"

namespace {
const char* attributeName(oFileCode which) {
  return which == oFileCode::type ? "user.zelkovar.type" : "user.zelkovar.creator";
}

// Must run straight after the failed call, before a close or unlink can change errno. EIO stands
// in for a zero errno, so that a failure is not taken for success.
int lastError() { return errno != 0 ? errno : EIO; }

// Copies the bytes of one open file to another; 0 or the error number.
int copyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    // A write may take fewer bytes than asked: with 65536 read and 40000 written, the next turn
    // writes the 25536 left from buffer + 40000.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return lastError();
      }
      done += w;
    }
  }
}

int copyFile(const std::string& from, const std::string& to, mode_t mode) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return lastError();
  // O_EXCL makes an existing target fail with EEXIST instead of being overwritten. The umask still
  // cuts the mode given here.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
  if (out < 0) {
    const int error = lastError();
    close(in);
    return error;
  }
  int error = copyBytes(in, out);
  close(in);
  // Some file systems report a failed write only at close, so its result counts, but an earlier
  // error from copyBytes is kept.
  if (close(out) != 0 && error == 0) error = lastError();
  return error;
}

int copyLink(const std::string& from, const std::string& to) {
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t n = readlink(from.c_str(), target.data(), target.size() - 1);
  if (n < 0) return lastError();
  // readlink does not end the text with a NUL; the byte held back from the size passed to it
  // leaves room for one.
  target[static_cast<size_t>(n)] = '\0';
  return symlink(target.data(), to.c_str()) == 0 ? 0 : lastError();
}

int copyFolder(const std::string& from, const std::string& to, mode_t mode) {
  // The owner's permissions are added so that entries can be made inside: a source folder of mode
  // 0555 gives 0755 before the umask.
  if (mkdir(to.c_str(), (mode & 07777) | S_IRWXU) != 0) return lastError();
  int error = 0;
  oVisitFolder(from, [&](const oFolderEntry& entry) {
    // The first error ends the visit, because the visitor then returns false, and is what
    // copyFolder returns.
    error = oCopyPath(from + "/" + entry.name, to + "/" + entry.name);
    return error == 0;
  });
  return error;
}

mode_t modeForNewFile(const std::string& targetPath) {
  struct stat existing;
  if (stat(targetPath.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // The umask can be read only by setting it, so it is zero for a moment and then put back. With a
  // mask of 022 a new file gets 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Moves a file to another file system: a copy beside the target put in its
// place, then the source removed.
int moveAcrossFileSystems(const std::string& from, const std::string& to) {
  std::string temp;
  int error = 0;
  FILE* out = oCreateFileBeside(to, &temp, &error);
  if (!out) return error;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  error = in < 0 ? lastError() : copyBytes(in, fileno(out));
  if (in >= 0) close(in);
  if (error == 0 && fflush(out) != 0) error = lastError();
  // The file is placed while the stream is open, since an unnamed file can be reached only through
  // its descriptor and is gone once that closes.
  if (error == 0) error = oPlaceFileBeside(out, temp, to);
  if (fclose(out) != 0 && error == 0) error = lastError();
  if (error != 0) {
    if (!temp.empty()) unlink(temp.c_str());
    return error;
  }
  unlink(from.c_str());
  return 0;
}

constexpr const char* kSaveMark = ".zelkovar-save-";
constexpr size_t kSuffixLength = 6;  // as mkostemp makes them
// The longest name is 1 + 200 + 15 + 6 = 222 bytes, for the point, leaf, mark and suffix, within
// the 255 of NAME_MAX.
constexpr size_t kLongestLeaf = 200;  // so that the name of the file beside fits NAME_MAX

// The start of the names of the files beside the target: a point, the
// target's name (its first 200 bytes) and the mark.
std::string besidePrefix(const std::string& targetPath) {
  return "." + oPathLeaf(targetPath).substr(0, kLongestLeaf) + kSaveMark;
}

bool isSuffixCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A name this program gives the files beside the target: the prefix and six
// letters or digits, nothing else.
bool isBesideName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), isSuffixCharacter);
}

// Removes the files a killed save of the target left beside it: regular
// files with exactly the names this program gives them.
void removeLeftovers(const std::string& targetPath) {
  const std::string folder = oPathFolder(targetPath);
  const std::string prefix = besidePrefix(targetPath);
  std::vector<std::string> leftovers;
  oVisitFolder(folder, [&](const oFolderEntry& entry) {
    struct stat info;
    const std::string path = folder + "/" + entry.name;
    // lstat keeps a symbolic link with a matching name from counting as a regular file.
    if (isBesideName(entry.name, prefix) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      leftovers.push_back(path);
    return true;
  });
  // Removal waits until the visit is over, so that the folder does not change while readdir walks
  // it.
  for (const std::string& path : leftovers) unlink(path.c_str());
}

// EACCES when the target exists and the user made it read-only (no write
// permission, even for the superuser who could write it anyway); else 0.
int refuseReadOnlyTarget(const std::string& targetPath) {
  struct stat info;
  // A missing target has nothing to protect.
  if (stat(targetPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 0;
  // Rename needs write permission on the folder, not on the file it replaces, so without this test
  // a save would replace a read-only file.
  if ((info.st_mode & 0222) == 0) return EACCES;
  return access(targetPath.c_str(), W_OK) == 0 ? 0 : lastError();
}

// Opens an unnamed file in the folder; -1 where the file system has none.
int openUnnamedFile(const std::string& folder, mode_t mode) {
  return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the open unnamed file a new name beside the target; 0 or the error.
int linkUnnamedFile(int fd, const std::string& targetPath, std::string* name) {
  const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = oPathFolder(targetPath) + "/" + besidePrefix(targetPath) + "XXXXXX";
    // mkostemp serves only to find a free name. Its file is removed again because linkat does not
    // replace an existing entry; if another process takes the name in between, EEXIST leads to
    // another attempt.
    const int probe = mkostemp(candidate.data(), O_CLOEXEC);
    if (probe < 0) return lastError();
    close(probe);
    unlink(candidate.c_str());
    if (linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(fd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
      *name = candidate;
      return 0;
    }
    if (errno != EEXIST) return lastError();
  }
  return EEXIST;
}

// Syncs the folder, so that a rename in it survives a power loss. A file
// system that cannot sync folders (EINVAL) counts as done.
int syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lastError();
  const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : lastError();
  close(fd);
  return error;
}
}  // namespace

bool oPathExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool oPathIsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool oCanonicalFolder(const std::string& path, std::string* canonical) {
  return oPathIsFolder(path) && oCanonicalPath(path, canonical);
}

bool oCanonicalPath(const std::string& path, std::string* canonical) {
  if (path.empty()) return false;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  *canonical = resolved;
  std::free(resolved);
  return true;
}

int oMakeFolders(const std::string& path) {
  if (path.empty() || oPathIsFolder(path)) return 0;
  const std::string parent = oPathFolder(path);
  if (parent != path) {
    const int error = oMakeFolders(parent);
    if (error != 0) return error;
  }
  // Another process may make the folder between the test above and mkdir; EEXIST with a folder
  // there counts as success.
  if (mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && oPathIsFolder(path))) return 0;
  return lastError();
}

int oCopyPath(const std::string& from, const std::string& to) {
  struct stat info;
  // lstat looks at the link itself, so a link is copied as one and a link to a parent folder
  // cannot make the recursion endless.
  if (lstat(from.c_str(), &info) != 0) return lastError();
  if (S_ISLNK(info.st_mode)) return copyLink(from, to);
  if (S_ISDIR(info.st_mode)) return copyFolder(from, to, info.st_mode);
  if (S_ISREG(info.st_mode)) return copyFile(from, to, info.st_mode);
  return ENOTSUP;
}

int oMovePath(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EXDEV) return lastError();
  // Only files are copied across file systems; for a folder the caller gets EXDEV and nothing is
  // changed.
  if (oPathIsFolder(from)) return EXDEV;
  return moveAcrossFileSystems(from, to);
}

int oRemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : lastError(); }

void oVisitFolder(const std::string& path, const std::function<bool(const oFolderEntry&)>& visit) {
  DIR* folder = opendir(path.c_str());
  if (!folder) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Links are followed here, so a link to a folder is delivered as a folder.
    if (!visit({name, oPathIsFolder(path + "/" + name)})) break;
  }
  closedir(folder);
}

bool oGetFileCode(const std::string& path, oFileCode which, uint32_t* code) {
  unsigned char bytes[4];
  // An attribute of another length does not count as a code: a longer one fails with ERANGE, a
  // shorter one returns a different size.
  if (getxattr(path.c_str(), attributeName(which), bytes, sizeof bytes) != sizeof bytes) return false;
  *code = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  return true;
}

int oSetFileCode(const std::string& path, oFileCode which, uint32_t code) {
  // The highest byte goes first whatever the machine's byte order, as oGetFileCode reads it:
  // 0x54455854 is stored as 54 45 58 54.
  const unsigned char bytes[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                  static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  return setxattr(path.c_str(), attributeName(which), bytes, sizeof bytes, 0) == 0 ? 0 : lastError();
}

FILE* oCreateFileBeside(const std::string& targetPath, std::string* tempPath, int* error) {
  *error = refuseReadOnlyTarget(targetPath);
  if (*error != 0) return nullptr;
  removeLeftovers(targetPath);
  const mode_t mode = modeForNewFile(targetPath);
  std::string name;
  // Any failure here, not only a missing feature, leads to the named file below; if that fails
  // too, its error is the one reported.
  int fd = openUnnamedFile(oPathFolder(targetPath), mode);
  if (fd < 0) {
    name = oPathFolder(targetPath) + "/" + besidePrefix(targetPath) + "XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
  }
  if (fd < 0) {
    *error = lastError();
    return nullptr;
  }
  // fchmod sets the exact mode, because the umask cut the one given to open and mkostemp makes its
  // file with 0600. After fdopen the stream owns the descriptor, and fclose closes both.
  FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    *error = lastError();
    close(fd);
    if (!name.empty()) unlink(name.c_str());
    return nullptr;
  }
  *tempPath = name;
  return file;
}

int oPlaceFileBeside(FILE* file, const std::string& tempPath, const std::string& targetPath) {
  std::string named = tempPath;
  if (named.empty()) {
    const int error = linkUnnamedFile(fileno(file), targetPath, &named);
    if (error != 0) return error;
  }
  if (rename(named.c_str(), targetPath.c_str()) != 0) {
    const int error = lastError();
    // Only a name made in this call is removed here; a file that came with a tempPath is left for
    // the caller to remove.
    if (tempPath.empty()) unlink(named.c_str());
    return error;
  }
  return syncFolder(oPathFolder(targetPath));
}
