// Text generation: templates, characters by band, style strings, the
// nested templates of boxes and the top-level template.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/templates.h"
#include "base/pixmap.h"
#include "boxes/driver.h"
#include "eqedit/catalogue_fixture.h"
#include "support/ghostscript.h"
#include "support/ink.h"
#include "support/tempfolder.h"

namespace {
// Each test loads catalogue records, builds a tree of boxes and compares the text generated from
// it with the exact text expected. generated() leaves the tree to its caller, as the tests that
// delete it or hold it in a BoxTree show; generatedOnce() is handed trees the tests do not touch
// again.
class TextGenTest : public CatalogueTest {
 protected:
  // Band 0 holds the strings given and the top-level template "?a".
  static void structure(std::map<int, std::string> strings) {
    // emplace() does nothing when key 127 is already there, so a test that passes its own
    // top-level string ("?c", "?d", "?e") keeps it.
    strings.emplace(127, "?a");
    // A failed ASSERT returns from this helper only, which is why it must return void; the test
    // that called it goes on.
    ASSERT_EQ(load(bandRecords(0, strings)), 0);
  }
  static tsts styled(const char* family, uint8_t bold = 0, uint8_t italic = 0) {
    tsts ts = plain(family);
    ts.spec.bold = bold;
    ts.spec.italic = italic;
    // Italic is held twice, as a byte in the spec and as a nibble in the style flags. Both are set
    // here so that the two agree.
    tsSetItalic(&ts, italic);
    return ts;
  }
  static eString* blank() { return eNewBlank(); }
};

TEST_F(TextGenTest, TheBuiltInCatalogueWritesTheCharactersAndTheEncoding) {
  eString* tree = row({word("x"), word("+"), word("1")});
  Writing how;
  // The line break must be empty here too, or the encoding expected would not match the one the
  // built-in template appends to the characters.
  how.breaker = "";
  EXPECT_EQ(generated(tree), "x+1" + encoded(tree, how));
  delete tree;
  EXPECT_EQ(generatedOnce(row({word("sin")})).substr(0, 1), "\x04");
}

TEST_F(TextGenTest, TemplatesExpandTheirCommands) {
  struct Case {
    const char* string;
    std::string text;
  };
  const Case cases[] = {
      {"a??b", "a?b"},        {"?.?,", "\r\t"},      {"?300", ","},    {"?65?0661", "AB1"},
      {"A?Bz", "A?Bz"},       {"ends in ?", "ends in ?"}, {"?{?}x", "x"}, {"?#", "?#"},
  };
  for (const Case& c : cases) {
    // String 112 is the one written at the start of a row, so an empty row gives the expansion of
    // that template and nothing else.
    structure({{112, c.string}});
    EXPECT_EQ(generatedOnce(row({})), c.text) << c.string;
  }
}

TEST_F(TextGenTest, ALoneStyleRestoreFailsAndWritesNothing) {
  // "?}" has no "?{" before it to restore from. The "x" ahead of it is lost as well: the result is
  // the error alone.
  structure({{112, "x?}"}});
  EXPECT_EQ(generatedOnce(row({word("y")})), "error 13170");
}

TEST_F(TextGenTest, CharactersOfASpecialFamilyChangeBandOnce) {
  ASSERT_EQ(load(styleRecord(0, "Symbol") + bandRecords(2, {{'p', "pi"}, {'q', "Q"}})), 0);
  // This second load has to leave the records of the first in place, since the text expected draws
  // on both. String 98 is written on entering the special family and 96 on leaving it.
  structure({{98, "<S>"}, {96, "<T>"}});
  // "p" and "q" stand side by side in the same family, so "<S>" comes once before the pair and
  // "<T>" once before "b".
  EXPECT_EQ(generatedOnce(row({word("a"), word("p", styled("Symbol")), word("q", styled("Symbol")), word("b")})),
            "a<S>piQ<T>b");
}

TEST_F(TextGenTest, StylesPastTheBandsUseBandOneAndStyleSixteenTheNameBand) {
  // Style 0 goes with band 2 in the test above, and style 16 with band 18 here, which turns "c"
  // into "C!". Style 20 would lie beyond that range and falls back to band 1, so "p" is written as
  // itself.
  ASSERT_EQ(load(styleRecord(20, "Symbol") + styleRecord(16, "Courier") + bandRecords(18, {{'c', "C!"}})), 0);
  structure({});
  EXPECT_EQ(generatedOnce(row({word("p", styled("Symbol")), word("c", styled("Courier"))})), "pC!");
}

TEST_F(TextGenTest, SwitchesWriteTheirOnAndOffStrings) {
  structure({{104, "<b>"}, {105, "</b>"}, {106, "<i>"}, {107, "</i>"}});
  // An off string is written as soon as a character without the switch follows, so "</b>" stands
  // before the plain "b" and "</i>" before "d".
  EXPECT_EQ(generatedOnce(row({word("a", styled("Times", 1)), word("b"), word("c", styled("Times", 0, 1)), word("d")})),
            "<b>a</b>b<i>c</i>d");
}

TEST_F(TextGenTest, BoxesWriteTheirStructureStrings) {
  // Strings 112 and 113 put angle brackets around every row, which makes the nesting visible in
  // the results. A mark's string number is its base plus the low bits of its info: 63 + 3 for the
  // mark above, and 79 + 2 once bit 32 puts the mark below.
  structure({{0, "F(?a,?b)"},   {2, "S(?a,?b)"},  {5, "sqrt(?a)"}, {6, "root(?a,?b)"}, {7, "D(?a?b?c?d)"},
             {15, "O(?a,?b)"},  {48, "[?a]"},     {56, "[[?a]]"},  {63 + 3, "M3(?a)"}, {79 + 2, "m2(?a)"},
             {112, "<"},        {113, ">"},       {32, "t"},       {38, "h"},
             {130, "(?a"},    {147, "?a|"},     {176, "v?a"}, {161, "{?a"}});
  struct Case {
    const char* name;
    eExpr* box;
    std::string text;
  };
  eFraction* slash = eNewFraction(row({word("1")}), row({word("2")}));
  // The info is overwritten to choose the template: 2 takes string 2, while 3 has no string, so
  // that fraction writes nothing between the brackets of its row.
  slash->info = 2;
  eFraction* unknown = eNewFraction(row({word("1")}), row({word("2")}));
  unknown->info = 3;
  // A fence takes one string for each of two hex digits: 0x23 gives 128 + 2 = 130 and 144 + 3 =
  // 147. With 0x100 set the bases are 160 and 176, so 0x110 gives 161 and 176, the second nested
  // in the first: "{v<a>". A blank index makes a root use string 5 instead of 6.
  const Case cases[] = {
      {"fraction", eNewFraction(row({word("x")}), row({word("y")})), "<F(<x>,<y>)>"},
      {"slash fraction", slash, "<S(<1>,<2>)>"},
      {"other fraction", unknown, "<>"},
      {"square root", eNewRoot(row({word("x")}), blank()), "<sqrt(<x>)>"},
      {"root", eNewRoot(row({word("x")}), row({word("3")})), "<root(<x>,<3>)>"},
      {"long division", eNewLongDivision(row({word("a")}), row({word("b")}), row({word("c")}), row({word("d")})),
       "<D(<a><b><c><d>)>"},
      {"overstrike", eNewOverstrike(row({word("a")}), row({word("/")})), "<O(<a>,</>)>"},
      {"frame", eNewBox(row({word("a")})), "<[<a>]>"},
      {"mark above", eNewMark(row({word("a")}), 3), "<M3(<a>)>"},
      {"mark below", eNewMark(row({word("a")}), 32 | 2), "<m2(<a>)>"},
      {"thin space and h-bar", row({eNewPseudo('t', nullptr, 0), eNewPseudo('h', nullptr, 0)}), "<<th>>"},
      {"tab and space by band", row({eNewPseudo('T', nullptr, 0), eNewPseudo('s', nullptr, 0)}), "<<\t >>"},
      {"bracket", eNewFence(row({word("a")}), 0x23), "<(<a>|>"},
      {"vertical bracket", eNewFence(row({word("a")}), 0x110), "<{v<a>>"},
  };
  for (const Case& c : cases) EXPECT_EQ(generatedOnce(row({c.box})), c.text) << c.name;
}

TEST_F(TextGenTest, MatricesWriteTheirCellsBetweenTheirStrings) {
  structure({{120, "[?a,?b:"}, {121, "|"}, {122, "/"}, {123, "]"}, {114, "<"}, {115, ">"}});
  eMatrix* m = eNewMatrix(2, 3);
  const char* cells[] = {"a", "b", "c", "d", "e", "f"};
  // Slots run row by row, so slot 3 is the first cell of the second row. String 120 receives the
  // numbers of rows and columns as ?a and ?b.
  for (int i = 0; i < 6; ++i) m->set(i, row({word(cells[i])}));
  EXPECT_EQ(generatedOnce(m), "[2,3:a|b|c/d|e|f]");
  eDxMatrix* text = eNewDxMatrix(2, 1, nullptr);
  for (int i = 0; i < 2; ++i) text->set(i, eNewDxString(0, nullptr)->replaceString(0, 0, word(cells[i])));
  EXPECT_EQ(generatedOnce(text), "<a>\r<b>");
}

TEST_F(TextGenTest, ScriptsNestTheirTemplatesFromTheOutsideIn) {
  // Strings 11, 12 and 13 serve a superscript, both scripts and a subscript. Their result becomes
  // ?a of the string around them: with pre-scripts, "x^2" is built first and then placed in string
  // 10, giving "P(x^2;a;b)".
  structure({{8, "T(?a;?b)"}, {9, "U(?a;?b;?c)"}, {10, "P(?a;?b;?c)"}, {11, "?a^?b"}, {12, "?a_?b^?c"},
             {13, "?a_?b"}});
  struct Case {
    const char* name;
    int32_t info;
    std::vector<const char*> slots;
    std::string text;
  };
  const Case cases[] = {
      {"superscript", 0, {"x", "", "2"}, "x^2"},
      {"subscript", 0, {"x", "1", ""}, "x_1"},
      {"both", 0, {"x", "1", "2"}, "x_1^2"},
      {"pre-scripts", 1, {"x", "", "2", "a", "b"}, "P(x^2;a;b)"},
      {"under and over", 8 | 2, {"S", "n", "m"}, "U(S;n;m)"},
      {"trailing operand", 14, {"f", "S", "n", "m"}, "T(U(S;n;m);f)"},
      {"letter past the slots", 8, {"x"}, "x"},
  };
  for (const Case& c : cases) {
    eSSScript* s = eNewSSScript(nullptr, nullptr, nullptr, static_cast<int>(c.slots.size()));
    s->info = c.info;
    for (size_t i = 0; i < c.slots.size(); ++i) {
      // An empty entry becomes a blank box, not a null slot; which slots are blank decides between
      // strings 11, 12 and 13.
      s->set(static_cast<int>(i), *c.slots[i] ? row({word(c.slots[i])}) : blank());
    }
    EXPECT_EQ(generatedOnce(row({s})), c.text) << c.name;
  }
}

TEST_F(TextGenTest, IntegralsPickTheirStringByFlags) {
  std::map<int, std::string> strings;
  // Every string carries its own number, so the text shows which one was picked.
  for (int n = 21; n <= 31; ++n) strings[n] = "I" + std::to_string(n) + "(?a,?b,?c)";
  structure(strings);
  // Flag 32 moves the choice up by one in three pairs: 16 gives 24 and then 25, 0 gives 26 and
  // then 27, 1 gives 28 and then 29.
  const std::pair<int32_t, int> cases[] = {{8, 21},  {128 | 16, 22}, {128, 23}, {16, 24}, {16 | 32, 25}, {0, 26},
                                           {32, 27}, {1, 28},        {1 | 32, 29}, {2, 30}, {6 | 32, 31}};
  for (const auto& [flags, string] : cases) {
    eIntegral* integral = eNewIntegral(3, row({word("f")}), row({word("0")}), row({word("1")}));
    integral->info = flags;
    EXPECT_EQ(generatedOnce(row({integral})), "I" + std::to_string(string) + "(f,0,1)") << flags;
  }
}

TEST_F(TextGenTest, TensorsAndTreesWriteEachSlot) {
  structure({{16, "B?a"}, {17, "^?z"}, {18, "_?Q"}, {19, "."}, {101, "N?a"}, {102, "-?b"}, {103, "!"}});
  // The count of 3 includes the base in slot 0, so only slots 1 and 2 remain to be set. With info
  // 2, slot 1 goes through string 17 and slot 2 through string 18.
  eTensor* tensor = eNewTensor(row({word("R")}), 3);
  tensor->info = 2;
  tensor->set(1, row({word("i")}));
  tensor->set(2, row({word("j")}));
  EXPECT_EQ(generatedOnce(row({tensor})), "BR^i_j.");
  eTreeNode* tree = eNewTreeNode(row({word("r")}), 2);
  tree->set(1, row({word("s")}));
  EXPECT_EQ(generatedOnce(row({tree})), "Nr-s!");
}

// The ink of the tree painted headless at 67 units to 16 points (the
// PostScript resolution of 300 dots per inch), in points.
struct PointsInk {
  double left, top, right, bottom;
};
PointsInk paintedInk(eExpr* tree) {
  const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(67, 1));
  // Sizing has to come first: it gives the tree the zone from which the map is made.
  RetroSizeExpr(tree, measure.get());
  oZone zone = tree->where;
  const std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 67, occXRGB));
  map->paintZone(&zone, &oWhite);
  DrawExpr(tree, map.get(), 0, 0, 0, 0, 0, 0);
  const Ink ink = inkOf(mSetupBitmap(map.get()));
  mReleaseBitmap(map.get());
  const auto points = [](int v) { return v * 16.0 / 67; };
  // Ink ends on the last dark pixel, so one is added to reach its far edge, the edge is scaled,
  // and one is taken off again to name the last point. Pixel 66 becomes 67 * 16 / 67 - 1 = 15.
  return {points(ink.left), points(ink.top), points(ink.right + 1) - 1, points(ink.bottom + 1) - 1};
}

