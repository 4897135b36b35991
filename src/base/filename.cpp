/*
 * Converts between file names, held as volume, folder id and Mac Roman name, and UTF-8 paths. On
 * the way in, setFolder has the back end canonicalise a folder and looks up or adds its id in a
 * table shared by the whole program. On the way out, entryPath joins the folder's path and the
 * name or returns an error code. oFilenameToPath raises that code, while the member functions take
 * it as a missing entry and leave the object as it was or return an empty result.
 */
#include "base/filename.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/backend.h"
#include "base/error.h"
#include "base/macroman.h"
#include "base/percent.h"
#include "base/reals.h"
#include "base/specialfolders.h"

namespace {
// Folder id - 1 indexes the canonical paths; the map gives the id of a path.
std::vector<std::string> folderPaths;
// Must grow together with folderPaths: each path stored there has its index plus one as its value
// here.
std::unordered_map<std::string, int32_t> folderIds;

// The id is the table's size after the append, so the first folder gets 1 and 0 stays free to mean
// no folder. Entries are not removed, which keeps ids already handed out valid.
int32_t idOfCanonicalFolder(const std::string& canonical) {
  const auto found = folderIds.find(canonical);
  if (found != folderIds.end()) return found->second;
  folderPaths.push_back(canonical);
  const auto id = static_cast<int32_t>(folderPaths.size());
  folderIds.emplace(canonical, id);
  return id;
}

// Sets the folder of *fn to the existing folder at path; false when none.
bool setFolder(oFilename* fn, const std::string& path) {
  // Both fields are written only after the back end has found the folder, so a failure leaves *fn
  // untouched. The name is left to the caller.
  std::string canonical;
  if (!oGetBackend().canonicalFolder(path, &canonical)) return false;
  fn->vRefNum = kFileSystemVolume;
  fn->parID = idOfCanonicalFolder(canonical);
  return true;
}

// An empty name passes; entryPath deals with that case before it asks.
bool isPathComponent(const std::string& name) {
  return name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The entry's path, or the error that prevents one.
int16_t entryPath(const oFilename& fn, std::string* path) {
  const std::string& name = fn.get_name();
  if (fn.vRefNum == 0 && fn.parID == 0) {
    // Here the name is a complete path, so slashes are allowed; a NUL is refused because it would
    // end the path early in system calls.
    if (name.find('\0') != std::string::npos) return kErrBadName;
    *path = oMacRomanToUtf8(name);
    return 0;
  }
  const std::string* folder = oFolderPath(fn.vRefNum, fn.parID);
  if (!folder) return kErrFolderNotFound;
  if (name.empty()) {
    *path = *folder;
    return 0;
  }
  // The root's path already ends in a slash, so it is left out of the join below: name "a" gives
  // "/a" in the root and "/home/a" in "/home".
  if (!isPathComponent(name)) return kErrBadName;
  *path = (*folder == "/" ? "" : *folder) + "/" + oMacRomanToUtf8(name);
  return 0;
}

}  // namespace

oFilename::oFilename(int16_t v, int32_t p, std::string_view n) : vRefNum(v), parID(p), name(n) {}

oFilename::oFilename(int16_t v, int32_t p, const unsigned char* pname) : vRefNum(v), parID(p) { set_name(pname); }

void oFilename::set_name(std::string_view n) { name = n; }

void oFilename::set_name(const unsigned char* pname) {
  name.assign(reinterpret_cast<const char*>(pname + 1), pname[0]);
}

// The length test must come before the copy: 255 bytes and the length byte fill buf exactly. No
// NUL is added.
const unsigned char* oFilename::get_Pname() const {
  if (name.size() > kMaxPnameLength) oError(kErrNameTooLong);
  buf[0] = static_cast<unsigned char>(name.size());
  std::memcpy(buf + 1, name.data(), name.size());
  return buf;
}

// Comparing ids compares folders, since one canonical path has one id. A name holding a complete
// path without a folder differs from a folder-based name of the same file.
bool oFilename::equals(const oFilename& other) const {
  return vRefNum == other.vRefNum && parID == other.parID && name == other.name;
}

bool oFilename::exists() const {
  std::string path;
  return entryPath(*this, &path) == 0 && oGetBackend().pathExists(path);
}

// For "/home/a/x" the holder is "/home/a", so the object ends with the folder "/home" and the name
// "a". The results are gathered in locals and the name is set last, so that a failure on the way
// changes nothing.
void oFilename::setToParentDir() {
  std::string path;
  if (entryPath(*this, &path) != 0 || !oGetBackend().pathExists(path)) return;
  std::string holder;
  if (!oGetBackend().canonicalFolder(oPathFolder(path), &holder)) return;
  std::string holderName;
  if (!oUtf8ToMacRoman(oPathLeaf(holder), &holderName)) return;
  if (setFolder(this, oPathFolder(holder))) name = holderName;
}

// The new name is not checked here; one that is no path component shows up when a path is formed.
bool oFilename::setToSubFile(std::string_view file) {
  std::string path;
  if (entryPath(*this, &path) != 0 || !setFolder(this, path)) return false;
  name = file;
  return true;
}

std::string oFilename::getFileURL() const {
  std::string path;
  if (entryPath(*this, &path) != 0) return "";
  return "file://" + oPercentEncoded(path, "/") + (oGetBackend().pathIsFolder(path) && path != "/" ? "/" : "");
}

bool oFilenamesEqual(const oFilename& a, const oFilename& b) { return a.equals(b); }

std::string oGetFriendlyFilename(const oFilename& filename) { return filename.get_name(); }

void oGetParentDirectoryFilename(oFilename* filename) { filename->setToParentDir(); }

void oGetSubDirectoryFilename(oFilename* filename, std::string_view subname) {
  const std::string* folder = oFolderPath(filename->vRefNum, filename->parID);
  const std::string sub(subname);
  if (!folder || !isPathComponent(sub)) return;
  // The joined path is a new string, so it stays valid when setFolder appends to the table that
  // folder points into.
  setFolder(filename, *folder + "/" + oMacRomanToUtf8(sub));
}

void oConstructFilename(oFilename* filename, const oFilename* oldfilename, const char* part1, const char* part2) {
  // The folder is copied first so that filename and oldfilename may be one object.
  oFilename folder;
  if (oldfilename) {
    folder = *oldfilename;
  } else {
    oGetDesktopFilename(&folder);
  }
  filename->vRefNum = folder.vRefNum;
  filename->parID = folder.parID;
  filename->set_name(std::string(part1 ? part1 : "") + (part2 ? part2 : ""));
}

void oTimestampFile(oFilename* filename, const char* basename, time_t when) {
  char stamp[64];
  oTimestampText(stamp, sizeof stamp, when);
  oConstructFilename(filename, filename, basename, stamp);
}

void mConvertNSPathToFilename(const std::string& folderPath, oFilename* fname, std::string_view thefile) {
  setFolder(fname, folderPath);
  fname->set_name(thefile);
}

// Only the folder has to exist, not the entry, so the path of a file still to be created works. A
// bare "x" is looked up in the current directory.
bool oFilenameFromPath(const std::string& path, oFilename* filename) {
  std::string name;
  if (!oUtf8ToMacRoman(oPathLeaf(path), &name)) return false;
  oFilename chosen;
  if (!setFolder(&chosen, oPathFolder(path))) return false;
  chosen.set_name(name);
  *filename = chosen;
  return true;
}

std::string oFilenameToPath(const oFilename& filename) {
  std::string path;
  oCheck(entryPath(filename, &path));
  return path;
}

std::string oPathFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string oPathLeaf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pointer goes into a vector: use or copy it before another folder is named, as an append may
// move the strings. The test for ids below 1 keeps 0 from indexing before the start.
const std::string* oFolderPath(int16_t vRefNum, int32_t parID) {
  if (vRefNum != kFileSystemVolume || parID < 1 || static_cast<size_t>(parID) > folderPaths.size()) return nullptr;
  return &folderPaths[static_cast<size_t>(parID) - 1];
}

int mCstrtoCPstr(unsigned char* dest, const char* csrc) {
  const size_t length = std::strlen(csrc);
  if (length > kMaxPnameLength) oError(kErrNameTooLong);
  dest[0] = static_cast<unsigned char>(length);
  std::memcpy(dest + 1, csrc, length + 1);
  return static_cast<int>(length);
}

// For a length of 3 this copies 4 bytes, the length byte included, and puts the NUL at index 4.
void mPstrtoCPstr(unsigned char* dest, const unsigned char* psrc) {
  std::memcpy(dest, psrc, psrc[0] + 1u);
  dest[psrc[0] + 1] = 0;
}
