// Writes the program's dialog runners and popup value tables from the
// dialog descriptions (src/dialogs/dialogs.desc, format in docs/DIALOGS.md):
//
//   gendialogs <descriptions> <output folder> <owner>...
//
// For each owner folder named, <output folder>/<owner>/gendialogs.h and
// gendialogs.cpp: the answers records, runners, repaint functions and
// descriptions of the dialogs that folder owns; for the owner of the
// menus, <owner>/genmenutables.cpp with mMenuTables. A fault in the descriptions is reported
// with its line and fails.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Item {
  int line = 0;
  std::string kind;
  int item = 0, last = 0;
  std::string field;  // empty for none
  bool disabled = false;
  int menu = 0;
  long status = -1;
  std::string hook, list, changed, draw, clickable;
  bool closeOnDouble = false;
  int clickId = 0;
};

struct Dialog {
  int line = 0;
  int id = 0;
  std::string name, owner;
  int ok = -1, cancel = -1;
  std::string setup, idle, keys;
  bool message = false;
  std::vector<std::string> includes;
  std::vector<int> disable;  // items disabled once all are set up
  std::vector<Item> items;
};

struct Menu {
  int line = 0;
  int id = 0;
  std::string name;
  std::vector<std::string> values;  // numbers, "-" separators, "sub" submenus
};

std::string sourceName;
std::vector<Dialog> dialogs;
std::vector<Menu> menus;
std::string menuOwner;

[[noreturn]] void fail(int line, const std::string& why) {
  std::fprintf(stderr, "%s:%d: %s\n", sourceName.c_str(), line, why.c_str());
  std::exit(1);
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text.substr(0, text.find('#')));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

long numberOf(const std::string& word, int line) {
  char* end = nullptr;
  const long n = std::strtol(word.c_str(), &end, 0);
  if (word.empty() || *end) fail(line, "not a number: " + word);
  return n;
}

bool isValueKind(const std::string& kind) {
  return kind == "edit" || kind == "static" || kind == "check" || kind == "radio" || kind == "popup" ||
         kind == "list" || kind == "widget";
}

bool isKind(const std::string& kind) { return isValueKind(kind) || kind == "button"; }

Item readItem(const std::vector<std::string>& w, int line) {
  Item item;
  item.line = line;
  item.kind = w[0];
  if (w.size() < 2) fail(line, "an item needs its number");
  const size_t dash = w[1].find('-');
  item.item = static_cast<int>(numberOf(w[1].substr(0, dash), line));
  item.last = dash == std::string::npos ? item.item : static_cast<int>(numberOf(w[1].substr(dash + 1), line));
  if (item.last < item.item || (item.last != item.item && item.kind != "radio"))
    fail(line, "only a radio run spans items");
  size_t i = 2;
  if (isValueKind(item.kind)) {
    if (w.size() < 3) fail(line, "a " + item.kind + " item needs its field name or -");
    if (w[2] != "-") item.field = w[2];
    i = 3;
  }
  auto next = [&](const char* what) -> const std::string& {
    if (i + 1 >= w.size()) fail(line, std::string(what) + " needs its argument");
    return w[++i];
  };
  for (; i < w.size(); ++i) {
    const std::string& o = w[i];
    if (o == "disabled") item.disabled = true;
    else if (o == "double") item.closeOnDouble = true;
    else if (o == "status") item.status = numberOf(next("status"), line);
    else if (o == "menu") item.menu = static_cast<int>(numberOf(next("menu"), line));
    else if (o == "hook") item.hook = next("hook");
    else if (o == "list") item.list = next("list");
    else if (o == "changed") item.changed = next("changed");
    else if (o == "draw") item.draw = next("draw");
    else if (o == "click") {
      item.clickable = next("click");
      item.clickId = static_cast<int>(numberOf(next("click"), line));
    } else fail(line, "unknown item option " + o);
  }
  if (item.kind == "popup" && !item.menu) fail(line, "a popup needs its menu");
  if (item.kind == "list" && item.list.empty()) fail(line, "a list needs its list hook");
  if ((item.kind == "popup" || item.kind == "list") && item.field.empty()) fail(line, "a " + item.kind + " needs a field");
  return item;
}

