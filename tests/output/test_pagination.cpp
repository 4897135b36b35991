// Pagination of a notebook: the page metrics, the pages across with their
// strips, slices and columns, normal mode's pages, and the header line of
// each page.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/engine.h"
#include "output/printheader.h"
#include "output/printstate.h"
#include "printing_fixture.h"

namespace {
// Runs the pagination calls on small notebooks and compares the globals they leave, such as
// PageWidth, pageRows and totalpages, with worked-out values. PrecalcPrinting yields the page
// metrics, PrecalcDoc the pages across and NewPrecalcDoc the normal pages; PrecalcPage then makes
// one of the counted pages current. The order matters: a notebook is opened first, a page size set
// if the test needs one, and only then is it paginated. Calls that may fail run in oPROTECT, whose
// result is the error code, or 0.
constexpr int16_t kPageTooSmall = 13123;
constexpr int16_t kPageBreakInRow = 13342;

TEST(PageMetrics, SixteenPointsOfAPageFollowItsResolution) {
  const struct {
    int32_t resolution, sixteenPoints;
  } cases[] = {{72, 16}, {300, 67}, {0, 16}};
  // Sixteen points are 16/72 of an inch: at 300 dots that is 66.7, rounded to 67. A resolution of
  // 0 counts as 72.
  for (const auto& c : cases) EXPECT_EQ(PageSixteenPointsAt(c.resolution), c.sixteenPoints) << c.resolution;
}

using Pagination = PrintingTest;

TEST_F(Pagination, WithoutAPageSetUpThePageIsLetterLessInchMarginsAt72Dots) {
  ASSERT_NE(openNotebook(lines(1)), nullptr);
  ASSERT_EQ(oPROTECT(PrecalcPrinting()), 0);
  // Letter paper is 612 by 792 points; an inch off each side leaves 468 by 648.
  EXPECT_EQ(PageWidth, 468);
  EXPECT_EQ(PageSixteenPoints, 16);
  EXPECT_EQ(PageHeight, 648 - 16) << "less the header band";
  EXPECT_EQ(PageWidthScreenUnits, 468);
}

TEST_F(Pagination, APageUnderOneUnitWideOrHighIsRefused) {
  ASSERT_NE(openNotebook(lines(3)), nullptr);
  // Height 16 is refused like height 0, because the header band takes 16 units and leaves nothing
  // for the rows.
  const struct {
    double width, height;
  } pages[] = {{0.5, 300}, {0, 300}, {300, 16}, {300, 0}, {300, -20}};
  for (const auto& page : pages) {
    // The refused size stays in force, so each pagination below must fail on it by itself rather
    // than fall back to an earlier page.
    EXPECT_EQ(setUpPage(page.width, page.height), kPageTooSmall) << "the page set-up says so";
    EXPECT_EQ(oPROTECT(PrecalcPrinting()), kPageTooSmall) << page.width << " x " << page.height;
    EXPECT_EQ(oPROTECT(PrecalcDoc()), kPageTooSmall) << "no pagination loops on it";
    EXPECT_EQ(oPROTECT(NewPrecalcDoc()), kPageTooSmall);
  }
}

class PagesAcross : public PrintingTest {
 protected:
  // Returns null if the notebook doesn't open, so callers assert on the view before using it. The
  // preference is set before SetPrintStyle runs.
  FileView* openAcross(const std::string& props) {
    FileView* view = openNotebook(props);
    if (view) view->notebook->prefs.printHoriz = 1;
    SetPrintStyle();
    return view;
  }
  // The index is a slot of the theory, not a count from the first prop; callers add firstProp to
  // it.
  static Obj** prop(FileView* view, int i) { return Slot(view->notebook->theory, i); }
  static int32_t firstProp(FileView* view) { return FirstProp(view->notebook->theory); }
};

TEST_F(PagesAcross, AnEmptyNotebookHasNoPage) {
  ASSERT_NE(openAcross(""), nullptr);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  EXPECT_EQ(totalPageRows, 0);
  EXPECT_EQ(totalpages, 0);
}

TEST_F(PagesAcross, APageBreakEndsItsStripItselfIncluded) {
  FileView* view = openAcross(lines(3) + pageBreak() + lines(2, 4));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  const int32_t first = firstProp(view);
  ASSERT_EQ(totalPageRows, 2);
  EXPECT_EQ(totalpages, 2);
  // Three lines, a break and two lines make six props: strip 0 starts at the first, strip 1 at the
  // first + 4. One more row closes the table, with the prop after the last and the total page
  // count, so that each strip's end can be read from the row after it.
  EXPECT_EQ(pageRows[0].firstprop, first);
  EXPECT_EQ(pageRows[1].firstprop, first + 4) << "the strip after the page break";
  EXPECT_EQ(pageRows[1].vertoffset, (*prop(view, first + 3))->where.bottom - (*prop(view, first))->where.top)
      << "the first strip ends with the page break";
  EXPECT_EQ(pageRows[2].firstprop, first + 6) << "the closing row";
  EXPECT_EQ(pageRows[2].pageno, 2);
}

TEST_F(PagesAcross, ARowTallerThanAPageIsAStripAloneSlicedIntoPageHighRows) {
  FileView* view = openAcross(lines(2));
  ASSERT_NE(view, nullptr);
  // The header band takes 16 of the 22 units, which leaves pages 6 units high, lower than a line
  // of text.
  setUpPage(468, 16 + 6);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  ASSERT_EQ(PageHeight, 6);
  const int32_t first = firstProp(view);
  const oZone line = (*prop(view, first))->where;
  const int32_t slices = (line.bottom - line.top + 5) / 6;
  ASSERT_GT(slices, 1);
  ASSERT_GE(totalPageRows, 2 * slices);
  for (int32_t r = 0; r < slices; ++r) {
    EXPECT_EQ(pageRows[r].firstprop, first) << r;
    EXPECT_EQ(pageRows[r].vertoffset, 6 * r) << r;
    EXPECT_EQ(pageRows[r].pageno, r) << r;
  }
  EXPECT_EQ(pageRows[slices].firstprop, first + 1) << "the next row is a strip of its own";
}

TEST_F(PagesAcross, AStripTwoPagesAndABitWideCountsThreePagesInItsRow) {
  FileView* view = openAcross(wideLine(1));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  const int32_t width = widest(view);
  // The width is measured after a first pagination, and the page is made two fifths of it. A strip
  // 500 wide gets pages of 200: more than two, at most three.
  setUpPage(width * 2 / 5, 600);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  ASSERT_GT(width, 2 * PageWidth);
  ASSERT_LE(width, 3 * PageWidth);
  EXPECT_EQ(totalPageRows, 1);
  EXPECT_EQ(totalpages, 3) << width << " " << PageWidth << " " << widest(view);
  EXPECT_EQ(maxpagesacross, 3);
}

TEST_F(PagesAcross, APageBreakOnAContinuationRowIsRefusedExposedAndSelected) {
  FileView* view = openAcross(lines(2) + "~B?~p0\n255 " + lines(1, 3));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(oPROTECT(PrecalcDoc()), kPageBreakInRow);
  Obj** pagebreak = prop(view, firstProp(view) + 2);
  // The refusal leaves the offending page break as the whole selection; the null entry after it
  // ends the list.
  EXPECT_EQ(TheSelection[0].obj, pagebreak);
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
  EXPECT_EQ(TheSelection[1].obj, nullptr);
  EXPECT_FALSE((*pagebreak)->hidden);
}

TEST_F(PagesAcross, EachPageFindsItsRowAndItsColumn) {
  FileView* view = openAcross(wideLine(1) + pageBreak() + wideLine(2));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  // Both strips are two and a half pages wide, so each row counts three pages. Page 4 is 1 × 3 +
  // 1: row 1, column 1, one page width from the left.
  setUpPage(widest(view) * 2 / 5, 600);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  ASSERT_EQ(totalPageRows, 2);
  ASSERT_EQ(totalpages, 6);
  const struct {
    int32_t page, row, column;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1}, {5, 1, 2}};
  for (const auto& c : cases) {
    PrecalcPage(c.page);
    EXPECT_EQ(vpageno, c.row) << c.page;
    EXPECT_EQ(hpageno, c.column) << c.page;
    EXPECT_EQ(horoffset, c.column * PageWidth) << c.page;
    EXPECT_EQ(vertoffset, pageRows[c.row].vertoffset) << c.page;
    // For the last strip this reads the closing row, which is why that row must hold the bottom
    // offset.
    EXPECT_EQ(VisDrawArea.bottom - VisDrawArea.top, pageRows[c.row + 1].vertoffset - pageRows[c.row].vertoffset);
  }
}

