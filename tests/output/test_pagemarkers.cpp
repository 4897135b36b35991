// The page markers of a notebook window, as the main loop paints it: each
// cut of a three-page notebook with its black line, the numbers of the
// pages on either side, the dotted red line where the full page ends and
// the dashed page edge; the ticks a page width apart, inverted; a first
// paint, a repaint and a scroll there and back showing the same pixels;
// the marks following a landscape page set-up and a print, and the
// markers' pagination leaving the screen's layout as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/pagemarkers.h"
#include "output/printstate.h"
#include "platform/surface.h"
#include "printing_fixture.h"
#include "shell/events.h"

namespace {
// A window 700 pixels wide and 780 high, so that the page's width (468
// points of the letter page with inch margins) and its height (648 less
// the header's 16) show.
const std::string kTallWindow = "20 20 800 720";
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;
constexpr oCoord kPageWidth = 468, kPageHeight = 632;

class PageMarkers : public PrintingTest {
 protected:
  // The notebook opened in the tall window and painted as the main loop
  // paints it.
  FileView* open(const std::string& props, const std::string& leaf = "Notes.vsk") {
    view = openNotebook(props, leaf, kTallWindow);
    if (view) repaint();
    return view;
  }
  // Three pages cut by page breaks.
  FileView* openThreePages(const std::string& leaf = "Notes.vsk") {
    return open("~V?v0 (x)~p0\n0 " + lines(2) + pageBreak() + lines(2, 3) + pageBreak() + lines(2, 5), leaf);
  }
  // The update events, as the main loop of the program in front takes them.
  static void repaint() {
    mWeAreInFront = 1;
    while (mGetNextImportantEvent(1u << kUpdateEvent)) mUpdateEvent(mTheEvent->window);
    mWeAreInFront = 0;
  }
  oSurface* store() const {
    return oGetBackend().windowStore(oGetBackend().platformWindowOf(static_cast<oWindow*>(view->parent)));
  }
  std::vector<uint8_t> pixels() const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    return {px.data, px.data + static_cast<size_t>(px.stride) * px.height};
  }
  // The pixel at a point of the view, 0xRRGGBB.
  uint32_t at(oCoord x, oCoord y) const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    const uint8_t* p = px.data + static_cast<ptrdiff_t>(y + view->offset.y) * px.stride + 4 * (x + view->offset.x);
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }
  // The pixels of a row of the view between two columns that are not white.
  int inkAlong(oCoord y, oCoord from, oCoord to, uint32_t colour) const {
    int n = 0;
    for (oCoord x = from; x < to; ++x) n += at(x, y) == colour;
    return n;
  }
  int inkIn(const oZone& z) const {
    int n = 0;
    for (oCoord y = z.top; y < z.bottom; ++y)
      for (oCoord x = z.left; x < z.right; ++x) n += at(x, y) != kWhite;
    return n;
  }
  // The view draws the notebook 8 points in.
  static oCoord theoryLeft() { return 8; }
  // The prop's laid-out zone in the view.
  static oZone shownZone(Obj** prop) {
    SettWhere(prop);
    return tWhere;
  }
  Obj** prop(int32_t i) const { return Slot(view->notebook->theory, FirstProp(view->notebook->theory) + i); }

  FileView* view = nullptr;
};

