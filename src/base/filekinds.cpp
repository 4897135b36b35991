/*
 * Translates between one-character file kinds, Mac type and creator codes, and name endings.
 * Constant tables drive it, and searches run from the top, so the order of rows decides which of
 * several matches wins. Reading a kind combines the name's extension with the type the back end
 * reports, while stamping a file goes from the kind's row to the two codes written through the
 * back end.
 */
#include "base/filekinds.h"

#include <algorithm>

#include "base/backend.h"
#include "base/filename.h"

namespace {
// docRegrets 630 marks the program's own kinds, whose creator differs.
constexpr int32_t kOwnKind = 630;

// One pairing of a kind with a Mac type. Several rows may share either side. Of docRegrets only
// equality with kOwnKind matters here, so 0, 33 and 34 have the same effect.
struct tt {
  char otype;
  bool stationery;
  int32_t docRegrets;
  oMacType mactype;
};

// The literal is split because a hex escape takes every hex digit that follows: unsplit, the 2
// would become part of the escape.
constexpr oMacType kNotebookType = oFourCC("Vs\x91" "2");  // 'Vsë2'
constexpr oMacType kExpressionType = oFourCC("Ex\xB9r");   // 'Exπr'

// Keep the order of rows that share a kind or a type. 'E' stands first with kExpressionType, so
// that is the type it is stamped with; 'n' stands before 'P', so a plain kNotebookType reads back
// as 'n'.
constexpr tt typetab[] = {
    {'t', false, 33, kTextType},
    {'e', false, kOwnKind, kExpressionType},
    {'E', true, kOwnKind, kExpressionType},
    {'E', true, kOwnKind, oFourCC("sx\xB9r")},
    {'o', false, 34, oFourCC("EPr\x91")},
    {'c', false, 34, oFourCC("EC\x8At")},
    {'n', false, kOwnKind, kNotebookType},
    {'N', true, kOwnKind, kNotebookType},
    {'m', false, 0, oFourCC("MCAD")},
    {'d', false, 0, kFolderType},
    {'P', false, kOwnKind, kNotebookType},
    {'p', false, 33, oFourCC("EPSF")},
    {'q', false, 33, oFourCC("MooV")},
    {'\x96', false, kOwnKind, oFourCC("VNot")},
    {'\x84', true, kOwnKind, oFourCC("VSta")},
    {'\xB7', false, 0, oFourCC("\xB7xpr")},
    {'\xB8', false, 0, oFourCC("\xB7Prf")},
    {'\xB9', false, 33, oFourCC("PICT")},
    {'\xA4', false, 33, oFourCC("PICS")},
    {'\xA8', false, 0, oFourCC("SCRN")},
    {'i', false, 0, oFourCC("\x94\xD0\x82\xBF")},
    {'g', false, kOwnKind, oFourCC("PNGf")},
    {'l', false, kOwnKind, oFourCC("MaML")},
    {'s', false, kOwnKind, oFourCC("SpTx")},
    {'\xBA', false, kOwnKind, oFourCC("\xB8ICT")},
    {'F', false, kOwnKind, oFourCC("PDF ")},
};

struct Ending {
  char kind;
  const char* ending;
};
constexpr Ending kDefaultEndings[] = {
    {'t', ".txt"}, {'E', ".exp"}, {'e', ".exp"}, {'N', ".vsk"}, {'n', ".vsk"},
    {'P', ".vkp"}, {'p', ".eps"}, {'c', ".cat"}, {'F', ".pdf"},
};

struct Extension {
  const char* extension;
  char kind;
};
// Extensions are in lower case and without the dot, as kindOfExtension compares them. Kinds 'h'
// and 'w' have no row in typetab, so files can be recognised as them but not stamped. "txt" is
// absent, which leaves such names to be classified by their type.
constexpr Extension kExtensions[] = {
    {"vsk", 'n'}, {"vkp", 'n'}, {"vsa", 'N'}, {"exp", 'e'}, {"eps", 'p'}, {"pdf", 'F'},
    {"cat", 'c'}, {"pict", '\xB9'}, {"mcd", 'm'}, {"htm", 'h'}, {"html", 'h'}, {"png", 'g'},
    {"meq", 'e'}, {"mml", 'l'}, {"xml", 'l'}, {"doc", 'w'}, {"qt", 'w'}, {"mov", 'w'},
    {"ram", 'w'}, {"rm", 'w'},
};

const tt* rowOfKind(char otype) {
  for (const tt& row : typetab) {
    if (row.otype == otype) return &row;
  }
  return nullptr;
}

// The same creator character gives different codes for the program's own kinds and for the others.
// 'F' and 'p' count for own kinds only; elsewhere they give kUnknownCreator.
oMacType creatorFor(const tt& row, char creator) {
  if (row.docRegrets == kOwnKind) {
    if (creator == 'e' || creator == 'F') return kExpressionType;
    if (creator == 't' || creator == 'p') return kNotebookType;
    return kUnknownCreator;
  }
  if (creator == 'e') return oFourCC("EX\xB9r");
  if (creator == 't') return oFourCC("VS\x91" "2");
  return kUnknownCreator;
}

// Changes ASCII letters only, whatever the locale, so Mac Roman bytes above 127 stay as they are.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The kind the extension after the last "." gives; 0 when none.
char kindOfExtension(const std::string& name) {
  // Only the last dot counts: "a.b.VSK" gives "vsk" and so 'n', while "a." gives an empty
  // extension, which matches no row.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return 0;
  const std::string extension = lowerCase(name.substr(dot + 1));
  for (const Extension& e : kExtensions) {
    if (extension == e.extension) return e.kind;
  }
  return 0;
}

bool endsInTxt(std::string_view name) {
  // The length test comes first because the subtraction is unsigned and would wrap for a shorter
  // name.
  return name.size() >= 4 && lowerCase(std::string(name.substr(name.size() - 4))) == ".txt";
}
}  // namespace