using NormalPages = PrintingTest;

TEST_F(NormalPages, AnEmptyNotebookPrintsOnePage) {
  ASSERT_NE(openNotebook(""), nullptr);
  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  // Unlike pages across, where an empty notebook has no page at all.
  EXPECT_EQ(totalpages, 1);
  EXPECT_EQ(totalPageRows, 1);
  EXPECT_EQ(maxpagesacross, 1);
}

TEST_F(NormalPages, PageBreaksCutPagesOneWideBetweenRows) {
  FileView* view = openNotebook(lines(2) + pageBreak() + lines(2, 3) + pageBreak() + lines(1, 5));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  EXPECT_EQ(totalpages, 3);
  ASSERT_EQ(totalPageRows, 3);
  const int32_t first = FirstProp(view->notebook->theory);
  EXPECT_EQ(pageRows[0].lastobj, Slot(view->notebook->theory, first + 2)) << "the page ends with its break";
  EXPECT_EQ(pageRows[1].lastobj, Slot(view->notebook->theory, first + 5));
  // The pagination must put the screen's scale back in SizePort, or whatever is measured next
  // would use the printer's.
  EXPECT_EQ(SizePort->sixteenPoints, oScreenSixteenPoints) << "laid out for the screen again";
}

class HeaderLine : public PrintingTest {
 protected:
  // The page is an index from 0 and needs a pagination done before. PrecalcPage must come before
  // FormHeader, which takes the page number from the current page. A template too long for the
  // preference is cut.
  std::string header(const char* tmpl, int32_t page) {
    std::snprintf(ActiveNotebook->prefs.printoutHeader, sizeof ActiveNotebook->prefs.printoutHeader, "%s", tmpl);
    PrecalcPage(page);
    char line[kHeaderLineLength + 1];
    FormHeader(line);
    return line;
  }
  // Today's date in the form of the current locale, so the expected text is not tied to one date
  // format.
  static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[100];
    std::strftime(text, sizeof text, "%x", &local);
    return text;
  }
};

