/*
 * Lays out, draws and tracks the column of buttons on a graph's frame. Zones come from vbounds and
 * the geometry row of the current icon size, so the graph's bounds must be set before a zone is
 * asked for. ClickGB finds the pressed button and hands its handler to TrackRectButton; the knife
 * and details handlers also redraw the frame in the cached picture. A resolution step goes from
 * ClickGB through hrbcdirection to AccOne, which has AccTheory re-resolve the plots.
 */
#include "graphs/buttons.h"

#include <cstdio>

#include "base/color.h"
#include "base/pane.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "base/zone.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/graphlayout.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/pxcache.h"
#include "graphs/rangecommands.h"
#include "graphs/redraw.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/propclicks.h"
#include "layout/propicons.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "notebook/views.h"

namespace {
// In each row separation is height + gutter + 2 * edge, the distance between the tops of
// neighbouring buttons: 48 + 4 + 2 = 54 in the third row. tHeight must hold four separations.
struct ButtonGeometry {
  oCoord tHeight, height, width, gutter, edge, separation;
};
// By icon size index.
constexpr ButtonGeometry kGeometry[6] = {{57, 11, 7, 1, 1, 14},       {109, 23, 14, 2, 1, 27},
                                         {218, 48, 30, 4, 1, 54},     {436, 96, 60, 8, 2, 108},
                                         {872, 192, 120, 16, 4, 216}, {1744, 384, 240, 32, 8, 432}};
// Indexed by iconOf: 0 to 3 are the button numbers, 4 and 5 replace the knife and details icons
// while those modes are on.
constexpr IconTriple kButtonIcons[6] = {{14576, 14640, 14704}, {14592, 14656, 14720}, {14608, 14672, 14736},
                                        {14624, 14688, 14752}, {14768, 14800, 14832}, {14784, 14816, 14848}};
constexpr int kKnifeOnIcon = 4, kDetailsShownIcon = 5;

// +1 or -1, set by ClickGB before tracking, because a tracked action receives just the graph and
// the pane.
int hrbcdirection = 0;

const ButtonGeometry& geometry() { return kGeometry[dIconIndex < 0 ? 0 : dIconIndex > 5 ? 5 : dIconIndex]; }

int iconOf(Obj** graph, int button) {
  const GraphCommon* g = GraphRecord(graph);
  if (button == kKnifeButton && g->knifemode) return kKnifeOnIcon;
  if (button == kDetailsButton && g->showdetails) return kDetailsShownIcon;
  return button;
}

// The graph's frame drawn into its cached picture, so that the cache shows
// the buttons as they are now.
void redrawCachedFrame(Obj** graph, oPixMap* map) {
  // The port is put back at the end, so nothing in between may return early.
  oGraphPort* port = DrawPort;
  SetDrawPort(map);
  SettWhere(graph);
  SetBounds(graph);
  DrawGraphFrame(graph);
  SetDrawPort(port);
}

void handleknifebuttonclick(uint8_t* arg, oPane* pane) {
  Obj** graph = reinterpret_cast<Obj**>(arg);
  GraphCommon* g = GraphRecord(graph);
  if (oDoubleClick) {
    // HiliteAGB inverts the zone, so it is called just when the knife's state changes.
    if (!g->knifemode) HiliteAGB(kKnifeButton, pane);
    SingleUndoSave(graph);
    GraphRecord(graph)->superknifemode = 1;
    GraphRecord(graph)->knifemode = 1;
  } else {
    g->knifemode = !g->knifemode;
    g->superknifemode = 0;
    HiliteAGB(kKnifeButton, pane);
  }
  if (oPixMap* map = GetPxMap(graph)) redrawCachedFrame(graph, map);
}

void handlezoombuttonclick(uint8_t* arg, oPane*) {
  Obj** graph = reinterpret_cast<Obj**>(arg);
  SingleUndoSave(graph);
  ZoomOut(graph);
}

void handleresolutionbuttonclick(uint8_t* arg, oPane*) {
  Obj** graph = reinterpret_cast<Obj**>(arg);
  SingleUndoSave(graph);
  AccOne(graph, hrbcdirection);
  ChangeNotebook();
}

void handledetailsbuttonclick(uint8_t* arg, oPane* pane) {
  Obj** graph = reinterpret_cast<Obj**>(arg);
  HiliteAGB(kDetailsButton, pane);
  GraphRecord(graph)->showdetails = !GraphRecord(graph)->showdetails;
  // The picture leaves the cache before DeSizeObj and returns after its frame is redrawn with the
  // new icon, so the same picture stays in use.
  oPixMap* map = TakePxMap(graph);
  DeSizeObj(graph);
  if (map) {
    redrawCachedFrame(graph, map);
    InsertPxMap(graph, map);
  }
  ChangeNotebook();
  ScrollToSel(graph, -1);
}

// The label that previews a resolution step: the points a plot samples
// before and after it, erased and drawn beside the button, then repainted
// once the press ends.
void showResolutionPreview(int from, int to, oPane* pane) {
  char text[40];
  std::snprintf(text, sizeof text, "   %hd  -> %hd", static_cast<short>(1 << from), static_cast<short>(1 << to));
  const ButtonGeometry& b = geometry();
  oZone zone;
  DrawPort->stringZone(text, dTinyFont, &zone);
  oInsetZone(&zone, -dTwo, -dTwo);
  oOffsetZone(&zone, vbounds.right - b.width - dEight - zone.right, vbounds.top + b.edge + 2 * b.separation + dEight);
  pane->eraseZone(&zone);
  pane->drawString(text, dTinyFont, zone.left, zone.bottom - 1);
  pane->invalidate(&zone);
}

void line(oCoord x0, oCoord y0, oCoord x1, oCoord y1, oCoord width, const oColor& color) {
  DrawPort->startDeluxeLine(width, &color, oSolid, 0);
  DrawPort->moveTo(x0, y0);
  DrawPort->lineTo(x1, y1);
  DrawPort->endLine();
}
}  // namespace

