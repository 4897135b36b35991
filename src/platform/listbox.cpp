#include "platform/listbox.h"

#include <algorithm>

#include "base/assert.h"
#include "base/dialoghost.h"
#include "platform/surface.h"

oListBox* TheListBox = nullptr;

namespace {
constexpr int32_t kScrollBarWidth = 15;
// Headless there is no user setting for the colour of selected rows.
constexpr oColor kHighlightColor = {181, 213, 255, 255};

// The row is painted white, or in the highlight colour when selected
// (which is then its background), and drawn at the given top of the view.
void drawRow(oListBox* lb, int row, int32_t top) {
  const oZone rowZone = {0, 0, lb->size.x, lb->size.y, 0, 0};
  lb->offset = {0, top};
  lb->portzone = rowZone;
  lb->clipzone = rowZone;
  const bool chosen = row == lb->selected;
  const oColor background = lb->background;
  lb->paintZone(&rowZone, chosen ? &kHighlightColor : &oWhite);
  if (chosen) lb->background = kHighlightColor;
  if (lb->drawproc) lb->drawproc(lb, row);
  lb->background = background;
}

// The first row shown: the top one, unless the selected row lies below the
// view, which then scrolls as far as it can toward that row.
int firstShownRow(const oListBox* lb, int shown) {
  if (lb->selected < shown) return 0;
  return std::max(0, std::min(lb->selected, lb->ncells - shown));
}

// The rows that fit in the view, shown rows of the row height each.
void drawShownRows(oListBox* lb, int shown) {
  const int first = firstShownRow(lb, shown);
  const int end = std::min(lb->ncells, first + shown);
  for (int row = first; row < end; ++row) drawRow(lb, row, (row - first) * lb->size.y);
}
}  // namespace

oListBox::~oListBox() {
  TheListBox = this;
  oDisposeSurface(internallb);
  internallb = nullptr;
  internalport = nullptr;
  TheListBox = nullptr;
}

oListBox* oNewListBox(int32_t itemno, int ncells, int selcell, int32_t cellheight,
                      void (*drawproc)(oListBox*, int)) {
  oASSERT(cellheight > 0);
  const oZone item = oGetDItemZone(static_cast<int16_t>(itemno));
  const int32_t width = std::max(0, item.right - item.left - kScrollBarWidth);
  const int shown = std::max(0, (item.bottom - item.top) / cellheight);
  auto* lb = new oListBox;
  TheListBox = lb;
  lb->resid = itemno;
  lb->ncells = ncells;
  lb->drawproc = drawproc;
  lb->selected = selcell;
  const oZone row = {0, 0, width, cellheight, 0, 0};
  lb->initWidget(&row);
  lb->internallb = oNewSurface(std::max(1, width), std::max(1, shown * cellheight));
  oASSERT(lb->internallb != nullptr);
  lb->internalport = lb->internallb;
  if (width > 0) drawShownRows(lb, shown);
  return lb;
}
