/*
 * Decides when a graph's picture is made, reused or dropped. RePaintGraph copies the cached
 * picture, crosses the graph out or puts it on its notebook's graphsToDo; GraphsBackground later
 * takes one graph off, and ImageOneGraph draws it into a map for each view and leaves the map in
 * the cache. Changes come in through DeDrawGraph and DeQualifyGraph, which drop the picture and
 * invalidate the views or cross the graph out there. These steps share the drawing globals
 * DrawPort, tWhere, vbounds and VisDrawArea, so their order matters.
 */
#include "graphs/redraw.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "base/pane.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "expr/theory.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "graphs/animation.h"
#include "graphs/curvecache.h"
#include "graphs/curves.h"
#include "graphs/graphlayout.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/pxcache.h"
#include "graphs/rotation.h"
#include "graphs/surfaces.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"
#include "notebook/dependencies.h"
#include "output/printstate.h"

namespace {
constexpr int32_t kWaitingMessage = 297;
constexpr const char* kWaitingPadding = "          ";

// The graph's position as ImageOneGraph set it; ImageToPx puts it back before drawing, whatever
// the drawing for an earlier view did to tWhere.
oZone savetWhere = {};

bool contains(const std::vector<Obj**>& list, Obj** graph) {
  return std::find(list.begin(), list.end(), graph) != list.end();
}

bool meets(const oZone& a, const oZone& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool hasLiveImage(Obj** graph) { return GetPxMap(graph) != nullptr; }

// A frame without width or height, as a stored or pasted graph may have:
// nothing of it is drawn.
bool isEmptyFrame(const oZone& frame) { return frame.right <= frame.left || frame.bottom <= frame.top; }

// Every graph of a theory's tree, case theories and graphs' own included.
template <class Visit>
void forEachGraph(Obj** theory, Visit visit) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    // Empty slots are skipped. A graph is visited before the walk goes into it, so visit must
    // leave its handle and slots usable.
    if (!prop) continue;
    if (IsGraph(prop)) visit(prop);
    if ((*prop)->type == 'T' || IsGraph(prop)) forEachGraph(prop, visit);
  }
}

void invalidatePlot(Obj** prop) {
  switch ((*prop)->type) {
    case 'F':
    case 'L':
    case 'S':
    case 'X':
    case 'Y':
      // For these types data holds the handle of a curve cache, null when there is none; a plot
      // without one has nothing to mark.
      if (cch** c = *reinterpret_cast<cch***>(&(*prop)->data)) InvalLCache(c);
      break;
    case 'R': InvalGCache(prop); break;
    case 'D':
    case 'O':
      if (sch** c = *reinterpret_cast<sch***>(&(*prop)->data)) InvalSCache(c);
      break;
    case 'T': DeQualifyGraphTheory(prop); break;
    default: break;
  }
}

// Draws the graph into the map, copies the map into the view and caches it.
// A kept map is erased first; a new one is white already.
void ImageToPx(Obj** graph, oPixMap* map, bool kept, oPane* view, bool active) {
  view->clipToZone(&VisDrawArea);
  SetDrawPort(map);
  if (kept) map->eraseZone(&map->portzone);
  tWhere = savetWhere;
  DrawGraphNFrame(graph);
  SetDrawPort(view);
  // In the active view the selection highlight comes down before the copy and goes back up after
  // it, so the new pixels do not leave it half drawn.
  if (active) HiliteSel(0);
  view->restorePix(VisDrawArea.left, VisDrawArea.top, map);
  if (active) HiliteSel(1);
  view->clipToZone(nullptr);
  InsertPxMap(graph, map);
}

