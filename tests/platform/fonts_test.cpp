#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "base/nativeport.h"
#include "platform/surface.h"
#include "platform/textmeasure.h"
#include "support/runtime.h"

namespace {
class Fonts : public ModelTest {
 protected:
  static int font(int16_t family, int16_t size, uint8_t style = 0) {
    const oFontID fid = {family, size, style};
    return oGetFontIndex(&fid, size);
  }
};

TEST_F(Fonts, TheStandardFamiliesAreFoundByName) {
  EXPECT_EQ(mGetFontNum("Times"), kTimesFamily);
  EXPECT_EQ(mGetFontNum("times new roman"), kTimesFamily);
  EXPECT_EQ(mGetFontNum("Arial"), kHelveticaFamily);
  EXPECT_EQ(oSymbolID, kSymbolFamily);
  EXPECT_EQ(oQorbelID, kQorbelFamily);
  EXPECT_EQ(mGetFontNum("No Such Family Anywhere"), kUnknownFontFamily);
  char name[kFontFamilyNameSize];
  oGetFontFamilyName({kCourierFamily, 10, 0}, name);
  EXPECT_EQ(std::string(name), "Courier");
}

TEST_F(Fonts, WidthsAreTheFacesAdvancesAtThePixelSize) {
  const int courier = font(kCourierFamily, 10);
  EXPECT_EQ(oTextWidth("abc", courier, 16), 18);  // 600 of 1000 units a character
  EXPECT_EQ(oTextWidth("abc", courier, 48), 54);
  EXPECT_EQ(oTextWidth("", courier, 16), 0);
  EXPECT_EQ(oFontPixelSize(courier, 24), 15);
  // Symbol bytes are Symbol glyphs: 'a' is alpha (631 units), not a.
  const int symbol = font(kSymbolFamily, 10);
  EXPECT_EQ(oTextWidth("a", symbol, 160), 63);
  // Mac Roman 0xA5 is the bullet in text fonts, infinity (713) in Symbol.
  EXPECT_EQ(oTextWidth("\xA5", symbol, 160), 71);
}

TEST_F(Fonts, StringZonesComeFromTheTableMetrics) {
  oMeasurePort* screen = oNewMeasurePort(16, 0);
  oMeasurePort* postscript = oNewMeasurePort(16, 1);
  const int plain = font(kTimesFamily, 12);
  const int italic = font(kTimesFamily, 12, kStyleItalic);
  oZone z;
  screen->stringZone("x", plain, &z);
  const oCoord width = z.right;
  EXPECT_EQ((std::vector<oCoord>{z.left, z.top, z.bottom, z.base, z.math}), (std::vector<oCoord>{0, 0, 13, 10, 7}));
  screen->stringZone("x", italic, &z);
  EXPECT_EQ(z.right, screen->stringWidth("x", italic) + 3);  // a quarter of the ascent
  postscript->stringZone("x", italic, &z);
  EXPECT_EQ(z.right, postscript->stringWidth("x", italic) + 1);  // an eighth
  int32_t left, right, kick;
  screen->getAccentLoc("x", italic, &left, &right, &kick);
  EXPECT_EQ(left, 3);
  EXPECT_GT(width, 0);
  delete screen;
  delete postscript;
}

// A subscript after an overhanging "f" moves an eighth of the baseline
// right, after "b", whose foot juts out, an eighth left; italic moves the
// accent's span right by a quarter of the baseline and the subscript by a
// sixteenth. Times at 24 points has its baseline 20 units down.
TEST_F(Fonts, TheSubscriptKickFollowsTheLastCharacter) {
  oMeasurePort* screen = oNewMeasurePort(16, 0);
  const int plain = font(kTimesFamily, 24);
  const int italic = font(kTimesFamily, 24, kStyleItalic);
  const struct {
    const char* str;
    int fontix;
    int32_t left;
    int32_t subincurs;
  } cases[] = {
      {"f", plain, 0, 3},   {"b", plain, 0, -2},  {"x", plain, 0, 0},   {"", plain, 0, 0},    {"of", plain, 0, 3},
      {"fo", plain, 0, 0},  {"F", plain, 0, 3},   {"k", plain, 0, -2},  {"f", italic, 5, 4}, {"b", italic, 5, -1},
      {"x", italic, 5, 1},
  };
  for (const auto& c : cases) {
    int32_t left, right, subincurs;
    screen->getAccentLoc(c.str, c.fontix, &left, &right, &subincurs);
    oZone zone;
    screen->stringZone(c.str, c.fontix, &zone);
    EXPECT_EQ(zone.base, 20) << c.str;
    EXPECT_EQ(left, c.left) << '"' << c.str << '"' << (c.fontix == italic ? " italic" : "");
    EXPECT_EQ(right, zone.right) << c.str;
    EXPECT_EQ(subincurs, c.subincurs) << '"' << c.str << '"' << (c.fontix == italic ? " italic" : "");
  }
  delete screen;
}

// The faces' own metrics, from the URW faces' ascender, descender and line
// height (Nimbus Roman 683, 317 and 1200 of 1000 units, Nimbus Mono 603,
// 397 and 1200), rounded at the entry's pixel size.
TEST_F(Fonts, TheFacesOwnMetricsAreTheirsAtThePixelSize) {
  const struct {
    int16_t family;
    int16_t size;
    oCoord sixteenPoints;
    std::vector<oCoord> metrics;  // size, ascent, descent, leading, xheight, math
  } cases[] = {
      {kTimesFamily, 12, 16, {12, 8, 4, 14, 6, 3}},
      {kTimesFamily, 12, 32, {24, 16, 8, 29, 12, 6}},
      {kCourierFamily, 10, 16, {10, 6, 4, 12, 5, 3}},
  };
  for (const auto& c : cases) {
    oFontMetrics m = {};
    oGetFontMetrics(font(c.family, c.size), c.sixteenPoints, &m);
    EXPECT_EQ((std::vector<oCoord>{m.size, m.ascent, m.descent, m.leading, m.xheight, m.math}), c.metrics)
        << c.family << " at " << c.size << ", " << c.sixteenPoints;
  }
}

// Text is Mac Roman, one byte a character, in fonts that run left to right.
TEST_F(Fonts, NoByteStartsATwoByteCharacterAndEveryFamilyRunsLeftToRight) {
  for (int c = 0; c < 256; ++c) EXPECT_FALSE(oFirstAsianByte(static_cast<unsigned char>(c))) << c;
  for (const char* family : {"Times", "Symbol", "Qorbel", "No Such Family"}) EXPECT_EQ(oFontLeftToRight(family), 0);
}

TEST_F(Fonts, SpecsAndIndexesConvertBothWays) {
  oFontSpec spec = {};
  std::snprintf(spec.family, sizeof spec.family, "Helvetica");
  spec.size = 1;
  spec.bold = 1;
  spec.extend = 1;
  const int ix = oCreateFont(&spec);
  EXPECT_EQ(oFontTable[ix].fontid.size, 2);
  EXPECT_EQ(oFontTable[ix].fontid.style, kStyleBold | kStyleExtend);
  oFontSpec back = {};
  oGetFontSpec(ix, &back);
  EXPECT_EQ(std::string(back.family), "Helvetica");
  EXPECT_TRUE(back.bold && back.extend && !back.italic);
  EXPECT_EQ(oGetDefaultFont('t'), font(kTimesFamily, kApplicationFontSize));
  EXPECT_EQ(oGetDefaultFont('d'), oDialogFont);
}

TEST_F(Fonts, ANativePortDrawsTextAndLinesOnItsSurface) {
  oSurface* surface = oNewSurface(60, 30);
  oWidget port;
  port.internalport = surface;
  const oZone zone = {0, 0, 60, 30, 0, 0};
  port.initWidget(&zone);
  port.offset = {0, 0};
  port.startLine(2);
  port.moveTo(5, 25);
  port.line(10, 0);
  port.endLine();
  port.drawString("H", font(kHelveticaFamily, 12), 30, 15);
  const oSurfacePixels px = oGetSurfacePixels(surface);
  const auto dark = [&](int x, int y) { return px.data[y * px.stride + 4 * x + 1] < 64; };
  // A pen of 2 hangs below and right of the path: rows 25 and 26, x 5 to 16.
  EXPECT_TRUE(dark(5, 25) && dark(16, 26));
  EXPECT_FALSE(dark(4, 25) || dark(17, 25) || dark(10, 24) || dark(10, 27));
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 30; x < 40; ++x) ink += dark(x, y);
  EXPECT_GT(ink, 10);
  port.clipToZone(nullptr);
  const oZone part = {0, 0, 10, 10, 0, 0};
  port.clipToZone(&part);
  port.paintZone(&zone, &oBlack);
  EXPECT_TRUE(dark(9, 9));
  EXPECT_FALSE(dark(10, 9));
  oDisposeSurface(surface);
}

