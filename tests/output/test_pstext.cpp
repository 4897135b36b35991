// Text and the mathematical signs on the PostScript port: strings by the
// kind of their font, underlines, sizes, two-byte text, integral signs with
// their rings and arrows, and horns in every quadrant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "output/psdocument.h"
#include "platform/fonts.h"

namespace {
// Tz takes its arguments off the stack from the top: size, underline, italic and bold flags, then
// the font name, leaving x and y for moveto. The size goes first because the slant, a quarter of
// it, is computed from it: size 12 gives fital 3. The matrix scales y by minus fsize because y
// grows downward here. Two adjacent literals join into the third entry, so the list holds four
// lines.
const Lines kTextMacros = {
    "/Tz {/fsize exch def /funder exch 0 ne def /fital exch fsize mul 4 div def /fbold exch 0 ne def",
    "/fmat [ fsize 0 fital fsize neg 0 0 ] def findfont fmat makefont setfont moveto} bind def",
    "/tz {funder {currentpoint 0 fsize 12 div rmoveto 2 index stringwidth rlineto fsize 24 div setlinewidth stroke "
    "moveto} if",
    "fbold {currentpoint fsize 24 div 0 rmoveto 2 index show moveto} if show} bind def",
};

// What the string writes after the text macros.
Lines textOf(const char* str, int fontix, int32_t units = 16) {
  Made m;
  m.units = units;
  Lines lines = drawn(m, [&](oPostScriptPort* p) { p->drawString(str, fontix, 5, 30); });
  EXPECT_GE(lines.size(), kTextMacros.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), kTextMacros);
  // Drops the four macro lines just compared, so that a case lists just what its own string adds.
  return Lines(lines.begin() + 4, lines.end());
}

// Asks for the font by family name; the zeroed spec leaves the style plain.
int twoByteFont() {
  oFontSpec spec = {};
  std::snprintf(spec.family, sizeof spec.family, "%s", kTwoByteFamilyName);
  spec.size = 12;
  return oCreateFont(&spec);
}

TEST_F(PostScriptPort, StringsAreWrittenByTheKindOfTheirFont) {
  const int times = font(kTimesFamily), symbol = font(kSymbolFamily), other = twoByteFont();
  // Font indexes are known at run time, so the expected trailer comments are built from them.
  const std::string t = std::to_string(times), s = std::to_string(symbol), o = std::to_string(other);
  const struct {
    const char* what;
    const char* str;
    // The literal with 0x7F is split before the b, since a hex escape would otherwise take the b
    // as another digit. In the last case 0xB0 is written as octal 260, and the parentheses are
    // escaped because they delimit a PostScript string.
    int fontix;
    Lines lines;
  } cases[] = {
      {"Mac Roman as glyph names", "Hi", times, {"5 30 /Times-Roman 0 0 0 12 Tz", "[/H/i] gs"}},
      {"0x80 is Adieresis", "\x80", times, {"5 30 /Times-Roman 0 0 0 12 Tz", "[/Adieresis] gs"}},
      {"an empty string shows nothing", "", times, {"5 30 /Times-Roman 0 0 0 12 Tz"}},
      {"symbols by their names", "ab", symbol,
       {"5 30 /Symbol 0 0 0 12 Tz", "[/alpha/beta] gs", "%%US: Symbol 12 12 " + s + " m"}},
      {"a nameless symbol byte splits the array", "a\x7F" "b", symbol,
       {"5 30 /Symbol 0 0 0 12 Tz", "[/alpha] gs", "[/beta] gs", "%%US: Symbol 12 12 " + s + " m"}},
      {"another encoding as a string", "a(b)\xB0", other,
       {"5 30 /DroidSansFallback 0 0 0 12 Tz", "(a\\(b\\)\\260) tz ", "%%CF: DroidSansFallback 12 12 " + o + " f"}},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.str, c.fontix), c.lines) << c.what;
}