// A step line, "step <name> <number> <OK item> <Cancel item or -> [<display
// item>]": a dialog of the folder dialogs whose OK and Cancel buttons close
// it, with the display item drawing the expression shown beside the step.
Dialog stepDialog(const std::vector<std::string>& w, int line) {
  if (w.size() != 5 && w.size() != 6) fail(line, "step <name> <number> <OK> <Cancel or -> [<display item>]");
  Dialog d;
  d.line = line;
  d.name = w[1];
  d.id = static_cast<int>(numberOf(w[2], line));
  d.owner = "dialogs";
  d.ok = static_cast<int>(numberOf(w[3], line));
  if (w[4] != "-") d.cancel = static_cast<int>(numberOf(w[4], line));
  auto button = [line](int number) {
    Item item;
    item.line = line;
    item.kind = "button";
    item.item = item.last = number;
    return item;
  };
  d.items.push_back(button(d.ok));
  if (d.cancel > 0) d.items.push_back(button(d.cancel));
  if (w.size() == 6) {
    Item display;
    display.line = line;
    display.kind = "widget";
    display.item = display.last = static_cast<int>(numberOf(w[5], line));
    display.field = "myExpr";
    display.draw = "DrawDialogWidgetObj(port)";
    d.items.push_back(display);
    d.includes.push_back("layout/dialogwidget.h");
  }
  return d;
}

void read(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail(0, "cannot read the descriptions");
  std::string text;
  Dialog* open = nullptr;
  std::set<std::string> names;
  std::set<int> menuIds;
  for (int line = 1; std::getline(in, text); ++line) {
    const std::vector<std::string> w = wordsOf(text);
    if (w.empty()) continue;
    if (open) {
      if (w[0] == "end") {
        if (open->owner.empty()) fail(open->line, "dialog without owner");
        open = nullptr;
      } else if (w[0] == "owner" && w.size() == 2) open->owner = w[1];
      else if (w[0] == "ok" && w.size() == 2) open->ok = static_cast<int>(numberOf(w[1], line));
      else if (w[0] == "cancel" && w.size() == 2) open->cancel = static_cast<int>(numberOf(w[1], line));
      else if (w[0] == "setup" && w.size() == 2) open->setup = w[1];
      else if (w[0] == "idle" && w.size() == 2) open->idle = w[1];
      else if (w[0] == "keys" && w.size() == 2) open->keys = w[1];
      else if (w[0] == "include" && w.size() == 2) open->includes.push_back(w[1]);
      else if (w[0] == "message" && w.size() == 1) open->message = true;
      else if (w[0] == "disable" && w.size() == 2) open->disable.push_back(static_cast<int>(numberOf(w[1], line)));
      else if (isKind(w[0])) open->items.push_back(readItem(w, line));
      else fail(line, "unknown line in a dialog: " + w[0]);
      continue;
    }
    if (w[0] == "step") {
      dialogs.push_back(stepDialog(w, line));
      if (!names.insert(dialogs.back().name).second) fail(line, "a dialog of that name is described already");
    } else if (w[0] == "dialog") {
      if (w.size() != 3) fail(line, "dialog <number> <name>");
      dialogs.push_back({});
      open = &dialogs.back();
      open->line = line;
      open->id = static_cast<int>(numberOf(w[1], line));
      open->name = w[2];
      if (!names.insert(open->name).second) fail(line, "a dialog of that name is described already");
    } else if (w[0] == "menus" && w.size() == 2) {
      menuOwner = w[1];
    } else if (w[0] == "menu") {
      if (w.size() < 4) fail(line, "menu <number> <table name> <values>");
      Menu m{line, static_cast<int>(numberOf(w[1], line)), w[2], {w.begin() + 3, w.end()}};
      if (m.id < 128 || m.id > 244) fail(line, "menus are 128 to 244");
      if (!menuIds.insert(m.id).second) fail(line, "menu described twice");
      for (const std::string& v : m.values)
        if (v != "-" && v != "sub") numberOf(v, line);
      menus.push_back(m);
    } else {
      fail(line, "unknown line: " + w[0]);
    }
  }
  if (open) fail(open->line, "dialog without end");
}

// The call text with the placeholder word replaced.
std::string replaceWord(std::string call, const std::string& word, const std::string& by) {
  for (size_t at = call.find(word); at != std::string::npos; at = call.find(word, at + by.size())) {
    const bool before = at > 0 && (std::isalnum(static_cast<unsigned char>(call[at - 1])) || call[at - 1] == '_');
    const size_t after = at + word.size();
    const bool behind =
        after < call.size() && (std::isalnum(static_cast<unsigned char>(call[after])) || call[after] == '_');
    if (before || behind) {
      at += 1;
      continue;
    }
    call.replace(at, word.size(), by);
  }
  return call;
}

std::string portField(const Item& item) {
  if (item.kind == "popup") return "m" + item.field + "Ptr";
  if (item.kind == "list" || item.kind == "widget") return item.field.empty() ? "" : item.field + "Port";
  return "";
}

std::string valueField(const Item& item) { return item.kind == "widget" ? "" : item.field; }

bool hasRepaint(const Dialog& d) {
  for (const Item& item : d.items)
    if (item.kind == "popup" || item.kind == "list" || (item.kind == "widget" && !item.draw.empty())) return true;
  return false;
}

