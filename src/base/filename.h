// File names: the one way the program names a file or a folder.
//
// A file name is a folder, given by a volume number and a folder id, plus
// the name of an entry inside it; an empty name denotes the folder itself.
// On Linux there is one volume, the whole file system (vRefNum 1), and a
// folder id is the index of the folder's canonical path in a table that
// grows as folders are first named: ids start at 1, stay the same while
// the program runs, and parID 0 means that no folder is set. A file name
// without a folder (vRefNum 0, parID 0) may carry a complete path as its
// name (the crash files are named so).
//
// The name is program text (Mac Roman); it becomes UTF-8 only when a path
// is formed. An entry name must be one path component: "/", NUL, "." and
// ".." are refused (-37) when a path is formed, and names are never cut to
// fit a buffer (ENAMETOOLONG instead). Names compare as exact strings.
#pragma once

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

constexpr int16_t kFileSystemVolume = 1;
constexpr int16_t kErrBadName = -37;
constexpr int16_t kErrFolderNotFound = -120;
constexpr int16_t kErrNameTooLong = ENAMETOOLONG;
constexpr size_t kMaxPnameLength = 255;

class oFilename {
 public:
  int16_t vRefNum = 0;
  int32_t parID = 0;

  oFilename() = default;
  oFilename(int16_t vRefNum, int32_t parID, std::string_view name);
  // From a length-prefixed name (length byte first).
  oFilename(int16_t vRefNum, int32_t parID, const unsigned char* pname);

  void set_name(std::string_view name);
  void set_name(const unsigned char* pname);

  // The name; "" when none was set.
  const std::string& get_name() const { return name; }
  // The name as a C string, valid until the name changes.
  const char* get_Cname() const { return name.c_str(); }
  // The name as a length-prefixed string in the work buffer, valid until
  // the next call; raises ENAMETOOLONG for a name of more than 255 bytes.
  const unsigned char* get_Pname() const;

  bool equals(const oFilename& other) const;
  // True when the entry (or, with an empty name, the folder) exists.
  bool exists() const;

  // Comes to name the folder that holds the entry; unchanged when the entry
  // does not exist.
  void setToParentDir();
  // When this names an existing folder, comes to name the entry file inside
  // it and returns true; otherwise changes nothing and returns false.
  bool setToSubFile(std::string_view file);

  // The entry's file URL ("file://" and the percent-encoded path, with a
  // final "/" for an existing folder). A name without a folder is taken as
  // an absolute path.
  std::string getFileURL() const;

 private:
  std::string name;
  mutable unsigned char buf[kMaxPnameLength + 1] = {};
};

bool oFilenamesEqual(const oFilename& a, const oFilename& b);

// The form shown to the user: the name.
std::string oGetFriendlyFilename(const oFilename& filename);

void oGetParentDirectoryFilename(oFilename* filename);
// The folder becomes the sub-folder subname of the current folder, the name
// staying the same; unchanged when there is no such folder.
void oGetSubDirectoryFilename(oFilename* filename, std::string_view subname);

// filename gets the folder of oldfilename (the desktop when it is null) and
// the name part1 followed by part2 (a null part is skipped); the two may be
// the same object.
void oConstructFilename(oFilename* filename, const oFilename* oldfilename, const char* part1, const char* part2);

// filename becomes the file basename followed by the time stamp
// "_YYYY-MM-DD-hh-mm-ss.txt" of the moment in UTC, in its own folder.
void oTimestampFile(oFilename* filename, const char* basename, time_t when = std::time(nullptr));

// folderPath (UTF-8) names an existing folder: fname gets its volume and id
// and the name thefile ("" for the folder itself). When the folder does not
// exist, volume and id stay as they were; the name is set in any case.
void mConvertNSPathToFilename(const std::string& folderPath, oFilename* fname, std::string_view thefile);

// The file name of a path from outside the program (UTF-8): its folder and
// its last component. False, leaving *filename, when the folder does not
// exist or the last component has no Mac Roman form.
bool oFilenameFromPath(const std::string& path, oFilename* filename);

// The entry's path (UTF-8): the folder's path, "/", the name. Raises -120
// for a folder id that names no folder and -37 for a name that is not one
// path component.
std::string oFilenameToPath(const oFilename& filename);

// The folder part of a path ("/" for "/x", "." for "x") and its last part.
std::string oPathFolder(const std::string& path);
std::string oPathLeaf(const std::string& path);

// The path of a folder; null when the pair names none.
const std::string* oFolderPath(int16_t vRefNum, int32_t parID);

// Writes the length byte, the characters and a NUL into dest (256 bytes);
// returns the length. Raises ENAMETOOLONG beyond 255 characters.
int mCstrtoCPstr(unsigned char* dest, const char* csrc);
// Copies a length-prefixed string and adds a NUL (dest holds 257 bytes).
void mPstrtoCPstr(unsigned char* dest, const unsigned char* psrc);
