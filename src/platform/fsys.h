// The file system as the program sees it: existence, folders, copying,
// moving, removing, listing a folder, the Mac type and creator of a file,
// and the temporary file of a safe save. Paths are file-system byte strings
// (UTF-8 on Linux); nothing here goes through a shell. Failures come back
// as C library error numbers (0 for success), never as exceptions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "base/backend.h"

// True when the path names an existing entry (links followed).
bool oPathExists(const std::string& path);
bool oPathIsFolder(const std::string& path);

// The canonical path (links and "." and ".." resolved) of an existing
// folder into *canonical; false when the path is not an existing folder.
bool oCanonicalFolder(const std::string& path, std::string* canonical);
// The same for an existing file or folder; false when there is none.
bool oCanonicalPath(const std::string& path, std::string* canonical);

// Makes the folder and any missing parents; 0 or the error number.
int oMakeFolders(const std::string& path);

// Copies a file, or a folder with everything in it, to a path that does
// not exist yet; links are copied as links. 0 or the first error number;
// what was copied before the error stays.
int oCopyPath(const std::string& from, const std::string& to);

// Puts the entry at `from` in place of whatever is at `to` (rename, or a
// copy beside the target renamed over it when the two lie on different
// file systems). 0 or the error number; on failure `to` is untouched.
int oMovePath(const std::string& from, const std::string& to);

// Removes a file (not a folder); 0 or the error number (ENOENT when there
// was none).
int oRemoveFile(const std::string& path);

// Calls visit for each direct entry of the folder ("." and ".." left out),
// in the order the file system delivers them, until visit returns false.
// A folder that cannot be read delivers nothing.
void oVisitFolder(const std::string& path, const std::function<bool(const oFolderEntry&)>& visit);

// Mac type and creator codes live in the extended attributes
// "user.zelkovar.type" and "user.zelkovar.creator" as their four bytes
// (oFileCode, base/backend.h).
// True and the code in *code when the file carries one (links followed).
bool oGetFileCode(const std::string& path, oFileCode which, uint32_t* code);
// 0 or the error number (ENOTSUP where the file system keeps no attributes).
int oSetFileCode(const std::string& path, oFileCode which, uint32_t code);

// Makes the new file of a safe save in the folder of targetPath, with the
// permissions the target has (or would get when new), and opens it for
// writing: an unnamed file where the file system allows it (*tempPath
// empty), else a new hidden file named ".<target's name>.zelkovar-save-"
// and six letters or digits (*tempPath its path). First removes such files
// that earlier saves of the target left (only regular files with exactly
// such names). Refuses a target the user made read-only with EACCES.
// Returns the stream, or null and sets *error.
FILE* oCreateFileBeside(const std::string& targetPath, std::string* tempPath, int* error);

// Puts the file made by oCreateFileBeside (still open, its data written
// and synced) in place of targetPath: links the unnamed file under a
// hidden name and renames it, or renames the named one, over the target;
// then syncs the folder. 0 or the error number; on failure the target is
// untouched.
int oPlaceFileBeside(FILE* file, const std::string& tempPath, const std::string& targetPath);
