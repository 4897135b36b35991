// The print command on a notebook opened from its file: the pages in a PDF
// file with their header lines and the notebook's fonts embedded, page 1
// drawn as a headless paint of it draws it, a row taller than a page
// across printed slice by slice, the notebook unchanged, the question
// before printing pages across, and everything printing changed put back
// whatever ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/color.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "documentsupport/written.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment_fixture.h"
#include "notebook/filewriter.h"
#include "output/paginate.h"
#include "output/printstate.h"
#include "platform/surface.h"
#include "printing_fixture.h"
#include "support/ghostscript.h"

namespace {
constexpr int16_t kPrintWideDialog = 848;
constexpr int kPrintWideCancel = 2;
constexpr uint8_t kGrey = 0xC0;

// Whether every pixel of the rectangle of the surface has the value in
// each channel.
bool allOf(oSurface* surface, int left, int top, int right, int bottom, uint8_t value) {
  const oSurfacePixels px = oGetSurfacePixels(surface);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint8_t* p = px.data + y * px.stride + 4 * x;
      if (p[0] != value || p[1] != value || p[2] != value) return false;
    }
  return true;
}

// The first rows of the runs of adjacent rows.
std::vector<int> runStarts(const std::set<int>& rows) {
  std::vector<int> starts;
  for (int y : rows)
    if (!rows.count(y - 1)) starts.push_back(y);
  return starts;
}

// Rows of the page with a dark pixel.
std::set<int> inkRows(const RenderedPage& page) {
  std::set<int> rows;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint8_t* p = page.rgb.data() + (size_t(y) * page.width + x) * 3;
      if (std::min({p[0], p[1], p[2]}) < 128) {
        rows.insert(y);
        break;
      }
    }
  return rows;
}

std::set<int> inkRows(oSurface* surface) {
  const oSurfacePixels px = oGetSurfacePixels(surface);
  RenderedPage page;
  page.width = px.width;
  page.height = px.height;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      const uint8_t* p = px.data + y * px.stride + 4 * x;
      page.rgb.insert(page.rgb.end(), {p[2], p[1], p[0]});
    }
  return inkRows(page);
}

// The rows from top to below bottom, moved up by the distance.
std::set<int> rowsWithin(const std::set<int>& rows, int top, int bottom, int up = 0) {
  std::set<int> within;
  for (auto it = rows.lower_bound(top); it != rows.end() && *it < bottom; ++it) within.insert(*it - up);
  return within;
}

// Every row of one set lies within distance rows of one of the other's.
bool rowsAgree(const std::set<int>& a, const std::set<int>& b, int distance) {
  auto near = [distance](const std::set<int>& rows, int y) {
    const auto it = rows.lower_bound(y - distance);
    return it != rows.end() && *it <= y + distance;
  };
  return std::all_of(a.begin(), a.end(), [&](int y) { return near(b, y); }) &&
         std::all_of(b.begin(), b.end(), [&](int y) { return near(a, y); });
}

// A comment of two words that its writer set in the family, as the
// notebook's file keeps it.
std::string commentIn(const char* family, const char* first, const char* second) {
  tsts style = StyleAtSize(0);
  std::snprintf(style.spec.family, sizeof style.spec.family, "%s", family);
  eDxString* paragraph = Paragraph({eNewWord(first, 0, &style, 0), Space(), eNewWord(second, 0, &style, 0)});
  const std::string block = EncodedText(paragraph, "\n  ", &oWhite, false, false);
  delete paragraph;
  return "~Q\n" + block + "~p0\n0 ";
}

