// The resource file: a text the reader accepts, written back as text, reads
// back as the same table; a text it refuses gets a message that names the
// file and a line.
#include <cstdio>
#include <string>

#include "fuzz/support.h"
#include "platform/resourcetext.h"

namespace {
// Every byte as a \xHH escape: the raw Mac Roman bytes, whatever they are.
std::string quoted(const std::string& macRoman) {
  std::string text = "\"";
  // Room for one escape and its end: the backslash, the x, two hex digits and the NUL make five.
  // The byte 0x41 becomes \x41.
  char escape[5];
  for (const char c : macRoman) {
    // Without the cast, a byte from 0x80 up would be negative where char is signed: 0x8E would
    // print as FFFFFF8E and be cut to \xFF.
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
    text += escape;
  }
  return text + "\"";
}

// Left, top, width and height, not the four sides: left 10, top 20, right 110, bottom 50 gives "10
// 20 100 30".
std::string bounds(const oZone& z) {
  return std::to_string(z.left) + " " + std::to_string(z.top) + " " + std::to_string(z.right - z.left) + " " +
         std::to_string(z.bottom - z.top);
}

const char* kindName(oDialogItemKind kind) {
  switch (kind) {
    case oDialogItemKind::user: return "user";
    case oDialogItemKind::button: return "button";
    case oDialogItemKind::check: return "check";
    case oDialogItemKind::radio: return "radio";
    case oDialogItemKind::statictext: return "static";
    case oDialogItemKind::edit: return "edit";
    case oDialogItemKind::picture: return "picture";
  }
  // Reached when the kind holds a value that no case names; a kind added to the enum needs its
  // word here.
  FuzzFailure(__FILE__, __LINE__, "an unknown item kind");
}

// The text goes back through oParseResourceText, so its words and their order must stay what that
// reader takes. A field left out here is lost, and the comparisons below then fail unless the
// reader fills in the same value.
std::string written(const oResourceTable& table) {
  std::string text;
  for (const auto& [id, list] : table.stringLists) {
    text += "STR# " + std::to_string(id) + "\n";
    for (const std::string& entry : list) text += "  " + quoted(entry) + "\n";
    text += "end\n";
  }
  for (const auto& [id, menu] : table.menus) {
    text += "MENU " + std::to_string(id) + " " + quoted(menu.title) + "\n";
    for (const oMenuItem& item : menu.items) {
      // A separator is written as a bare dash, yet sameMenus still compares its text, key, submenu
      // and disabled flag, so these must come back as they were.
      if (item.separator) {
        text += "  -\n";
        continue;
      }
      text += "  " + quoted(item.text);
      // A zero key or submenu writes no word, and must read back as zero.
      if (item.key) text += std::string(" key ") + item.key;
      if (item.submenu) text += " sub " + std::to_string(item.submenu);
      if (item.disabled) text += " disabled";
      text += "\n";
    }
    text += "end\n";
  }
  for (const auto& [id, dialog] : table.dialogs) {
    text += "DLOG " + std::to_string(id) + " " + quoted(dialog.title) + " " + bounds(dialog.bounds) + "\n";
    for (size_t i = 0; i < dialog.items.size(); ++i) {
      const oDialogItemResource& item = dialog.items[i];
      // Items are numbered from 1 by their place in the list: items[0] is written as 1.
      text += "  " + std::to_string(i + 1) + (item.disabled ? " disabled " : " ") + kindName(item.kind) + " " +
              bounds(item.bounds);
      // A picture item carries its number, a user item nothing more, the other kinds their text.
      if (item.kind == oDialogItemKind::picture) text += " " + std::to_string(item.picture);
      else if (item.kind != oDialogItemKind::user) text += " " + quoted(item.text);
      text += "\n";
    }
    text += "end\n";
  }
  for (const auto& [id, file] : table.pictures) text += "PICT " + std::to_string(id) + " " + quoted(file) + "\n";
  return text;
}

// Compares the four sides; the other members of oZone are left out.
bool sameZone(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool sameMenus(const oResourceTable& a, const oResourceTable& b) {
  if (a.menus.size() != b.menus.size()) return false;
  // Both tables are walked in step; the equal sizes tested above keep j from running past its end.
  for (auto i = a.menus.begin(), j = b.menus.begin(); i != a.menus.end(); ++i, ++j) {
    if (i->first != j->first || i->second.title != j->second.title ||
        i->second.items.size() != j->second.items.size())
      return false;
    for (size_t k = 0; k < i->second.items.size(); ++k) {
      const oMenuItem& x = i->second.items[k];
      const oMenuItem& y = j->second.items[k];
      if (x.text != y.text || x.key != y.key || x.submenu != y.submenu || x.disabled != y.disabled ||
          x.separator != y.separator)
        return false;
    }
  }
  return true;
}

bool sameDialogs(const oResourceTable& a, const oResourceTable& b) {
  if (a.dialogs.size() != b.dialogs.size()) return false;
  for (auto i = a.dialogs.begin(), j = b.dialogs.begin(); i != a.dialogs.end(); ++i, ++j) {
    if (i->first != j->first || i->second.title != j->second.title || !sameZone(i->second.bounds, j->second.bounds) ||
        i->second.items.size() != j->second.items.size())
      return false;
    for (size_t k = 0; k < i->second.items.size(); ++k) {
      const oDialogItemResource& x = i->second.items[k];
      const oDialogItemResource& y = j->second.items[k];
      // Text and picture are compared for every kind, also where the kind has one of them not
      // written.
      if (x.kind != y.kind || x.disabled != y.disabled || !sameZone(x.bounds, y.bounds) || x.text != y.text ||
          x.picture != y.picture)
        return false;
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const std::string text(reinterpret_cast<const char*>(data), size);
  oResourceTable table;
  std::string error;
  if (!oParseResourceText(text, "fuzz.rsrc", &table, &error)) {
    // Ten characters are the given name and its colon; an empty message fails here too.
    FUZZ_CHECK(error.compare(0, 10, "fuzz.rsrc:") == 0);
    return 0;
  }
  oResourceTable again;
  // Tables are compared, not texts, as the printed text need not match the input byte for byte.
  FUZZ_CHECK(oParseResourceText(written(table), "again.rsrc", &again, &error));
  FUZZ_CHECK(again.stringLists == table.stringLists);
  FUZZ_CHECK(sameMenus(table, again));
  FUZZ_CHECK(sameDialogs(table, again));
  FUZZ_CHECK(again.pictures == table.pictures);
  return 0;
}
