/*
 * Turns font files into what PostScript output needs: .pfb segments into text, TrueType files into
 * Type 42 fonts or just a name, and glyph numbers into names. oGetPSNameViaTTF works through the
 * font folder: a call with convertToPFA writes the .pfa file there, and a later call with
 * getPSData reads the same file back, so the conversion has to come first. The forced name is
 * checked before either of them touches a file. oPfbToText and getGlyphNamePtr work on bytes in
 * memory and compare lengths before they read. Between calls nothing is kept but the files
 * themselves.
 */
#include "platform/psfontfiles.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/breath.h"
#include "base/specialfolders.h"
#include "platform/folders.h"
#include "platform/ttfps.h"

namespace {
// The standard Macintosh glyph order of TrueType 'post' tables.
constexpr std::array<const char*, 258> appleGlyphNames = {
    ".notdef", ".null", "nonmarkingreturn", "space", "exclam", "quotedbl", "numbersign", "dollar",
    "percent", "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma",
    "hyphen", "period", "slash", "zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
    "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at", "A", "B", "C", "D", "E",
    "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y",
    "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c",
    "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "Adieresis", "Aring", "Ccedilla",
    "Eacute", "Ntilde", "Odieresis", "Udieresis", "aacute", "agrave", "acircumflex", "adieresis",
    "atilde", "aring", "ccedilla", "eacute", "egrave", "ecircumflex", "edieresis", "iacute", "igrave",
    "icircumflex", "idieresis", "ntilde", "oacute", "ograve", "ocircumflex", "odieresis", "otilde",
    "uacute", "ugrave", "ucircumflex", "udieresis", "dagger", "degree", "cent", "sterling", "section",
    "bullet", "paragraph", "germandbls", "registered", "copyright", "trademark", "acute", "dieresis",
    "notequal", "AE", "Oslash", "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu",
    "partialdiff", "summation", "product", "pi", "integral", "ordfeminine", "ordmasculine", "Omega",
    "ae", "oslash", "questiondown", "exclamdown", "logicalnot", "radical", "florin", "approxequal",
    "Delta", "guillemotleft", "guillemotright", "ellipsis", "nonbreakingspace", "Agrave", "Atilde",
    "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft", "quotedblright", "quoteleft",
    "quoteright", "divide", "lozenge", "ydieresis", "Ydieresis", "fraction", "currency",
    "guilsinglleft", "guilsinglright", "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase",
    "quotedblbase", "perthousand", "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave",
    "Iacute", "Icircumflex", "Idieresis", "Igrave", "Oacute", "Ocircumflex", "apple", "Ograve",
    "Uacute", "Ucircumflex", "Ugrave", "dotlessi", "circumflex", "tilde", "macron", "breve",
    "dotaccent", "ring", "cedilla", "hungarumlaut", "ogonek", "caron", "Lslash", "lslash", "Scaron",
    "scaron", "Zcaron", "zcaron", "brokenbar", "Eth", "eth", "Yacute", "yacute", "Thorn", "thorn",
    "minus", "multiply", "onesuperior", "twosuperior", "threesuperior", "onehalf", "onequarter",
    "threequarters", "franc", "Gbreve", "gbreve", "Idotaccent", "Scedilla", "scedilla", "Cacute",
    "cacute", "Ccaron", "ccaron", "dcroat",
};
// The format is the table's first four bytes, a 16.16 fixed-point number, so 2.0 reads as
// 0x00020000.
constexpr uint32_t kPostFormat1 = 0x00010000;
constexpr uint32_t kPostFormat2 = 0x00020000;
constexpr size_t kPostHeaderSize = 32;

// .pfb segments: a marker byte, the kind, the data length little-endian.
constexpr uint8_t kPfbMarker = 0x80;
constexpr uint8_t kPfbText = 1;
constexpr uint8_t kPfbBinary = 2;
constexpr uint8_t kPfbEnd = 3;
constexpr size_t kPfbSegmentHeader = 6;
// A printer font resource starts with its kind and a pad byte, and its
// binary data are written 64 bytes of the resource to a line.
constexpr size_t kResourceLeadBytes = 2;
constexpr size_t kHexLineBytes = 64;
// A Type 42 font shorter than this is taken for a failed conversion and
// made once more.
constexpr size_t kShortestType42 = 8000;
constexpr int kBreathsBeforeRetry = 5;
constexpr size_t kPSNameBuffer = 256;

// The bytes are widened before the shift, because a first byte of 0x80 or more shifted by 24 would
// not fit a signed int.
uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// The break test counts the two lead bytes, which are not written themselves, so the first line
// holds 62 data bytes and later ones 64. The second condition amounts to i + 64 < n and keeps a
// short rest on the line before it: 200 bytes give lines of 62, 64 and 74 bytes, and 125 bytes
// stay on one line. No line end follows the last byte.
void appendHexLines(const uint8_t* data, size_t n, std::string* text) {
  static const char digits[] = "0123456789abcdef";
  const size_t resourceSize = n + kResourceLeadBytes;
  for (size_t i = 0; i < n; ++i) {
    text->push_back(digits[data[i] >> 4]);
    text->push_back(digits[data[i] & 15]);
    const size_t position = i + kResourceLeadBytes;
    if ((position + 1) % kHexLineBytes == 0 && position + kHexLineBytes < resourceSize) text->push_back('\n');
  }
}

// The table's own names of a format 2.0 table, in order.
std::vector<std::pair<const char*, size_t>> extraNames(const uint8_t* p, const uint8_t* end) {
  std::vector<std::pair<const char*, size_t>> names;
  // A length byte that would carry its name past the end stops the walk, and the names before it
  // are kept. The pointers lead into the table itself and have no terminating zero, so each one
  // travels with its length.
  while (p < end && p + 1 + *p <= end) {
    names.emplace_back(reinterpret_cast<const char*>(p + 1), *p);
    p += 1 + *p;
  }
  return names;
}
// The whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A file that cannot be opened counts as length 0, which also makes it short enough for the second
// conversion attempt in oGetPSNameViaTTF.
size_t fileLength(const std::string& path) {
  std::string bytes;
  return readWholeFile(path, &bytes) ? bytes.size() : 0;
}

// The converter takes a writable name buffer with its size, so the name is copied first, cut to
// 255 characters; what the buffer holds afterwards is dropped.
bool convertToType42(const std::string& source, const std::string& target, const std::string& name) {
  char psName[kPSNameBuffer];
  std::snprintf(psName, sizeof psName, "%s", name.c_str());
  return oConvertTTtoPS(source.c_str(), target.c_str(), psName, sizeof psName, false);
}
}  // namespace