bool NotEnoughRoom() { return vbounds.bottom - vbounds.top - dSixteen - dFour < geometry().tHeight; }

void SetAGBRect(oZone* zone, int index) {
  *zone = {};
  if (NotEnoughRoom()) return;
  const ButtonGeometry& b = geometry();
  zone->left = vbounds.right - b.width - b.edge;
  zone->right = vbounds.right - b.edge;
  zone->top = vbounds.top + b.edge + b.separation * (index % 16);
  zone->bottom = zone->top + b.height;
  // Each half gives up half of height and gutter plus an edge. At height 48, gutter 4 and edge 1
  // that is 27: the upper half covers 0 to 21 and the lower 27 to 48, with a gap of 6 between.
  const oCoord half = (b.height + b.gutter) / 2 + b.edge;
  if (index / 16 == 1) zone->bottom -= half;
  if (index / 16 == 2) zone->top += half;
}

void SetGBRect(oZone* zone) {
  *zone = {};
  if (NotEnoughRoom()) return;
  // The left side matches the black line in DrawGBs: a button's width and edge, another edge for
  // its inset, the gutter and the line's own edge.
  const ButtonGeometry& b = geometry();
  *zone = {vbounds.right - b.width - 3 * b.edge - b.gutter, vbounds.top, vbounds.right, vbounds.top + b.tHeight, 0, 0};
}

void HiliteAGB(int index, oPane* pane) {
  oZone zone;
  SetAGBRect(&zone, index);
  pane->invertZone(&zone, nullptr);
}

bool TestAGB(int index, const oPoint* point) {
  oZone zone;
  SetAGBRect(&zone, index);
  return oPtInZone(&zone, point);
}