// Times has a bold italic face, so both flags stay 0; Symbol has no bold one, so its name is
// unchanged and the bold flag becomes 1.
TEST_F(PostScriptPort, FacesTheFontLacksAreAskedOfTheMacro) {
  const struct {
    int16_t family;
    uint8_t style;
    const char* tz;
  } cases[] = {
      {kTimesFamily, kStyleBold | kStyleItalic, "5 30 /Times-BoldItalic 0 0 0 12 Tz"},
      {kSymbolFamily, kStyleBold, "5 30 /Symbol 1 0 0 12 Tz"},
      {kInterfaceFontFamily, 0, "5 30 /DejaVuSans 0 0 0 12 Tz"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf("x", font(c.family, 12, c.style))[0], c.tz) << c.tz;
}

TEST_F(PostScriptPort, SizesAreThirtyTwoBitDeviceUnits) {
  // 16000 × 67 / 16 = 67000, which does not fit in 16 bits; the other tests' 16 units leave sizes
  // unchanged.
  const Lines lines = textOf("x", font(kTimesFamily, 16000), 67);
  EXPECT_EQ(lines[0], "5 30 /Times-Roman 0 0 0 67000 Tz");
}

TEST_F(PostScriptPort, AnUnderlineIsOnePointThickTwoBelowTheBaseline) {
  const int underlined = font(kTimesFamily, 12, kStyleUnderline);
  oOMemoryStream* stream = oNewOMemoryStream(64);
  const oZone bounds = {0, 0, 100, 50, 0, 0};
  // The width depends on the installed font, so a separate port measures it; ending that port and
  // finishing its stream yields a buffer that must be disposed of here.
  oPostScriptPort* measuring = oNewPostScriptPort(stream, &bounds, nullptr, nullptr, 16, 0, 0, 0, 1);
  const oCoord width = measuring->stringWidth("Hi", underlined);
  oEndPostScriptPort(measuring);
  char* text = nullptr;
  int32_t length = 0;
  stream->finish(&text, &length);
  oDisposeMem(text);
  ASSERT_GT(width, 0);
  const Lines lines = textOf("Hi", underlined);
  // The underline flag passed to Tz stays 0: the port strokes the line itself, at 30 + 2 = 32,
  // from 5 to 5 plus the width.
  EXPECT_EQ(lines, (Lines{"5 30 /Times-Roman 0 0 0 12 Tz", "[/H/i] gs", "/Lw {onepx sub setlinewidth} bind def",
                          "1 Lw 5 32 Mz", std::to_string(5 + width) + " 32 Lz", " Sz "}));
}

TEST_F(PostScriptPort, TwoByteTextIsAColourImage) {
  const UniChar text[] = {0x82A0, 0x82A2, 0};
  const Lines lines = drawn([&](oPostScriptPort* p) { p->drawAsianString(text, twoByteFont(), 5, 30, &oBlack, 1, 0); });
  EXPECT_EQ(count(lines, " false 3 colorimage"), 1u) << joined(lines);
  EXPECT_EQ(count(lines, "Tz"), 0u);
}

TEST_F(PostScriptPort, AnIntegralSignIsOneFilledOutline) {
  const oZone zone = {0, 0, 20, 40, 0, 0};
  const Lines lines = drawn([&](oPostScriptPort* p) { p->integralSign(&zone, 30, 1, 0, 4, 0); });
  // The outline is unchanged by a half turn about the zone's centre (10, 20): 16 0 pairs with 4
  // 40. It is 4 wide there, from 8 to 12, as the call asks.
  EXPECT_EQ(lines, (Lines{"16 0 moveto", "25 0 16 9 16 1 curveto", "11 1 12 8 12 20 curveto",
                          "12 32 8 40 4 40 curveto", "-5 40 4 31 4 39 curveto", "9 39 8 32 8 20 curveto",
                          "8 8 12 0 16 0 curveto", "fill"}));
}

TEST_F(PostScriptPort, TheRingAndItsArrowFollowTheFlags) {
  // The ring's box runs to 50 because the second sign lies 30 right of the first. The roll and add
  // give the mid height 20; half the zone's width, 10, either side puts TO at 10 and BO at 30.
  const Lines ring = {"4 6 div setlinewidth", "0 0 50 40 3 2 roll add .5 mul",
                      "20 2 div 2 copy sub /TO exch def add /BO exch def /RI exch def /LE exch def",
                      "newpath LE TO BO add 2 div moveto LE TO LE RI add 2 div TO 2 copy curveto",
                      "RI TO RI TO BO add 2 div 2 copy curveto", "RI BO RI LE add 2 div BO 2 copy curveto",
                      "LE BO LE BO TO add 2 div 2 copy curveto stroke"};
  const std::string arrow = "TO BO add 2 div moveto HE neg HE rmoveto HE HE neg rlineto HE HE rlineto stroke";
  // Any nonzero flag draws the ring, bit 2 adds the arrow, and bit 1 puts the arrow on the right
  // side instead of the left.
  for (const int flags : {0, 1, 2, 3}) {
    const oZone zone = {0, 0, 20, 40, 0, 0};
    const Lines lines = drawn([&](oPostScriptPort* p) { p->integralSign(&zone, 30, 2, flags, 4, 0); });
    EXPECT_EQ(count(lines, "moveto"), 2u + (flags ? 1 : 0) + (flags & 2 ? 1 : 0)) << flags;
    EXPECT_EQ(count(lines, "fill"), 2u) << flags << ": two signs";
    const auto end = std::find(lines.begin(), lines.end(), "fill") + 1;
    // Each sign ends in its own fill, so the ring and arrow are what follows the second.
    const auto second = std::find(end, lines.end(), "fill") + 1;
    Lines after(second, lines.end());
    Lines expected = flags ? ring : Lines{};
    if (flags & 2) {
      expected.push_back("30 6 div /HE exch def");
      expected.push_back((flags & 1 ? "RI " : "LE ") + arrow);
    }
    EXPECT_EQ(after, expected) << flags;
  }
}

// H uses the pairs from the last backwards. For quadrant 1 it starts at 8 20, curves by 8 0 to the
// tip 0 0, then by 10 0 to 10 20, and fill closes the base, 2 wide. The other quadrants mirror
// this; sideways, the thickness is measured along y.
TEST_F(PostScriptPort, HornsPlaceTheirFivePointsByQuadrant) {
  const oZone zone = {0, 0, 10, 20, 0, 0};
  const struct {
    int quadrant;
    unsigned char sideways;
    const char* points;
  } cases[] = {
      {1, 0, "10 0 10 20 8 0 0 0 8 20 H"},  {2, 0, "10 20 10 0 8 20 0 20 8 0 H"},
      {3, 0, "0 20 0 0 2 20 10 20 2 0 H"},  {4, 0, "0 0 0 20 2 0 10 0 2 20 H"},
      {1, 1, "0 20 10 20 0 18 0 0 10 18 H"}, {2, 1, "10 20 0 20 10 18 10 0 0 18 H"},
      {3, 1, "10 0 0 0 10 2 10 20 0 2 H"},  {4, 1, "0 0 10 0 0 2 0 20 10 2 H"},
  };
  for (const auto& c : cases) {
    const Lines lines = drawn([&](oPostScriptPort* p) { p->paintHorn(&zone, 2, c.quadrant, c.sideways); });
    EXPECT_EQ(lines, (Lines{"/H {newpath moveto 2 copy curveto 2 copy curveto fill} bind def", c.points}))
        << c.quadrant << (c.sideways ? " sideways" : " upright");
  }
}
}  // namespace
