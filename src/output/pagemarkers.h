// The page markers of a notebook view. While the view's markers are shown
// (pageMarkersShown), ticks a page width apart stand at the view's top
// and bottom edges, drawn inverted so that drawing them twice gives the
// pixels back. When the notebook's Show Page Breaks is on, each cut of its
// last pagination shows as a black line across the view with the numbers
// of the pages above and below it, a dotted red line where the full page
// would have ended, and the page's right edge dashed. The cuts are kept
// with the view in its own coordinates, computed when the notebook
// changed, was never paginated for the view, or the page set-up ran (a
// print counts as one), and drawn over each zone the view paints.
#pragma once

#include <cstdint>
#include <vector>

#include "base/port.h"
#include "base/zone.h"

class FileView;

// A cut of the pages as the view shows it: the page it ends (from 0),
// the height of its black line and of its dotted red line.
struct PageCut {
  int32_t page = 0;
  oCoord line = 0;
  oCoord fullPage = 0;
  bool operator==(const PageCut&) const = default;
};

// Where a view's markers lie.
struct PageMarks {
  uint8_t computed = 0;
  oCoord pageEdge = 0;  // the dashed right edge of the page
  std::vector<PageCut> cuts;
  // The view's right edge when the page numbers were placed beside it.
  oCoord numbersRight = 0;
  // The page width the ticks shown stand apart by, kept until they are
  // hidden.
  oCoord tickWidth = 0;
};

// The FileView's repaintFrameGhost, called with show off before the view
// repaints or scrolls and with show on after: nothing when the view's
// markers are already so; else the ticks inverted over the view and,
// with Show Page Breaks on, the cuts computed again when they are due
// (every view of the notebook then shows the new ones).
void HilitePageMarkers(FileView* view, bool show);
// The cuts computed again when they are due, before the view is painted.
void PreparePageMarkers(FileView* view);
// The markers over a zone of the view just painted, clipped to it: the
// cuts when Show Page Breaks is on, the ticks while they are shown.
void DrawPageMarkers(FileView* view, const oZone* zone);
// The page width in screen units the ticks and the page edge use: from
// the page metrics, computed again when outside 100 to 25000, and 600
// (the page width too) when still outside.
int32_t MarkedPageWidth();
// Every view showing page breaks is painted again, so that its markers
// follow a new page set-up.
void RepaintPageMarkers();
