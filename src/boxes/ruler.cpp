// The ruler band of a styled paragraph in ruler mode: its drawing and the
// presses in it (tab stops dragged in, along and out, the right margin
// dragged, a justification chosen). Every change goes through the
// modification protocol, so the paragraph is laid out again.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/color.h"
#include "base/nativeport.h"
#include "base/pixmap.h"
#include "base/reals.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"
#include "boxes/selection.h"
#include "eqedit/command.h"
#include "layout/boxhooks.h"
#include "layout/updateprefs.h"

namespace {
// Pictures 845 to 849 and 850 to 852 of the resource file.
constexpr int32_t kTabTypeImages[5] = {0x32D0, 0x32E0, 0x32F0, 0x3300, 0x3310};
constexpr int32_t kJustificationImages[3] = {0x3320, 0x3330, 0x3340};
constexpr int32_t kMarginSlack = 20;  // from the text's right edge to the band's
constexpr int32_t kLeastColumn = 36;
// One below the vacant marker, so a stop dropped far to the right is not taken for an unused one.
constexpr int32_t kLastLocation = kVacantStop - 1;
// Also stored as a stop's whole bits, which makes it kind 0 at location 36.
constexpr int32_t kFirstStop = 36;

// These sizes depend on the port's scale, so drawRuler(), DoRulerClick() and ClickJustificaton()
// each refresh them through setrulervars() before use.
int32_t s16, p1;
int32_t TicksHeight, MajorHeight, MinorHeight, IconDist, IconHeight, IconWidth, IconHalfWidth, IconSep;
int OurFont = -1;
oColor ink;

// The state of the drag in progress. The tracking callbacks receive just a point, so the press
// must fill in these variables before tracking starts.
eDxString* tdds = nullptr;
int tdwhichone = 0;
int tdkind = 0;
// Added to the pointer's place to get the icon's top left corner, so the icon does not jump to the
// pointer when grabbed. The margin drag uses x alone.
oPoint tdoffset = {};
// Owned for the length of one drag: made in DragAroundTabstop() and deleted in trelease().
oPixMap* tdsaveunder = nullptr;
oPoint tdsaveloc = {};
oZone mzone = {};

// With s16 = 32 the band is 64 high, the scale's baseline lies 28 down, the icon row starts 18
// above the bottom and the icons are 48 apart.
void setrulervars() {
  s16 = SizePort->sixteenPoints;
  p1 = SizePort->onePoint;
  TicksHeight = 14 * s16 / 16;
  MajorHeight = 6 * s16 / 16;
  MinorHeight = s16 / 8;
  IconDist = 9 * s16 / 16;
  IconHeight = 7 * p1;
  IconWidth = 13 * p1;
  IconHalfWidth = 6 * p1;
  IconSep = 24 * s16 / 16;
}

void chooseInk(const oGraphPort* port) {
  // A dark background, by the plain sum of its components, gets white ink.
  const oColor& back = port->background;
  ink = back.red + back.green + back.blue <= 349 ? oWhite : oDkGray;
}

void drawIcon(oGraphPort* port, int32_t imageno, int32_t x, int32_t y) {
  const oZone zone = {x, y, x + IconWidth, y + IconHeight, 0, 0};
  port->drawImage(imageno, &zone, &ink, &port->background, 1);
}

void drawtabicon(oGraphPort* port, int kind, int32_t x, int32_t y) { drawIcon(port, kTabTypeImages[kind], x, y); }

void stroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DrawPort->startDeluxeLine(p1, &ink, oSolid, 1);
  DrawPort->moveTo(x0, y0);
  DrawPort->lineTo(x1, y1);
  DrawPort->endLine();
}

// A tick of the scale: its place in points (before magnifying), the ticks
// per label and the label of tick i.
struct Scale {
  int32_t points;
  int perLabel;
  int label;
};