void DrawGBs(Obj** graph) {
  if (NotEnoughRoom()) return;
  const ButtonGeometry& b = geometry();
  oZone zone = {};
  for (int button = 0; button < 4; ++button) {
    SetAGBRect(&zone, button);
    oInsetZone(&zone, -b.edge, -b.edge);
    DrawGraphIcon(kButtonIcons[iconOf(graph, button)], &zone);
    line(zone.left, zone.bottom, zone.right - b.gutter, zone.bottom, b.gutter, oWhite);
  }
  // zone still holds the details button, widened by an edge, from the last pass of the loop; the
  // border is measured from it, so that button must be drawn last.
  const oCoord x = zone.left - b.gutter;
  line(x, vbounds.top, x, zone.bottom, b.gutter, oWhite);
  DrawPort->startDeluxeLine(b.edge, &oBlack, oSolid, 0);
  DrawPort->moveTo(x - b.edge, vbounds.top);
  DrawPort->lineTo(x - b.edge, zone.bottom + b.gutter);
  DrawPort->lineTo(vbounds.right - b.edge, zone.bottom + b.gutter);
  DrawPort->endLine();
}

bool ClickGB(Obj** graph, oPoint* point, oPane* pane) {
  static void (*const actions[4])(uint8_t*, oPane*) = {handleknifebuttonclick, handlezoombuttonclick,
                                                       handleresolutionbuttonclick, handledetailsbuttonclick};
  uint8_t* arg = reinterpret_cast<uint8_t*>(graph);
  for (int button : {kKnifeButton, kZoomButton, kDetailsButton}) {
    if (!TestAGB(button, point)) continue;
    oZone zone;
    SetAGBRect(&zone, button);
    TrackRectButton(&zone, pane, actions[button], arg);
    return true;
  }
  if (TestAGB(kResolutionButton, point)) {
    // A press in the gap between the halves fails the upper test and counts as the lower half.
    const int index = TestAGB(kResolutionButton + kUpperHalf, point) ? kResolutionButton + kUpperHalf
                                                                      : kResolutionButton + kLowerHalf;
    hrbcdirection = index == kResolutionButton + kUpperHalf ? 1 : -1;
    const int from = GraphRecord(graph)->resolution, to = from + hrbcdirection;
    if (to >= 0 && to <= 10) showResolutionPreview(from, to, pane);
    oZone zone;
    SetAGBRect(&zone, index);
    TrackRectButton(&zone, pane, handleresolutionbuttonclick, arg);
    return true;
  }
  // A press between buttons starts no action but still returns true, so the caller can tell that
  // it fell on the column.
  oZone column;
  SetGBRect(&column);
  return oPtInZone(&column, point);
}

void AccOne(Obj** graph, int direction) {
  GraphCommon* g = GraphRecord(graph);
  // The sum wraps in a byte: 0 - 1 becomes 255, which the first test takes back to 0. That test
  // must precede the upper limit, which would otherwise turn 255 into 10. At either limit the
  // plots are left as they are.
  const uint8_t next = static_cast<uint8_t>(g->resolution + direction);
  if (next > 200) {
    g->resolution = 0;
    return;
  }
  if (next > 10) {
    g->resolution = 10;
    return;
  }
  g->resolution = next;
  AccTheory(graph, direction);
  DeDrawGraph(graph, false);
}

void AccTheory(Obj** theory, int direction) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (!prop) continue;
    switch ((*prop)->type) {
      case 'D': ResolveSurfacePlot(prop, direction); break;
      case 'O':
        // A contour plot is resolved by the surface routine, and one whose resolution menu is not
        // at 1 keeps its sampling through the step.
        if (ContourPlotOf(prop)->respopup.value == 1) ResolveSurfacePlot(prop, direction);
        break;
      case 'L': ResolveCurvePlot(prop, direction); break;
      case 'R': ResolveGrid(prop, direction); break;
      case 'X': ResolveAxis(prop, direction); break;
      case 'Y': ResolveTagPlot(prop, direction); break;
      case 'T': AccTheory(prop, direction); break;
      default: break;
    }
  }
}
