// File dialogs and file operations: the open and save choosers and the
// save-changes question (all through the dialog host), opening a file as a
// C-library stream with the error that names the file, the temporary file
// of a safe save and the replacing of the target by it, deleting, and
// opening a file with its default application.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/filename.h"
#include "base/gendialogs.h"

constexpr int16_t kSaveChangesDialogId = 802;

// A preset answer to the save-changes question (1 save, 2 do not save);
// -1 asks the user. The shell sets it while it quits with a save option.
extern int16_t mPhoneySaveAnswer;

// Runs the open chooser offering the files of the kinds in typelist (all
// files for null or ""; msg is not used). On a choice fills filename and
// returns true; on cancel returns false with filename unchanged. A chosen
// file whose name has no Mac Roman form is refused with the error dialog
// for -37 and counts as cancelled.
bool oOpenFileDialog(const char* msg, oFilename* filename, const char* typelist);

// Runs the save chooser proposing filename, with msg (Mac Roman) as the
// label of its confirming button, offering the files of the kind its name's
// ending gives (all files too); on a choice fills filename (chosen folder
// and name) and returns true, else false with filename unchanged.
bool oSaveFileDialog(const char* msg, oFilename* filename);

// Asks whether to save the changes of the document: dialog 802, whose
// buttons 1 save, 2 cancel and 3 do not save, and whose item 5 names the
// document. Returns 1 save, 0 cancel, 2 do not save, or mPhoneySaveAnswer
// without asking when that is not negative.
int oSaveChangesDialogCFString(const std::string& documentName);
// Set-up of dialog 802: the document's name, as it is, in place of the
// "%s" of item 5's text.
void mSaveChangesInit();

// The C library's error number as an error code; -43 when it gives none.
int16_t oSystemError(int error);

// Opens the file with a C-library mode ("rb", "wt", ...). On failure raises
// the C library's error number (-43 when there is none) with the file's
// name left as the extra text of the error dialog.
FILE* oFileOpen(const oFilename& filename, const char* mode);

// A path that names a pipe, a device, a socket or a folder, not a file.
constexpr int16_t kErrNotARegularFile = 13398;

// Opens an existing file for reading in binary. The open never waits (a
// pipe without a writer would hold it) and the open file must be a regular
// file, else kErrNotARegularFile; other failures raise as oFileOpen does.
FILE* oOpenRegularFile(const oFilename& filename);

// Creates the file a safe save writes, in the target's own folder, opened
// for writing: unnamed where the file system allows it (*safename empty),
// else a new hidden file that *safename names; what killed saves of the
// target left beside it goes first. Raises as oFileOpen does, EACCES for
// a target the user made read-only.
FILE* oCreateSafeSaveFile(const oFilename& target, oFilename* safename);

// Puts the safe-save file (still open, written and synced) in place of the
// target and syncs the folder; raises the C library's error number, the
// target then untouched.
void oPlaceSafeSaveFile(FILE* file, const oFilename& target, const oFilename& safename);

// The file oldname takes the place of the file newname (a rename within
// one file system). Raises -43 when either name is empty and the C
// library's error number when the move fails; the file at newname is then
// untouched and the new content still lies under oldname.
void oRenameReplace(const oFilename& newname, const oFilename& oldname);

// Deletes the file: false when there was none, true when deleted; any
// other failure is raised.
bool oDeleteFile(const oFilename& filename);

// Opens the file with its default application, without waiting.
void oOpenUsingDoubleClick(const oFilename& filename);
