// The reader of the resource file's text form (docs/RESOURCES.md), apart
// from the file itself so that it can be given text directly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/zone.h"

// One item of a menu; items are numbered from 1, separators included.
struct oMenuItem {
  std::string text;     // empty for a separator
  char key = 0;         // the Ctrl shortcut, 0 for none
  int16_t submenu = 0;  // the id of the menu it opens, 0 for none
  bool disabled = false;
  bool separator = false;
};

struct oMenuResource {
  std::string title;
  std::vector<oMenuItem> items;  // item n is items[n - 1]
};

// Item numbers of a menu fit the low byte of an item code (menu << 8 | item).
constexpr size_t kMaxMenuItems = 255;

// The kinds of dialog items, by their item type codes.
enum class oDialogItemKind : uint8_t {
  user = 0,
  button = 4,
  check = 5,
  radio = 6,
  statictext = 8,
  edit = 16,
  picture = 64,  // a PICT drawn in the item's rectangle; never hit
};

// The PICTs a picture item may show: those that have an image number.
constexpr int16_t kFirstItemPicture = 800;
constexpr int16_t kLastItemPicture = 1311;

// One item of a dialog; items are numbered from 1.
struct oDialogItemResource {
  oDialogItemKind kind = oDialogItemKind::user;
  bool disabled = false;  // clicks on it do not close the dialog
  bool hidden = false;    // an edit item whose characters show as bullets
  oZone bounds{};          // in the dialog's window
  std::string text;  // the title or text; empty for a user item
  int16_t picture = 0;  // a picture item's PICT
};

struct oDialogResource {
  std::string title;
  oZone bounds{};                          // the window, on the screen
  std::vector<oDialogItemResource> items;  // item n is items[n - 1]
};

// A cursor: 16 rows of 16 pixels, the most significant bit the leftmost,
// its image (set: black) and mask (set: drawn; image clear is white), and
// the hot spot.
struct oCursorResource {
  uint16_t image[16] = {};
  uint16_t mask[16] = {};
  oPoint hotSpot = {};
};

// What a resource file holds, by type and id; texts are in Mac Roman.
struct oResourceTable {
  std::map<int16_t, std::vector<std::string>> stringLists;  // 'STR#'
  std::map<int16_t, oMenuResource> menus;                   // 'MENU'
  std::map<int16_t, oDialogResource> dialogs;               // 'DLOG'
  std::map<int16_t, oCursorResource> cursors;               // 'CURS'
  std::map<int16_t, oCursorResource> colorCursors;          // 'crsr'
  std::map<int16_t, std::vector<uint8_t>> icons;            // 'ICON': 128 bytes, rows of 4
  std::map<int16_t, std::vector<uint8_t>> smallIcons;       // 'SICN': 32 bytes an icon, rows of 2
  std::map<int16_t, std::string> pictures;                  // 'PICT': a PNG file, as written
};

// Reads the text of a resource file into *table. On a load error returns
// false and sets *error to "<fileName>:<line>: <reason>".
bool oParseResourceText(std::string_view text, std::string_view fileName, oResourceTable* table,
                        std::string* error);
