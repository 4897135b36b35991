#include "platform/listbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/dialoghost.h"
#include "base/fonttable.h"
#include "base/window.h"
#include "platform/fonts.h"
#include "platform/surface.h"

oListBox* TheListBox = nullptr;

namespace {
constexpr int32_t kScrollBarWidth = 15;
constexpr oColor kBarTrack = {221, 221, 221, 255};
constexpr oColor kBarThumb = {153, 153, 153, 255};

// The list's geometry in the dialog: its view (the item less the scroll
// bar, cut to whole rows) and the scroll bar beside it.
struct Geometry {
  oZone view;
  oZone bar;
  int shown;  // rows in the view
};

Geometry geometryOf(const oListBox* lb) {
  const oZone item = oGetDItemZone(static_cast<int16_t>(lb->resid));
  const int32_t height = std::max(1, lb->size.y);
  const int shown = std::max(0, (item.bottom - item.top) / height);
  const int32_t bottom = item.top + shown * height;
  const int32_t barLeft = std::max(item.left, item.right - kScrollBarWidth);
  return {{item.left, item.top, barLeft, bottom, 0, 0}, {barLeft, item.top, item.right, bottom, 0, 0}, shown};
}

// The row is painted white, or in the highlight colour when selected
// (which is then its background), and drawn at the given top of the view.
void drawRow(oListBox* lb, int row, int32_t top) {
  const oZone rowZone = {0, 0, lb->size.x, lb->size.y, 0, 0};
  lb->offset = {0, top};
  lb->portzone = rowZone;
  lb->clipzone = rowZone;
  const bool chosen = row == lb->selected;
  const oColor background = lb->background;
  lb->paintZone(&rowZone, chosen ? &kSystemHilite : &oWhite);
  if (chosen) lb->background = kSystemHilite;
  if (lb->drawproc && row < lb->ncells) lb->drawproc(lb, row);
  lb->background = background;
}

// The rows that fit in the view from the first shown; the view's room
// below the last row is white.
void drawShownRows(oListBox* lb, int shown) {
  TheListBox = lb;
  for (int k = 0; k < shown; ++k) drawRow(lb, lb->top + k, k * lb->size.y);
}

// The top row that shows the row: the current one when the row is in
// view, else the row itself as far as the rows below it fill the view.
int topShowing(const oListBox* lb, int row, int shown) {
  if (row < 0 || (row >= lb->top && row < lb->top + shown)) return lb->top;
  return std::max(0, std::min(row, lb->ncells - shown));
}

// A port over the whole of the dialog's image.
struct DialogPort {
  oWidget port;
  explicit DialogPort(oSurface* image) {
    const oSurfacePixels pixels = oGetSurfacePixels(image);
    const oZone all = {0, 0, pixels.width, pixels.height, 0, 0};
    port.initWidget(&all);
    port.internalport = image;
  }
  ~DialogPort() { port.internalport = nullptr; }
  DialogPort(const DialogPort&) = delete;
  DialogPort& operator=(const DialogPort&) = delete;
};

// The scroll bar: white and empty while every row shows, else a track
// with an arrow box at each end and a thumb where the shown rows lie.
void drawScrollBar(oWidget& port, const oListBox* lb, const Geometry& g) {
  const oZone& bar = g.bar;
  port.paintZone(&bar, &oWhite);
  port.frameZone(&bar, 1, &oBlack, oSolid, 0);
  const int32_t arrow = bar.right - bar.left;
  if (lb->ncells <= g.shown || bar.bottom - bar.top < 3 * arrow) return;
  const oZone track = {bar.left + 1, bar.top + arrow, bar.right - 1, bar.bottom - arrow, 0, 0};
  port.paintZone(&track, &kBarTrack);
  const int32_t room = track.bottom - track.top;
  const int32_t thumbTop = track.top + room * lb->top / lb->ncells;
  const int32_t thumbBottom = track.top + room * std::min(lb->ncells, lb->top + g.shown) / lb->ncells;
  const oZone thumb = {track.left, thumbTop, track.right, std::max(thumbTop + 4, thumbBottom), 0, 0};
  port.paintZone(&thumb, &kBarThumb);
  const int32_t mid = (bar.left + bar.right) / 2;
  const oPoint up[] = {{mid, bar.top + 4}, {bar.left + 3, bar.top + arrow - 4}, {bar.right - 3, bar.top + arrow - 4}};
  const oPoint down[] = {{mid, bar.bottom - 4}, {bar.left + 3, bar.bottom - arrow + 4},
                         {bar.right - 3, bar.bottom - arrow + 4}};
  port.paintPolygon(3, up, &oBlack, 0, 0, 0);
  port.paintPolygon(3, down, &oBlack, 0, 0, 0);
}

// The view and the scroll bar on the dialog's image, when it has one.
void showOnDialog(oListBox* lb, const Geometry& g) {
  oSurface* image = oRunningDialogImage();
  if (!image || g.view.right <= g.view.left || g.shown == 0) return;
  DialogPort dialog(image);
  const oZone source = {0, 0, g.view.right - g.view.left, g.view.bottom - g.view.top, 0, 0};
  oGetBackend().copyPixels(lb->internallb, source, dialog.port, g.view, nullptr, nullptr);
  drawScrollBar(dialog.port, lb, g);
}

void redraw(oListBox* lb) {
  const Geometry g = geometryOf(lb);
  if (g.view.right > g.view.left) drawShownRows(lb, g.shown);
  showOnDialog(lb, g);
}

// The parts of the scroll bar a press can hold.
enum class BarPart { up, pageUp, thumb, pageDown, down };

struct Bar {
  int32_t arrow, trackTop, room, thumbTop, thumbBottom;
};

Bar barOf(const oListBox* lb, const Geometry& g) {
  const int32_t arrow = g.bar.right - g.bar.left;
  const int32_t trackTop = g.bar.top + arrow;
  const int32_t room = std::max(1, g.bar.bottom - g.bar.top - 2 * arrow);
  const int32_t thumbTop = trackTop + room * lb->top / std::max(1, lb->ncells);
  const int32_t thumbBottom = trackTop + room * std::min(lb->ncells, lb->top + g.shown) / std::max(1, lb->ncells);
  return {arrow, trackTop, room, thumbTop, std::max(thumbTop + 4, thumbBottom)};
}

BarPart barPartAt(const Bar& b, const Geometry& g, int32_t y) {
  if (y < g.bar.top + b.arrow) return BarPart::up;
  if (y >= g.bar.bottom - b.arrow) return BarPart::down;
  if (y < b.thumbTop) return BarPart::pageUp;
  if (y >= b.thumbBottom) return BarPart::pageDown;
  return BarPart::thumb;
}

void scrollTo(oListBox* lb, const Geometry& g, int top) {
  top = std::clamp(top, 0, std::max(0, lb->ncells - g.shown));
  if (top == lb->top) return;
  lb->top = top;
  redraw(lb);
}

// The press's point in the running dialog.
oPoint inDialog(oPoint global) {
  const oPoint origin = oRunningDialogOrigin();
  return {global.x - origin.x, global.y - origin.y};
}

// Waits a tick of a held press; false once the button is up.
bool stillPressed() {
  oBackend& backend = oGetBackend();
  if (!backend.buttonDown()) return false;
  backend.pumpEvents();
  backend.delay(1);
  return backend.buttonDown();
}

// A press on the scroll bar: an arrow box moves one row, the track beside
// the thumb a view's worth of rows, again every few ticks while the press
// is held there; the thumb follows the mouse.
void trackScrollBar(oListBox* lb, const Geometry& g, int32_t y) {
  constexpr int32_t kRepeatTicks = 4;
  if (lb->ncells <= g.shown) return;
  const Bar b = barOf(lb, g);
  const BarPart part = barPartAt(b, g, y);
  if (part == BarPart::thumb) {
    const int32_t grab = y - b.thumbTop;
    while (stillPressed()) {
      const int32_t at = inDialog(oGetBackend().mousePosition()).y - grab - b.trackTop;
      scrollTo(lb, g, (at * lb->ncells + b.room / 2) / b.room);
    }
    return;
  }
  const int by = part == BarPart::up ? -1 : part == BarPart::down ? 1 : part == BarPart::pageUp ? -g.shown : g.shown;
  scrollTo(lb, g, lb->top + by);
  for (int32_t held = 0; stillPressed();) {
    if (++held % kRepeatTicks) continue;
    const int32_t now = inDialog(oGetBackend().mousePosition()).y;
    if (barPartAt(barOf(lb, g), g, now) == part) scrollTo(lb, g, lb->top + by);
  }
}

void select(oListBox* lb, int row) {
  if (row == lb->selected) return;
  lb->selected = row;
  redraw(lb);
}

// While the press is held, the row under the mouse is selected; above or
// below the view, the rows scroll toward the mouse a row a tick.
void trackRows(oListBox* lb, const Geometry& g) {
  while (stillPressed()) {
    const int32_t y = inDialog(oGetBackend().mousePosition()).y;
    if (y < g.view.top) {
      scrollTo(lb, g, lb->top - 1);
      select(lb, lb->top);
    } else if (y >= g.view.bottom) {
      scrollTo(lb, g, lb->top + 1);
      select(lb, std::min(lb->ncells, lb->top + g.shown) - 1);
    } else {
      select(lb, std::min(lb->ncells - 1, lb->top + (y - g.view.top) / lb->size.y));
    }
  }
}
}  // namespace

