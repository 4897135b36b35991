#include "output/pagemarkers.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/color.h"
#include "base/error.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "output/copy.h"
#include "output/pagecut.h"
#include "output/paginate.h"
#include "output/printing.h"
#include "output/printstate.h"

namespace {
constexpr int32_t kPageNumberText = 603;
constexpr int32_t kNarrowestPage = 100, kWidestPage = 25000, kFallbackPageWidth = 600;
// The page numbers stand this many times 16 points left of the view's
// right edge.
constexpr oCoord kNumbersFromRight = 6;

// The view is the draw and size port while markers are drawn or
// measured, so that the layout units are the screen's; the ports before
// come back after.
class OnTheView {
 public:
  explicit OnTheView(FileView* view) : draw(DrawPort), size(SizePort) { SetDrawPort(view); }
  ~OnTheView() {
    DrawPort = draw;
    SetSizePort(size ? size : ScreenMeasurePort());
  }
  OnTheView(const OnTheView&) = delete;
  OnTheView& operator=(const OnTheView&) = delete;

 private:
  oGraphPort* draw;
  oMeasurePort* size;
};

bool showsPageBreaks(const FileView* view) { return view->notebook && view->notebook->prefs.printShowPageBreaks; }

// The left edge of the main theory in the view, which draws it 8 points
// in (the layout units of the view).
oCoord theoryLeft() { return dEight; }

// The ticks inverted inside the clip: at each page width from the main
// theory's left edge, dFour down from the view's top and up from its
// bottom. They stand as far apart as when they were shown.
void invertTicks(FileView* view, const oZone& clip) {
  const int64_t width = std::max(1, view->pageMarks.tickWidth), left = theoryLeft();
  const oZone& z = view->portzone;
  const int64_t firstColumn = std::max<int64_t>(1, (width - left - 1) / width);
  const int64_t column = std::max(firstColumn, (z.left - left) / width);
  view->clipToZone(&clip);
  view->startGhostLine(dQuarter);
  for (int64_t x = width * column + left; x < z.right; x += width) {
    const auto at = static_cast<oCoord>(x);
    view->moveTo(at, z.top);
    view->lineTo(at, z.top + dFour);
    view->moveTo(at, z.bottom);
    view->lineTo(at, z.bottom - dFour);
  }
  view->endLine();
  view->clipToZone(nullptr);
}

void lineAcross(FileView* view, oCoord y, const oColor& color, oLineStyle style) {
  const oZone& z = view->portzone;
  view->startDeluxeLine(dOne, &color, style, 1);
  view->moveTo(z.left, y);
  view->lineTo(z.right, y);
  view->endLine();
}

void pageNumber(FileView* view, int32_t page, oCoord y) {
  const char* format = oGetString(kPageNumberText);
  char text[64];
  std::snprintf(text, sizeof text, format ? format : "%d", static_cast<int>(page));
  view->drawDeluxeString(text, dTinyFont, view->portzone.right - kNumbersFromRight * oScreenSixteenPoints, y, &oBlack,
                         1);
}

// Where the numbers of a cut's pages stand, for the view's right edge.
oZone numbersZone(const PageCut& cut, oCoord right) {
  return {right - kNumbersFromRight * oScreenSixteenPoints, cut.line - oScreenSixteenPoints - oScreenSixteenPoints / 4,
          right, cut.line + oScreenSixteenPoints + 2 * oScreenSixteenPoints / 3, 0, 0};
}

void drawCuts(FileView* view, const oZone& clip) {
  const PageMarks& marks = view->pageMarks;
  if (marks.cuts.empty()) return;
  const oZone& z = view->portzone;
  view->clipToZone(&clip);
  for (const PageCut& cut : marks.cuts) {
    if (cut.line < z.top || cut.line > z.bottom) continue;
    lineAcross(view, cut.line, oBlack, oSolid);
    pageNumber(view, cut.page + 1, cut.line - oScreenSixteenPoints / 4);
    pageNumber(view, cut.page + 2, cut.line + 2 * oScreenSixteenPoints / 3);
    lineAcross(view, cut.fullPage, oRed, oDotted);
  }
  view->startDeluxeLine(dOne, &oBlack, oDashed, 1);
  view->moveTo(marks.pageEdge, z.top);
  view->lineTo(marks.pageEdge, z.bottom);
  view->endLine();
  view->clipToZone(nullptr);
}

// The cuts of the last pagination in the view's coordinates: for each
// page but the last that names its last object, below that object (or
// where a comment's lines or a graph were cut), with the full page's end
// after the cut before.
std::vector<PageCut> cutsOfThePagination() {
  std::vector<PageCut> cuts;
  const oCoord fullPage =
      static_cast<oCoord>(static_cast<int64_t>(PageHeight) * oScreenSixteenPoints / PageSixteenPoints);
  oCoord previous = 0;
  for (int32_t r = 0; r + 1 < totalPageRows; ++r) {
    const pageRow& row = pageRows[r];
    if (!row.lastobj || row.lastlinenum < 0 || row.estlastcoord < 0) continue;
    oZone g = {};
    GetGlobalCoords(row.lastobj, &g);
    oOffsetZone(&g, dEight, dEight);
    oCoord y = g.bottom;
    if (row.lastlinenum != 0)
      y = g.top + MeasureLinesBefore(row.lastobj, row.lastlinenum);
    else if (row.estlastcoord != 0)
      y = g.top + static_cast<oCoord>(static_cast<int64_t>(row.estlastcoord) * oScreenSixteenPoints / PageSixteenPoints);
    y -= dOne;
    cuts.push_back({r, y, std::max(y, previous + fullPage)});
    previous = y;
  }
  return cuts;
}

// Set while the markers paginate; afterwards the notebook is laid out for
// the screen again with the screen's icons, unless the pagination itself
// did so.
class MarkerPagination {
 public:
  MarkerPagination() { inPageBreakComp = 1; }
  ~MarkerPagination() {
    inPageBreakComp = 0;
    if (!laidOutForTheScreen && oPROTECT(LayOutNotebookForTheScreen())) oDropError();
  }
  MarkerPagination(const MarkerPagination&) = delete;
  MarkerPagination& operator=(const MarkerPagination&) = delete;

