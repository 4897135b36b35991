// TrueType to Type 42: small fonts the tests assemble table by table,
// DejaVu Sans, Ghostscript drawing with the converted font, and files
// that are damaged or of kinds that do not convert.
#include "platform/ttfps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "support/ghostscript.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
using Bytes = std::vector<uint8_t>;
// The one code the tests expect when a conversion is refused, whether the file is cut short,
// inconsistent or of another kind.
constexpr int16_t kErrDamaged = 13136;
// Tests that use this font check numbers of the installed file itself, such as its size and glyph
// count, so another release of the font changes the expected values.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Appends the low 16 bits of v, high byte first, as TrueType stores its numbers. Higher bits are
// dropped by the cast, which put32 avoids by splitting the value first.
void put16(Bytes* b, uint32_t v) {
  b->push_back(uint8_t(v >> 8));
  b->push_back(uint8_t(v));
}
void put32(Bytes* b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}

// The short form of the table, version 0.5, which holds nothing beyond the glyph count: 6 bytes.
Bytes maxp(uint16_t glyphs) {
  Bytes b;
  put32(&b, 0x00005000);
  put16(&b, glyphs);
  return b;
}

// Builds the full 54 bytes of the table. The fields have fixed places, so the two resize calls pad
// with zeros up to the next field that matters rather than append a number of bytes.
Bytes head(uint16_t unitsPerEm) {
  Bytes b;
  put32(&b, 0x00010000);
  // The low half is printed as a whole number after the point, not as a binary fraction: 0x0002
  // and 0x0005 give "2.5".
  put32(&b, 0x00020005);  // revision 2.5
  put32(&b, 0);
  put32(&b, 0x5F0F3CF5);
  put16(&b, 0);
  put16(&b, unitsPerEm);
  b.resize(36, 0);  // dates
  // The bounding box in font units. At 2048 units per em it scales to thousandths as -1000 -500
  // 2000 1000, the /FontBBox the first test expects. The cast keeps the negative numbers in two's
  // complement.
  for (const int v : {-2048, -1024, 4096, 2048}) put16(&b, static_cast<uint16_t>(v));
  b.resize(54, 0);
  return b;
}

