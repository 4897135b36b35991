// The quick-reference card: every key whose command is not plain typing,
// listed by its name with the picture of its command, down the columns of
// as many printed pages as it takes, with a header and a footer on each.
#pragma once

#include <cstdint>

#include "base/port.h"
#include "dialogs/paldesigns.h"

// One listed key: its command's button (command with the entry's flag,
// picture) and its name, a block of its own.
struct KeyTabInfo {
  PaletteButton button;
  char* keystroke;
};

// The card being printed: the list, its fonts and the layout of a page in
// device units of the printed page.
struct QuickRefCard {
  KeyTabInfo* info = nullptr;  // kQuickRefTableSize records
  int32_t nused = 0;
  int MiscFont = 0;  // Times
  int SymFont = 0;   // Symbol
  oCoord HeadFootLineHeight = 0;
  oCoord rowoffset = 0, rowspacing = 0, coloffset = 0, colspacing = 0, textoffset = 0;
  int32_t nrows = 0, ncols = 0, nperpage = 0, npages = 0;
  // The place being drawn and the page's port.
  int32_t row = 0, col = 0;
  oGraphPort* prport = nullptr;
};
extern QuickRefCard TheQuickRefCard;

constexpr int32_t kQuickRefTableSize = 2048;
// The flag bit of a key table entry; the low 15 bits are its command.
constexpr int32_t kKeyEntryFlag = 0x8000;

// Prints the card of the key table (kQuickRefTableSize entries by program
// key code) through the print dialog, which proposes the card's title on
// the desktop for printing to a file, at 72 dots per inch. The palette's
// button size and the list are put back however it ends.
void PrintQuickRefCard(int32_t* keyTable);

// The list of the keys whose entry is neither 0 nor the command that types
// the key's own character, and that have a name (kQuickRefTableSize
// records, nused of them in use); DisposeQuickRefTable frees it.
void BuildTable(const int32_t* keyTable);
void DisposeQuickRefTable();
// Sorts the entries lo to hi - 1 by their names: the modifier parts
// first (a shorter one before a longer one it begins), then the rest.
void SortTable(int32_t lo, int32_t hi);
// The length of the run of modifier names ("Shift-", "Caps Lock-",
// "Alt-", "Super-", "Ctrl-") a key's name begins with.
int32_t getmodifierlen(const char* name);

// The layout of pages of the size (device units) at the resolution (dots
// per inch) for the list's nused entries.
void LayOutQuickRefCard(oPoint pageSize, int32_t resolution);
// The page callback of the print loop: page (from 1) on the port.
void DrawQuickRefPage(oGraphPort* port, int32_t page);
// Draws entry index at the place row, col of the page.
void PrintThisOne(int32_t index);
// The header (general text 80 with the user's name, the time) and the
// footer (general texts 81 and 82) of the page.
void drawheaderfooter();
