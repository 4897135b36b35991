/*
 * Checks how runs of expression text are measured and drawn, and how units, icon sizes and font
 * styles follow the port and the preferences. Expected widths are put together from the recording
 * port's own string widths, so the checks hold whatever the fonts measure. Preferences take effect
 * in steps: a test changes prefs, then calls SetSizePort or SetUpdatePrefs, and then reads the
 * globals derived from them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "documentsupport/notebook_fixture.h"
#include "layout/engine.h"
#include "layout/typestyles.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "platform/recordport.h"

namespace {
class ExpressionText : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    SetDrawPort(&port);
  }
  void TearDown() override {
    // The port is a member of the fixture, so the global draw port must let go of it before the
    // fixture is destroyed.
    SetDrawPort(nullptr);
    PrefsTest::TearDown();
  }

  oCoord plain(const char* s) { return port.stringWidth(s, dPlain[0]); }
  oCoord symbol(const char* s) { return port.stringWidth(s, dSymbol[0]); }
  // This goes through the code under test, while plain() and symbol() ask the port directly and
  // serve as the reference.
  oCoord width(const char* s) { return TxtWidth(0, dPlain, s, static_cast<int>(std::strlen(s))); }

  oRecordingPort port{{0, 0, 400, 100, 0, 0}, 16};
};

TEST_F(ExpressionText, UnitsSizeStepsAndIconsFollowThePortAndTheSettings) {
  oRecordingPort fine({0, 0, 100, 100, 0, 0}, 64);
  // At 64 units to sixteen points a point is 4 units, so eight points give 32 and a quarter point
  // gives 1.
  SetSizePort(&fine);
  EXPECT_EQ(dEight, 32);
  EXPECT_EQ(dFour, 16);
  EXPECT_EQ(dTwo, 8);
  EXPECT_EQ(dHalf, 2);
  EXPECT_EQ(dQuarter, 1);
  EXPECT_EQ(dMainSize, 4 * prefs.exprSize[0]);

  struct Case {
    oCoord mainPoints;
    oCoord iconSize;
    int32_t iconIndex;
  };
  // The cases sit on both sides of each step: 12 points still has the 8-unit icon, 13 to 25 the
  // 16-unit one, and 26 the next.
  for (const Case c : {Case{12, 8, 0}, Case{13, 16, 1}, Case{25, 16, 1}, Case{26, 32, 2}}) {
    prefs.exprSize[0] = c.mainPoints;
    // Setting the port again derives the sizes from the changed preference; it also replaces the
    // local fine port before that goes out of scope.
    SetSizePort(&port);
    EXPECT_EQ(dIconSize, c.iconSize) << c.mainPoints << " points";
    EXPECT_EQ(dIconIndex, c.iconIndex) << c.mainPoints << " points";
    EXPECT_EQ(dMainDescent, c.mainPoints / 4);
  }
}

TEST_F(ExpressionText, ARunSpansThePlainFontAroundItsAxis) {
  const oFontMetrics m = *oGetMetrics(dPlain[0], 16);
  // The fifth field, math, goes in as the absolute height of the axis, 20, and comes back measured
  // from the zone's top; top + math is still 20.
  oZone zone = {5, 0, 0, 0, 20, 0};
  SizeTxt(0, dPlain, "x", &zone);
  EXPECT_EQ(zone.left, 5);
  EXPECT_EQ(zone.right, 5 + plain("x"));
  const oCoord baseline = 20 + dQuarterSize[0];
  EXPECT_EQ(zone.top, baseline - m.ascent);
  EXPECT_EQ(zone.bottom, baseline + m.descent);
  EXPECT_EQ(zone.base, m.ascent);
  EXPECT_EQ(zone.math, m.ascent - dQuarterSize[0]) << "the axis stays where it was asked";
  oZone empty = {};
  SizeTxt(0, dPlain, "", &empty);
  EXPECT_EQ(empty.right, 0);
  EXPECT_EQ(empty.bottom - empty.top, m.ascent + m.descent);
}

TEST_F(ExpressionText, WidthsOfPrimesSignsAndSymbols) {
  const oCoord p = symbol("\xA2");
  struct Case {
    const char* text;
    oCoord expected;
  };
  // A group of n primes takes n + 1 prime widths, counted anew for each group, and a sign or
  // symbol letter takes one unit beyond its glyph. The literal "\xB4" "10" is split because 1 and
  // 0 would otherwise be read as further hex digits.
  const Case cases[] = {
      {"a'", plain("a") + 2 * p},
      {"a''", plain("a") + 3 * p},
      {"a'b'", plain("a") + 2 * p + plain("b") + 2 * p},
      {"-", symbol("-") + 1},
      {"x-y", plain("x") + symbol("-") + 1 + plain("y")},
      {"k\x8Ct", plain("k") + symbol("a") + 1 + plain("t")},
      {"ab", plain("ab")},
      {"1.5\x90", plain("1.5") + symbol("\xB4" "10")},
  };
  for (const Case& c : cases) EXPECT_EQ(width(c.text), c.expected) << c.text;
}

TEST_F(ExpressionText, DrawingPutsEachPieceWhereItWasMeasured) {
  const oZone zone = {10, 30, 0, 0, 12, 0};
  DrawTxt(0, dPlain, "k\x8Ct'", &zone);
  const oCoord y = 30 + 12 + dQuarterSize[0];
  const oCoord alphaX = 10 + plain("k");
  const oCoord tX = alphaX + symbol("a") + 1;
  const oCoord p = symbol("\xA2");
  const std::string black = " color 0,0,0,255 mode 1";
  auto at = [&](const char* s, int font, oCoord x) {
    return "drawDeluxeString \"" + std::string(s) + "\" font " + std::to_string(font) + " at " +
           std::to_string(x) + "," + std::to_string(y) + black;
  };
  // The prime starts one prime width after the t, which is the extra width counted when measuring.
  // Comparing the whole list also fixes the order of the pieces.
  const std::vector<std::string> expected = {at("k", dPlain[0], 10), at("a", dSymbol[0], alphaX),
                                             at("t", dPlain[0], tX),
                                             at("\xA2", dSymbol[0], tX + plain("t") + p)};
  EXPECT_EQ(port.calls, expected);
}
TEST_F(ExpressionText, ALongRunIsMeasuredInStretchesOfTheBuffer) {
  const std::string run(300, 'a');
  // The 300 letters are measured as 255 and then 45, and the two widths are added.
  EXPECT_EQ(width(run.c_str()), plain(run.substr(0, 255).c_str()) + plain(run.substr(255).c_str()));
}

TEST_F(ExpressionText, IconModesSwitchPropAndGraphIcons) {
  struct Case {
    int32_t mode;
    bool props, graphs;
  };
  for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, true, false}, Case{3, true, false},
                       Case{4, false, true}}) {
    prefs.showIcons = c.mode;
    SetUpdatePrefs(&prefs);
    EXPECT_EQ(dShowIcons, c.props) << c.mode;
    EXPECT_EQ(gShowIcons, c.graphs) << c.mode;
  }
}

TEST_F(ExpressionText, TheExpressionFontNamesTheEditorsStyles) {
  struct Case {
    const char* family;
    char logo;
  };
  // The family name is matched with its case: "times" gets the same logo as an unlisted family,
  // though its name is still stored in the styles.
  for (const Case c : {Case{"Times", 'T'}, Case{"Helvetica", 'H'}, Case{"times", 'F'}, Case{"9 Sans", 'F'}}) {
    std::snprintf(prefs.exprFamily, sizeof prefs.exprFamily, "%s", c.family);
    SetUpdatePrefs(&prefs);
    EXPECT_EQ(TheTypeStyles[11].logo, c.logo) << c.family;
    EXPECT_STREQ(TheTypeStyles[11].spec.family, c.family);
    EXPECT_STREQ(TheTypeStyles[0].spec.family, c.family);
    EXPECT_EQ(TheTypeStyles[0].spec.size, prefs.exprSize[0]);
  }
}
}  // namespace
