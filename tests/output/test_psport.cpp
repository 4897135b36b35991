// The PostScript port: the header and trailer, the document fonts, the
// macros and state caches, paths, clipping, images, text and the signs,
// line for line as the port writes them.
#include "output/psport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "base/outputport.h"
#include "base/pixmap.h"
#include "output/printstate.h"
#include "output/psdocument.h"
#include "platform/fonts.h"

namespace {
TEST_F(PostScriptPort, TheHeaderRunsLineForLineToTheInnerSave) {
  // Nothing is drawn, so these lines are what the port writes by being made and deleted.
  const Lines all = document(Made{}, [](oPostScriptPort*) {});
  ASSERT_GE(all.size(), 20u);
  EXPECT_TRUE(all[3].starts_with("%%CreationDate: ")) << all[3];
  const Lines head = {
      "%!PS-Adobe-2.0 EPSF-1.2",
      "%%Creator: Zelkovar (R) version 3.0.0",
      "%%Title:Zelkovar Printing",
      "%%Pages 0",
      "%%DocumentFonts: ",
      "%%DocumentNeededFonts: ",
      "%%BoundingBox: 0 0 100 50 ",
      "%%EndComments",
      "save",
      "2 setlinecap 0 setlinejoin  2 setmiterlimit",
      "6 array currentmatrix aload pop pop pop abs exch abs add exch abs add exch abs add 2 exch div /onepx exch def",
      "[ 1 0 0 1 0 0 ] concat",
      "%%EndProlog",
      "gsave",
      "/bdef {bind def} bind def",
      "/gs {{glyphshow} forall} bdef",
      "/Sz /stroke load def ",
      "/Mz {currentlinewidth .5 mul  add  exch currentlinewidth .5 mul add exch moveto} bind def ",
      "/Lz {currentlinewidth .5 mul  add  exch currentlinewidth .5 mul add exch lineto} bind def ",
      "grestore",
      "%%Trailer",
      "restore",
  };
  Lines written = all;
  // The creation date differs from run to run. It was checked by its prefix above and is taken
  // out, so that the rest can be compared whole. The other tests keep it, which is why they find
  // the font lines at 5 and 6.
  written.erase(written.begin() + 3);
  EXPECT_EQ(written, head) << "a port deleted at once is a whole document";
  EXPECT_EQ(count(all, "showpage"), 0u);
  EXPECT_EQ(count(all, "translate"), 0u) << "no translation without trans";
}

// The scale is 16 / units: 267 units to 16 points give 0.0599, and the 100 by 50 port becomes a
// box of 6 by 3. Angles are in hundredths of a degree. A quarter turn swaps the sides of the box
// and needs a shift to stay inside it: [ 0 -1 1 0 0 100 ] sends (x, y) to (y, 100 - x), so x = 100
// lands on 0. 27000 and -9000 are the same turn, and an upside-down port turned by 9000 writes
// that matrix too.
TEST_F(PostScriptPort, TheScalingMatrixFollowsResolutionAndQuarterTurns) {
  const struct {
    int32_t units, angle;
    uint8_t upsidedown;
    const char* matrix;
    const char* box;
  } cases[] = {
      {16, 0, 0, "[ 1 0 0 1 0 0 ] concat", "%%BoundingBox: 0 0 100 50 "},
      {267, 0, 0, "[ 0.059925093633 0 0 0.059925093633 0 0 ] concat", "%%BoundingBox: 0 0 6 3 "},
      {16, 9000, 0, "[ 0 -1 1 0 0 100 ] concat", "%%BoundingBox: 0 0 50 100 "},
      {16, 27000, 0, "[ 0 1 -1 0 50 0 ] concat", "%%BoundingBox: 0 0 50 100 "},  // the box turns as -9000's
      {16, 18000, 0, "[ -1 0 0 -1 0 0 ] concat", "%%BoundingBox: 0 0 100 50 "},
      {16, -9000, 0, "[ 0 1 -1 0 50 0 ] concat", "%%BoundingBox: 0 0 50 100 "},
      {16, 9000, 1, "[ 0 1 -1 0 50 0 ] concat", "%%BoundingBox: 0 0 50 100 "},
  };
  for (const auto& c : cases) {
    Made m;
    m.units = c.units;
    m.angle = c.angle;
    m.upsidedown = c.upsidedown;
    const Lines all = document(m, [](oPostScriptPort*) {});
    EXPECT_EQ(count(all, c.matrix), 1u) << c.units << " " << c.angle << ": " << joined(all);
    EXPECT_EQ(count(all, c.box), 1u) << c.units << " " << c.angle;
  }
}

TEST_F(PostScriptPort, ATranslationIsWrittenAfterTheProlog) {
  const oPoint trans = {3, -4};
  Made m;
  m.trans = &trans;
  const Lines all = document(m, [](oPostScriptPort*) {});
  // The translation must stand before the gsave. A clip goes back to that gsave with grestore, and
  // a translation written after it would be lost at the first clip.
  const auto at = std::find(all.begin(), all.end(), "3 -4  translate");
  ASSERT_NE(at, all.end()) << joined(all);
  EXPECT_EQ(*(at - 1), "%%EndProlog");
  EXPECT_EQ(*(at + 1), "gsave");
}

TEST_F(PostScriptPort, TheDocumentFontsAreNamedNewestFirstEachNameOnce) {
  // Fonts are told apart by PostScript name, not by table entry: Times at 18 points adds nothing
  // to Times at the default size. A repeated name keeps its old place, so Times-Roman stays last
  // although it is included three times.
  const int times = font(kTimesFamily), helvetica = font(kHelveticaFamily);
  opsIncludeDocFont(times);
  opsIncludeDocFont(times);
  opsIncludeDocFont(font(kTimesFamily, 18));
  opsIncludeDocFont(helvetica);
  opsIncludeDocFont(font(kTimesFamily, 12, kStyleBold | kStyleItalic));
  opsIncludeDocFont(font(kInterfaceFontFamily));
  Lines names;
  for (const opsdf* p = opsDocFonts; p; p = p->next) names.push_back(p->name);
  EXPECT_EQ(names, (Lines{"DejaVuSans", "Times-BoldItalic", "Helvetica", "Times-Roman"}));
  const Lines all = document(Made{}, [](oPostScriptPort*) {});
  EXPECT_EQ(all[5], "%%DocumentFonts:  DejaVuSans Times-BoldItalic Helvetica Times-Roman");
  EXPECT_EQ(all[6], "%%DocumentNeededFonts:  DejaVuSans Times-BoldItalic Helvetica Times-Roman");
  // The list is global and not tied to a port, so it lasts until it is reset.
  opsResetDocFonts();
  EXPECT_EQ(opsDocFonts, nullptr);
}

TEST_F(PostScriptPort, NamesFromFontsKeepOnlyWhatPostScriptNamesMayHold) {
  // Characters are dropped, not replaced: PostScript's delimiters, blanks, control characters and
  // bytes beyond ASCII. A name with nothing left becomes the fallback. The null entry marks the
  // long name, which is cut to 127 characters, the length PostScript allows a name.
  const struct {
    std::string name;
    const char* safe;
  } cases[] = {
      {"Times-Roman", "Times-Roman"},
      {"Evil) (x/y z", "Evilxyz"},
      {"a<b>[c]{d}%e", "abcde"},
      {"caf\xE9\tbar", "cafbar"},
      {"()/ ", "Unknown"},
      {"", "Unknown"},
      {std::string(40000, 'N'), nullptr},
  };
  for (const auto& c : cases) {
    const std::string safe = oSafePSName(c.name, "Unknown");
    if (c.safe) EXPECT_EQ(safe, c.safe) << c.name;
    else EXPECT_EQ(safe, std::string(127, 'N'));
  }
}

// A font whose stored PostScript name holds a parenthesis, a slash and
// blanks is named filtered in the header's font lines and in its text.
TEST_F(PostScriptPort, AFontsNameIsWrittenFilteredInTheHeaderAndItsText) {
  const int fontix = font(kHelveticaFamily, 37);
  // The stored name is a Pascal string: its first byte is the length and the characters follow.
  // The copy kept for later therefore takes stored[0] + 1 bytes.
  unsigned char* stored = oFontTable[fontix].psname;
  const std::string kept(reinterpret_cast<const char*>(stored), stored[0] + 1);
  const std::string evil = "Evil) (x/y z";
  stored[0] = static_cast<unsigned char>(evil.size());
  // Copies the 12 characters and the closing zero, leaving the length byte set just before in
  // place.
  std::memcpy(stored + 1, evil.c_str(), evil.size() + 1);
  opsIncludeDocFont(fontix);
  const Lines all = document(Made{}, [&](oPostScriptPort* p) { p->drawString("Hi", fontix, 5, 30); });
  // The font table is shared with the rest of the program, so the true name goes back as soon as
  // the document is written. The kept copy includes the length byte, which puts the closing zero
  // at index kept.size(): 10 for a name of nine letters.
  std::memcpy(stored, kept.data(), kept.size());
  stored[kept.size()] = 0;
  EXPECT_EQ(all[5], "%%DocumentFonts:  Evilxyz");
  EXPECT_EQ(all[6], "%%DocumentNeededFonts:  Evilxyz");
  EXPECT_EQ(count(all, "5 30 /Evilxyz 0 0 0 37 Tz"), 1u) << joined(all);
}

TEST_F(PostScriptPort, ColoursAreWrittenOnlyWhenTheyChange) {
  const oColor red = {255, 0, 0, 255}, grey = {127, 127, 127, 255}, greyClear = {127, 127, 127, 0};
  // A new port counts as black, so black first writes nothing. Equal red, green and blue take the
  // one-number macro Gz, other colours Cz, and a macro is defined just before its first use. Alpha
  // is left out of the comparison: greyClear after grey writes nothing.
  const struct {
    const char* what;
    std::vector<oColor> colours;
    Lines lines;
  } cases[] = {
      {"black first", {oBlack}, {}},
      {"a grey", {grey}, {"", "/Gz {255 div setgray} bind def", "127 Gz "}},
      {"red", {red}, {"", "/Cz { 3 2 roll 255 div 3 1 roll 255 div exch 255 div exch setrgbcolor} bind def",
                      "255 0 0 Cz "}},
      {"one colour twice, then only alpha changes", {grey, grey, greyClear},
       {"", "/Gz {255 div setgray} bind def", "127 Gz "}},
      {"each macro once", {grey, oBlack}, {"", "/Gz {255 div setgray} bind def", "127 Gz 0 Gz "}},
  };
  for (const auto& c : cases) {
    const Lines lines = drawn([&](oPostScriptPort* port) {
      for (const oColor& colour : c.colours) port->putColor(&colour);
    });
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST_F(PostScriptPort, LineStylesDefineTheirPatternsAtTheResolution) {
  Made m;
  // 67 units to 16 points is about 300 dots to the inch. The dash lengths are written in units, so
  // they depend on this number.
  m.units = 67;
  const Lines lines = drawn(m, [](oPostScriptPort* port) {
    // The first call writes the definitions of the patterns, even though the sparse style then
    // selects none of them. The second oDashed matches the current style and writes nothing, and
    // oSolid is written because it ends the dashes.
    port->putLineStyle(oSparseDotted);
    port->putLineStyle(oDotted);
    port->putLineStyle(oDashed);
    port->putLineStyle(oDashed);
    port->putLineStyle(oSolid);
  });
  EXPECT_EQ(lines, (Lines{"/Ls { [] 0 setdash} bind def",
                          "/Ldt { [2 6] 0 setdash} bind def /Lds { [12] 0 setdash} bind def", " Ldt  Lds  Ls "}));
  const Lines sparse = drawn(m, [](oPostScriptPort* port) { port->putLineStyle(oSparseDotted); });
  EXPECT_EQ(sparse, (Lines{"/Ls { [] 0 setdash} bind def",
                           "/Ldt { [2 6] 0 setdash} bind def /Lds { [12] 0 setdash} bind def"}))
      << "a sparse dotted style writes no pattern";
}

TEST_F(PostScriptPort, ALongPolylineIsStrokedEveryThreeHundredSegments) {
  const Lines lines = drawn([](oPostScriptPort* port) {
    port->startLine(2);
    port->moveTo(0, 0);
    // One segment more than the limit, so that the line has to be broken once. The y alternates
    // between 1 and 0, which makes the point at the break (300, 0) and the last one (301, 1).
    for (int i = 1; i <= 301; ++i) port->lineTo(i, i % 2);
    port->endLine();
  });
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "/Lw {onepx sub setlinewidth} bind def");
  EXPECT_EQ(lines[1], "2 Lw 0 0 Mz");
  // The search compares whole lines, so it finds the stroke at the break and not the closing one,
  // which has blanks around it.
  const auto sz = std::find(lines.begin(), lines.end(), "Sz");
  ASSERT_NE(sz, lines.end());
  // Two lines come first, the macro and the start, then 300 segments. The path is stroked there
  // and taken up again with a move to the same point, so the line has no gap.
  EXPECT_EQ(sz - lines.begin(), 2 + 300) << "after the 300th segment";
  EXPECT_EQ(*(sz - 1), "300 0 Lz");
  EXPECT_EQ(*(sz + 1), "300 0 Mz");
  EXPECT_EQ(*(sz + 2), "301 1 Lz");
  EXPECT_EQ(lines.back(), " Sz ");
  EXPECT_EQ(count(lines, "Sz"), 2u);
}

TEST_F(PostScriptPort, ShapesWriteTheirOutlines) {
  // For a frame of width 2 the far corner is (30 - 2, 40 - 2) = (28, 38): the macros Mz and Lz add
  // half the line width to the coordinates, so the pen hangs to the right of and below them. A
  // polygon starts at its last vertex and thereby closes itself. With a border the fill stands
  // between gsave and grestore, because fill uses up the path that the stroke still needs.
  const oZone zone = {10, 20, 30, 40, 0, 0};
  const oPoint triangle[] = {{1, 2}, {5, 2}, {3, 8}};
  const struct {
    const char* what;
    Drawing draw;
    Lines lines;
  } cases[] = {
      {"a filled zone", [&](oPostScriptPort* p) { p->paintZone(&zone, &oBlack); },
       {"10 20 moveto", "30 20 lineto", "30 40 lineto", "10 40 lineto closepath fill"}},
      {"a frame inside its zone", [&](oPostScriptPort* p) { p->frameZone(&zone, 2, &oBlack, oSolid, 1); },
       {"/Lw {onepx sub setlinewidth} bind def", "2 Lw 10 20 Mz", "28 20 Lz", "28 38 Lz", "10 38 Lz", "10 20 Lz",
        " Sz "}},
      {"a polygon from its last vertex", [&](oPostScriptPort* p) { p->paintPolygon(3, triangle, &oBlack, 1, 0, 0); },
       {"3 8 Mz 1 2 Lz 5 2 Lz 3 8 Lz fill"}},
      {"a bordered polygon", [&](oPostScriptPort* p) { p->paintPolygon(3, triangle, &oBlack, 1, 1, 0); },
       {"3 8 Mz 1 2 Lz 5 2 Lz 3 8 Lz gsave fill", "grestore /Lw {onepx sub setlinewidth} bind def", "1 Lw Sz "}},
      {"a circle", [&](oPostScriptPort* p) { p->paintCircle(&zone); },
       {"/Rz {newpath onepx sub .5 mul exch 1 index add 3 1 roll exch 1 index add 3 1 roll 0 360 arc fill} bind def",
        "10 40 20 Rz"}},
      {"a dot", [&](oPostScriptPort* p) { p->dotAt(5, 6); },
       {"gsave",
        "/Rz {newpath onepx sub .5 mul exch 1 index add 3 1 roll exch 1 index add 3 1 roll 0 360 arc fill} bind def",
        "5 6 1 Rz", "grestore "}},
      {"two circles, one macro",
       [&](oPostScriptPort* p) {
         p->paintCircle(&zone);
         p->paintCircle(&zone);
       },
       {"/Rz {newpath onepx sub .5 mul exch 1 index add 3 1 roll exch 1 index add 3 1 roll 0 360 arc fill} bind def",
        "10 40 20 Rz", "10 40 20 Rz"}},
      {"an arc", [&](oPostScriptPort* p) { p->arct(1, 2, 3, 4, 5); }, {"1 2 3 4 5 arct"}},
  };
  for (const auto& c : cases) EXPECT_EQ(drawn(c.draw), c.lines) << c.what;
}

// A colour set between gsave and grestore is gone after them: the next
// drawing in it (the polygon's border, the zone after the dot) writes it
// again.
TEST_F(PostScriptPort, AColourTakenBackByGrestoreIsWrittenAgain) {
  const oColor red = {255, 0, 0, 255};
  const oZone zone = {10, 20, 30, 40, 0, 0};
  const oPoint triangle[] = {{1, 2}, {5, 2}, {3, 8}};
  const struct {
    const char* what;
    Drawing draw;
  } cases[] = {
      {"a dot in the foreground",
       [&](oPostScriptPort* p) {
         p->setColors(&red, &oWhite);
         p->dotAt(5, 6);
       }},
      {"a bordered polygon filled in the foreground",
       [&](oPostScriptPort* p) {
         p->setColors(&red, &oWhite);
         p->paintPolygon(3, triangle, &red, 1, 1, 0);
       }},
  };
  // The dot writes red once inside its gsave and the zone once after it. The polygon writes it for
  // the fill and again for the border, and the zone then finds red still current. Both come to
  // two; a port that trusted its cache across the grestore would write it once and draw the rest
  // in the older colour.
  for (const auto& c : cases) {
    const Lines lines = drawn([&](oPostScriptPort* p) {
      c.draw(p);
      p->paintZone(&zone, &red);
    });
    EXPECT_EQ(count(lines, "255 0 0 Cz"), 2u) << c.what << ": " << joined(lines);
  }
}

TEST_F(PostScriptPort, AnUpsideDownPortFlipsEveryY) {
  Made m;
  m.upsidedown = 1;
  const oZone zone = {10, 20, 30, 40, 0, 0};
  const Lines all = document(m, [&](oPostScriptPort* p) { p->paintZone(&zone, &oBlack); });
  // Since y runs the other way, half the line width is subtracted from it here, where the upright
  // port adds it.
  EXPECT_EQ(count(all, "/Mz {currentlinewidth .5 mul  sub "), 1u);
  // The port is 50 high and y becomes 50 - y: the zone's 20 turns into 30 and its 40 into 10,
  // while x stays as it is.
  EXPECT_EQ(count(all, "10 30 moveto"), 1u) << joined(all);
  EXPECT_EQ(count(all, "10 10 lineto closepath fill"), 1u);
}

TEST_F(PostScriptPort, AClipReplacesTheLastAndResetsTheCaches) {
  const oColor red = {255, 0, 0, 255};
  const oZone inside = {10, 5, 40, 30, 0, 0}, larger = {-10, -10, 200, 80, 0, 0};
  // PostScript's clip can only narrow the region in force, so a new clip first returns to the
  // header's gsave with grestore. No zone stands for the port's own, and a zone reaching beyond
  // the port is cut to it: (-10, -10, 200, 80) becomes 0 to 100 by 0 to 50.
  const struct {
    const char* what;
    const oZone* zone;
    const char* clip;
  } cases[] = {
      {"the port zone", nullptr, " grestore gsave 0 0  moveto 100 0  lineto 100 50  lineto 0 50  lineto clip newpath "},
      {"a zone inside", &inside, " grestore gsave 10 5  moveto 40 5  lineto 40 30  lineto 10 30  lineto clip newpath "},
      {"a larger zone", &larger, " grestore gsave 0 0  moveto 100 0  lineto 100 50  lineto 0 50  lineto clip newpath "},
  };
  for (const auto& c : cases) {
    const Lines lines = drawn([&](oPostScriptPort* p) {
      p->startDeluxeLine(3, &red, oDotted, 1);
      p->endLine();
      p->clipToZone(c.zone);
      // The same line again. The grestore in the clip took back width, colour and dashes, so they
      // must be written once more although the port was last asked for the same ones. The macros
      // are not defined again, since grestore does not undo definitions.
      p->startDeluxeLine(3, &red, oDotted, 1);
      p->endLine();
    });
    ASSERT_EQ(lines.size(), 8u) << c.what << ": " << joined(lines);
    EXPECT_EQ(lines[6], c.clip) << c.what;
    EXPECT_EQ(lines[7], "3 Lw 255 0 0 Cz  Ldt  Sz ") << c.what << ": width, colour and style again";
  }
  // With this flag set the clip writes nothing, not even the grestore and gsave.
  makeEPSFile = 1;
  const Lines unclipped = drawn([](oPostScriptPort* p) { p->clipToZone(nullptr); });
  EXPECT_EQ(unclipped, Lines{}) << "no clip while an EPS file is made";
}

TEST_F(PostScriptPort, TheEPSFlagIsHeldOnlyForAScope) {
  {
    EPSFileScope scope(1);
    EXPECT_EQ(makeEPSFile, 1);
    {
      // The end of a scope puts back the value found at its start and not simply 0: after the
      // inner scope the flag is 1 again.
      EPSFileScope inner(0);
      EXPECT_EQ(makeEPSFile, 0);
    }
    EXPECT_EQ(makeEPSFile, 1);
  }
  EXPECT_EQ(makeEPSFile, 0);
}

// A pixel map of the width and height, its left column dark.
std::unique_ptr<oPixMap> imageOf(int32_t width, int32_t height, oColorConf format) {
  oZone zone = {0, 0, width, height, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, format));
  const oZone column = {0, 0, 1, height, 0, 0};
  // White goes first over the whole map, since the dark column is painted on top of it.
  map->paintZone(&zone, &oWhite);
  map->paintZone(&column, &oBlack);
  return map;
}

TEST_F(PostScriptPort, ImagesAreWrittenRowByRowInTheirKind) {
  // The destination is 18 by 6 for an image of 9 by 3, so the matrix scales by 18 / 9 and 6 / 3
  // from the corner (10, 20). Upside down the corner is 50 - 20 = 30 and the height factor is
  // negative. A one-bit row of 9 pixels takes two bytes, and its dark left pixel is the top bit:
  // 8000. A colour row takes 9 * 3 = 27 bytes, 54 hex digits, beginning with the black pixel
  // 000000.
  const struct {
    const char* what;
    oColorConf format;
    uint8_t upsidedown;
    const char* dims;
    const char* kind;
    size_t rowchars;
    const char* row;
    const char* footer;
  } cases[] = {
      {"one bit: a mask in the foreground", occMono, 0, "0 Gz 9 3",
       "true [18 9 div 0 0 6 3 div 10 20] 6 array invertmatrix", 4, "8000", ">}  imagemask"},
      {"colour", occXRGB, 0, "9 3", "8 [18 9 div 0 0 6 3 div 10 20] 6 array invertmatrix", 54,
       "000000ffffffffffffffffffffffffffffffffffffffffffffffff", ">}  false 3 colorimage"},
      {"one bit upside down", occMono, 1, "0 Gz 9 3", "true [18 9 div 0 0 6 -3 div 10 30] 6 array invertmatrix", 4,
       "8000", ">}  imagemask"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<oPixMap> map = imageOf(9, 3, c.format);
    Made m;
    m.upsidedown = c.upsidedown;
    const oZone dest = {10, 20, 28, 26, 0, 0};
    const Lines lines = drawn(m, [&](oPostScriptPort* p) { p->blit(&dest, map.get(), &oBlack, &oWhite); });
    // The mask's line begins with 0 Gz because the white background was painted just before. A
    // port still at its first black would not write the colour again.
    const auto header = std::find(lines.begin(), lines.end(), c.dims);
    ASSERT_NE(header, lines.end()) << c.what << ": " << joined(lines);
    EXPECT_EQ(*(header + 1), c.kind) << c.what;
    EXPECT_EQ(*(header + 2), "{<") << c.what;
    // From the line of the dimensions the matrix is at 1, the opening of the data at 2, the three
    // rows at 3 to 5 and the closing operator at 6.
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ((header + 3 + row)->size(), c.rowchars) << c.what;
      EXPECT_EQ(*(header + 3 + row), c.row) << c.what;
    }
    EXPECT_EQ(*(header + 6), c.footer) << c.what;
    EXPECT_EQ(count(lines, "closepath fill"), 1u) << c.what << ": the background first";
  }
}

TEST_F(PostScriptPort, TheIllustratorFormWritesColourImagesAsIllustratorObjects) {
  const std::unique_ptr<oPixMap> colour = imageOf(9, 3, occXRGB);
  const std::unique_ptr<oPixMap> mask = imageOf(9, 3, occMono);
  const oZone dest = {10, 20, 28, 26, 0, 0};
  Made m;
  m.upsidedown = 1;
  const Lines lines = drawn(m, [&](oPostScriptPort* p) {
    // Set before the blit, which chooses the form of the image by it.
    p->PSOutputType = kIllustratorImages;
    p->blit(&dest, colour.get(), &oBlack, &oWhite);
  });
  // The position (10, 30) is the destination's corner with y flipped in the port of height 50.
  // Here the rows are in capital hex digits behind a percent sign, unlike the small digits of the
  // ordinary form.
  const Lines object = {"() 0 XG",
                        "[1 0 0 1 10.00000 30.00000 ] 9.00000 3.00000 0 Xh",
                        "[1 0 0 1 10.00000 30.00000 ] 0 0 9.00000 3.00000 9.00000 3.00000 8 4 0 0 0 0 ",
                        "%%BeginData: 42",
                        "XI",
                        "%000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                        "%000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                        "%000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                        "%%EndData",
                        "XH"};
  const auto start = std::find(lines.begin(), lines.end(), object.front());
  ASSERT_NE(start, lines.end()) << joined(lines);
  EXPECT_EQ(Lines(start, std::min(lines.end(), start + static_cast<long>(object.size()))), object);
  EXPECT_EQ(count(lines, "colorimage"), 0u);
  // The output type changes the form of colour images alone: the mask drawn with the same setting
  // still goes through imagemask.
  const Lines masked = drawn(m, [&](oPostScriptPort* p) {
    p->PSOutputType = kIllustratorImages;
    p->blit(&dest, mask.get(), &oBlack, &oWhite);
  });
  EXPECT_EQ(count(masked, "imagemask"), 1u) << "a one-bit image stays a mask";
  EXPECT_EQ(count(masked, "XG"), 0u);
}

TEST_F(PostScriptPort, PortMisuseFailsAConsistencyCheck) {
  // The first two draw without a startLine before them, which the polyline test calls first. The
  // other two are operations this port refuses.
  const Drawing misuses[] = {
      [](oPostScriptPort* p) { p->moveTo(1, 1); },
      [](oPostScriptPort* p) { p->lineTo(1, 1); },
      [](oPostScriptPort* p) { p->savePix(0, 0, nullptr); },
      [](oPostScriptPort* p) {
        const oZone z = {0, 0, 4, 4, 0, 0};
        p->drawImage(0, &z, &oBlack, &oWhite, 0);
      },
  };
  // EXPECT_DEATH runs the drawing in a child process, so the abort ends that process and the loop
  // goes on to the next misuse. The text is looked for in what the child wrote to its error
  // output.
  for (const Drawing& misuse : misuses) EXPECT_DEATH(drawn(misuse), "failed assertion");
}
}  // namespace
