/*
 * Turns a press on a graph into a button action, a resize, a zoom, a rotation or a scroll.
 * ClickGraph tries the parts in a fixed order. For a resize or a scroll it fills the shared drag
 * state and enters the view's track loop, whose callbacks receive only the point and find the rest
 * in clickgraph and the variables beside it. A resize moves ghost outlines and stores the frame at
 * the release. A scroll either shifts pixels and sets the ranges at the release, or sets the
 * ranges and redraws at each step.
 */
#include "graphs/graphclicks.h"

#include <cstdio>
#include <cstdlib>

#include "base/breath.h"
#include "base/pane.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/buttons.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/projection.h"
#include "graphs/pxcache.h"
#include "graphs/rangecommands.h"
#include "graphs/redraw.h"
#include "graphs/rotation.h"
#include "graphs/zoomknife.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/propclicks.h"
#include "layout/updateprefs.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"

Obj** clickgraph = nullptr;
oPoint downpoint = {}, lasthere = {};
int32_t downtime = 0;
bool significantdrag = false;

namespace {
constexpr int16_t kSizeLabelMessage = 305;
constexpr int32_t kDragDistance = 6, kDragTicks = 15, kLeastPlotArea = 10;

// The resize drag's ghosts of the plot area and of the frame, the press
// less the frame's corner, and the graph's top-left corner.
oZone gb = {}, vb = {};
oPoint fingeroffset = {}, inc = {}, tw = {};

// The 2D ranges and units per pixel at a scroll drag's press. Every shift
// starts from them with the whole movement since the press: a live drag
// that shifted the ends left by each step would round them back by as
// much as half a round unit at every step, and small steps would not move.
struct PressedRanges {
  // Null except during a ScrollDrag, which is how do2dGraphInc knows whether to start from these
  // or from the graph's own ranges.
  Obj** h = nullptr;
  Obj** v = nullptr;
  double hper = 0, vper = 0;
};
PressedRanges pressed;

// Owns copies, not the graph's slots, since live steps give the graph new limits while the pressed
// ends must stay as they were. The object has to outlive the track call. Its destructor also nulls
// the pointers; without that do2dGraphInc would later read disposed ranges.
struct KeptWhilePressed {
  explicit KeptWhilePressed(Obj** graph) {
    pressed = {DupObj(Slot(graph, kGraphFirstSlot)), DupObj(Slot(graph, kGraphFirstSlot + 1)), hperpixel, vperpixel};
  }
  ~KeptWhilePressed() {
    DispObj(pressed.h);
    DispObj(pressed.v);
    pressed = {};
  }
};

bool is3D(Obj** graph) { return (*graph)->type == 'Z'; }
oCoord viewSixteen() { return ActiveView->sixteenPoints; }

bool inSquare(const oPoint& p, oCoord left, oCoord top) {
  return p.x >= left && p.x < left + dIconSize && p.y >= top && p.y < top + dIconSize;
}

void hiliteframe(const oZone& plot, const oZone& frame) {
  ActiveView->outlineZone(&frame, dOne);
  if (plot.right != frame.right || plot.bottom != frame.bottom)
    ActiveView->outlineZone(&plot, dOne);
  char text[64];
  fmt(text, sizeof text, frame.right - frame.left);
  ActiveView->drawGhostString(text, dTinyFont, frame.right + dTwo, frame.bottom - dTinySize);
  fmt(text, sizeof text, frame.bottom - frame.top);
  ActiveView->drawGhostString(text, dTinyFont, frame.right - ActiveView->stringWidth(text, dTinyFont) - dSixteen,
                              frame.bottom + dTinySize);
}

void dgsdrag(oPoint* point) {
  // The point less fingeroffset is the frame's new right edge. The margin between plot area and
  // frame stays constant, so with gb.left 40 and a margin of 15 the edge stops at 40 + 15 + 10 =
  // 65, which leaves the plot area 10 wide.
  const oCoord x = std::max(point->x - fingeroffset.x, gb.left + (vb.right - gb.right) + kLeastPlotArea);
  const oCoord y = std::max(point->y - fingeroffset.y, gb.top + (vb.bottom - gb.bottom) + kLeastPlotArea);
  if (x == vb.right && y == vb.bottom) return;
  // Drawn with the old zones before they change, so that each ghost put up here gets a second
  // drawing in the same place; the release makes the last one.
  hiliteframe(gb, vb);
  gb.right += x - vb.right;
  gb.bottom += y - vb.bottom;
  vb.right = x;
  vb.bottom = y;
  hiliteframe(gb, vb);
}

void dgsghost(oPoint*) { hiliteframe(gb, vb); }

void dgsrelease(oPoint*) {
  hiliteframe(gb, vb);
  vb.right = std::max(vb.left + dSixteen, vb.right - inc.x);
  vb.bottom = std::max(vb.top + dSixteen, vb.bottom - inc.y);
  // From view coordinates to the graph's own, then to the scale of 16 sixteenths: at sixteenPoints
  // 32 a right edge of 400 is stored as 200. The offset comes before the scaling because tw is in
  // view units.
  oOffsetZone(&vb, -tw.x, -tw.y);
  Obj** graph = clickgraph;
  GraphRecord(graph)->vbounds = {1, 1, static_cast<oCoord>(vb.right * 16 / viewSixteen()),
                                 static_cast<oCoord>(vb.bottom * 16 / viewSixteen()), 0, 0};
  // Sizes and pixels made for the old frame no longer fit, so they are dropped for the plots on
  // show and for the graph. Hidden plots and empty slots are passed over.
  for (int32_t i = FirstProp(graph); i < (*graph)->count; ++i) {
    Obj** plot = Slot(graph, i);
    if (plot && !(*plot)->hidden) LiteDeSize(plot);
  }
  DePxCache(graph);
  DeDrawGraph(graph, false);
  DeSizeObj(graph);
  GraphRecord(graph)->redrawme = 1;
  ChangeNotebook();
  ScrollToCurrentSel();
}

// The pixels of the plotting box inside the frame, less a pixel each side.
oZone scrolledBox() {
  oZone box;
  oSectZone(&gbounds, &vbounds, &box);
  oInsetZone(&box, 1, 1);
  return box;
}

void ghost2drag(oPoint* point) {
  CheckForSignificantDrag(*point, lasthere, true);
  // Until the press counts as a drag, lasthere stays at the press, so the first scroll covers the
  // whole movement and the pixels do not lag behind the pointer.
  if (!significantdrag) return;
  if (point->x != lasthere.x || point->y != lasthere.y) {
    const oZone box = scrolledBox();
    ActiveView->scrollZone(&box, point->x - lasthere.x, point->y - lasthere.y);
  }
  lasthere = *point;
}

// A release that was no drag recompiles; one that was drops the frames of
// an animation, which no longer show the graph.
void endScroll(Obj** graph) {
  if (!significantdrag) CheckReCompile();
  else InvalidateAnimatedGraph(graph);
}

// The ranges shifted by the movement from the press to the point.
void shiftSincePress(const oPoint& point, bool doit) {
  // The graph follows the pointer: 30 pixels to the right at 0.1 units per pixel shift the
  // horizontal range by -3. The vertical difference is taken the other way round because y grows
  // downwards in the view.
  do2dGraphInc((downpoint.x - point.x) * pressed.hper, (point.y - downpoint.y) * pressed.vper, doit);
}

void ghost2release(oPoint* point) {
  Obj** graph = clickgraph;
  endScroll(graph);
  const bool moved = point->x != downpoint.x || point->y != downpoint.y;
  // After a click, or a drag that came back to its start, doit is false and the ranges are not
  // written again.
  shiftSincePress(*point, significantdrag && moved);
  if (!GraphRecord(graph)->animated || significantdrag) DeQualifyGraph(graph, true);
  else StartAnimating(graph);
}

void scroll2(const oPoint& point) {
  shiftSincePress(point, true);
  DeQualifyGraphTheory(clickgraph);
  ImageOneGraph(clickgraph);
  ChangeNotebook();
}

void scroll2drag(oPoint* point) {
  CheckForSignificantDrag(*point, lasthere, true);
  // Here lasthere follows every event, so the distance test sees one step at a time, and a slow
  // drag qualifies by its ticks instead.
  if (significantdrag && (point->x != lasthere.x || point->y != lasthere.y)) scroll2(*point);
  lasthere = *point;
}

void scroll2release(oPoint* point) {
  Obj** graph = clickgraph;
  endScroll(graph);
  // The last drag step may have handled this very point already. Since the shift counts from the
  // press, applying it twice does not move the graph twice.
  if (significantdrag) return scroll2(*point);
  if (!GraphRecord(graph)->animated) scroll2(downpoint);  // recomputed, not moved
  else StartAnimating(graph);
}

void knifeModeEnds(Obj** graph) {
  HiliteAGB(kKnifeButton, ActiveView);
  GraphRecord(graph)->knifemode = 0;
  GraphRecord(graph)->superknifemode = 0;
}

void dragInFrame(Obj** graph, oPoint* point) {
  const GraphCommon* g = GraphRecord(graph);
  if (g->knifemode) {
    // Read before the drag, which may alter the graph. The plain knife saves an undo step and ends
    // after one drag; the super knife does neither here and stays on for the next press.
    const bool superknife = g->superknifemode;
    if (!superknife) SingleUndoSave(graph);
    if (is3D(graph)) KnifeDrag(point, graph);
    else ZoomDrag(point, graph);
    if (!superknife) {
      SettWhere(graph);
      SetBounds(graph);
      knifeModeEnds(graph);
    }
    return;
  }
  SingleUndoSave(graph);
  if (is3D(graph)) RotateDrag(point, graph);
  else ScrollDrag(point, graph);
}
}  // namespace