struct PostScriptNameCase {
  const char* family;
  bool bold, italic;
  const char* name;
  bool known, boldLeft, italicLeft;
};

TEST_F(Fonts, PostScriptNamesClearTheFacesTheFontCarries) {
  const PostScriptNameCase cases[] = {
      {"Times", false, false, "Times-Roman", true, false, false},
      {"Times", true, false, "Times-Bold", true, false, false},
      {"Times", true, true, "Times-BoldItalic", true, false, false},
      {"Helvetica", false, true, "Helvetica-Oblique", true, false, false},
      {"Courier", true, true, "Courier-BoldOblique", true, false, false},
      {"Symbol", true, false, "Symbol", true, true, false},
      {"DejaVu Sans", true, false, "DejaVuSans-Bold", true, false, false},
      {"No Such Family Anywhere", true, true, "No Such Family Anywhere", false, true, true},
  };
  for (const PostScriptNameCase& c : cases) {
    SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
    char name[256] = "";
    bool boldLeft = c.bold, italicLeft = c.italic;
    EXPECT_EQ(oGetFontPostScriptName(c.family, c.bold, c.italic, name, sizeof name, &boldLeft, &italicLeft), c.known);
    EXPECT_EQ(std::string(name), c.name);
    EXPECT_EQ(boldLeft, c.boldLeft);
    EXPECT_EQ(italicLeft, c.italicLeft);
  }
}
}  // namespace