TEST_F(TextGenTest, ThePictureOfAnEquationIsOneEPSWithItsInkWhereAPaintHasIt) {
  structure({{127, "?c"}});
  struct Case {
    const char* what;
    eExpr* (*tree)();
  };
  const Case cases[] = {
      {"x+1", [] { return static_cast<eExpr*>(row({word("x"), word("+"), word("1")})); }},
      {"an integral with limits",
       [] {
         return static_cast<eExpr*>(row({eNewIntegral(3, row({word("f")}), row({word("0")}), row({word("1")}))}));
       }},
  };
  TempHome home;
  for (const Case& c : cases) {
    BoxTree tree(c.tree());
    // The text is generated before paintedInk() sizes the same tree for its own port.
    const std::string eps = generated(tree.get());
    ASSERT_TRUE(eps.starts_with("%!PS-Adobe-2.0 EPSF-1.2")) << c.what << ": " << eps.substr(0, 60);
    EXPECT_EQ(eps.find("%!PS", 1), std::string::npos) << c.what << ": one document";
    const std::string path = home.at("equation.eps");
    WriteFile(path, eps);
    std::string messages;
    const RenderedPage page = RenderPostScript(path, false, &messages);
    ASSERT_GT(page.width, 0) << c.what << ": " << messages;
    const Ink drawn = InkOfPage(page);
    const PointsInk painted = paintedInk(tree.get());
    EXPECT_NEAR(drawn.left, painted.left, 1) << c.what;
    EXPECT_NEAR(drawn.top, painted.top, 1) << c.what;
    EXPECT_NEAR(drawn.right, painted.right, 1) << c.what;
    EXPECT_NEAR(drawn.bottom, painted.bottom, 1) << c.what;
  }
}