const char* oMacGlyphName(int index) {
  return index >= 0 && static_cast<size_t>(index) < appleGlyphNames.size() ? appleGlyphNames[index] : nullptr;
}

std::string mGetPathToOurFontsFolder() {
  return oUserDataFolderPath() + "/" + kUserFolderName + "/" + kFontsFolderName + "/";
}

// With "/" outside the accepted characters and a leading "." refused, neither a path nor ".."
// passes. oGetPSNameViaTTF tests the name with ".pfa" added, which leaves 59 characters for the
// forced name.
bool oIsFontsFolderFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxFontsFolderFileName || name.front() == '.') return false;
  for (const char c : name) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && !std::strchr("._+-", c)) return false;
  }
  return true;
}

// Walks from segment header to segment header. The end marker needs only its two bytes, and what
// follows it is ignored. Input that stops exactly after a segment without an end marker is
// accepted too, as is empty input, which gives empty text.
bool oPfbToText(const uint8_t* data, size_t size, std::string* text) {
  text->clear();
  size_t at = 0;
  while (at < size) {
    if (data[at] != kPfbMarker || at + 1 >= size) break;
    const uint8_t kind = data[at + 1];
    if (kind == kPfbEnd) return true;
    if (size - at < kPfbSegmentHeader) break;
    const size_t length = data[at + 2] | size_t(data[at + 3]) << 8 | size_t(data[at + 4]) << 16 |
                          size_t(data[at + 5]) << 24;
    const uint8_t* segment = data + at + kPfbSegmentHeader;
    // The length is compared with the bytes left instead of being added to the position, so a huge
    // value cannot wrap around; the header check above keeps the subtraction from going below
    // zero.
    if (length > size - at - kPfbSegmentHeader || (kind != kPfbText && kind != kPfbBinary)) break;
    if (kind == kPfbBinary) {
      appendHexLines(segment, length, text);
    } else {
      text->append(reinterpret_cast<const char*>(segment), length);
    }
    at += kPfbSegmentHeader + length;
  }
  // Each break leaves the loop with at still below size, so equality here means that all segments
  // were used up. Otherwise the text gathered so far is dropped.
  if (at == size) return true;
  text->clear();
  return false;
}