void CheckForSignificantDrag(const oPoint& point, const oPoint& reference, bool timed) {
  // The flag is only ever set here, so a drag that returns to its start remains a drag; ScrollDrag
  // clears it at the next press. By distance, a move of 3 and 3 is still a click, 4 and 3 a drag.
  if (std::abs(point.x - reference.x) + std::abs(point.y - reference.y) > kDragDistance) significantdrag = true;
  if (timed && oGetTicks() - downtime > kDragTicks) significantdrag = true;
}

void fmt(char* buffer, size_t size, int32_t length) {
  // Adding 36 and 18, half of each divisor, rounds to the nearest, and 13/37 approximates the
  // 25.4/72 millimetres of a point. 100 points give 139 hundredths, passed on as 1 and 39, and 35
  // millimetres.
  const int32_t points = length * 16 / viewSixteen();
  const int32_t hundredths = (points * 100 + 36) / 72;
  const int32_t millimetres = (points * 13 + 18) / 37;
  std::snprintf(buffer, size, oGetString(kSizeLabelMessage), points, hundredths / 100, hundredths % 100, millimetres);
}

bool ClickGraph(Obj** graph, oPoint* point) {
  SettWhere(graph);
  SetBounds(graph);
  // The small targets come before the frame test, which would otherwise take their presses as
  // drags.
  if (ClickGB(graph, point, ActiveView)) return true;
  if (inSquare(*point, vbounds.right - dIconSize, vbounds.bottom - dIconSize)) {
    SingleUndoSave(graph);
    DragGraphSize(point, graph);
    return true;
  }
  // The limits must be this graph's before a frame drag starts, since a scroll keeps the units per
  // pixel it finds at the press.
  SetLimits(graph);
  if (is3D(graph) && inSquare(*point, vbounds.left, vbounds.bottom - dIconSize)) {
    oZone handle = {vbounds.left, vbounds.bottom - dIconSize, vbounds.left + dIconSize, vbounds.bottom, 0, 0};
    TrackRectButton(&handle, ActiveView, [](uint8_t* arg, oPane* pane) { orienthandle(reinterpret_cast<Obj**>(arg), pane); },
                    reinterpret_cast<uint8_t*>(graph));
    return true;
  }
  if (!oPtInZone(&vbounds, point)) return false;
  dragInFrame(graph, point);
  return true;
}