TEST_F(TextGenTest, TheEscapedEncodingHasNoQuotesOrAngles) {
  structure({{127, "?d"}});
  eString* tree = row({word("x")});
  Writing how;
  how.breaker = "";
  how.explicitDefaults = true;
  std::string expected;
  // Going through the source one character at a time keeps the "&" of a new entity from being
  // escaped again.
  for (char c : encoded(tree, how)) {
    expected += c == '"' ? "&quot;" : c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  }
  const std::string text = generated(tree);
  delete tree;
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.find('"'), std::string::npos);
}

TEST_F(TextGenTest, HtmlAttributesGiveTheSizeAndTheBackground) {
  structure({{127, "?e"}});
  const std::string white = generatedOnce(row({word("x")}));
  EXPECT_EQ(white.substr(0, 40), "\rMadeWith=\"Scribolex zelkovar.org\"\rwidth");
  EXPECT_EQ(white.substr(white.size() - 16), "bgcolor=#FFFFFF ");
  ExprContext context = {};
  context.backColor = {0x12, 0xAB, 0x05, 255};
  // The global points at a local of this test between these lines, so the old pointer must be put
  // back before the test ends.
  ExprContext* kept = TheExprContext;
  TheExprContext = &context;
  const std::string coloured = generatedOnce(row({word("x")}));
  TheExprContext = kept;
  // Each component takes two lower-case digits, with 5 padded to "05"; the white written without a
  // context is in capitals.
  EXPECT_EQ(coloured.substr(coloured.size() - 16), "bgcolor=#12ab05 ");
}

TEST_F(TextGenTest, EntityEncodingReplacesTheBlock) {
  // The block must come from oAllocMem() because the call replaces it through the pointer. The
  // length of 6 leaves out the final zero that is copied with the text.
  char* text = static_cast<char*>(oAllocMem(8));
  std::memcpy(text, "a\"&<>b", 7);
  int32_t length = 6;
  entityEncode(&text, &length);
  EXPECT_EQ(std::string(text, length), "a&quot;&amp;&lt;&gt;b");
  oDisposeMem(text);
}
}  // namespace