std::string answersOf(const Dialog& d) { return d.name + "Answers"; }
std::string descriptionOf(const Dialog& d) { return d.name + "DialogDescription"; }

std::vector<Item> sortedItems(const Dialog& d) {
  std::vector<Item> items = d.items;
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.item < b.item; });
  return items;
}

std::string record(const Dialog& d) {
  std::ostringstream out;
  out << "struct " << answersOf(d) << " {\n";
  bool any = false;
  for (const Item& item : sortedItems(d)) {
    if (item.field.empty()) continue;
    any = true;
    if (item.kind == "edit" || item.kind == "static") out << "  char " << item.field << "[kAnswerTextSize];\n";
    else if (item.kind == "check") out << "  uint8_t " << item.field << ";\n";
    else if (item.kind == "radio") out << "  int32_t " << item.field << ";\n";
    else if (item.kind == "popup") out << "  int32_t " << item.field << ";\n  mDialogPopup* " << portField(item) << ";\n";
    else if (item.kind == "list") out << "  int32_t " << item.field << ";\n  oListBox* " << portField(item) << ";\n";
    else if (item.kind == "widget") out << "  oWidget* " << portField(item) << ";\n";
  }
  if (!any) out << "  uint8_t dummy;\n";
  out << "};\n";
  return out.str();
}

std::string runnerName(const Dialog& d) { return "Do" + d.name + "Dialog"; }
std::string repaintName(const Dialog& d) { return "Repaint" + d.name + "Dialog"; }

std::string header(const std::string& owner) {
  std::ostringstream out;
  out << "// Generated from the dialog descriptions; do not edit.\n#pragma once\n\n#include <cstdint>\n\n"
         "#include \"base/dialogdesc.h\"\n\nclass oListBox;\nclass oWidget;\nstruct mDialogPopup;\n\n";
  for (const Dialog& d : dialogs) {
    if (d.owner != owner) continue;
    out << record(d) << "int32_t " << runnerName(d) << "(" << answersOf(d) << "* answers);\n";
    if (hasRepaint(d)) out << "void " << repaintName(d) << "(short itemno);\n";
    out << "extern const oDialogDescription " << descriptionOf(d) << ";\n\n";
  }
  out << "// The descriptions of the folder's dialogs, ended by null.\nextern const oDialogDescription* const "
      << "kDescribedDialogsOf_" << owner << "[];\n";
  return out.str();
}

std::string kindName(const std::string& kind) { return kind == "static" ? "statictext" : kind; }

std::string offset(const Dialog& d, const std::string& field) {
  return field.empty() ? "kNoField" : "static_cast<int32_t>(offsetof(" + answersOf(d) + ", " + field + "))";
}

std::string functionOrNull(const std::string& name) { return name.empty() ? "nullptr" : name; }

std::string hookLambda(const std::string& call) {
  return call.empty() ? "nullptr" : "[](int16_t item) { (void)item; " + call + "; }";
}

std::string entry(const Dialog& d, const Item& item) {
  std::ostringstream out;
  out << "    {" << item.item << ", " << item.last << ", oDescribedKind::" << kindName(item.kind) << ", "
      << (item.disabled ? "true" : "false") << ", " << offset(d, valueField(item)) << ", "
      << offset(d, portField(item)) << ", " << item.menu << ", " << item.status << ", " << hookLambda(item.hook)
      << ", " << (item.list.empty() ? "nullptr" : "[]() -> oListBox* { return " + item.list + "; }") << ", "
      << hookLambda(item.changed) << ", " << (item.closeOnDouble ? "true" : "false") << ", "
      << (item.clickable.empty() ? "nullptr" : "[](int id) { return " + item.clickable + "(id) != 0; }") << ", "
      << item.clickId << "},\n";
  return out.str();
}

std::string repaintCase(const Dialog& d, const Item& item) {
  std::ostringstream out;
  out << "    case " << item.item << ": ";
  if (item.kind == "popup") out << "mDrawDlgPopup(a->" << portField(item) << ");";
  else if (item.kind == "list") out << "if (a->" << portField(item) << ") a->" << portField(item) << "->repaint();";
  else if (!item.field.empty()) out << "if (a->" << portField(item) << ") " << replaceWord(item.draw, "port", "a->" + portField(item)) << ";";
  else
    out << "{ const std::unique_ptr<oWidget> w(oNewItemWidget(" << d.id << ", itemno)); if (w) "
        << replaceWord(item.draw, "port", "w.get()") << "; }";
  out << " break;\n";
  return out.str();
}

