/*
 * Turns oFilename records into paths for the dialog host, the C library and the back end, and
 * turns a failure of theirs into a raised error code. The functions that open or create a file set
 * the error's extra text first and clear it only on success, so a raise leaves the file's name
 * there for the dialog. A safe save takes two calls: oCreateSafeSaveFile gives a stream and a
 * safename, and once the content is written the same pair goes to oPlaceSafeSaveFile. The
 * save-changes question hands the document's name to its set-up routine through closingDocument.
 */
#include "base/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/backend.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/macroman.h"
#include "base/surf.h"

int16_t mPhoneySaveAnswer = -1;

namespace {
// The name of the document the save-changes question is about.
std::string closingDocument;

// Joins the endings of the kinds in order, keeping the first of any duplicates; a null or empty
// typelist gives an empty list.
std::vector<std::string> endingsOfKinds(const char* typelist) {
  std::vector<std::string> endings;
  for (const char* kind = typelist; kind && *kind; ++kind) {
    for (const std::string& ending : oEndingsOfKind(*kind))
      if (std::find(endings.begin(), endings.end(), ending) == endings.end()) endings.push_back(ending);
  }
  return endings;
}

// The proposal of a chooser: the file's path as far as it can be formed.
std::string proposedPath(const oFilename& filename) {
  const std::string name = oMacRomanToUtf8(filename.get_name());
  const std::string* folder = oFolderPath(filename.vRefNum, filename.parID);
  return folder ? *folder + "/" + name : name;
}

// The host works on a local path, so filename keeps its value on a cancel.
bool runChooser(bool save, const char* prompt, const std::vector<std::string>& endings, oFilename* filename) {
  std::string path = proposedPath(*filename);
  if (!oGetDialogHost().chooseFile(save, prompt ? prompt : "", endings, &path)) return false;
  if (oFilenameFromPath(path, filename)) return true;
  oErrorDialog(kErrBadName);
  return false;
}
}  // namespace

// Without the replacement a failure that left errno at 0 would yield code 0, which openRegular
// uses for success.
int16_t oSystemError(int error) { return static_cast<int16_t>(error > 0 ? error : kErrNotFound); }

bool oOpenFileDialog(const char*, oFilename* filename, const char* typelist) {
  return runChooser(false, nullptr, endingsOfKinds(typelist), filename);
}

bool oSaveFileDialog(const char* msg, oFilename* filename) {
  // The kind becomes a one-letter typelist; a kind of 0 makes it the empty string, hence no
  // endings.
  const char kind[] = {oKindOfExtension(filename->get_name()), 0};
  return runChooser(true, msg, endingsOfKinds(kind), filename);
}

int oSaveChangesDialogCFString(const std::string& documentName) {
  if (mPhoneySaveAnswer >= 0) return mPhoneySaveAnswer;
  // Must be set before the dialog runs, since mSaveChangesInit reads it.
  closingDocument = documentName;
  mSaveChangesAnswers answers{};
  return DomSaveChangesDialog(&answers);
}

void mSaveChangesInit() {
  std::string text = oGetDText(5);
  const size_t at = text.find("%s");
  // The name goes in by plain replacement, not as a format, so a "%" inside it stays as it is.
  if (at != std::string::npos) text.replace(at, 2, closingDocument);
  oSetDText(5, text.c_str());
}

FILE* oFileOpen(const oFilename& filename, const char* mode) {
  oErrorAuxString(filename.get_Cname());
  const std::string path = oFilenameToPath(filename);
  // The added "e" asks for close-on-exec, so "rb" becomes "rbe" and child programs do not inherit
  // the file.
  FILE* file = std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
  if (!file) oError(oSystemError(errno));
  oErrorAuxString(nullptr);
  return file;
}

namespace {
// Opens a regular file for reading into *fd, back in blocking mode once it
// is known to be one; 0 or the error code.
int16_t openRegular(const std::string& path, int* fd) {
  *fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (*fd < 0) return oSystemError(errno);
  struct stat info {};
  int16_t code = 0;
  int flags = 0;
  // The type is tested on the open descriptor, so the file tested is the file read. The flags are
  // fetched so that clearing O_NONBLOCK keeps the others.
  if (fstat(*fd, &info) != 0 || (flags = fcntl(*fd, F_GETFL)) < 0) code = oSystemError(errno);
  else if (!S_ISREG(info.st_mode)) code = kErrNotARegularFile;
  else if (fcntl(*fd, F_SETFL, flags & ~O_NONBLOCK) != 0) code = oSystemError(errno);
  // The code was taken from errno before this close, which may change errno. On failure *fd holds
  // a closed number and must not be used.
  if (code) close(*fd);
  return code;
}
}  // namespace

FILE* oOpenRegularFile(const oFilename& filename) {
  oErrorAuxString(filename.get_Cname());
  int fd = -1;
  oCheck(openRegular(oFilenameToPath(filename), &fd));
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    // A failed fdopen leaves the descriptor with the caller, so it is closed here, after errno is
    // saved.
    const int error = errno;
    close(fd);
    oError(oSystemError(error));
  }
  oErrorAuxString(nullptr);
  return file;
}

FILE* oCreateSafeSaveFile(const oFilename& target, oFilename* safename) {
  oErrorAuxString(target.get_Cname());
  std::string tempPath;
  int error = 0;
  FILE* file = oGetBackend().createFileBeside(oFilenameToPath(target), &tempPath, &error);
  if (!file) oError(oSystemError(error));
  oErrorAuxString(nullptr);
  if (tempPath.empty()) {
    *safename = oFilename();  // an unnamed file
  } else if (target.parID != 0) {
    *safename = oFilename(target.vRefNum, target.parID, oPathLeaf(tempPath));
  } else {
    // With parID 0 the name holds the whole path, so the temporary path is kept whole, not cut to
    // its leaf.
    std::string name;
    oUtf8ToMacRoman(tempPath, &name);  // the target's own path with an ASCII leaf
    *safename = oFilename(0, 0, name);
  }
  return file;
}

void oPlaceSafeSaveFile(FILE* file, const oFilename& target, const oFilename& safename) {
  // An empty safename stands for an unnamed file and is passed on as an empty path.
  const std::string tempPath = safename.get_name().empty() ? std::string() : oFilenameToPath(safename);
  const int error = oGetBackend().placeFileBeside(file, tempPath, oFilenameToPath(target));
  if (error != 0) oError(oSystemError(error));
}

void oRenameReplace(const oFilename& newname, const oFilename& oldname) {
  if (newname.get_name().empty() || oldname.get_name().empty()) oError(kErrNotFound);
  // The parameters here run destination first, while movePath takes the source first.
  const int error = oGetBackend().movePath(oFilenameToPath(oldname), oFilenameToPath(newname));
  if (error != 0) oError(oSystemError(error));
}

bool oDeleteFile(const oFilename& filename) {
  // A nonzero folder id without a known path counts as no file. With parID 0 the name itself is
  // the path, so the deletion is still tried.
  if (!oFolderPath(filename.vRefNum, filename.parID) && filename.parID != 0) return false;
  const int error = oGetBackend().removeFile(oFilenameToPath(filename));
  if (error == ENOENT) return false;
  if (error != 0) oError(oSystemError(error));
  return true;
}

void oOpenUsingDoubleClick(const oFilename& filename) { oFileSurfTo(&filename); }