// A post table header of the format, with its glyph names for format 2.
Bytes post(uint32_t format, const std::vector<uint16_t>& indexes = {}, const std::vector<std::string>& own = {}) {
  Bytes b;
  put32(&b, format);
  put32(&b, 0);
  // Underline position and thickness in font units. The scaled values lose their fraction toward
  // zero: -100 * 1000 / 2048 is -48.8 and comes out as -48, 50 gives 24.4 and comes out as 24.
  put16(&b, static_cast<uint16_t>(-100));
  put16(&b, 50);
  put32(&b, 1);  // fixed pitch
  // Four memory usage fields, left at zero, complete the 32-byte header.
  for (int i = 0; i < 4; ++i) put32(&b, 0);
  // Only the whole part of the format is compared, so 0x00025000 gets a name list as well and
  // differs from a good format 2 table in its fraction alone.
  if (format >> 16 != 2) return b;
  // The count comes from the list, not from the maxp table, which lets a test make the two
  // disagree.
  put16(&b, static_cast<uint16_t>(indexes.size()));
  for (const uint16_t i : indexes) put16(&b, i);
  for (const std::string& name : own) {
    // Each own name is stored with its length in one byte before it, so it can have at most 255
    // characters. Index 258 means the first of them, 259 the second.
    b.push_back(static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
  }
  return b;
}

// One naming record. The text is plain ASCII here and is widened when the table is built.
struct Name {
  uint16_t platform, encoding, language, id;
  std::string text;
};

Bytes nameTable(const std::vector<Name>& names) {
  Bytes records, storage;
  for (const Name& n : names) {
    Bytes utf16;
    // Each character becomes two bytes, so the lengths and offsets in the records count twice the
    // characters.
    for (const char c : n.text) put16(&utf16, static_cast<uint8_t>(c));
    // The storage offset is taken before this name's bytes are appended, so it points at the first
    // of them. It counts from the start of the storage, not of the table.
    for (const uint16_t v : {n.platform, n.encoding, n.language, n.id, static_cast<uint16_t>(utf16.size()),
                             static_cast<uint16_t>(storage.size())})
      put16(&records, v);
    storage.insert(storage.end(), utf16.begin(), utf16.end());
  }
  Bytes b;
  put16(&b, 0);
  put16(&b, static_cast<uint16_t>(names.size()));
  // Where the storage starts: a 6-byte header and 12 bytes a record, so 6 + 6 * 12 = 78 for the
  // six names of kNames.
  put16(&b, static_cast<uint16_t>(6 + records.size()));
  b.insert(b.end(), records.begin(), records.end());
  b.insert(b.end(), storage.begin(), storage.end());
  return b;
}

// IDs 0, 1, 4 and 6 are the notice, family, full and PostScript names. The last two records are
// decoys: a Macintosh record for ID 6 and a German one for ID 4, which must lose to the US English
// Windows records.
const std::vector<Name> kNames = {
    {3, 1, 1033, 0, "Copyright (c)"}, {3, 1, 1033, 1, "Tiny"}, {3, 1, 1033, 4, "Tiny Sans"},
    {3, 1, 1033, 6, "TinySans"},      {1, 0, 0, 6, "MacName"}, {3, 1, 1031, 4, "Andere"},
};

// What a test may vary. The defaults describe a font that converts, so each test sets just the
// field it is about.
struct FontSpec {
  uint32_t version = 0x00010000;
  uint16_t glyphs = 6, unitsPerEm = 2048;
  // The :: is needed because inside the struct the member hides the function of the same name.
  // Format 3 carries no glyph names.
  Bytes post = ::post(0x00030000);
  std::vector<Name> names = kNames;
  size_t size = 0;  // padded with a table of zeros to this size
};

// The font file: offset table, directory, tables in tag order.
Bytes fontFile(const FontSpec& s) {
  // The map sorts by tag, and both loops below walk it in that order, so the offsets written in
  // the directory match where the tables land.
  std::map<std::string, Bytes> tables = {
      {"head", head(s.unitsPerEm)}, {"maxp", maxp(s.glyphs)}, {"name", nameTable(s.names)}, {"post", s.post}};
  // The entry is empty on purpose. Its tag sorts last, so its zeros can come from the final resize
  // of the file.
  if (s.size) tables["zpad"] = {};
  Bytes file;
  put32(&file, s.version);
  put16(&file, static_cast<uint16_t>(tables.size()));
  // The three binary search fields of the offset table stay zero.
  put16(&file, 0);
  put16(&file, 0);
  put16(&file, 0);
  // The first table follows the 12-byte offset table and the 16-byte directory entries: byte 76
  // with four tables, 92 with the padding table.
  size_t offset = 12 + 16 * tables.size();
  for (const auto& [tag, data] : tables) {
    file.insert(file.end(), tag.begin(), tag.end());
    // The checksum, left at zero.
    put32(&file, 0);
    put32(&file, static_cast<uint32_t>(offset));
    // The padding table runs from its offset to the end of the file: 2000 - 356 = 1644 bytes for
    // the default font at size 2000. The size must not be below that offset, since the subtraction
    // is unsigned.
    const size_t length = tag == "zpad" ? s.size - offset : data.size();
    put32(&file, static_cast<uint32_t>(length));
    offset += length;
  }
  // Tables follow each other without padding to four bytes, as the running offset above assumes.
  for (const auto& [tag, data] : tables) file.insert(file.end(), data.begin(), data.end());
  if (s.size) file.resize(s.size, 0);
  return file;
}

class TrueTypeToType42 : public ModelTest {
 protected:
  // Must be declared before the two paths, which are built from it.
  TempHome home;
  std::string source = home.at("font.ttf"), target = home.at("font.pfa");

  void write(const Bytes& bytes) { WriteFile(source, std::string(bytes.begin(), bytes.end())); }
  // The Type 42 text of the file, "" when no file came of it.
  std::string converted(const Bytes& bytes, const char* name = nullptr, bool* result = nullptr) {
    write(bytes);
    return convertedFile(source, name, result);
  }
  std::string convertedFile(const std::string& path, const char* name = nullptr, bool* result = nullptr) {
    // An empty name on entry asks for the one in the font's naming table; a name given here
    // overrides it.
    char psName[256] = "";
    if (name) std::snprintf(psName, sizeof psName, "%s", name);
    // The last argument false asks for the whole conversion; true would read just the name and
    // write nothing. The result tells whether a name was found, so a file can be written although
    // it is false.
    const bool ok = oConvertTTtoPS(path.c_str(), target.c_str(), psName, sizeof psName, false);
    if (result) *result = ok;
    return std::filesystem::exists(target) ? ReadFile(target) : "";
  }
};

// A newline ends a line rather than separating two, so "a\nb\n" and "a\nb" both give two lines. An
// empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    // Without a further newline end is npos, and substr cuts the huge count down to the rest of
    // the text.
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The lines before the font's data and after it.
std::string before(const std::string& text) { return text.substr(0, text.find("/sfnts [")); }
// The 6 skips "] def" and its newline, so the result starts at /CharStrings.
std::string after(const std::string& text) { return text.substr(text.find("] def\n/CharStrings") + 6); }

// The strings of the data as their bytes, the closing zero dropped.
std::vector<Bytes> dataStrings(const std::string& text, size_t* longestLine) {
  // Collects the hexadecimal strings between the opening of /sfnts and its closing bracket. A
  // string may be broken over several lines, so the newlines are removed before the digits are
  // paired into bytes.
  std::vector<Bytes> strings;
  const size_t start = text.find("/sfnts ["), end = text.find("] def\n/CharStrings");
  *longestLine = 0;
  for (const std::string& line : linesOf(text.substr(start, end - start))) *longestLine = std::max(*longestLine, line.size());
  // Digits contain no '<', so the next one found opens the next string. If there is none, npos is
  // past end and stops the loop as well.
  for (size_t at = text.find('<', start); at < end; at = text.find('<', at + 1)) {
    std::string digits;
    for (size_t i = at + 1; text[i] != '>'; ++i)
      if (text[i] != '\n') digits += text[i];
    Bytes bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    // Type 42 strings carry one padding byte at the end. It is checked here and then removed, so
    // that the strings joined together equal the font file.
    EXPECT_EQ(digits.substr(digits.size() - 2), "00");
    bytes.pop_back();
    strings.push_back(bytes);
  }
  return strings;
}

// The expected text also settles which records win: TinySans over MacName, Tiny Sans over Andere.
// Parentheses in the notice appear as octal escapes, because bare ones could end the PostScript
// string early.
TEST_F(TrueTypeToType42, ASmallFontGivesEveryLineOfTheFontDictionary) {
  bool result = false;
  const std::string text = converted(fontFile({}), nullptr, &result);
  EXPECT_TRUE(result);
  EXPECT_EQ(before(text),
            "%!PS-TrueTypeFont\n"
            "11 dict begin\n"
            "/FontName /TinySans def\n"
            "/Encoding StandardEncoding def\n"
            "/PaintType 0 def\n"
            "/FontMatrix [1 0 0 1 0 0] def\n"
            "/FontBBox [-1000 -500 2000 1000] def\n"
            "/FontType 42 def\n"
            "/FontInfo 8 dict dup begin\n"
            "/version (2.5) def\n"
            "/Notice (Copyright \\050c\\051) def\n"
            "/FullName (Tiny Sans) def\n"
            "/FamilyName (Tiny) def\n"
            "/isFixedPitch true def\n"
            "/UnderlinePosition -48 def\n"
            "/UnderlineThickness 24 def\n"
            "end readonly def\n");
  // The post table is of format 3, yet the six glyphs get the standard names in order. Five names
  // fit the first line, and the sixth goes to the next.
  EXPECT_EQ(after(text),
            "/CharStrings 6 dict dup begin\n"
            "/.notdef 0 def /.NULL 1 def /CR 2 def /space 3 def /exclam 4 def \n"
            "/quotedbl 5 def end readonly def\n"
            "FontName currentdict end definefont pop\n");
}

// With the padding byte a full string has 65535 bytes, the longest PostScript allows. 100000 bytes
// split into 65534 + 34466, and a file of exactly 65534 must not be followed by an empty second
// string.
TEST_F(TrueTypeToType42, TheFileTravelsWholeInStringsOf65534Bytes) {
  const struct {
    size_t size;
    std::vector<size_t> strings;
  } cases[] = {{100000, {65534, 34466}}, {65534, {65534}}, {2000, {2000}}};
  for (const auto& c : cases) {
    FontSpec spec;
    spec.size = c.size;
    const Bytes file = fontFile(spec);
    size_t longest = 0;
    const std::vector<Bytes> strings = dataStrings(converted(file), &longest);
    std::vector<size_t> sizes;
    Bytes joined;
    for (const Bytes& s : strings) {
      sizes.push_back(s.size());
      joined.insert(joined.end(), s.begin(), s.end());
    }
    EXPECT_EQ(sizes, c.strings) << c.size;
    EXPECT_TRUE(joined == file) << c.size << ": the file's own bytes";
    EXPECT_LE(longest, 75u) << "72 digits a line, with the opening and closing marks";
  }
}

// In the first case index 36 is the standard A, and 258 is the first own name, which loses its
// parenthesis. Glyph 3 repeats .notdef and is left out. Nothing remains of the name "()", so glyph
// 4 is called g4 after its number. The dictionary size stays at the glyph count, 5.
TEST_F(TrueTypeToType42, GlyphNamesComeFromThePostTable) {
  const struct {
    const char* what;
    uint16_t glyphs;
    Bytes post;
    const char* charStrings;
  } cases[] = {
      {"format 2: standard, own and unnamed glyphs", 5, post(0x00020000, {0, 36, 258, 0, 259}, {"my(glyph", "()"}),
       "/CharStrings 5 dict dup begin\n/.notdef 0 def /A 1 def /myglyph 2 def /g4 4 def end readonly def\n"},
      {"format 1 names by the standard order", 2, post(0x00010000), "/CharStrings 2 dict dup begin\n/.notdef 0 def /.NULL 1 def end readonly def\n"},
      {"an unknown format as format 1", 1, post(0x00040000), "/CharStrings 1 dict dup begin\n/.notdef 0 def end readonly def\n"},
  };
  for (const auto& c : cases) {
    FontSpec spec;
    spec.glyphs = c.glyphs;
    spec.post = c.post;
    const std::string text = converted(fontFile(spec));
    // Cuts off the closing line of the font, which is the same in each case.
    EXPECT_EQ(after(text).substr(0, after(text).find("FontName currentdict")), c.charStrings) << c.what;
  }
}

TEST_F(TrueTypeToType42, AtMost258StandardNamesFiveThenFourALine) {
  FontSpec spec;
  spec.glyphs = 400;
  const std::vector<std::string> lines = linesOf(after(converted(fontFile(spec))));
  ASSERT_GE(lines.size(), 66u);
  EXPECT_EQ(lines[1], "/.notdef 0 def /.NULL 1 def /CR 2 def /space 3 def /exclam 4 def ");
  EXPECT_EQ(lines[2], "/quotedbl 5 def /numbersign 6 def /dollar 7 def /percent 8 def ");
  EXPECT_EQ(lines[65], "/dmacron 257 def end readonly def");
}

TEST_F(TrueTypeToType42, NamesAreChosenAndKeptToWhatPostScriptAllows) {
  // Has a family name but no record of ID 6. The family name does not stand in: the font is called
  // Unknown, the result is false, and the file is written all the same.
  FontSpec noName;
  noName.names = {{3, 1, 1033, 1, "Tiny"}};
  FontSpec longName;
  // 20000 characters take 40000 bytes in the table, far more than the 256-byte name buffer. The
  // name is cut to 127 characters, the PostScript limit for names.
  longName.names = {{3, 1, 1033, 6, std::string(20000, 'L')}};
  FontSpec badName;
  badName.names = {{3, 1, 1033, 6, "Bad (Name)/x"}};
  const struct {
    const char* what;
    FontSpec spec;
    const char* given;
    bool result;
    std::string fontName;
  } cases[] = {
      {"the naming table's", {}, nullptr, true, "/FontName /TinySans def"},
      {"the caller's", {}, "Forced", true, "/FontName /Forced def"},
      {"none: Unknown", noName, nullptr, false, "/FontName /Unknown def"},
      {"a 40 KB name cut", longName, nullptr, true, "/FontName /" + std::string(127, 'L') + " def"},
      {"a name filtered", badName, nullptr, true, "/FontName /BadNamex def"},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so the check passes only if the conversion sets
    // it.
    bool result = !c.result;
    const std::vector<std::string> lines = linesOf(converted(fontFile(c.spec), c.given, &result));
    ASSERT_GE(lines.size(), 3u) << c.what;
    EXPECT_EQ(lines[2], c.fontName) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

// The box and the underline are scaled by dividing by the units per em, so with zero there is no
// value to print. The last check shows that the dictionary still closes properly right after
// /isFixedPitch.
TEST_F(TrueTypeToType42, NoUnitsPerEmLeavesOutTheBoxAndTheUnderline) {
  FontSpec spec;
  spec.unitsPerEm = 0;
  const std::string text = before(converted(fontFile(spec)));
  EXPECT_EQ(text.find("FontBBox"), std::string::npos);
  EXPECT_EQ(text.find("Underline"), std::string::npos);
  EXPECT_NE(text.find("/isFixedPitch true def\nend readonly def\n"), std::string::npos);
}

// The counterparts of put16 and put32 for a finished file, at a given byte. They do not check
// bounds.
uint32_t get16(const Bytes& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t get32(const Bytes& b, size_t at) { return get16(b, at) << 16 | get16(b, at + 2); }
void set16(Bytes* b, size_t at, uint32_t v) {
  (*b)[at] = uint8_t(v >> 8);
  (*b)[at + 1] = uint8_t(v);
}
void set32(Bytes* b, size_t at, uint32_t v) {
  set16(b, at, v >> 16);
  set16(b, at + 2, v & 0xFFFF);
}

// Where the table of the tag starts in the font file.
size_t tableOffset(const Bytes& font, const char (&tag)[5]) {
  // Directory entries start at byte 12 and take 16 bytes each; the count is at byte 4 and the
  // table's offset at byte 8 of its entry. The parameter type accepts only four-letter tags, five
  // characters with the closing zero.
  for (size_t e = 12; e < 12 + 16 * get16(font, 4); e += 16)
    if (std::equal(tag, tag + 4, font.begin() + static_cast<long>(e))) return get32(font, e + 8);
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

// The font with every naming record of its PostScript name (ID 6) made a
// record of ID 5 (its version).
Bytes withoutPostScriptName(Bytes font) {
  // The record count is at byte 2 of the table, the 12-byte records start at byte 6, and a
  // record's ID is at its byte 6. Changing the ID in place keeps all sizes and offsets valid,
  // which removing a record would not.
  const size_t name = tableOffset(font, "name");
  for (size_t r = name + 6; r < name + 6 + 12 * get16(font, name + 2); r += 12)
    if (get16(font, r + 6) == 6) set16(&font, r + 6, 5);
  return font;
}

// A collection ('ttcf', version 1) of the one font, the offsets of its
// tables moved past the collection's header.
Bytes collectionOf(const Bytes& font) {
  Bytes file = {'t', 't', 'c', 'f'};
  put32(&file, 0x00010000);
  put32(&file, 1);
  // Where the font starts: the four fields of the header take 16 bytes. Table offsets count from
  // the start of the file, so each one grows by the same 16.
  put32(&file, 16);
  Bytes moved = font;
  for (size_t e = 12; e < 12 + 16 * get16(font, 4); e += 16) set32(&moved, e + 8, get32(font, e + 8) + 16);
  file.insert(file.end(), moved.begin(), moved.end());
  return file;
}

// With the last argument true, the function returns whether it found a name. If not, the buffer
// keeps its old content, hence the "kept" it starts with. A missing file is a plain false here.
TEST_F(TrueTypeToType42, OnlyTheNameIsReadWithoutWritingAFile) {
  const std::string text = ReadFile(kDejaVuSans);
  const Bytes dejaVu(text.begin(), text.end());
  const std::string nameless = home.at("nameless.ttf"), collection = home.at("collection.ttc");
  const Bytes unnamed = withoutPostScriptName(dejaVu), both = collectionOf(dejaVu);
  WriteFile(nameless, std::string(unnamed.begin(), unnamed.end()));
  WriteFile(collection, std::string(both.begin(), both.end()));
  const struct {
    std::string path;
    bool found;
    const char* name;
  } cases[] = {{kDejaVuSans, true, "DejaVuSans"},
               {nameless, false, "kept"},
               {collection, true, "DejaVuSans"},
               {home.at("missing.ttf"), false, "kept"}};
  for (const auto& c : cases) {
    char name[256] = "kept";
    EXPECT_EQ(oConvertTTtoPS(c.path.c_str(), target.c_str(), name, sizeof name, true), c.found) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  char name[256] = "";
  EXPECT_EQ(oPROTECT(oConvertTTtoPS(collection.c_str(), target.c_str(), name, sizeof name, false)), kErrDamaged)
      << "a collection whose name is read does not convert";
  oDropError();
  EXPECT_FALSE(std::filesystem::exists(target));
}

// A font file with one change made to it.
Bytes changed(Bytes file, size_t at, const Bytes& with) {
  // Overwrites bytes in place, so the size stays the same. The new bytes must fit between at and
  // the end of the file.
  std::copy(with.begin(), with.end(), file.begin() + static_cast<long>(at));
  return file;
}

TEST_F(TrueTypeToType42, DamagedFontsAndOtherKindsAreRefusedLeavingTheOldFile) {
  // Three glyph names against the six glyphs of the default maxp table.
  FontSpec mismatch;
  mismatch.post = post(0x00020000, {0, 1, 2});
  FontSpec fraction;
  fraction.post = post(0x00025000, {0, 1, 2, 3, 4, 5});
  // Index 300 asks for own name number 42, counted from 0, while the table stores one.
  FontSpec missingOwn;
  missingOwn.post = post(0x00020000, {0, 1, 2, 3, 4, 300}, {"one"});
  const Bytes good = fontFile({});
  // The directory: head at 12, maxp at 28, name at 44, post at 60.
  const size_t headOffset = 12 + 16 * 4;
  std::vector<std::pair<std::string, Bytes>> cases = {
      {"a CFF font", changed(good, 0, {'O', 'T', 'T', 'O'})},
      {"a collection", changed(good, 0, {'t', 't', 'c', 'f'})},
      {"a count of tables past the end", changed(good, 4, {0x40, 0})},
      {"an offset past the end", changed(good, 12 + 8, {0x7F, 0, 0, 0})},
      {"a length past the end", changed(good, 28 + 12, {0, 1, 0, 0})},
      {"no maxp table", changed(good, 28, {'x', 'x', 'x', 'x'})},
      {"more names than the table holds", changed(good, headOffset + 54 + 6 + 2, {0x10, 0})},
      {"post and maxp counts differ", fontFile(mismatch)},
      {"a post format with a fraction", fontFile(fraction)},
      {"own names missing", fontFile(missingOwn)},
      {"an empty file", {}},
  };
  // One cut in each part of the file: the offset table, the directory, head, maxp, the naming
  // records, and the last byte of post.
  for (const size_t cut : {size_t(6), size_t(20), headOffset + 10, headOffset + 54 + 3, headOffset + 54 + 8 + 20,
                           good.size() - 1})
    cases.emplace_back("cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
  for (const auto& [what, bytes] : cases) {
    // An old target makes it visible if a failed conversion overwrites or deletes it.
    WriteFile(target, "old");
    write(bytes);
    char name[256] = "";
    const int16_t code = oPROTECT(oConvertTTtoPS(source.c_str(), target.c_str(), name, sizeof name, false));
    EXPECT_EQ(code, kErrDamaged) << what;
    if (code) {
      // The error names the file that was read, not the one to be written.
      EXPECT_STREQ(oGetErrorAuxString(), source.c_str()) << what;
      oDropError();
    }
    EXPECT_EQ(ReadFile(target), "old") << what;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.at(""))) ++files;
    // The font and the old target. A temporary file left by the failed conversion would be a
    // third.
    EXPECT_EQ(files, 2u) << what << ": no partial file beside";
  }
}

TEST_F(TrueTypeToType42, DejaVuSansConvertsLineForLine) {
  bool result = false;
  const std::string text = convertedFile(kDejaVuSans, nullptr, &result);
  EXPECT_TRUE(result);
  const std::vector<std::string> lines = linesOf(before(text));
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[0], "%!PS-TrueTypeFont");
  EXPECT_EQ(lines[1], "11 dict begin");
  EXPECT_EQ(lines[2], "/FontName /DejaVuSans def");
  EXPECT_EQ(lines[6], "/FontBBox [-1020 -462 1793 1232] def");
  // The low half of the revision, 0x5EB8, again printed as a whole number, 24248.
  EXPECT_EQ(lines[9], "/version (2.24248) def");
  // The line break inside the notice is written as the escape \012, so the notice stays on one
  // line and the line numbers above hold.
  EXPECT_TRUE(lines[10].starts_with("/Notice (Copyright \\050c\\051 2003 by Bitstream, Inc. All Rights Reserved.\\012"))
      << lines[10];
  const std::string rest = before(text).substr(before(text).find("/FullName"));
  EXPECT_EQ(rest,
            "/FullName (DejaVu Sans) def\n"
            "/FamilyName (DejaVu Sans) def\n"
            "/isFixedPitch false def\n"
            "/UnderlinePosition -19 def\n"
            "/UnderlineThickness 43 def\n"
            "end readonly def\n");
  size_t longest = 0;
  const std::vector<Bytes> strings = dataStrings(text, &longest);
  // The size of the font file divided by 65534 and rounded up: 12 strings.
  EXPECT_EQ(strings.size(), (759720u + 65533) / 65534);
  EXPECT_LE(longest, 75u) << "72 digits a line, with the opening and closing marks";
  const std::string charStrings = after(text);
  EXPECT_TRUE(charStrings.starts_with("/CharStrings 6253 dict dup begin\n/.notdef 0 def ")) << charStrings.substr(0, 80);
  EXPECT_NE(charStrings.find("/H "), std::string::npos);
}
}  // namespace

namespace {
// Ghostscript draws with the converted font by glyph name: "Hello" at 40
// points is about as wide as its advances (5191 units of 2048), and the
// glyphs are not the empty boxes of missing ones.
TEST_F(TrueTypeToType42, GhostscriptShowsTextInTheConvertedFont) {
  const std::string font = convertedFile(kDejaVuSans);
  ASSERT_FALSE(font.empty());
  const std::string page = home.at("hello.ps");
  const auto render = [&](const std::string& text) {
    // The converted text ends by defining the font, so findfont right after it in the same program
    // finds it under its PostScript name.
    WriteFile(page, font + "/DejaVuSans findfont 40 scalefont setfont 10 20 moveto (" + text + ") show showpage\n");
    std::string messages;
    const RenderedPage rendered = RenderPostScript(page, true, &messages);
    EXPECT_GT(rendered.width, 0) << messages;
    return rendered;
  };
  const RenderedPage hello = render("Hello");
  const Ink ink = InkOfPage(hello);
  // The advances come to 5191 / 2048 * 40 = 101.4 points. The ink is somewhat narrower, because
  // the space beside the first and last letters is not drawn.
  EXPECT_GE(ink.right - ink.left, 85);
  EXPECT_LE(ink.right - ink.left, 102);
  EXPECT_GE(ink.bottom - ink.top, 26);
  EXPECT_LE(ink.bottom - ink.top, 33);
  // The text stands 20 points above the bottom of the page, while rows of the picture are counted
  // from the top.
  EXPECT_NEAR(ink.bottom, hello.height - 20, 1) << "on the baseline";
  // If each letter were drawn as the same missing-glyph box, the two pages would be equal.
  EXPECT_NE(hello.rgb, render("HHHHH").rgb);
}
}  // namespace