std::string source(const std::string& owner) {
  std::set<std::string> includes = {owner + "/gendialogs.h"};
  bool lists = false, popups = false;
  for (const Dialog& d : dialogs) {
    if (d.owner != owner) continue;
    includes.insert(d.includes.begin(), d.includes.end());
    for (const Item& item : d.items) {
      lists |= item.kind == "list";
      popups |= item.kind == "popup";
    }
  }
  if (lists) includes.insert("platform/listbox.h");
  if (popups) includes.insert("shell/dialogitems.h");
  std::ostringstream out;
  out << "// Generated from the dialog descriptions; do not edit.\n#include <cstddef>\n#include <memory>\n\n#include \"base/dialoghost.h\"\n#include \"base/nativeport.h\"\n";
  for (const std::string& inc : includes) out << "#include \"" << inc << "\"\n";
  out << "\n";
  for (const Dialog& d : dialogs) {
    if (d.owner != owner) continue;
    if (hasRepaint(d)) {
      out << "void " << repaintName(d) << "(short itemno) {\n  auto* a = static_cast<" << answersOf(d)
          << "*>(mTheAnswerStruct);\n  (void)a;\n  switch (itemno) {\n";
      for (const Item& item : sortedItems(d))
        if (item.kind == "popup" || item.kind == "list" || (item.kind == "widget" && !item.draw.empty()))
          out << repaintCase(d, item);
      out << "    default: break;\n  }\n}\n\n";
    }
    if (!d.items.empty()) {
      out << "namespace {\nconst oDescribedItem " << d.name << "Items[] = {\n";
      for (const Item& item : sortedItems(d)) out << entry(d, item);
      out << "};\n}  // namespace\n\n";
    }
    std::string setup;
    for (int item : d.disable) setup += "oEnableDItem(" + std::to_string(item) + ", false); ";
    if (!d.setup.empty()) setup += d.setup + "; ";
    out << "const oDialogDescription " << descriptionOf(d) << " = {" << d.id << ", \"" << d.name << "\", " << d.ok
        << ", " << d.cancel << ", " << (setup.empty() ? "nullptr" : "[]() { " + setup + "}") << ", "
        << (hasRepaint(d) ? repaintName(d) : "nullptr") << ", " << (d.items.empty() ? "nullptr" : d.name + "Items") << ", "
        << d.items.size() << ", " << (d.message ? "true" : "false") << ", " << functionOrNull(d.idle) << ", "
        << functionOrNull(d.keys) << "};\n\n";
    out << "int32_t " << runnerName(d) << "(" << answersOf(d) << "* answers) {\n"
        << "  static oPoint dialogpos = {0, 0};\n"
        << "  return oRunDescribedDialog(" << descriptionOf(d) << ", answers, &dialogpos);\n}\n\n";
  }
  out << "const oDialogDescription* const kDescribedDialogsOf_" << owner << "[] = {\n";
  for (const Dialog& d : dialogs)
    if (d.owner == owner) out << "    &" << descriptionOf(d) << ",\n";
  out << "    nullptr,\n};\n";
  return out.str();
}

std::string menuValue(const std::string& v) {
  if (v == "-") return "S";
  if (v == "sub") return "U";
  return v;
}

std::string menuTables() {
  std::ostringstream out;
  out << "// Generated from the dialog descriptions; do not edit.\n#include \"expr/popup.h\"\n\nnamespace {\n"
         "constexpr int32_t S = kPopupSeparator;\nconstexpr int32_t U = kPopupSubmenu;\n"
         "constexpr int32_t E = kPopupEnd;\n\n";
  std::map<int, const Menu*> byId;
  for (const Menu& m : menus) {
    byId[m.id] = &m;
    out << "constexpr int32_t " << m.name << "[] = {0";
    for (const std::string& v : m.values) out << ", " << menuValue(v);
    out << ", E};\n";
  }
  out << "}  // namespace\n\nconst int32_t* const mMenuTables[kLastMenuId - kFirstMenuId + 1] = {\n";
  for (int id = 128; id <= 244; ++id) {
    const auto found = byId.find(id);
    out << "    " << (found == byId.end() ? "nullptr" : found->second->name) << ",  // " << id << "\n";
  }
  out << "};\n";
  return out.str();
}

void write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
  if (!out) fail(0, "cannot write " + path.string());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gendialogs <descriptions> <output folder> <owner>...\n");
    return 2;
  }
  sourceName = argv[1];
  read(argv[1]);
  const std::filesystem::path outdir = argv[2];
  const std::set<std::string> owners(argv + 3, argv + argc);
  for (const Dialog& d : dialogs)
    if (!owners.count(d.owner)) fail(d.line, "owner " + d.owner + " is not generated");
  if (!menus.empty() && !owners.count(menuOwner)) fail(menus.front().line, "the menus' owner is not generated");
  for (const std::string& owner : owners) {
    write(outdir / owner / "gendialogs.h", header(owner));
    write(outdir / owner / "gendialogs.cpp", source(owner));
  }
  if (!menus.empty()) write(outdir / menuOwner / "genmenutables.cpp", menuTables());
  return 0;
}
