// Font files for PostScript output: folder, file names, .pfb text and
// 'post' table glyph names.
#include "platform/psfontfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "base/error.h"
#include "support/tempfolder.h"

namespace {
// TempHome has to exist before the folder is asked for. The path ends in a slash, so the tests
// below add a file name to it directly.
TEST(FontFiles, TheFontsFolderLiesInTheUserDataFolder) {
  TempHome home;
  EXPECT_EQ(mGetPathToOurFontsFolder(), home.at("data/Zelkovar/Zelkovar_Fonts/"));
}

// Letters, digits, '-', '.', '_' and '+' pass in these cases. A name may have 63 characters but
// not 64, and an empty name, a leading dot, a slash, a blank or a byte beyond ASCII is refused,
// which keeps a name from leading out of the folder.
TEST(FontFiles, FontsFolderNamesAreShortAndPlain) {
  const struct {
    std::string name;
    bool allowed;
  } cases[] = {
      {"Times-Bold.pfa", true},
      {"DejaVuSans_Bold+1.ttf.pfa", true},
      {std::string(63, 'a'), true},
      {std::string(64, 'a'), false},
      {"", false},
      {".hidden", false},
      {"../x", false},
      {"a/b", false},
      {"with blank", false},
      {"caf\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(oIsFontsFolderFileName(c.name), c.allowed) << c.name;
}

// Builds a segment: 0x80, its kind, a four-byte length with the low byte first, then the data. The
// two high length bytes are fixed at 0, so data must stay below 65536 bytes; 200 bytes give C8 00
// 00 00.
std::vector<uint8_t> segment(uint8_t kind, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes = {0x80, kind, uint8_t(data.size()), uint8_t(data.size() >> 8), 0, 0};
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

std::vector<uint8_t> pfbOf(const std::vector<std::vector<uint8_t>>& segments) {
  std::vector<uint8_t> pfb;
  for (const auto& s : segments) pfb.insert(pfb.end(), s.begin(), s.end());
  return pfb;
}

// The text segment is copied as it is, the binary one becomes lower-case hexadecimal digits, and
// the closing 0x80 3 has neither length nor data. The 200 bytes make 400 digits, split into lines
// of 124, 128 and 148.
TEST(FontFiles, APfbBecomesItsTextAndHexLinesOfTheResourceLayout) {
  const std::string head = "%!PS-AdobeFont-1.0: Test\n";
  std::vector<uint8_t> binary(200);
  // Each byte but the first holds its own index, so the digits show lost or swapped bytes; the
  // last is 199, the c7 checked at the end.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = uint8_t(i == 0 ? 0xAB : i);
  const auto pfb = pfbOf({segment(1, {head.begin(), head.end()}), segment(2, binary), {0x80, 3}});
  std::string text;
  ASSERT_TRUE(oPfbToText(pfb.data(), pfb.size(), &text));
  ASSERT_EQ(text.compare(0, head.size(), head), 0);
  const std::string hex = text.substr(head.size());
  EXPECT_EQ(hex.substr(0, 6), "ab0102");
  std::vector<size_t> lines;
  size_t start = 0;
  // Gathers the lengths of the lines that end in a newline. The rest after the last newline is
  // added below, so a newline at the very end would show as an extra length of 0.
  for (size_t end; (end = hex.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(end - start);
  lines.push_back(hex.size() - start);
  EXPECT_EQ(lines, (std::vector<size_t>{124, 128, 148}));
  EXPECT_EQ(hex.substr(hex.size() - 2), "c7");
}

TEST(FontFiles, MalformedPfbsGiveNoText) {
  const std::vector<uint8_t> cases[] = {
      {0x00, 1, 1, 0, 0, 0, 'x'},         // no segment marker
      {0x80, 1, 9, 0, 0, 0, 'x'},         // longer than the file
      {0x80, 7, 1, 0, 0, 0, 'x'},         // unknown kind
      {0x80, 1, 1, 0},                    // header cut off
  };
  for (const auto& pfb : cases) {
    // Starts with old text, because a refused file must empty the string and not leave an earlier
    // result in it.
    std::string text = "old";
    EXPECT_FALSE(oPfbToText(pfb.data(), pfb.size(), &text));
    EXPECT_EQ(text, "");
  }
}

// Builds a 'post' table with a zeroed 32-byte header. Numbers are stored high byte first, and only
// the upper half of the format is written, enough for the formats used here. Format 2 adds the
// glyph count, an index for each glyph and the names, each behind one length byte, so a name may
// have at most 255 characters.
std::vector<uint8_t> postTable(uint32_t format, const std::vector<uint16_t>& indexes,
                               const std::vector<std::string>& names) {
  std::vector<uint8_t> table(32, 0);
  table[0] = uint8_t(format >> 24);
  table[1] = uint8_t(format >> 16);
  if (format != 0x00020000) return table;
  table.push_back(uint8_t(indexes.size() >> 8));
  table.push_back(uint8_t(indexes.size()));
  for (const uint16_t i : indexes) {
    table.push_back(uint8_t(i >> 8));
    table.push_back(uint8_t(i));
  }
  for (const std::string& n : names) {
    table.push_back(uint8_t(n.size()));
    table.insert(table.end(), n.begin(), n.end());
  }
  return table;
}

// Format 1 takes the glyph number as an index into the 258 standard names, so 257 is the last with
// a name. In format 2 the table gives the index: below 258 it is a standard name, from there on a
// stored one. Glyph 5 has 260, the third stored name, "gamma", found by stepping over two others.
// Glyph 6 has 262, beyond the stored names, glyph 7 is past the seven entries, and format 3 holds
// no names.
TEST(FontFiles, GlyphNamesComeFromThePostTable) {
  const auto format1 = postTable(0x00010000, {}, {});
  const auto format2 = postTable(0x00020000, {0, 3, 258, 259, 36, 260, 262}, {"alpha", "beta", "gamma"});
  const auto format3 = postTable(0x00030000, {}, {});
  const struct {
    const std::vector<uint8_t>* table;
    uint32_t gid;
    const char* name;  // null: none
  } cases[] = {
      {&format1, 3, "space"},  {&format1, 0, ".notdef"}, {&format1, 257, "dcroat"},
      {&format1, 258, nullptr}, {&format1, 300, nullptr}, {&format2, 1, "space"},
      {&format2, 2, "alpha"},  {&format2, 4, "A"},       {&format2, 5, "gamma"},
      {&format2, 6, nullptr},  {&format2, 7, nullptr},   {&format3, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gid);
    // Starts at 99 so that a missing name is seen to set the length to 0.
    size_t len = 99;
    const char* name = getGlyphNamePtr(c.table->data(), c.table->size(), c.gid, &len);
    if (!c.name) {
      EXPECT_EQ(name, nullptr);
      EXPECT_EQ(len, 0u);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::string(name, len), c.name);
    }
  }
  size_t len = 99;
  // Cut to 36 bytes, the table has its header, the count and the index of glyph 0. The index of
  // glyph 1 would lie in bytes 36 and 37, so the lookup must give up before reading it.
  EXPECT_EQ(getGlyphNamePtr(format2.data(), 36, 1, &len), nullptr) << "indexes past the table's end";
}
}  // namespace

namespace {
// The file fontconfig holds for a family's face.
std::string fontFile(const char* family, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  // Both substitutions must come before the match, which needs a pattern completed by the
  // configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  std::string path;
  // The file string belongs to match, so it is copied into path before match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// A full path is used as it is, while the bare "copy.otf" is looked up in the fonts folder. A
// missing file gives a false status and leaves the name as it was.
TEST(FontFiles, TrueTypeFilesGiveTheirNamesThroughTheConverter) {
  TempHome home;
  const std::string times = fontFile("Nimbus Roman", FC_WEIGHT_BOLD);
  ASSERT_FALSE(times.empty());
  WriteFile(mGetPathToOurFontsFolder() + "copy.otf", ReadFile(times));
  const struct {
    std::string source;
    bool found;
    const char* name;
  } cases[] = {
      {times, true, "NimbusRoman-Bold"},
      {"copy.otf", true, "NimbusRoman-Bold"},
      {home.at("missing.ttf"), false, "before"},
  };
  for (const auto& c : cases) {
    std::string name = "before";
    // Starts as the opposite of what is expected, so the call must set it on success and on
    // failure.
    bool status = !c.found;
    size_t size = 7;
    oGetPSNameViaTTF(c.source, false, "", &name, &status, false, nullptr, &size);
    EXPECT_EQ(status, c.found) << c.source;
    EXPECT_EQ(name, c.name) << c.source;
    EXPECT_EQ(size, 7u) << "a name-only call leaves the size";
  }
}

// The forced name plus ".pfa" is the file in the fonts folder, written when converting and read
// back otherwise. Names that are empty or lead elsewhere give size 0 and no error; an outline of
// the wrong kind raises 13136.
TEST(FontFiles, Type42FontsAreMadeAndReadOnlyUnderPlainNames) {
  TempHome home;
  const std::string times = fontFile("Nimbus Roman", FC_WEIGHT_REGULAR);
  const std::string dejaVu = fontFile("DejaVu Sans", FC_WEIGHT_REGULAR);
  WriteFile(mGetPathToOurFontsFolder() + "Kept.pfa", "%!PS-TrueTypeFont\n");
  // Lies one level above the fonts folder, just where "../Outside" would lead, so that reading it
  // would put "outside" in the data.
  WriteFile(home.at("data/Zelkovar/Outside.pfa"), "outside");
  const struct {
    const std::string& source;
    bool convert;
    const char* forced;
    size_t size;
    const char* data;
    int16_t error;
  } cases[] = {
      {times, true, "", 0, "", 0},            // an empty name converts to nothing
      {times, true, "../Outside", 0, "", 0},  // not a name of the folder
      {times, true, "NimbusRoman-Regular", 0, "", 13136},  // not TrueType outlines
      {times, false, "Kept", 18, "%!PS-TrueTypeFont\n", 0},
      {times, false, "../Outside", 0, "", 0},
      {times, false, "Missing", 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.convert ? "convert " : "read ") + c.forced);
    std::string name, data;
    bool status = true;
    size_t size = 99;
    // Catches the error that a conversion may raise and gives its code, 0 if there was none. The
    // text is asked for only when reading.
    const int16_t code = oPROTECT(
        oGetPSNameViaTTF(c.source, c.convert, c.forced, &name, &status, !c.convert, &data, &size));
    if (code) oDropError();
    EXPECT_EQ(code, c.error);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(data, c.data);
  }
  std::string name;
  bool status = false;
  size_t size = 0;
  oGetPSNameViaTTF(dejaVu, true, "DejaVuSans", &name, &status, false, nullptr, &size);
  EXPECT_TRUE(status);
  // Each byte of the file becomes two digits, so the written font must exceed 2 * 759720 = 1519440
  // characters.
  EXPECT_GT(size, 759720u * 2) << "the whole file as hexadecimal digits";
  EXPECT_EQ(ReadFile(mGetPathToOurFontsFolder() + "DejaVuSans.pfa").substr(0, 18), "%!PS-TrueTypeFont\n");
}
}  // namespace