TEST_F(PageMarkers, EachCutShowsItsLineThePagesOnEitherSideTheFullPageAndThePageEdge) {
  ASSERT_NE(openThreePages(), nullptr);
  const oZone& z = view->portzone;
  ASSERT_GT(z.bottom, kPageHeight + 40) << "the view is tall enough";
  ASSERT_GT(z.right, theoryLeft() + kPageWidth) << "and wide enough";
  const std::vector<PageCut>& cuts = view->pageMarks.cuts;
  ASSERT_EQ(cuts.size(), 2u);
  // The page breaks are the props 3 and 6; each ends its page, a point
  // above its bottom.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cuts[i].page, i);
    EXPECT_EQ(cuts[i].line, shownZone(prop(3 + 3 * i)).bottom - 1) << "cut " << i;
  }
  EXPECT_EQ(cuts[0].fullPage, kPageHeight) << "a page's height from the top";
  EXPECT_EQ(cuts[1].fullPage, cuts[0].line + kPageHeight) << "and from the cut before";

  const oCoord numbers = z.right - 6 * 16;
  for (const PageCut& cut : cuts) {
    SCOPED_TRACE(cut.line);
    EXPECT_EQ(inkAlong(cut.line, z.left, numbers, kBlack), numbers - z.left) << "black across";
    EXPECT_GT(inkIn({numbers, cut.line - 14, z.right, cut.line - 1, 0, 0}), 20) << "the page above, named";
    EXPECT_GT(inkIn({numbers, cut.line + 2, z.right, cut.line + 14, 0, 0}), 20) << "the page below, named";
    EXPECT_EQ(inkIn({numbers - 40, cut.line - 14, numbers, cut.line - 1, 0, 0}), 0) << "from 6 × 16 points in";
    const int red = inkAlong(cut.fullPage, z.left, z.right, kRed);
    EXPECT_GT(red, (z.right - z.left) / 2 - 8) << "dotted red: every other pixel";
    EXPECT_LT(red, (z.right - z.left) / 2 + 8);
  }
  const oCoord edge = theoryLeft() + kPageWidth;
  EXPECT_EQ(view->pageMarks.pageEdge, edge);
  int dark = 0, light = 0;
  for (oCoord y = z.top + 8; y < cuts[1].fullPage - 8; ++y) (at(edge, y) == kBlack ? dark : light) += 1;
  EXPECT_GT(dark, 100) << "the page's edge, dashed";
  EXPECT_GT(light, 100);
}

// The first tick stands on the dashed page edge: drawn inverted, its
// pixels differ from the edge's, and nowhere else.
TEST_F(PageMarkers, TicksStandAPageWidthApartAndDrawnTwiceLeaveThePixels) {
  ASSERT_NE(openThreePages(), nullptr);
  const oZone& z = view->portzone;
  const oCoord tick = theoryLeft() + kPageWidth;
  ASSERT_EQ(view->pageMarkersShown, 1);
  const std::vector<uint8_t> shown = pixels();
  std::vector<uint32_t> edge;
  for (oCoord y = z.top; y < z.bottom; ++y) edge.push_back(at(tick, y));

  HilitePageMarkers(view, false);
  EXPECT_EQ(view->pageMarkersShown, 0);
  std::vector<oCoord> inverted;
  for (oCoord y = z.top; y < z.bottom; ++y)
    if (at(tick, y) != edge[y - z.top]) {
      inverted.push_back(y);
      EXPECT_EQ(at(tick, y), edge[y - z.top] ^ 0xFFFFFF) << y;
    }
  const std::vector<oCoord> fourPointsIn = {z.top, z.top + 1, z.top + 2, z.top + 3, z.top + 4,
                                            z.bottom - 4, z.bottom - 3, z.bottom - 2, z.bottom - 1};
  EXPECT_EQ(inverted, fourPointsIn) << "4 points from the top and from the bottom";
  HilitePageMarkers(view, true);
  EXPECT_EQ(pixels(), shown) << "drawn twice, the pixels as they were";

  view->notebook->changedPrintDraw = 1;
  HilitePageMarkers(view, true);
  EXPECT_EQ(pixels(), shown) << "an unchanged state draws nothing";
  EXPECT_EQ(view->notebook->changedPrintDraw, 1) << "and paginates nothing";
}

TEST_F(PageMarkers, AFirstPaintARepaintAndAScrollThereAndBackShowTheSamePixels) {
  ASSERT_NE(open("~V?v0 (x)~p0\n0 " + lines(150)), nullptr);
  ASSERT_GE(view->pageMarks.cuts.size(), 3u);
  const std::vector<uint8_t> first = pixels();
  view->invalidate(nullptr);
  repaint();
  EXPECT_EQ(pixels(), first) << "a whole repaint";
  const oCoord cut = view->pageMarks.cuts[0].line;
  const oZone across = {0, cut - 9, 300, cut + 11, 0, 0};
  view->invalidate(&across);
  repaint();
  EXPECT_EQ(pixels(), first) << "a repaint across the cut";

  view->versb->scrollBy(7);
  const std::vector<uint8_t> scrolled = pixels();
  view->invalidate(nullptr);
  repaint();
  EXPECT_EQ(pixels(), scrolled) << "scrolled, as a repaint shows it";
  view->versb->scrollBy(-7);
  EXPECT_EQ(pixels(), first) << "and back";
}

