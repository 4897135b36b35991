/*
 * Turns the active notebook into a table of page rows and sets up single pages from it for
 * drawing. The page metrics are read first, then the main theory is laid out at the page's
 * resolution, and only then is it cut, since the cuts compare laid-out positions with PageHeight.
 * Pages across are cut by the loop here; in normal mode NewPaginate does the cutting. The steps
 * pass their results on through globals, so their order matters.
 */
#include "output/paginate.h"

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "base/port.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"
#include "output/notebookfonts.h"
#include "output/pagecut.h"
#include "output/printsession.h"
#include "output/printstate.h"

int32_t PageWidth = 0, PageHeight = 0, PageSixteenPoints = 16;
oZone paperBounds = {};
oPoint PSShiftForMargins = {0, 0};
std::vector<pageRow> pageRows;
int32_t totalPageRows = 0;
int32_t thispage = 0, nextpage = 0, vpageno = 0, hpageno = 0, horoffset = 0, totalpageno = 0, totalpages = 0,
        maxpagesacross = 1;
int32_t vertoffset = 0, cliphere = 0;
uint8_t inPageBreakComp = 0, precalcOnce = 0, oldPrintStyle = 0;
int headerfontix = 0;

namespace {
constexpr int16_t kErrPageBreakInRow = 13342;
constexpr uint8_t kPageBreakType = 'B';
constexpr uint8_t kContinuationLevel = 255;

int32_t propCount() { return (*MainTheory)->count; }

Obj** prop(int32_t i) { return Slot(MainTheory, i); }

// The top of prop i of the main theory, or its bottom past the last prop.
int32_t VertPos(int32_t i) {
  // The whole height stands in past the end, so the last row is measured by the same subtraction
  // as the others.
  if (i >= propCount()) return (*MainTheory)->where.bottom - (*MainTheory)->where.top;
  return (*prop(i))->where.top;
}

bool isPageBreak(int32_t i) { return i < propCount() && (*prop(i))->type == kPageBreakType; }

// The strip from thispage: whole outline rows that fit a page, up to and
// with a page break; a row taller than a page is a strip by itself.
void CutAStrip() {
  nextpage = thispage;
  if (thispage >= propCount()) return;
  int32_t r = thispage;
  do {
    r = NextPropRow(MainTheory, nextpage);
    // A row that brings the height to exactly PageHeight is left for the next strip. With
    // PageHeight 700 and rows ending at 300, 650 and 900, the strip takes the first two.
    if (VertPos(r) - VertPos(thispage) >= PageHeight) break;
    const bool pageBreak = isPageBreak(nextpage);
    nextpage = r;
    if (pageBreak) break;
  } while (r < propCount());
  // The first row alone was too tall; taking it anyway keeps Paginate moving, and PaginateStrip
  // slices it.
  if (nextpage == thispage) nextpage = NextPropRow(MainTheory, thispage);
}

// 13342 after exposing and selecting a page break that shares a row.
[[noreturn]] void refusePageBreak(Obj** pagebreak) {
  ZeroTheSel();
  ExposeAndSelectThis(pagebreak);
  oError(kErrPageBreakInRow);
}

// The strip's height: its lowest bottom less its first prop's top.
int32_t CalcStripHeight() {
  int32_t bottom = 0;
  for (int32_t i = thispage; i < nextpage && i < propCount(); ++i) {
    const Obj* p = *prop(i);
    if (p->hidden) continue;
    if (p->type == kPageBreakType && p->level == kContinuationLevel) refusePageBreak(prop(i));
    bottom = std::max(bottom, p->where.bottom);
  }
  return thispage < propCount() ? bottom - VertPos(thispage) : bottom;
}

// Whether a shown prop of the strip reaches right of x.
bool AnyPastHere(int32_t x) {
  const int32_t left = (*MainTheory)->where.left;
  for (int32_t i = thispage; i < nextpage && i < propCount(); ++i) {
    const Obj* p = *prop(i);
    if (!p->hidden && p->where.right + left > x) return true;
  }
  return false;
}

// Counts the pages side by side of a row of the strip.
void PaginatePagesAcross() {
  horoffset = 0;
  hpageno = 0;
  // A prop ending exactly on a page's edge needs no further page. With PageWidth 600 and a right
  // edge at 1300 the test holds at 600 and 1200, giving three pages. PrecalcPrinting's check that
  // the width is at least 1 is what lets this end.
  while (AnyPastHere(horoffset + PageWidth)) {
    horoffset += PageWidth;
    ++hpageno;
    ++totalpageno;
  }
  ++totalpageno;
}

// One row of the table for each page-high slice of the strip, each
// counting its pages across.
void PaginateStrip(int32_t height) {
  while (height > 0) {
    const int32_t slice = std::min(height, PageHeight);
    // Keeps an entry free beyond this row for the closing row; a table of 1 grows to 4, then 10.
    // The row reference is taken afterwards because resizing can move the entries.
    if (vpageno + 1 >= static_cast<int32_t>(pageRows.size())) pageRows.resize(2 * pageRows.size() + 2);
    pageRow& row = pageRows[vpageno];
    row = pageRow{};
    row.firstprop = thispage;
    row.pageno = totalpageno;
    row.vertoffset = vertoffset;
    PaginatePagesAcross();
    height -= slice;
    vertoffset += slice;
    ++vpageno;
  }
}

void Paginate() {
  // The closing row needs an entry even when no strip gives a row.
  if (pageRows.empty()) pageRows.resize(1);
  thispage = FirstProp(MainTheory);
  vertoffset = totalpageno = vpageno = 0;
  for (;;) {
    CutAStrip();
    PaginateStrip(CalcStripHeight());
    if (nextpage >= propCount()) break;
    thispage = nextpage;
  }
  totalPageRows = vpageno;
  pageRows[vpageno] = pageRow{};
  pageRows[vpageno].firstprop = nextpage;
  pageRows[vpageno].pageno = totalpageno;
  pageRows[vpageno].vertoffset = vertoffset;
}

// The fonts of the printout and the header's font, after a pagination.
void finishPagination() {
  totalpages = totalpageno;
  if (!inPageBreakComp) CollectNotebookFonts();
  headerfontix = dPlain[2];
}
}  // namespace