oListBox::~oListBox() {
  TheListBox = this;
  oDisposeSurface(internallb);
  internallb = nullptr;
  internalport = nullptr;
  TheListBox = nullptr;
}

void oListBox::repaint() {
  TheListBox = this;
  const Geometry g = geometryOf(this);
  redraw(this);
  if (oSurface* image = oRunningDialogImage()) {
    DialogPort dialog(image);
    const oZone frame = {g.view.left - 1, g.view.top - 1, g.bar.right + 1, g.view.bottom + 1, 0, 0};
    dialog.port.frameZone(&frame, 1, &oBlack, oSolid, 0);
  }
}

bool oListBox::click() {
  TheListBox = this;
  const Geometry g = geometryOf(this);
  const oPoint at = inDialog(mTheEvent->where);
  const int row = oPtInZone(&g.view, &at) ? top + (at.y - g.view.top) / size.y : -1;
  if (row < 0 || row >= ncells) {
    lastClicked = -1;
    oDoubleClick = false;
    if (oPtInZone(&g.bar, &at)) trackScrollBar(this, g, at.y);
    return false;
  }
  const bool twice =
      row == lastClicked && static_cast<int32_t>(mTheEvent->when - lastClickWhen) <= mDoubleClickTime;
  lastClicked = row;
  lastClickWhen = mTheEvent->when;
  oDoubleClick = twice;
  const int before = selected;
  select(this, row);
  trackRows(this, g);
  return selected != before || twice;
}