Scale scaleAt(int i) {
  // Magnify2 stretches the distances but not the labels. In the default system a tick is 9 points
  // and every eighth is labelled, so tick 8 lies at 72 points and reads 1.
  switch (MetricSystem) {
    case 1: return {(17 * i * Magnify2 + 1) / 3, 5, i / 5};
    case 2: return {10 * i * Magnify2, 5, i / 5 * 50};
    case 3: return {12 * i * Magnify2, 5, i / 5 * 5};
    default: return {9 * i * Magnify2, 8, i / 8};
  }
}

void drawScale(const oZone& band, int32_t baseline) {
  for (int i = 1; i < 32000; ++i) {
    const Scale s = scaleAt(i);
    const int32_t x = band.left + (s16 * s.points + 8) / 16;
    if (x >= band.right) break;
    const bool labelled = i % s.perLabel == 0;
    int32_t length = labelled ? MajorHeight : MinorHeight;
    // In the default system every fourth tick is 2 longer and the other even ones 1 longer, so
    // halves and quarters can be told apart.
    if (!labelled && MetricSystem == 0) length += i % 4 == 0 ? 2 : i % 2 == 0 ? 1 : 0;
    stroke(x, baseline, x, baseline - length);
    if (!labelled) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d", s.label);
    DrawPort->drawDeluxeString(text, OurFont, x + MinorHeight, baseline - length + 2 + MinorHeight, &ink, 1);
  }
}

// The paragraph's absolute zone and the band at its top.
oZone bandOf(const oZone& zone) {
  oZone band = zone;
  band.bottom = band.top + 2 * s16;
  return band;
}

// The paragraph is laid out again, its cached image with the old ruler
// dropped.
void finishRulerEdit(eDxString* ds) {
  // The last step of each ruler change; PrePreModify() and PreModify() must have run before the
  // paragraph's fields were altered.
  ds->desize();
  SelectTheRightThing(ds);
  InvalUnder(ds);
  PostLazyModify(ds);
  PostPostModify();
}

bool magnified() { return TheExprContext && TheExprContext->magnifyMode; }

void tdanimateit(int kind, int32_t x, int32_t y) {
  const oPoint place = {x + tdoffset.x, y + tdoffset.y};
  // The pixels are saved before the icon covers them, and the place is kept so that the next move
  // can put them back.
  TheExprWidget->savePix(place.x, place.y, tdsaveunder);
  tdsaveloc = place;
  drawtabicon(TheExprWidget, kind, place.x, place.y);
}

void tdrag(oPoint* p) {
  if (p->x + tdoffset.x == tdsaveloc.x && p->y + tdoffset.y == tdsaveloc.y) return;
  // The old icon must be gone before the new place is saved, or its pixels would be saved as
  // background wherever the two overlap.
  TheExprWidget->restorePix(tdsaveloc.x, tdsaveloc.y, tdsaveunder);
  tdanimateit(tdkind, p->x, p->y);
}

// The moved stop goes back or forth until the locations are in order.
void bubble(eTabStop* stops, int k) {
  // Only stop k may be out of order. Stops 90, 72, 108 with k = 0 become 72, 90, 108; a vacant
  // stop sorts behind the placed ones.
  while (k > 0 && stops[k].location() < stops[k - 1].location()) {
    std::swap(stops[k], stops[k - 1]);
    --k;
  }
  while (k + 1 < kTabStops && stops[k].location() > stops[k + 1].location()) {
    std::swap(stops[k], stops[k + 1]);
    ++k;
  }
}