int32_t PageSixteenPointsAt(int32_t resolution) {
  // Sixteen points are 2/9 of an inch, and the 4 rounds to the nearest unit: 300 gives 604 / 9 =
  // 67, 72 gives 16.
  const int32_t units = (2 * resolution + 4) / 9;
  return units == 0 ? 16 : units;
}

bool PrecalcPrinting() {
  oPoint size = {};
  int32_t resolution = 0;
  bool isPostScript = false, ok = false;
  oGetPrinterInfo(true, &size, &resolution, &paperBounds, &isPostScript, &ok, nullptr);
  if (size.x < 1 || size.y < 1) oError(kErrPageTooSmall);
  PageSixteenPoints = PageSixteenPointsAt(resolution);
  PageWidth = size.x;
  PageWidthScreenUnits = static_cast<int32_t>(static_cast<int64_t>(PageWidth) * oScreenSixteenPoints / PageSixteenPoints);
  PageHeight = size.y - PageSixteenPoints;
  // The header band is already taken off, so a page no taller than the band is refused too.
  if (PageHeight < 1) oError(kErrPageTooSmall);
  return isPostScript;
}

namespace {
// The active notebook's main theory laid out afresh at the resolution with
// the icon flags given; the size port before stays.
void layOutWithIcons(int32_t sixteenPoints, bool showIcons, bool graphIcons) {
  Prefs& prefs = ActiveNotebook->prefs;
  const std::unique_ptr<oMeasurePort> port(oNewMeasurePort(sixteenPoints, 0));
  oMeasurePort* const before = SizePort;
  SetUpdatePrefs(&prefs);
  dShowIcons = showIcons;
  gShowIcons = graphIcons;
  SetSizePort(port.get());
  if (inPageBreakComp) DeSizeNotebookKeepCaches(ActiveNotebook);
  else DeSizeNotebook(ActiveNotebook);
  SizeTree(MainTheory, 0);
  // The port made above is destroyed on return, so SizePort must not be left pointing to it. The
  // icon flags, unlike the port, stay as set here.
  SetSizePort(before ? before : ScreenMeasurePort());
}
}  // namespace

