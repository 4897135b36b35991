// Pagination of the active notebook: the page metrics of the printing
// session, the notebook laid out again at the page's resolution and cut
// into the rows of the page table, which page drawing and the page
// markers read. Pages across: strips of whole outline rows, a strip taller
// than a page sliced, each slice as many pages wide as its widest prop
// needs. Normal mode: pages one wide, cut inside props (output/pagecut.h).
// Lengths are device units of the page: PageSixteenPoints of them to 16
// points.
#pragma once

#include <cstdint>
#include <vector>

#include "base/zone.h"

struct Obj;

// The rows of the page table; in pages-across mode only firstprop, pageno
// and vertoffset are used.
struct pageRow {
  int32_t firstprop = 0;   // first prop of the page's strip in the main theory
  int32_t pageno = 0;      // the page (from 0); across: the row's leftmost page
  int32_t vertoffset = 0;  // top of the page in the main theory's coordinates
  Obj** dparent = nullptr;  // theory a comment was inserted into for the cut
  int32_t dprop = 0;
  int32_t cliphere = 0;  // height in the page below which all is painted white
  Obj** lastobj = nullptr;  // the last object placed on the page
  int32_t lastlinenum = 0;
  int32_t estlastcoord = 0;
};

// Page metrics, set by PrecalcPrinting.
extern int32_t PageWidth;
// The printable height less the header band of PageSixteenPoints.
extern int32_t PageHeight;
extern int32_t PageSixteenPoints;
extern oZone paperBounds;
extern oPoint PSShiftForMargins;

// The page table: totalPageRows rows followed by one closing row.
extern std::vector<pageRow> pageRows;
extern int32_t totalPageRows;

// The state of the pagination and of the page being drawn.
extern int32_t thispage, nextpage, vpageno, hpageno, horoffset, totalpageno, totalpages, maxpagesacross;
extern int32_t vertoffset, cliphere;
// Set while the page markers are computed; pagination has run once.
extern uint8_t inPageBreakComp, precalcOnce;
// The active notebook prints pages across (SetPrintStyle).
extern uint8_t oldPrintStyle;
// The font of the header line.
extern int headerfontix;

// Device units of 16 points at the resolution: (2 resolution + 4) / 9,
// 16 for a resolution of 0.
int32_t PageSixteenPointsAt(int32_t resolution);
// Reads the page metrics; whether the printer takes PostScript. A page
// under one unit wide or high raises 13123.
bool PrecalcPrinting();
// Paginates the active notebook pages across: laid out for the page, cut,
// its fonts collected. 13342 for a page break on a continuation row (the
// page break then exposed and selected).
void PrecalcDoc();
// Paginates it in normal mode, then lays it out for the screen again
// (LayOutNotebookForTheScreen);
// nothing without an active notebook. The markers' pagination takes out
// the comments it inserted at once (CleanUpInserts).
void NewPrecalcDoc();
// Prepares page (from 0) for drawing: its row, offsets, clip height and
// the visible area of the page.
void PrecalcPage(int32_t page);
// The page table and metrics as the program starts: none computed yet.
void ResetPagination();
// The active notebook's main theory laid out afresh at the resolution,
// its icons as the notebook's icon mode shows them on paper.
void LayOutNotebookAt(int32_t sixteenPoints);
// The same at the screen's resolution with the icons the screen shows.
void LayOutNotebookForTheScreen();
