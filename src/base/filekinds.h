// File kinds: every file is classified by one character ('n' notebook, 't'
// plain text, 'd' folder, ... ; '?' not recognised), from its extension
// first and only then from its Mac file type. Mac types and creators are
// kept in extended attributes (src/platform/fsys.h); a file without a type
// attribute has the type 'TEXT' when its name ends in ".txt" (any case),
// else none (0), and a folder always has 'ƒldr'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class oFilename;

using oMacType = uint32_t;

// The four bytes of a Mac code, first byte most significant.
constexpr oMacType oFourCC(const char* code) {
  return static_cast<oMacType>(static_cast<unsigned char>(code[0])) << 24 |
         static_cast<oMacType>(static_cast<unsigned char>(code[1])) << 16 |
         static_cast<oMacType>(static_cast<unsigned char>(code[2])) << 8 |
         static_cast<oMacType>(static_cast<unsigned char>(code[3]));
}

constexpr oMacType kFolderType = oFourCC("\xC4ldr");  // 'ƒldr'
constexpr oMacType kTextType = oFourCC("TEXT");
constexpr oMacType kNoRowType = oFourCC("****");
constexpr oMacType kUnknownCreator = oFourCC("????");

// The kind of an existing or named file; '?' for a file name without a
// folder and for what nothing recognises; 0 for a type of 0xFFFFFFFF.
char oGetFileType(const oFilename& filename);

// Stamps the file with the Mac type of kind `type` and the creator code
// chosen by the creator character; failures are ignored.
void oSetFileType(const oFilename& filename, char type, char creator);

// The kind of the first table row with this Mac type and stationery flag;
// '?' when none.
char GetVellType(oMacType mactype, bool stationery);
// The Mac type of the first row of the kind; '****' when none.
oMacType mGetMacType(char otype);
// The default ending of a kind with its dot; "." for kinds without one.
const char* getEndingForType(char type);
// The kind the extension of the name (after its last ".") gives; 0 when
// none does.
char oKindOfExtension(const std::string& name);

// For the entry `name` of the folder: false, with 0 in *type and
// *stationery, when it does not exist; else true with its Mac type.
bool mGetMacFileType(int16_t vRefNo, int32_t dirID, std::string_view name, oMacType* type, bool* stationery);

// The endings (".vsk", ...) of the files a kind is recognised by: its
// default ending, the extensions that classify as it, and ".txt" for the
// kind of type 'TEXT'.
std::vector<std::string> oEndingsOfKind(char kind);