bool RClickGraph(Obj** graph, oPoint* point) { return ClickGraph(graph, point); }

void DragGraphSize(oPoint* point, Obj** graph) {
  SettWhere(graph);
  SetBounds(graph);
  gb = fbounds;
  vb = vbounds;
  hiliteframe(gb, vb);
  tw = {tWhere.left, tWhere.top};
  // A press at 195 on a frame ending at 200 gives -5, which dgsdrag subtracts again, so the edge
  // keeps its distance from the pointer and does not jump at the first move.
  fingeroffset = {point->x - vb.right, point->y - vb.bottom};
  inc = {};
  clickgraph = graph;
  ActiveView->track(dgsdrag, dgsrelease, dgsghost, 0);
}

void ScrollDrag(oPoint* point, Obj** graph) {
  lasthere = downpoint = *point;
  clickgraph = graph;
  significantdrag = false;
  downtime = oGetTicks();
  const KeptWhilePressed kept(graph);
  if (GraphRecord(graph)->smoothDrag) ActiveView->track(scroll2drag, scroll2release, nullptr, 0);
  else ActiveView->track(ghost2drag, ghost2release, nullptr, 0);
}

void do2dGraphInc(double hinc, double vinc, bool doit) {
  Obj** graph = clickgraph;
  SetLimits(graph);
  if (!doit) return;
  Obj** h = pressed.h ? pressed.h : Slot(graph, kGraphFirstSlot);
  Obj** v = pressed.v ? pressed.v : Slot(graph, kGraphFirstSlot + 1);
  // Each new end is a sum built on a copy of the old end, which leaves the source ranges intact
  // for the next step.
  Obj** hlo = nPlus(DupObj(Slot(h, 0)), NewReal(hinc));
  Obj** hhi = nPlus(DupObj(Slot(h, 1)), NewReal(hinc));
  Obj** vlo = nPlus(DupObj(Slot(v, 0)), NewReal(vinc));
  Obj** vhi = nPlus(DupObj(Slot(v, 1)), NewReal(vinc));
  SetTheory(graph);
  // A failure is held as a code until ResetTheory has run, and only then raised by oCheck; raised
  // at once, it would leave the graph's theory set.
  const int16_t code = oPROTECT(ResetLimits2(graph, hlo, hhi, vlo, vhi));
  ResetTheory();
  oCheck(code);
}