TEST_F(PageMarkers, AWindowWhoseNotebookIsNotActiveShowsItsOwnCuts) {
  FileView* three = openThreePages("Three.vsk");
  ASSERT_NE(three, nullptr);
  const std::vector<PageCut> cuts = three->pageMarks.cuts;
  ASSERT_EQ(cuts.size(), 2u);
  ASSERT_NE(open("~V?v0 (x)~p0\n0 " + lines(150), "Long.vsk"), nullptr);
  ASSERT_EQ(ActiveNotebook, view->notebook);
  three->notebook->changedPrintDraw = 1;
  three->invalidate(nullptr);
  repaint();
  EXPECT_EQ(three->pageMarks.cuts, cuts);
  EXPECT_EQ(ActiveNotebook, view->notebook) << "the active notebook stays";
  EXPECT_GE(view->pageMarks.cuts.size(), 3u);
}

TEST_F(PageMarkers, ALandscapePageSetUpMovesThem) {
  ASSERT_NE(openThreePages(), nullptr);
  const PageMarks portrait = view->pageMarks;
  ASSERT_EQ(portrait.pageEdge, theoryLeft() + kPageWidth);
  ASSERT_EQ(setUpPage(648, 468, true), 0);
  repaint();
  const PageMarks& landscape = view->pageMarks;
  EXPECT_EQ(landscape.pageEdge, theoryLeft() + 648);
  ASSERT_EQ(landscape.cuts.size(), 2u);
  EXPECT_EQ(landscape.cuts[0].line, portrait.cuts[0].line);
  EXPECT_EQ(landscape.cuts[0].fullPage, 468 - 16);
  EXPECT_GT(inkAlong(468 - 16, 0, 400, kRed), 150) << "the dotted line moved up";
  EXPECT_EQ(inkAlong(kPageHeight, 0, 400, kRed), 0);
}

// The print is at 300 dots to the inch: its page is 2,700 units high, less
// the header's 67, which are 628 pixels on the screen.
TEST_F(PageMarkers, APrintMakesThemPaginateAgain) {
  ASSERT_NE(openThreePages(), nullptr);
  ASSERT_EQ(view->pageMarks.cuts.at(0).fullPage, kPageHeight);
  dialogs.scriptPrint(toFile("Notes.pdf"));
  ASSERT_EQ(oPROTECT(PrintNotebook(view->notebook)), 0);
  repaint();


  ASSERT_EQ(view->pageMarks.cuts.size(), 2u);
  EXPECT_EQ(view->pageMarks.cuts[0].fullPage, 628);
}

TEST_F(PageMarkers, ThePaginationLeavesTheScreensLayoutAndIcons) {
  struct Case {
    const char* what;
    int32_t showIcons;
    uint8_t printHoriz;
  };
  for (const Case& c : {Case{"icons on the screen only", 2, 0}, Case{"pages across at 300 dots", 3, 1}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(openThreePages(std::string(c.what) + ".vsk"), nullptr);
    view->notebook->prefs.showIcons = c.showIcons;
    view->notebook->prefs.printHoriz = c.printHoriz;
    oPrintChoice choice = toFile("Notes.pdf");
    choice.resolution = 300;
    dialogs.scriptPrint(choice);
    ASSERT_TRUE(oDoPrintingDialog(true, ""));
    LayOutNotebookForTheScreen();
    const oZone before = shownZone(prop(4));
    const uint8_t icons = dShowIcons;
    view->notebook->changedPrintDraw = 1;
    HilitePageMarkers(view, false);
    EXPECT_EQ(view->notebook->changedPrintDraw, 0) << "paginated";
    EXPECT_EQ(dShowIcons, icons);
    const oZone after = shownZone(prop(4));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    if (c.printHoriz) EXPECT_TRUE(view->pageMarks.cuts.empty()) << "pages across cut between rows only";
  }
}

TEST_F(PageMarkers, APageWidthOutOfRangeBecomes600) {
  PageWidthScreenUnits = 0;
  EXPECT_EQ(MarkedPageWidth(), kPageWidth) << "the page metrics computed";
  ASSERT_EQ(setUpPage(90, 600), 0);
  EXPECT_EQ(PageWidthScreenUnits, 90);
  EXPECT_EQ(MarkedPageWidth(), 600);
  EXPECT_EQ(PageWidth, 600);
}
}  // namespace
