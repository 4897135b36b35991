// The application resource file: the program's texts, menus and dialogs,
// and later its cursors, icons and pictures, kept in a readable UTF-8 text file
// beside the program (docs/RESOURCES.md gives its form). Texts are handed
// out in Mac Roman, the program's internal encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resourcetext.h"

// The folder the program's resources are read from: $ZELKOVAR_RESOURCES
// when set, else the folder "resources" beside the executable.
std::string oResourceFolder();

// Reads a resource file and makes it the application resource file,
// replacing the one read before. Returns false and sets *error (file,
// line and reason) when it cannot be read; the previous file stays.
bool oOpenResourceFile(const std::string& path, std::string* error);

// Forgets the application resource file.
void oCloseResourceFile();

// The string list of type 'STR#' and the given id, or null when the file
// has none. Each entry is Mac Roman text of at most 255 bytes. The list
// stays valid until another file replaces this one or it is closed.
const std::vector<std::string>* oGetStringList(int16_t id);

// The menu of the given id, or null when the file has none; valid as long
// as the string lists are.
const oMenuResource* oGetMenu(int16_t id);

// The dialog of the given id, or null when the file has none; valid as
// long as the string lists are.
const oDialogResource* oGetDialog(int16_t id);

// The cursor of the id ('crsr', else 'CURS'), or null when the file has none.
const oCursorResource* oGetCursor(int16_t id);

// The bytes of the ICON or SICN of the id, or null.
const std::vector<uint8_t>* oGetIcon(int16_t id);
const std::vector<uint8_t>* oGetSmallIcons(int16_t id);
// The path of the PICT's PNG file (beside the resource file), or "" when
// the file has none.
std::string oGetPicturePath(int16_t id);

// Which resource file is in force: a number of its own for each file
// opened, and for none after closing one.
uint32_t oResourceFileNumber();
