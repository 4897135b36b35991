// PostScript names and font kinds of font table entries.
#include "platform/psnames.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fonttable.h"
#include "platform/fonts.h"
#include "support/runtime.h"

namespace {
class PostScriptNames : public ModelTest {
 protected:
  static int font(int16_t family, uint8_t style = 0) {
    const oFontID fid = {family, 12, style};
    return oGetFontIndex(&fid, 12);
  }
};

TEST_F(PostScriptNames, FallbackNamesComeFromTheFamilyName) {
  const struct {
    const char* family;
    char mapping;
    int index;
    const char* name;
  } cases[] = {
      {"Times New Roman", 'm', 7, "Times-New-Roman"},
      {"Osaka", 'f', 3, "Unknown3"},
      {"X", 'm', 4, "Unknown"},
      {"", 's', 4, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(oFallbackPostScriptName(c.family, c.mapping, c.index), c.name) << c.family;
}

TEST_F(PostScriptNames, KindsComeFromTheFamilysFiles) {
  const struct {
    int16_t family;
    int32_t screen, print;
  } cases[] = {
      {kTimesFamily, 5, 1},
      {kCourierFamily, 5, 1},
      {kInterfaceFontFamily, 5, 5},
      {kQorbelFamily, 6, 6},
  };
  for (const auto& c : cases) {
    opsdf p;
    p.fontix = font(c.family);
    oGetFontType(&p);
    EXPECT_EQ(p.fscreen, c.screen) << c.family;
    EXPECT_EQ(p.fprint, c.print) << c.family;
  }
}

TEST_F(PostScriptNames, AnEntryIsSearchedOnceAndKeepsItsName) {
  const struct {
    int16_t family;
    uint8_t style;
    const char* name;
    bool boldLeft, italicLeft;
    char mapping;
  } cases[] = {
      {kTimesFamily, kStyleBold, "Times-Bold", false, false, 'm'},
      {kTimesFamily, kStyleBold | kStyleItalic, "Times-BoldItalic", false, false, 'm'},
      {kSymbolFamily, kStyleBold, "Symbol", true, false, 's'},
      {kQorbelFamily, 0, "Qorbel", false, false, 's'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opsdf p;
    p.fontix = font(c.family, c.style);
    bool nbold = (c.style & kStyleBold) != 0, nitalic = (c.style & kStyleItalic) != 0;
    oGetPSName(&p, &nbold, &nitalic);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(nbold, c.boldLeft);
    EXPECT_EQ(nitalic, c.italicLeft);
    EXPECT_EQ(p.mapping, c.mapping);
    p.name = "Kept-Name";
    oGetPSName(&p, &nbold, &nitalic);
    EXPECT_EQ(p.name, "Kept-Name");
  }
}
}  // namespace