void trelease(oPoint*) {
  TheExprWidget->restorePix(tdsaveloc.x, tdsaveloc.y, tdsaveunder);
  delete tdsaveunder;
  tdsaveunder = nullptr;
  PrePreModify(0);
  PreModify(tdds);
  // eWhere is shared, so it is set again for this paragraph before the drop is measured against
  // it.
  eSetWhere(tdds);
  const oZone zone = eWhere;
  const int32_t centre = tdsaveloc.x + IconHalfWidth;
  // The icon's upper half must lie on the scale and its centre between the paragraph's edges; a
  // drop anywhere else removes the stop.
  const bool onScale = tdsaveloc.y >= zone.top && tdsaveloc.y + IconHeight / 2 <= zone.top + 2 * s16 - IconDist &&
                       centre >= zone.left && centre <= zone.right;
  eTabStop& stop = tdds->tabstops[tdwhichone];
  if (onScale) {
    // From port units to points, rounded: with s16 = 32, a centre 100 from the left gives 1616 /
    // 32 = 50, and 25 when magnified.
    int32_t location = ((centre - zone.left) * 16 + s16 / 2) / s16;
    if (magnified()) location /= 2;
    location = std::min(location, kLastLocation);
    // The kind sits above the 13 bits of the location: kind 2 at 72 is 16384 + 72 = 16456.
    stop.bits = static_cast<uint16_t>(tdkind << 13 | location);
  } else {
    stop.bits = static_cast<uint16_t>(stop.kind() << 13 | kVacantStop);
  }
  bubble(tdds->tabstops, tdwhichone);
  // Stops are shown and can be grabbed only with justification 0, so moving one switches the
  // paragraph to it.
  tdds->linejust = 0;
  // After sorting, a vacant first stop means that all are vacant; the paragraph then gets one stop
  // back.
  if (tdds->tabstops[0].location() == kVacantStop) tdds->tabstops[0].bits = kFirstStop;
  finishRulerEdit(tdds);
}

void DragAroundTabstop(int32_t x, int32_t y) {
  oZone icon = {0, 0, IconWidth, IconHeight, 0, 0};
  tdsaveunder = oNewPixMap(&icon, s16, occColorScreen);
  tdanimateit(tdkind, x, y);
  TheExprWidget->track(tdrag, trelease, nullptr, 0);
}

void moveMarginLine(int32_t x) {
  mzone.left = x;
  mzone.right = x + p1;
}

void mdrag(oPoint* p) {
  const int32_t x = p->x + tdoffset.x + kMarginSlack;
  if (x == mzone.left) return;
  // Inverting the same strip twice restores it, so the line is erased at its old place before
  // mzone moves, then drawn at the new one.
  TheExprWidget->invertZone(&mzone, nullptr);
  moveMarginLine(x);
  TheExprWidget->invertZone(&mzone, nullptr);
}

// The column width stays within what a paragraph can lay out and what a
// stop's 13 bits can reach.
void mrelease(oPoint*) {
  TheExprWidget->invertZone(&mzone, nullptr);
  // Takes off the slack that mdrag() added, leaving the text's right edge.
  const int32_t edge = mzone.left - kMarginSlack;
  PrePreModify(0);
  PreModify(tdds);
  eSetWhere(tdds);
  int32_t w = edge - eWhere.left;
  if (magnified()) w /= 2;
  // With 32 units to sixteen points, a width of 400 becomes 200 points. The upper limit also keeps
  // the column below the vacant marker, on which the search for a free stop in DoRulerClick()
  // depends.
  tdds->colwidth = std::clamp(w * 16 / TheExprWidget->sixteenPoints, kLeastColumn, kLastLocation);
  finishRulerEdit(tdds);
}
}  // namespace

void eDxString::drawRuler() {
  if (OurFont < 0) OurFont = oGetDefaultFont('h');
  setrulervars();
  chooseInk(DrawPort);
  oZone band = eWhere;
  // In lockstepping the band has no height: just its frame is drawn, and the clip zone is left
  // untouched.
  band.bottom = band.top + (lockstepping ? 0 : 2 * s16);
  DrawPort->frameZone(&band, p1, &ink, oSolid, 1);
  if (lockstepping) return;
  const oZone savedClip = DrawPort->clipzone;
  DrawPort->clipToZone(&band);
  const int32_t baseline = band.top + TicksHeight;
  stroke(band.left, baseline, band.right - p1, baseline);
  drawScale(band, baseline);
  if (linejust == 0) {
    for (const eTabStop& stop : tabstops) {
      const int32_t position = eTabStopPosition(&stop);
      if (position <= 32000) drawtabicon(DrawPort, stop.kind(), band.left + position - IconHalfWidth, baseline + p1);
    }
  }
  const oZone bar = {band.right - IconHalfWidth, baseline + 2, band.right, band.bottom - IconDist - 2, 0, 0};
  DrawPort->paintZone(&bar, &ink);
  stroke(band.right - p1, band.top, band.right - p1, band.bottom);
  const int32_t iconTop = band.bottom - IconDist;
  // The icons sit at multiples of IconSep, slots 1 to 5 for the tab kinds and 10 to 12 for the
  // justifications. DoRulerClick() finds them by the same numbers, so both must change together.
  for (int k = 1; k <= 5; ++k) drawtabicon(DrawPort, k - 1, band.left + k * IconSep, iconTop);
  for (int k = 10; k <= 12; ++k) drawIcon(DrawPort, kJustificationImages[k - 10], band.left + k * IconSep, iconTop);
  DrawPort->clipToZone(&savedClip);
}