void oListBox::setValue(int newvalue) {
  TheListBox = this;
  const Geometry g = geometryOf(this);
  selected = newvalue < ncells ? newvalue : -1;
  top = topShowing(this, selected, g.shown);
  redraw(this);
}

void oListBox::setNCells(int newn) {
  TheListBox = this;
  const Geometry g = geometryOf(this);
  ncells = std::max(0, newn);
  if (selected >= ncells) selected = -1;
  top = std::clamp(top, 0, std::max(0, ncells - g.shown));
  redraw(this);
}

oListBox* oNewListBox(int32_t itemno, int ncells, int selcell, int32_t cellheight,
                      void (*drawproc)(oListBox*, int)) {
  oASSERT(cellheight > 0);
  auto* lb = new oListBox;
  TheListBox = lb;
  lb->resid = itemno;
  lb->ncells = ncells;
  lb->drawproc = drawproc;
  lb->selected = selcell;
  const oZone item = oGetDItemZone(static_cast<int16_t>(itemno));
  const oZone row = {0, 0, std::max(0, item.right - item.left - kScrollBarWidth), cellheight, 0, 0};
  lb->initWidget(&row);
  const Geometry g = geometryOf(lb);
  lb->internallb = oNewSurface(std::max(1, row.right), std::max(1, g.shown * cellheight));
  oASSERT(lb->internallb != nullptr);
  lb->internalport = lb->internallb;
  lb->top = topShowing(lb, selcell, g.shown);
  redraw(lb);
  return lb;
}

namespace {
constexpr int16_t kFallbackFamily = 20;  // Times, where a name would not read in its own font
constexpr const char* kUnknownFontname = "[Unknown Fontname]";
}  // namespace

oListBox* oListFamilies(int32_t itemno, const char* selname) {
  const std::vector<std::string>& names = oInstalledFamilyNames();
  int row = -1;
  for (size_t i = 0; i < names.size() && row < 0; ++i) {
    if (names[i] == selname) row = static_cast<int>(i);
  }
  const int32_t height = kSystemFontSize * oScreenSixteenPoints / 12;
  return oNewListBox(itemno, static_cast<int>(names.size()), row, height, drawfontitem);
}

void oGetFamily(int cellno, char* name) {
  const std::vector<std::string>& names = oInstalledFamilyNames();
  const bool listed = cellno >= 0 && static_cast<size_t>(cellno) < names.size();
  std::snprintf(name, 256, "%s", listed ? names[cellno].c_str() : "");
}

void drawfontitem(oListBox* port, int cellno) {
  char name[256];
  oGetFamily(cellno, name);
  const int16_t family = mGetFontNum(name);
  const char mapping = GetFontMapping(family);
  int16_t font = mapping == 'm' ? oStandardFont('d').font : family;
  if (std::strcmp(name, "Symbol") == 0 && oUseQorbel) {
    font = oSymbolID;
    std::snprintf(name, sizeof name, "Qorbel");
  }
  if (mapping == 's') font = kFallbackFamily;
  if (mapping != 'f' && mapping != '?') {
    if (std::strlen(name) < 4) {
      std::snprintf(name, sizeof name, "%s", kUnknownFontname);
      font = kFallbackFamily;
    } else if (name[0] < 'A' || name[0] > 'Z') {
      font = kFallbackFamily;
    }
  }
  const oFontID fid = {font, kSystemFontSize, 0};
  const oZone& cell = port->portzone;
  port->drawString(name, oGetFontIndex(&fid, kSystemFontSize), cell.left + 3, (cell.top + 3 * cell.bottom) / 4);
}