class PrintingANotebook : public PrintingTest {
 protected:
  // Three pages, cut by page breaks, whose header names the page; the
  // first begins with the declaration of x, the last ends with a remark
  // in DejaVu Sans (a family of the Font menu).
  FileView* openThreePages() {
    FileView* view = openNotebook("~V?v0 (x)~p0\n0 " + lines(2) + pageBreak() + lines(2, 3) + pageBreak() +
                                  lines(2, 5) + commentIn("DejaVu Sans", "Checked", "twice"));
    if (view) std::snprintf(view->notebook->prefs.printoutHeader, 100, "%s", "Notes ?p");
    return view;
  }
  std::string tool(const std::vector<std::string>& arguments) {
    std::string out;
    EXPECT_TRUE(RunTool(arguments, home.at("tool.log"), &out)) << out;
    return out;
  }
  // What printing changes, to compare before and after.
  struct Looks {
    uint8_t showIcons, graphIcons, printing, highlight;
    oCoord sixteenPoints, lineWidth, lineHeight;
    bool operator==(const Looks&) const = default;
  };
  // The three pages printed to "Notes.pdf" at 72 dots to the inch; false
  // with a test failure when the print fails.
  bool printThreePagesAt72Dots() {
    FileView* view = openThreePages();
    EXPECT_NE(view, nullptr);
    if (!view) return false;
    oPrintChoice choice = toFile("Notes.pdf");
    choice.resolution = 72;
    dialogs.scriptPrint(choice);
    const int16_t error = oPROTECT(PrintNotebook(view->notebook));
    EXPECT_EQ(error, 0);
    return error == 0;
  }
  // The page drawn by DrawOnePage on a letter paper's image at 72 dots to
  // the inch, grey before, its port at the one-inch margins, drawing for
  // output as the page loop does; the ports before are current again.
  static oSurface* drawnPage(int32_t page) {
    oGraphPort* const drawing = DrawPort;
    oMeasurePort* const measuring = SizePort;
    oSurface* surface = oNewSurface(612, 792);
    const oSurfacePixels px = oGetSurfacePixels(surface);
    std::memset(px.data, kGrey, static_cast<size_t>(px.stride) * px.height);
    oSurfacePixelsChanged(surface);
    PrinterPort port;
    port.internalport = surface;
    port.offset = {72, 72};
    port.size = {468, 648};
    port.portzone = port.clipzone = {0, 0, 468, 648, 0, 0};
    port.foreground = oBlack;
    port.background = oWhite;
    port.sixteenPoints = 16;
    port.onePoint = 1;
    EXPECT_EQ(oPROTECT({
                OutputDrawingFlags output;
                DrawOnePage(&port, page);
              }),
              0);
    mResetThePort();
    port.internalport = nullptr;
    DrawPort = drawing;
    SetSizePort(measuring ? measuring : ScreenMeasurePort());
    return surface;
  }
  static Looks looks(FileView* view) {
    const oZone z = (*Slot(view->notebook->theory, (*view->notebook->theory)->count - 1))->where;
    return {dShowIcons, gShowIcons, oDoingPrinting, hiliteon, SizePort ? SizePort->sixteenPoints : 0,
            z.right - z.left, z.bottom - z.top};
  }
};