bool sameZone(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The graph's kept picture when it covers the frame at the screen's
// resolution, set up as a new map is: imaging it again erases it anyway,
// so a new map would be made and painted white for nothing (a spinning
// graph is imaged at every step). Null, the picture kept, otherwise.
oPixMap* keptMapOfFrame(Obj** graph, const oZone& frame) {
  oPixMap* map = TakePxMap(graph);
  if (!map) return nullptr;
  // The map has already left the cache here, so one that does not fit must go back in; otherwise
  // nothing would own it.
  if (map->isPurged() || !(map->colorCap & occColor) || map->sixteenPoints != oScreenSixteenPoints ||
      !sameZone(map->portzone, frame)) {
    InsertPxMap(graph, map);
    return nullptr;
  }
  map->clipzone = map->portzone;
  map->foreground = oBlack;
  map->background = oWhite;
  return map;
}

void imageInView(Obj** graph, Notebook* notebook, oPane* view, const oZone& visible) {
  if (isEmptyFrame(vbounds)) return;
  SetDrawPort(view);
  oZone frame = vbounds;
  oPixMap* map = keptMapOfFrame(graph, frame);
  const bool kept = map != nullptr;
  // Only making the map is protected. If that fails, the graph is drawn straight to the view,
  // within the part that was visible before ImageOneGraph widened VisDrawArea, and no new picture
  // is cached.
  const int16_t code = kept ? 0 : oPROTECT(map = oNewPixMap(&frame, oScreenSixteenPoints, occColorScreen));
  const bool active = notebook == ActiveNotebook && view == ActiveView;
  if (!code) return ImageToPx(graph, map, kept, view, active);
  oDropError();
  if (active) HiliteSel(0);
  oSectZone(&VisDrawArea, &visible, &VisDrawArea);
  DrawToScreen(view, graph);
  if (active) HiliteSel(1);
}
}  // namespace

Notebook* GetObjNotebook(Obj** obj) {
  if (!obj) return nullptr;
  while ((*obj)->parent) obj = (*obj)->parent;
  // The climb ends at the root, and only a root of type 'M' that a listed notebook holds counts,
  // so a node cut from its tree gives null.
  if ((*obj)->type != 'M') return nullptr;
  for (Notebook* nb = NotebookList; nb; nb = nb->next) {
    if (nb->theory == obj) return nb;
  }
  return nullptr;
}

void DeDrawGraph(Obj** graph, bool mustredraw) {
  Notebook* notebook = GetObjNotebook(graph);
  if (!notebook) return;
  // A graph without width, or a notebook without views, has no screen area to invalidate; the
  // picture is still dropped below.
  if (notebook->nviews > 0 && (*graph)->where.right > (*graph)->where.left) {
    SetDrawPort(notebook->views[0]);
    SettWhere(graph);
    SetBounds(graph);
    for (int32_t i = 0; i < notebook->nviews; ++i) {
      oPane* view = notebook->views[i];
      if (notebook->prefs.notAutoRedraw && !mustredraw) {
        SetDrawPort(view);
        CrossOutGraph(graph);
      } else {
        view->invalidate(&vbounds);
      }
    }
  }
  DePxCache(graph);
  // RePaintGraph reads this flag: while the preferences make graphs wait, one without a picture is
  // queued only when it is set.
  GraphRecord(graph)->redrawme = mustredraw;
  if (GraphRecord(graph)->animated) InvalidateAnimatedGraph(graph);
}

void DeQualifyGraph(Obj** graph, bool mustredraw) {
  // While gPrecalculating is set, picture, contingencies and plot data all stay as they are.
  if (gPrecalculating) return;
  DeDrawGraph(graph, mustredraw);
  ZeroContings(graph);
  DeQualifyGraphTheory(graph);
}

void DeQualifyGraphTheory(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    if (Obj** prop = Slot(theory, i)) invalidatePlot(prop);
  }
}

void DeQualifyAllGraphs(Obj** theory) {
  forEachGraph(theory, [](Obj** graph) { DeQualifyGraph(graph, false); });
}

void DeDrawAllGraphs(Notebook* notebook) {
  forEachGraph(notebook->theory, [](Obj** graph) {
    DePxCache(graph);
    InvalidateAnimatedGraph(graph);
  });
  DeDrawNotebook(notebook);
}

void DoReDrawAll() {
  if (!MainTheory) return;
  forEachGraph(MainTheory, [](Obj** graph) {
    if (!hasLiveImage(graph)) DeDrawGraph(graph, true);
  });
}