  bool laidOutForTheScreen = false;
};

// The notebook (the active one) paginated as it prints, and the cuts of
// its pages. Pages across cut nowhere inside rows: no cut shows.
PageMarks paginatedMarks(FileView* view) {
  PageMarks marks;
  marks.computed = 1;
  MarkerPagination pagination;
  const bool across = ActiveNotebook->prefs.printHoriz == 1;
  if (across) PrecalcDoc();
  else NewPrecalcDoc();
  pagination.laidOutForTheScreen = !across;
  const OnTheView onTheView(view);
  if (!across) marks.cuts = cutsOfThePagination();
  marks.pageEdge = theoryLeft() + MarkedPageWidth();
  return marks;
}

// The marks of every view of the notebook become these; a view whose
// marks change is painted again.
void showMarks(Notebook* notebook, const PageMarks& marks) {
  for (int32_t i = 0; i < notebook->nviews; ++i) {
    auto* view = dynamic_cast<FileView*>(notebook->views[i]);
    if (!view) continue;
    const bool moved = view->pageMarks.cuts != marks.cuts || view->pageMarks.pageEdge != marks.pageEdge;
    view->pageMarks.computed = 1;
    view->pageMarks.cuts = marks.cuts;
    view->pageMarks.pageEdge = marks.pageEdge;
    if (!moved) continue;
    view->pageMarks.numbersRight = view->portzone.right;
    view->invalidate(nullptr);
  }
}

// A page set-up (or a print) makes every view's marks due.
void takeInThePageSetup() {
  if (!oPageSetupRun) return;
  oPageSetupRun = 0;
  for (NotebookView* v = NBViewList; v; v = v->nextView)
    if (auto* view = dynamic_cast<FileView*>(v)) view->pageMarks.computed = 0;
}

// Paginates the view's notebook again when its marks are due. An error
// of the pagination is dropped: the print command tells it.
void computeMarksWhenDue(FileView* view) {
  Notebook* notebook = view->notebook;
  takeInThePageSetup();
  if (view->pageMarks.computed && !notebook->changedPrintDraw) return;
  PageMarks marks;
  {
    std::optional<ActiveForAWhile> active;
    if (notebook != ActiveNotebook) active.emplace(notebook);
    if (oPROTECT(marks = paginatedMarks(view))) {
      oDropError();
      marks = PageMarks{};
      marks.computed = 1;
    }
  }
  notebook->changedPrintDraw = 0;
  showMarks(notebook, marks);
}

// After the view scrolled sideways the page numbers belong beside its new
// right edge: both places are painted again.
void moveNumbersWithTheView(FileView* view) {
  PageMarks& marks = view->pageMarks;
  const oCoord right = view->portzone.right;
  if (marks.numbersRight == right) return;
  for (const PageCut& cut : marks.cuts) {
    const oZone was = numbersZone(cut, marks.numbersRight), now = numbersZone(cut, right);
    view->invalidate(&was);
    view->invalidate(&now);
  }
  marks.numbersRight = right;
}
}  // namespace

int32_t MarkedPageWidth() {
  const auto outside = [] { return PageWidthScreenUnits < kNarrowestPage || PageWidthScreenUnits > kWidestPage; };
  if (outside() && oPROTECT(PrecalcPrinting())) oDropError();
  if (outside()) PageWidthScreenUnits = PageWidth = kFallbackPageWidth;
  return PageWidthScreenUnits;
}

void HilitePageMarkers(FileView* view, bool show) {
  if (view->pageMarkersShown == show) return;
  view->pageMarkersShown = show;
  if (!view->notebook) return;
  if (show) view->pageMarks.tickWidth = MarkedPageWidth();
  {
    const OnTheView onTheView(view);
    invertTicks(view, view->portzone);
  }
  PreparePageMarkers(view);
  if (show && showsPageBreaks(view)) moveNumbersWithTheView(view);
}

void PreparePageMarkers(FileView* view) {
  if (view->notebook && showsPageBreaks(view) && !oInSpankBaby) computeMarksWhenDue(view);
}

void DrawPageMarkers(FileView* view, const oZone* zone) {
  if (!view->notebook) return;
  const OnTheView onTheView(view);
  if (showsPageBreaks(view)) drawCuts(view, *zone);
  if (view->pageMarkersShown) invertTicks(view, *zone);
}

void RepaintPageMarkers() {
  for (NotebookView* v = NBViewList; v; v = v->nextView)
    if (auto* view = dynamic_cast<FileView*>(v); view && showsPageBreaks(view)) view->invalidate(nullptr);
}