void LayOutNotebookAt(int32_t sixteenPoints) {
  const int32_t icons = ActiveNotebook->prefs.showIcons;
  layOutWithIcons(sixteenPoints, (icons & 1) != 0, (icons & 4) != 0);
}

void LayOutNotebookForTheScreen() {
  // The icon mode is compared as a number here but read as bits for paper: mode 2 sets dShowIcons
  // on the screen only, mode 1 on paper only.
  const int32_t icons = ActiveNotebook->prefs.showIcons;
  layOutWithIcons(oScreenSixteenPoints, icons > 1, icons > 3);
}

void PrecalcDoc() {
  PrecalcPrinting();
  LayOutNotebookAt(PageSixteenPoints);
  const int32_t width = (*MainTheory)->where.right - (*MainTheory)->where.left;
  // Rounds up: a width of 1300 on pages of 600 gives 3.
  maxpagesacross = (width + PageWidth - 1) / PageWidth;
  Paginate();
  finishPagination();
}

void NewPrecalcDoc() {
  if (!ActiveNotebook) return;
  PrecalcPrinting();
  LayOutNotebookAt(PageSixteenPoints);
  maxpagesacross = 1;
  NewPaginate();
  finishPagination();
  if (inPageBreakComp) CleanUpInserts();
  LayOutNotebookForTheScreen();
  precalcOnce = 1;
}

void PrecalcPage(int32_t page) {
  totalpageno = page;
  const bool across = ActiveNotebook && ActiveNotebook->prefs.printHoriz == 1;
  if (across) {
    int32_t lo = 0, hi = totalPageRows;
    while (lo < hi) {
      // Finds the last row whose leftmost page is not past the one wanted. With rows starting at
      // pages 0, 2 and 4 and the closing row at 6, page 3 gives row 1 and hpageno 1. Rounding mid
      // up ends the loop when lo and hi are neighbours.
      const int32_t mid = (lo + hi + 1) / 2;
      if (pageRows[mid].pageno > page) hi = mid - 1;
      else lo = mid;
    }
    vpageno = lo;
  } else {
    vpageno = std::min(page, totalPageRows);
  }
  const pageRow& row = pageRows[vpageno];
  const pageRow& next = pageRows[std::min(vpageno + 1, totalPageRows)];
  vertoffset = row.vertoffset;
  cliphere = row.cliphere;
  hpageno = across ? page - row.pageno : 0;
  horoffset = PageWidth * hpageno;
  VisDrawArea.left = PSShiftForMargins.x;
  VisDrawArea.top = PSShiftForMargins.y + PageSixteenPoints;
  VisDrawArea.right = VisDrawArea.left + PageWidth;
  // The height is what the row holds rather than PageHeight. On the closing row, next is the row
  // itself and the height is 0.
  VisDrawArea.bottom = VisDrawArea.top + next.vertoffset - row.vertoffset;
  precalcOnce = 1;
}

void ResetPagination() {
  PageWidth = PageHeight = 0;
  PageSixteenPoints = 16;
  PageWidthScreenUnits = 0;
  paperBounds = {};
  PSShiftForMargins = {0, 0};
  pageRows.clear();
  totalPageRows = thispage = nextpage = vpageno = hpageno = horoffset = totalpageno = totalpages = 0;
  maxpagesacross = 1;
  vertoffset = cliphere = 0;
  inPageBreakComp = precalcOnce = oldPrintStyle = 0;
  headerfontix = 0;
}