// The result points either to a constant string or into the caller's buffer. In the second case no
// zero ends it and it lasts only as long as the buffer, so callers must use *len.
const char* getGlyphNamePtr(const uint8_t* buffer, size_t tableSize, uint32_t gid, size_t* len) {
  *len = 0;
  if (tableSize < kPostHeaderSize) return nullptr;
  uint32_t nameIndex = gid;
  const uint32_t format = bigEndian32(buffer);
  if (format == kPostFormat2) {
    if (tableSize < kPostHeaderSize + 2) return nullptr;
    const uint16_t count = bigEndian16(buffer + kPostHeaderSize);
    const uint8_t* indexes = buffer + kPostHeaderSize + 2;
    // The whole index array must fit before an entry is read: with 3 glyphs the table needs at
    // least 32 + 2 + 6 = 40 bytes.
    if (gid >= count || kPostHeaderSize + 2 + size_t(count) * 2 > tableSize) return nullptr;
    nameIndex = bigEndian16(indexes + gid * 2);
    if (nameIndex >= appleGlyphNames.size()) {
      // The table's own names vary in length and can only be found by walking them from the first,
      // which is done anew for each such glyph. Name index 260 gives extra 2, the third of them.
      const auto names = extraNames(indexes + size_t(count) * 2, buffer + tableSize);
      const size_t extra = nameIndex - appleGlyphNames.size();
      if (extra >= names.size()) return nullptr;
      *len = names[extra].second;
      return names[extra].first;
    }
  } else if (format != kPostFormat1 || gid >= appleGlyphNames.size()) {
    return nullptr;
  }
  *len = std::strlen(appleGlyphNames[nameIndex]);
  return appleGlyphNames[nameIndex];
}

// When both flags are set, convertToPFA wins. Pointers a mode does not use may be null, as
// psnames.cpp passes for the data and size when it wants only the name. *status is left alone when
// the font is only read back or the forced name is refused, so callers should set it beforehand.
void oGetPSNameViaTTF(const std::string& sourceFilename, bool convertToPFA, const std::string& forcedName,
                      std::string* psName, bool* status, bool getPSData, std::string* psData, size_t* psSize) {
  const std::string folder = mGetPathToOurFontsFolder();
  const std::string source = sourceFilename.starts_with("/") ? sourceFilename : folder + sourceFilename;
  const std::string target = folder + forcedName + ".pfa";
  if (convertToPFA || getPSData) {
    *psSize = 0;
    if (!oIsFontsFolderFileName(forcedName + ".pfa")) return;
  }
  if (convertToPFA) {
    *status = convertToType42(source, target, forcedName);
    *psSize = fileLength(target);
    // The second attempt is final: its status and length are reported even when the font is short
    // again.
    if (*psSize < kShortestType42) {
      for (int i = 0; i < kBreathsBeforeRetry; ++i) oTakeABreath();
      *status = convertToType42(source, target, forcedName);
      oTakeABreath();
      *psSize = fileLength(target);
    }
  } else if (getPSData) {
    // If the file cannot be opened, *psData keeps its old contents; the size of 0 set above is
    // what tells the caller.
    if (readWholeFile(target, psData)) *psSize = psData->size();
  } else {
    // A null target with the last argument true asks for the name alone. On failure *psName keeps
    // what it held.
    char name[kPSNameBuffer] = "";
    *status = oConvertTTtoPS(source.c_str(), nullptr, name, sizeof name, true);
    if (*status) *psName = name;
  }
}