char GetVellType(oMacType mactype, bool stationery) {
  for (const tt& row : typetab) {
    if (row.mactype == mactype && row.stationery == stationery) return row.otype;
  }
  return '?';
}

oMacType mGetMacType(char otype) {
  const tt* row = rowOfKind(otype);
  return row ? row->mactype : kNoRowType;
}

char oKindOfExtension(const std::string& name) { return kindOfExtension(name); }

const char* getEndingForType(char type) {
  for (const Ending& e : kDefaultEndings) {
    if (e.kind == type) return e.ending;
  }
  return ".";
}

bool mGetMacFileType(int16_t vRefNo, int32_t dirID, std::string_view name, oMacType* type, bool* stationery) {
  *type = 0;
  *stationery = false;
  // Once exists() has succeeded the path is known to form, so oFilenameToPath below does not raise
  // for a bad name or folder. Folders are settled before the type attribute is asked for.
  const oFilename entry(vRefNo, dirID, name);
  if (!entry.exists()) return false;
  const std::string path = oFilenameToPath(entry);
  if (oGetBackend().pathIsFolder(path)) {
    *type = kFolderType;
  } else if (!oGetBackend().getFileCode(path, oFileCode::type, type)) {
    *type = endsInTxt(name) ? kTextType : 0;
  }
  return true;
}

char oGetFileType(const oFilename& filename) {
  if (filename.parID == 0) return '?';
  oMacType type;
  bool stationery;
  // The result can be ignored: a missing entry leaves type 0, which no row has. A missing "a.png"
  // is thus still 'g' by its extension, and a missing "a" is '?'.
  mGetMacFileType(filename.vRefNum, filename.parID, filename.get_name(), &type, &stationery);
  if (type == 0xFFFFFFFF) return 0;
  const char byExtension = kindOfExtension(filename.get_name());
  return byExtension ? byExtension : GetVellType(type, false);
}

// Kinds that share a Mac type are stamped alike: 'P' and 'N' store the same type as 'n', and only
// the extension can tell them apart later.
void oSetFileType(const oFilename& filename, char type, char creator) {
  const tt* row = rowOfKind(type);
  if (!row || !filename.exists()) return;
  const std::string path = oFilenameToPath(filename);
  oGetBackend().setFileCode(path, oFileCode::type, row->mactype);
  oGetBackend().setFileCode(path, oFileCode::creator, creatorFor(*row, creator));
}

// For 'n' the default gives ".vsk", the table's "vsk" is dropped as a duplicate, and "vkp" adds
// ".vkp". For 'h' the default is ".", which is skipped, leaving ".htm" and ".html".
std::vector<std::string> oEndingsOfKind(char kind) {
  std::vector<std::string> endings;
  const auto add = [&](const std::string& ending) {
    if (ending != "." && std::find(endings.begin(), endings.end(), ending) == endings.end()) endings.push_back(ending);
  };
  add(getEndingForType(kind));
  for (const Extension& e : kExtensions) {
    if (e.kind == kind) add(std::string(".") + e.extension);
  }
  if (mGetMacType(kind) == kTextType) add(".txt");
  return endings;
}
