/*
 * Checks the table of fonts and the word wrap that draws with them. A font is asked for by family,
 * size and style and comes back as an index into a global table, from which metrics, PostScript
 * name and remaining style are read. The word wrap tests draw into a recording port and rebuild
 * each line and its position from the recorded calls. Because the table is global, the test of its
 * growth first frees it and sets it up again.
 */
#include "base/fonttable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/recordport.h"
#include "support/runtime.h"

namespace {
class FontTable : public ModelTest {
 protected:
  static int font(int16_t family, int16_t size, uint8_t style = 0) {
    const oFontID fid = {family, size, style};
    // The size goes in twice, as part of the id and as the design size.
    return oGetFontIndex(&fid, size);
  }
  static std::string psname(int fontix) {
    // The name is stored with a length byte in front, which the + 1 skips, and is then read as a C
    // string.
    return reinterpret_cast<const char*>(oFontTable[fontix].psname + 1);
  }
};

TEST_F(FontTable, MetricsAreProportionsOfTheDesignSizeAtTheResolution) {
  const int ix = font(kTimesFamily, 12);
  // Copied by value, because asking for another resolution may overwrite the cached metrics behind
  // the pointer.
  const oFontMetrics at16 = *oGetMetrics(ix, 16);
  EXPECT_EQ((std::vector<oCoord>{at16.size, at16.ascent, at16.descent, at16.leading, at16.xheight, at16.math}),
            (std::vector<oCoord>{13, 10, 3, 14, 6, 3}));
  // Three times the resolution gives 40, not 3 * 13 = 39. Each resolution is worked out from the
  // design size, and 40 / 3 = 13.3 is rounded only in the result for 16.
  const oFontMetrics at48 = *oGetMetrics(ix, 48);
  EXPECT_EQ((std::vector<oCoord>{at48.size, at48.ascent, at48.descent, at48.leading, at48.xheight, at48.math}),
            (std::vector<oCoord>{40, 30, 10, 45, 20, 10}));
  EXPECT_EQ(oGetMetrics(ix, 16)->size, 13);  // one resolution cached: computed again
}

TEST_F(FontTable, TheSameIdGivesTheSameEntryWhateverItsDesignSize) {
  const oFontID fid = {kHelveticaFamily, 11, kStyleItalic};
  const int32_t first = oGetFontIndex(&fid, 11);
  // The design size is no part of the look-up: asking with 30 finds the entry made with 11, and
  // that entry keeps its 11.
  EXPECT_EQ(oGetFontIndex(&fid, 30), first);
  EXPECT_EQ(oFontTable[first].designSize, 11);
}

TEST_F(FontTable, TheNinthEntryGrowsTheTableAndKeepsTheIndexes) {
  // Starts from a fresh table, because the counts below hold only when nothing but the dialog font
  // is in it.
  oFreeFontTable();
  oInitFontTable();  // entry 0 is the dialog font
  ASSERT_EQ(FontTableEnd, 1);
  std::vector<int> indexes;
  // Eight Courier sizes join the dialog font, so the last of them is the ninth entry and makes the
  // table grow. Asking for all of them again afterwards shows that the indexes given out earlier
  // still lead to the same fonts.
  for (int16_t size = 1; size <= 8; ++size) indexes.push_back(font(kCourierFamily, size));
  EXPECT_EQ(FontTableAllocation, 16);
  EXPECT_EQ(FontTableEnd, 9);
  for (int16_t size = 1; size <= 8; ++size) EXPECT_EQ(font(kCourierFamily, size), indexes[size - 1]);
  EXPECT_EQ(oGetDefaultFont('d'), 0);
}

TEST_F(FontTable, SymbolStandsForTheProgramsOwnSymbolFontWhenItIsChosen) {
  EXPECT_EQ(psname(font(oSymbolID, 12)), "Symbol");
  // A global switch, so it is set back to 0 before the checks. While it is on, the Symbol id is
  // exchanged for the Qorbel id before the look-up, and both requests end in one entry.
  oUseQorbel = 1;
  const int viaSymbol = font(oSymbolID, 12);
  const int direct = font(oQorbelID, 12);
  oUseQorbel = 0;
  EXPECT_EQ(viaSymbol, direct);
  EXPECT_EQ(oFontTable[viaSymbol].fontid.font, oQorbelID);
  EXPECT_EQ(psname(viaSymbol), "Qorbel");
}

TEST_F(FontTable, PostScriptStyleKeepsOnlyWhatTheFaceLacks) {
  const struct {
    uint8_t style;
    const char* psname;
    // The style still to be added when drawing. Times-Bold already is bold, so nothing remains; no
    // Times face is underlined, so the underline does.
    uint8_t psstyle;
  } cases[] = {
      {0, "Times-Roman", 0},
      {kStyleBold, "Times-Bold", 0},
      {kStyleBold | kStyleItalic, "Times-BoldItalic", 0},
      {kStyleItalic | kStyleUnderline, "Times-Italic", kStyleUnderline},
  };
  for (const auto& c : cases) {
    const int ix = font(kTimesFamily, 9, c.style);
    EXPECT_EQ(psname(ix), c.psname) << int{c.style};
    EXPECT_EQ(oFontTable[ix].psstyle, c.psstyle) << int{c.style};
    EXPECT_EQ(oFontTable[ix].psname[0], std::string(c.psname).size());
  }
}

// Word wrap in Courier 10 at 16 units: 6 units a character, ascent 8,
// leading 12.
class WordWrap : public FontTable {
 protected:
  std::vector<std::string> wrap(const char* text, oCoord width) {
    oRecordingPort port({0, 0, 500, 500, 0, 0}, 16);
    // The zone starts at 5,100, which puts the first baseline at 100 + 8 = 108 and each further
    // one 12 lower.
    const oZone where = {5, 100, 5 + width, 400, 0, 0};
    oDrawWordWrap(&port, text, font(kCourierFamily, 10), &where);
    std::vector<std::string> lines;
    for (const std::string& call : port.calls) {
      // The text lies between the first and the last quote of the call, and the position between "
      // at " and " color". The sample texts must therefore contain neither of those words with
      // their blanks.
      const size_t open = call.find('"');
      const size_t close = call.rfind('"');
      const size_t at = call.find(" at ");
      lines.push_back(call.substr(open + 1, close - open - 1) + "@" + call.substr(at + 4, call.find(" color") - at - 4));
    }
    return lines;
  }
};

TEST_F(WordWrap, LinesBreakAtBlanksAndLineEndsAtTheirBaselines) {
  // A width of 40 holds six characters of 6 units. "aaaaa bb" would need 48, so it breaks at the
  // blank. In "aaaaa   bb" one blank still fits on the first line and the other two are dropped at
  // the break. \r\n is one line end, while two \r leave an empty line between them.
  const struct {
    const char* text;
    oCoord width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaaaa bb cc", 40, {"aaaaa@5,108", "bb cc@5,120"}},
      {"ab\r\ncd", 100, {"ab@5,108", "cd@5,120"}},
      {"ab\r\rcd", 100, {"ab@5,108", "@5,120", "cd@5,132"}},
      {"ab\ncd", 100, {"ab@5,108", "cd@5,120"}},
      {"  ab", 100, {"  ab@5,108"}},
      {"aaaaa   bb", 40, {"aaaaa @5,108", "bb@5,120"}},
      {"", 100, {"@5,108"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text;
}

TEST_F(WordWrap, AWordWiderThanTheZoneIsCutAtAnEvenByteCount) {
  const std::string word(30, 'w');  // 180 units
  const std::string ten(10, 'w');
  // The word is cut by its share of the width: 30 * 60 / 180 = 10 characters a line, which makes
  // three lines.
  EXPECT_EQ(wrap(word.c_str(), 60), (std::vector<std::string>{ten + "@5,108", ten + "@5,120", ten + "@5,132"}));
  // 30 * 66 / 180 = 11, cut to 10.
  EXPECT_EQ(wrap(word.c_str(), 66).front(), ten + "@5,108");
}

TEST_F(WordWrap, AShareBelowTwoBytesDrawsEmptyLinesUpToTheLimit) {
  // The share is 30 * 5 / 180, less than one character, so no line takes any text and only the
  // limit of 100 lines ends the loop. The last baseline is 108 + 99 * 12 = 1296, far below the
  // zone's bottom at 400, so the bottom does not stop the drawing.
  const std::vector<std::string> lines = wrap(std::string(30, 'w').c_str(), 5);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), "@5,1296");
}

TEST_F(WordWrap, AZoneWithoutWidthDrawsNothing) {
  // No width at all, or a negative one, draws not even an empty line, unlike the narrow zone of 5
  // units above.
  EXPECT_TRUE(wrap("ab cd", 0).empty());
  EXPECT_TRUE(wrap(" ab", -5).empty());
}

TEST_F(WordWrap, TheDeluxeFormDrawsInItsColourAndMode) {
  oRecordingPort port({0, 0, 500, 500, 0, 0}, 16);
  const oZone where = {0, 0, 100, 100, 0, 0};
  oDrawWordWrapDeluxe(&port, "ab", font(kCourierFamily, 10), &where, &oBlue, 0);
  ASSERT_EQ(port.calls.size(), 1u);
  EXPECT_NE(port.calls[0].find("at 0,8 color 0,0,255,255 mode 0"), std::string::npos) << port.calls[0];
}
}  // namespace