void RePaintGraph(Obj** graph) {
  if (isEmptyFrame(vbounds) || !meets(vbounds, VisDrawArea)) return;
  if (oDoingPrinting || !PortTakesPixels(DrawPort)) {
    DrawGraphNFrame(graph);
    DrawPort->clipToZone(nullptr);
    return;
  }
  if (oPixMap* map = GetPxMap(graph)) {
    DrawPort->restorePix(vbounds.left, vbounds.top, map);
    TouchPxMap(graph);
    return;
  }
  const Prefs* prefs = UpdatePrefs;
  // Without UpdatePrefs nothing waits. Otherwise turning off either automatic redrawing or
  // immediate recalculation is enough to leave the graph crossed out until redrawme is set.
  const bool waits = prefs && (prefs->notAutoRedraw || !prefs->immediateRecalc);
  if (waits && !GraphRecord(graph)->redrawme) return CrossOutGraph(graph);
  // A graph a scroll uncovers waits for the paint that follows.
  if (!ScrollingNotebook) return QueueGraphForRedrawing(graph);
  if (auto* pane = dynamic_cast<oPane*>(DrawPort)) pane->invalidate(&vbounds);
}

void QueueGraphForRedrawing(Obj** graph) {
  Notebook* notebook = GetObjNotebook(graph);
  // A graph already queued keeps its place, so repeated paints before the next idle turn do not
  // image it twice.
  if (notebook && !contains(notebook->graphsToDo, graph)) notebook->graphsToDo.push_back(graph);
  DrawGraphFrame(graph);
  const std::string text = std::string(kWaitingPadding) + oGetString(kWaitingMessage) + kWaitingPadding;
  DrawGraphMessage(text.c_str(), 'c');
}

void ImageOneGraph(Obj** graph) {
  Notebook* notebook = GetObjNotebook(graph);
  oASSERT(notebook);
  if (notebook->nviews == 0) return;
  // An edit since the last command may have left the knowledge stale: the
  // graph evaluates with what the notebook holds now.
  if (notebook == ActiveNotebook) CheckReCompile();
  Prefs* savedPrefs = UpdatePrefs;
  SetUpdatePrefs(&notebook->prefs);
  SetDrawPort(notebook->views[0]);
  SettWhere(graph);
  savetWhere = tWhere;
  SetBounds(graph);
  const oZone visible = VisDrawArea;
  // Widened to the whole frame so that the cached picture is complete even when part of the graph
  // is scrolled out of view; the visible part is kept for drawing without a map.
  VisDrawArea = vbounds;
  for (int32_t i = 0; i < notebook->nviews; ++i) {
    imageInView(graph, notebook, notebook->views[i], visible);
    // imageInView may have narrowed VisDrawArea for this view when no map could be made.
    VisDrawArea = vbounds;
  }
  VisDrawArea = visible;
  SetUpdatePrefs(savedPrefs);
}

bool GraphsBackground(Notebook* notebook) {
  if (!notebook->graphsToDo.empty()) {
    Obj** graph = notebook->graphsToDo.back();
    // Taken off before imaging, so a graph whose imaging raises an error is not tried again at
    // every idle turn. One entry is handled per call, which keeps each turn short.
    notebook->graphsToDo.pop_back();
    if (IsGraph(graph) && GetObjNotebook(graph) == notebook) ImageOneGraph(graph);
    return true;
  }
  if (gAnimatingGraph && GetObjNotebook(gAnimatingGraph) == notebook && KeepAnimating()) return true;
  if (gRotatingGraph && GetObjNotebook(gRotatingGraph) == notebook) {
    KeepRotating();
    return true;
  }
  return false;
}

void ForgetQueuedGraph(Obj** graph) {
  // Searching the whole list needs no parent links, so this also works for a graph already cut
  // from its tree, where GetObjNotebook would give null.
  for (Notebook* nb = NotebookList; nb; nb = nb->next) {
    auto& list = nb->graphsToDo;
    list.erase(std::remove(list.begin(), list.end(), graph), list.end());
  }
}
