#include "platform/fsys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/filename.h"

namespace {
const char* attributeName(oFileCode which) {
  return which == oFileCode::type ? "user.zelkovar.type" : "user.zelkovar.creator";
}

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
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
  if (out < 0) {
    const int error = lastError();
    close(in);
    return error;
  }
  int error = copyBytes(in, out);
  close(in);
  if (close(out) != 0 && error == 0) error = lastError();
  return error;
}

int copyLink(const std::string& from, const std::string& to) {
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t n = readlink(from.c_str(), target.data(), target.size() - 1);
  if (n < 0) return lastError();
  target[static_cast<size_t>(n)] = '\0';
  return symlink(target.data(), to.c_str()) == 0 ? 0 : lastError();
}

int copyFolder(const std::string& from, const std::string& to, mode_t mode) {
  if (mkdir(to.c_str(), (mode & 07777) | S_IRWXU) != 0) return lastError();
  int error = 0;
  oVisitFolder(from, [&](const oFolderEntry& entry) {
    error = oCopyPath(from + "/" + entry.name, to + "/" + entry.name);
    return error == 0;
  });
  return error;
}

mode_t modeForNewFile(const std::string& targetPath) {
  struct stat existing;
  if (stat(targetPath.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Moves a file to another file system: a copy beside the target, renamed
// over it, then the source removed.
int moveAcrossFileSystems(const std::string& from, const std::string& to) {
  std::string temp;
  int error = 0;
  FILE* out = oCreateFileBeside(to, &temp, &error);
  if (!out) return error;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  error = in < 0 ? lastError() : copyBytes(in, fileno(out));
  if (in >= 0) close(in);
  if (fclose(out) != 0 && error == 0) error = lastError();
  if (error == 0 && rename(temp.c_str(), to.c_str()) != 0) error = lastError();
  if (error != 0) {
    unlink(temp.c_str());
    return error;
  }
  unlink(from.c_str());
  return 0;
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
  if (path.empty() || !oPathIsFolder(path)) return false;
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
  if (mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && oPathIsFolder(path))) return 0;
  return lastError();
}

int oCopyPath(const std::string& from, const std::string& to) {
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) return lastError();
  if (S_ISLNK(info.st_mode)) return copyLink(from, to);
  if (S_ISDIR(info.st_mode)) return copyFolder(from, to, info.st_mode);
  if (S_ISREG(info.st_mode)) return copyFile(from, to, info.st_mode);
  return ENOTSUP;
}

int oMovePath(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EXDEV) return lastError();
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
    if (!visit({name, oPathIsFolder(path + "/" + name)})) break;
  }
  closedir(folder);
}

bool oGetFileCode(const std::string& path, oFileCode which, uint32_t* code) {
  unsigned char bytes[4];
  if (getxattr(path.c_str(), attributeName(which), bytes, sizeof bytes) != sizeof bytes) return false;
  *code = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  return true;
}

int oSetFileCode(const std::string& path, oFileCode which, uint32_t code) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                  static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  return setxattr(path.c_str(), attributeName(which), bytes, sizeof bytes, 0) == 0 ? 0 : lastError();
}

FILE* oCreateFileBeside(const std::string& targetPath, std::string* tempPath, int* error) {
  std::string name = oPathFolder(targetPath) + "/.zelkovar-save-XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = lastError();
    return nullptr;
  }
  FILE* file = fchmod(fd, modeForNewFile(targetPath)) == 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    *error = lastError();
    close(fd);
    unlink(name.c_str());
    return nullptr;
  }
  *tempPath = name;
  return file;
}