void DoRulerClick(eDxString* ds, oPoint* down) {
  if (!TheExprWidget) return;
  setrulervars();
  // The caller must have set eWhere to the zone of ds.
  const oZone band = bandOf(eWhere);
  const int32_t dx = down->x - eWhere.left;
  const int32_t dy = down->y - eWhere.top;
  if (dy <= 2 * s16 - IconDist) {
    if (down->x > band.right - IconHalfWidth && down->x < band.right) {
      tdds = ds;
      // With this offset the margin line starts exactly at band.right, wherever in the handle the
      // press fell.
      tdoffset.x = band.right - kMarginSlack - down->x;
      mzone = {0, band.top, 0, band.top + 2 * s16, 0, 0};
      moveMarginLine(down->x + tdoffset.x + kMarginSlack);
      TheExprWidget->invertZone(&mzone, nullptr);
      TheExprWidget->track(mdrag, mrelease, nullptr, 0);
      return;
    }
    if (ds->linejust != 0) return;
    for (int k = 0; k < kTabStops; ++k) {
      const int32_t p = eTabStopPosition(&ds->tabstops[k]);
      // A press counts within one icon width on either side of a stop; where stops lie close
      // together, the first in order wins.
      if (p - IconWidth < dx && dx < p + IconWidth) {
        tdds = ds;
        tdwhichone = k;
        tdkind = ds->tabstops[k].kind();
        tdoffset = {p - IconHalfWidth - dx, TicksHeight - dy};
        DragAroundTabstop(down->x, down->y);
        return;
      }
    }
    return;
  }
  // Each slot reaches from its icon's left edge to the next icon, so with IconSep = 48 a press at
  // 100 falls in slot 2, tab kind 1.
  const int n = dx / IconSep;
  if (n >= 1 && n <= 5) {
    int free = -1;
    for (int k = 0; k < kTabStops && free < 0; ++k) {
      // A vacant stop lies beyond any column width set by dragging the margin. A placed stop past
      // the column's edge counts as free too and is reused.
      if (ds->tabstops[k].location() > ds->colwidth) free = k;
    }
    if (free < 0) {
      oBeep();
      return;
    }
    tdwhichone = free;
    tdds = ds;
    tdkind = n - 1;
    tdoffset = {n * IconSep - dx, 2 * s16 - IconDist - dy};
    DragAroundTabstop(down->x, down->y);
  } else if (n >= 10 && n <= 12) {
    ClickJustificaton(ds, n - 10, n * IconSep + eWhere.left);
  }
}

void ClickJustificaton(eDxString* ds, int newjust, int32_t leftside) {
  setrulervars();
  const int32_t top = eWhere.top + 2 * s16 - IconDist;
  const oZone icon = {leftside, top, leftside + IconWidth, top + IconHeight, 0, 0};
  // The icon is inverted at once, before the paragraph is laid out again.
  if (TheExprWidget) TheExprWidget->invertZone(&icon, nullptr);
  PrePreModify(0);
  PreModify(ds);
  ds->linejust = static_cast<uint8_t>(newjust);
  finishRulerEdit(ds);
}