TEST_F(PrintingANotebook, ThreePagesGoToAPDFFileWithTheirHeadersAndFonts) {
  FileView* view = openThreePages();
  ASSERT_NE(view, nullptr);
  dialogs.scriptPrint(toFile("Notes.pdf"));
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  const std::string pdf = home.at("Notes.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = tool({"pdfinfo", pdf});
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  const std::string second = tool({"pdftotext", "-f", "2", "-l", "2", "-layout", pdf, "-"});
  EXPECT_NE(second.find("Notes 2"), std::string::npos) << second;
  EXPECT_NE(second.find("1003"), std::string::npos) << second;
  EXPECT_NE(second.find("1004"), std::string::npos) << second;
  EXPECT_EQ(second.find("1001"), std::string::npos) << "page 1's lines are not on page 2";
  const std::string fonts = tool({"pdffonts", pdf});
  const struct {
    const char *name, *drawing;
  } embedded[] = {{"Nimbus", "the URW fonts of the lines"}, {"DejaVuSans", "DejaVu Sans of the remark"}};
  for (const auto& font : embedded)
    EXPECT_NE(fonts.find(font.name), std::string::npos) << font.drawing << ": " << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "all embedded: " << fonts;
  EXPECT_EQ(dialogs.printRequests.at(0).second.proposedFile,
            oGetBackend().desktopFolder() + "/Notes.pdf") << "the notebook's name on the desktop";
}

TEST_F(PrintingANotebook, PageOneOnPaperIsPageOnePaintedHeadless) {
  ASSERT_TRUE(printThreePagesAt72Dots());
  tool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", home.at("Notes.pdf"), home.at("page")});
  const RenderedPage paper = ReadPixmapFile(home.at("page.ppm"));
  ASSERT_EQ(paper.width, 612);

  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  oSurface* surface = drawnPage(1);
  const std::set<int> painted = inkRows(surface);
  oDisposeSurface(surface);
  ASSERT_FALSE(painted.empty());
  EXPECT_TRUE(rowsAgree(inkRows(paper), painted, 1));
}

// Letter paper at 72 dots: the page is 468 points wide from the left
// margin at 72, its lines start 16 points below the top margin at 72, its
// height the distance to the next page's top.
TEST_F(PrintingANotebook, APageIsDrawnInItsAreaAndWhiteBelowItsClipHeight) {
  ASSERT_TRUE(printThreePagesAt72Dots());
  ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  oSurface* whole = drawnPage(1);
  const int bottom = 72 + 16 + pageRows[1].vertoffset - pageRows[0].vertoffset;
  EXPECT_TRUE(allOf(whole, 0, 0, 72, 792, kGrey)) << "the left margin untouched";
  const std::set<int> ink = inkRows(whole);
  oDisposeSurface(whole);
  ASSERT_FALSE(ink.empty());
  EXPECT_LT(*ink.rbegin(), bottom) << "the next page's lines are not drawn below the page";
  const std::vector<int> lines = runStarts(ink);
  ASSERT_GE(lines.size(), 3u) << "the header and the lines";

  // The page clipped above its last line.
  pageRows[0].cliphere = lines.back() - 72 - 16;
  oSurface* clipped = drawnPage(1);
  EXPECT_TRUE(allOf(clipped, 72, lines.back(), 540, bottom, 0xFF)) << "white below the clip height";
  const std::vector<int> shown = runStarts(inkRows(clipped));
  oDisposeSurface(clipped);
  EXPECT_EQ(shown, std::vector<int>(lines.begin(), lines.end() - 1)) << "the lines above it as before";
}

// Pages across at 72 dots on a page 26 points high: below the header's 16
// points each page holds a slice of 10 points of the first line, which is
// taller; the second page goes on where the first stopped. The pages are
// painted headless on a port taller than a page, and printed.
TEST_F(PrintingANotebook, ARowTallerThanAPageAcrossIsPrintedSliceBySlice) {
  FileView* view = openNotebook(lines(2));
  ASSERT_NE(view, nullptr);
  view->notebook->prefs.printHoriz = 1;
  SetPrintStyle();
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  oSurface* whole = drawnPage(1);
  const std::set<int> line = inkRows(whole);
  oDisposeSurface(whole);
  constexpr int kSliceTop = 72 + 16, kSlice = 10;
  ASSERT_FALSE(rowsWithin(line, kSliceTop + kSlice, kSliceTop + 2 * kSlice).empty())
      << "the line is taller than a slice";

  setUpPage(468, 26);
  oPrintChoice choice = toFile("Tall.pdf");
  choice.resolution = 72;
  dialogs.scriptPrint(choice);
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  ASSERT_EQ(oPROTECT(PrecalcDoc()), 0);
  for (int page = 1; page <= 2; ++page) {
    oSurface* surface = drawnPage(page);
    const std::set<int> painted = rowsWithin(inkRows(surface), kSliceTop, 792);
    oDisposeSurface(surface);
    ASSERT_FALSE(painted.empty()) << page;
    EXPECT_LT(*painted.rbegin(), kSliceTop + kSlice) << "no ink past the slice of page " << page;
    const int top = kSliceTop + (page - 1) * kSlice;
    EXPECT_TRUE(rowsAgree(painted, rowsWithin(line, top, top + kSlice, top - kSliceTop), 1))
        << "page " << page << " holds the line's rows from " << top;
    const std::string number = std::to_string(page);
    tool({"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", home.at("Tall.pdf"), home.at("tall")});
    const std::set<int> paper = rowsWithin(inkRows(ReadPixmapFile(home.at("tall.ppm"))), kSliceTop, 792);
    EXPECT_TRUE(rowsAgree(paper, painted, 1)) << "page " << page << " on paper";
  }
}

TEST_F(PrintingANotebook, APrintedNotebookIsUnchanged) {
  FileView* view = openThreePages();
  ASSERT_NE(view, nullptr);
  const std::string before = WrittenText([&] { WriteOutFile(nullptr, view->notebook); });
  dialogs.scriptPrint(toFile("Notes.pdf"));
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  EXPECT_EQ(view->notebook->changed, 0);
  EXPECT_EQ(WrittenText([&] { WriteOutFile(nullptr, view->notebook); }), before);
  EXPECT_EQ(oPageSetupRun, 1) << "the markers paginate again after a print";
}

TEST_F(PrintingANotebook, WiderThanAPageAcrossAsksFirstAndCancelPrintsNothing) {
  FileView* view = openNotebook(wideLine(1));
  ASSERT_NE(view, nullptr);
  view->notebook->prefs.printHoriz = 1;
  setUpPage(widest(view) * 2 / 5, 600);
  dialogs.scriptPrint(toFile("Wide.pdf"));
  dialogs.script({kPrintWideDialog, nullptr, kPrintWideCancel});
  const Looks before = looks(view);
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().first, kPrintWideDialog);
  EXPECT_NE(dialogs.shown.back().second.text[3].find(" 3 pages"), std::string::npos)
      << dialogs.shown.back().second.text[3];
  EXPECT_FALSE(std::filesystem::exists(home.at("Wide.pdf")));
  EXPECT_EQ(looks(view), before);
}

TEST_F(PrintingANotebook, ARefusedDialogOrAnErrorLeavesTheNotebookAsItWas) {
  FileView* view = openThreePages();
  ASSERT_NE(view, nullptr);
  const Looks before = looks(view);
  dialogs.scriptPrint(std::nullopt);
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  EXPECT_EQ(looks(view), before) << "after a refused dialog";
  EXPECT_TRUE(dialogs.statusShown.empty());
  setUpPage(300, 10);
  dialogs.scriptPrint(toFile("Small.pdf"));
  EXPECT_EQ(oPROTECT(PrintNotebook(view->notebook)), kErrPageTooSmall);
  EXPECT_EQ(looks(view), before) << "after an error";
  EXPECT_FALSE(std::filesystem::exists(home.at("Small.pdf")));
}

TEST_F(PrintingANotebook, PostScriptHoldsTheThreePages) {
  FileView* view = openThreePages();
  ASSERT_NE(view, nullptr);
  dialogs.scriptPrint(toFile("Notes.ps", oPrintFormat::postscript));
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  const std::string ps = ReadFile(home.at("Notes.ps"));
  EXPECT_NE(ps.find("%%Pages: 3"), std::string::npos);
  const RenderedPage first = RenderPostScript(home.at("Notes.ps"), true);
  EXPECT_EQ(first.width, 612);
}
}  // namespace