TEST_F(HeaderLine, CodesAreReplacedOnTheThirdPage) {
  ASSERT_NE(openNotebook(lines(1) + pageBreak() + lines(1, 2) + pageBreak() + lines(1, 3)), nullptr);
  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  ASSERT_EQ(totalpages, 3);
  const std::string date = today();
  // Page index 2 prints as 3. A doubled question mark gives one, while an unknown code and a
  // question mark at the end stay as typed.
  const struct {
    const char* tmpl;
    std::string line;
  } cases[] = {
      {"Notes ?p ?n ?d", "Notes 3 Notes.vsk " + date},
      {"??", "?"},
      {"?q and ?", "?q and ?"},
      {"?a", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(header(c.tmpl, 2), c.line) << c.tmpl;
}

TEST_F(HeaderLine, ColumnsAcrossAreLettered) {
  const struct {
    int32_t column;
    const char* letters;
  } cases[] = {{0, "a"}, {25, "z"}, {26, "aa"}, {129, "zzzzz"}, {130, "-131"}};
  // The letter is the column modulo 26, repeated once more for each full alphabet: 129 is 4 × 26 +
  // 25, hence five z's. Column 130 would need a sixth letter and becomes minus its number counted
  // from 1.
  for (const auto& c : cases) EXPECT_STREQ(acrossstr(c.column), c.letters) << c.column;
}

TEST_F(HeaderLine, TheFileNameIsDrawnInMacRoman) {
  // "Über.vsk" on disk.
  ASSERT_NE(openNotebook(lines(1), "\x86" "ber.vsk"), nullptr);
  // On disk the name is UTF-8, where the letter takes two bytes. The literals are split because a
  // hex escape would otherwise swallow the b and e that follow as further digits.
  ASSERT_TRUE(std::filesystem::exists(home.at("\xC3\x9C" "ber.vsk")));
  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  EXPECT_EQ(header("?n", 0), "\x86" "ber.vsk") << "U with diaeresis is 0x86 in Mac Roman";
}

TEST_F(HeaderLine, ALongNameIsCutTo99AndTheLineTo255) {
  const std::string name = std::string(116, 'n') + ".vsk";
  ASSERT_NE(openNotebook(lines(1), name), nullptr);
  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  // The name has 116 + 4 = 120 characters, so the first 99 are all n and the extension is lost.
  EXPECT_EQ(header("?n", 0), name.substr(0, 99));
  // Three names of 99 make 297 characters; the line keeps two whole ones and 57 characters of the
  // third.
  const std::string full = header("?n?n?n", 0);
  EXPECT_EQ(full.size(), 255u);
  EXPECT_EQ(full, (name.substr(0, 99) + name.substr(0, 99) + name.substr(0, 99)).substr(0, 255));
}
}  // namespace
