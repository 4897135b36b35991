// PostScript names and font kinds of font table entries.
#include "platform/psnames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/fonttable.h"
#include "platform/fonts.h"
#include "platform/psfontfiles.h"
#include "support/runtime.h"

namespace {
class PostScriptNames : public ModelTest {
 protected:
  // Gives the font table's index for a family and style at size 12, the value that the tests put
  // into fontix.
  static int font(int16_t family, uint8_t style = 0) {
    const oFontID fid = {family, 12, style};
    return oGetFontIndex(&fid, 12);
  }
};

// Blanks in a family name become hyphens. With mapping 'f' the name is made from the index
// instead, "Unknown3", and a family of one letter or none gives plain "Unknown".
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

// The kind for the screen and the kind for printing are found separately: Times and Courier differ
// in the two, the other families do not. Only fontix has to be set beforehand.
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

// The two flags go in as the wanted style and come out as what the name does not cover.
// "Times-Bold" carries its bold, so nbold is cleared; Symbol has no bold name, so nbold stays true
// and the bold is left to the caller.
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
    // A marker no search would give: if the second call searched again, it would be overwritten.
    p.name = "Kept-Name";
    oGetPSName(&p, &nbold, &nitalic);
    EXPECT_EQ(p.name, "Kept-Name");
  }
}

// The file of a family's plain face, whatever the entry's faces; a
// stand-in without faces of its own has none, and the path is left as it
// was.
TEST_F(PostScriptNames, AFamilysFontFileIsThatOfItsPlainFace) {
  // Bold entries expect the same file as plain ones, so the style in the font entry must not
  // affect the result.
  const struct {
    int16_t family;
    uint8_t style;
    const char* file;
  } cases[] = {
      {kTimesFamily, 0, "NimbusRoman-Regular.otf"},
      {kTimesFamily, kStyleBold | kStyleItalic, "NimbusRoman-Regular.otf"},
      {kHelveticaFamily, kStyleBold, "NimbusSans-Regular.otf"},
      {kCourierFamily, 0, "NimbusMonoPS-Regular.otf"},
      {kSymbolFamily, 0, "StandardSymbolsPS.otf"},
      {kInterfaceFontFamily, kStyleBold, "DejaVuSans.ttf"},
      {kQorbelFamily, 0, "(as it was)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // This text does not begin with a slash, so the check below looks for a file on disk only when
    // a path was really filled in.
    std::string path = "(as it was)";
    mGetFontFilePath(font(c.family, c.style), &path);
    EXPECT_EQ(std::filesystem::path(path).filename().string(), c.file);
    if (path.starts_with("/")) {
      EXPECT_TRUE(std::filesystem::exists(path));
    }
  }
}

// A family whose plain face lies in a TrueType or OpenType file gives the
// name read from that file, which the font manager's name for the entry's
// faces still comes before.
TEST_F(PostScriptNames, AnOutlineFileGivesItsNameBehindTheFontManagers) {
  // The file gives the name of the plain face even for a bold entry: Times in bold reads
  // "NimbusRoman-Regular" but ends up as "Times-Bold". Both names are fetched here to show which
  // one wins.
  const struct {
    int16_t family;
    uint8_t style;
    const char* inFile;
    const char* chosen;
  } cases[] = {
      {kTimesFamily, kStyleBold, "NimbusRoman-Regular", "Times-Bold"},
      {kInterfaceFontFamily, 0, "DejaVuSans", "DejaVuSans"},
      {kInterfaceFontFamily, kStyleBold, "DejaVuSans", "DejaVuSans-Bold"},
      {kCourierFamily, 0, "NimbusMonoPS-Regular", "Courier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    opsdf p;
    p.fontix = font(c.family, c.style);
    std::string path, name;
    bool status = false;
    mGetFontFilePath(p.fontix, &path);
    // A name-only call, which can do without somewhere to put the data and the size; it needs the
    // path filled in just above.
    oGetPSNameViaTTF(path, false, "", &name, &status, false, nullptr, nullptr);
    EXPECT_TRUE(status);
    EXPECT_EQ(name, c.inFile);
    bool nbold = (c.style & kStyleBold) != 0, nitalic = false;
    oGetPSName(&p, &nbold, &nitalic);
    // The test does not call oGetFontType itself, so the screen kind must be settled by the time
    // oGetPSName returns.
    EXPECT_EQ(p.fscreen, kOutlineFontFile);
    EXPECT_EQ(p.name, c.chosen);
    EXPECT_FALSE(nbold) << "the face carries its bold";
  }
}
}  // namespace
