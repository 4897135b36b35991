// Special folders and the user folder.
//
// The user folder "Zelkovar" lies in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). It is seeded from the default
// user folder "Zelkovar" in the program's resource folder, which holds the
// new-notebook template "NewNote.vsk", the starter notebooks "Starters"
// and "Zelkovar_Prefs". The existence tests and copies are made at each
// call; a failed copy is ignored, and the caller finds out by testing the
// resulting file name. When a folder is missing, the resulting file name
// carries the full path as its name and no folder, so that it does not
// exist and opening it names the missing file.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/filename.h"

constexpr const char* kUserFolderName = "Zelkovar";
constexpr const char* kTemplateName = "NewNote.vsk";
constexpr const char* kStartersName = "Starters";
constexpr size_t kMaxListedFiles = 100;

// The entry basename of the user folder ("" for the folder itself). When
// the user folder is missing and the default exists, the whole default is
// copied first.
void oGetPrefsFilename(oFilename* filename, std::string_view basename);

// The template "NewNote.vsk" of the user folder, whether or not it exists
// afterwards. When it is missing, the user folder is made (with missing
// parents) if needed and the default template copied into it.
void oGetNewNotebook(oFilename* filename);

// The starters folder of the user folder. When it is missing, the default
// starters folder is copied there (which fails while the user folder
// itself is missing).
void oGetStarterDirectory(oFilename* filename);
void oGetEditStarters(oFilename* filename);

// The desktop folder itself.
void oGetDesktopFilename(oFilename* filename);

// "VoskText.cat" in the resource folder.
void oGetVoskTextCat(oFilename* filename);

// The entries of the folder that match the file kind `type` (see the
// .cpp), in the order the file system delivers them, at most 100. With '*'
// every entry whose name does not begin with "." is listed.
std::vector<oFilename> oGetAllFiles(const oFilename& folder, char type);
