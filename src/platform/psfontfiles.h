// Font files for PostScript output: the program's font folder, the names
// files may take in it, Type 1 fonts of .pfb files as PostScript text and
// glyph names from a TrueType 'post' table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr const char* kFontsFolderName = "Zelkovar_Fonts";
constexpr size_t kMaxFontsFolderFileName = 63;

// The font folder "Zelkovar_Fonts" of the user folder, with a trailing "/".
std::string mGetPathToOurFontsFolder();

// Whether a name read from a font file may name a file of the font folder:
// 1 to 63 letters, digits, ".", "_", "+" and "-", not starting with ".".
bool oIsFontsFolderFileName(std::string_view name);

// The PostScript text of a .pfb file: its text segments as they are, each
// binary one as lower-case hexadecimal digits, two a byte, broken into
// lines where the bytes of a printer font resource of that segment (two
// leading bytes and the data) reach a multiple of 64, except within its
// last 64. False, with *text empty, when the segments are malformed.
bool oPfbToText(const uint8_t* data, size_t size, std::string* text);

// A TrueType file (a path, relative to the font folder unless it starts
// with "/") and its Type 42 font "<forcedName>.pfa" in the font folder:
// - convertToPFA: the file converted into the Type 42 font, made once more
//   when it comes out shorter than 8000 bytes; *status the conversion's
//   success, *psSize the font's length. A forced name that is empty or not
//   a font folder name gives size 0 and nothing else.
// - getPSData: the Type 42 font read whole into *psData and *psSize.
// - neither: only the file's PostScript name into *psName and *status.
void oGetPSNameViaTTF(const std::string& sourceFilename, bool convertToPFA, const std::string& forcedName,
                      std::string* psName, bool* status, bool getPSData, std::string* psData, size_t* psSize);

// Entry index (0 to 257) of the standard Macintosh glyph order of 'post'
// tables, from ".notdef", ".null", "nonmarkingreturn", "space" to
// "dcroat"; null past its end.
const char* oMacGlyphName(int index);

// The name of glyph gid in a 'post' table of tableSize bytes, or null (and
// *len 0) when it has none: format 1.0 names glyphs 0 to 257 by the
// standard order, format 2.0 through its name indexes, the standard names
// below 258 and the table's own length-prefixed names after them.
const char* getGlyphNamePtr(const uint8_t* buffer, size_t tableSize, uint32_t gid, size_t* len);
