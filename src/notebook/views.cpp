#include "notebook/views.h"

#include "base/window.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"

namespace {
// The margin around the main theory: 8 points of the port.
oCoord marginOf(const oMeasurePort* port) { return port->sixteenPoints / 2; }

oCoord widthOf(const oZone& z) { return z.right - z.left; }
oCoord heightOf(const oZone& z) { return z.bottom - z.top; }

// The zone of the wanted node: the given zone placed at the node, else
// the zone of its selection entry.
oZone wantedZone(Obj** wannasee, int32_t wholesee, const oZone* zonesee) {
  oZone zone = {};
  if (!zonesee) {
    OneSelZone(wannasee, wholesee, &zone);
    return zone;
  }
  SettWhere(wannasee);
  zone = *zonesee;
  oOffsetZone(&zone, tWhere.left, tWhere.top);
  return zone;
}

// Where to scroll for the wanted node; false when it need not scroll.
bool scrollPoint(const oScrollPane* pane, Obj** wannasee, const oZone& zone, oPoint* point) {
  const oZone& view = pane->portzone;
  oPoint aim = {zone.left, zone.top};
  if (widthOf(zone) < widthOf(view)) aim.x = (zone.left + zone.right) / 2;
  if (heightOf(zone) < heightOf(view)) aim.y = (zone.top + zone.bottom) / 2;
  if (IsGraph(wannasee)) {
    // A graph shows its top left corner; in a case theory below the frame's
    // top line.
    Obj** parent = (*wannasee)->parent;
    if (parent && (*parent)->type == 'T') *point = {aim.x, aim.y + 20};
    else *point = {(*wannasee)->where.left, (*wannasee)->where.top};
    return true;
  }
  if ((*wannasee)->type == 'N' && !(*wannasee)->collapsed) {
    *point = {zone.left, aim.y};
    return true;
  }
  if (widthOf(zone) <= 0 && heightOf(zone) <= 0) return false;
  if (oPtInZone(&view, &aim)) return false;
  *point = aim;
  return true;
}

bool isScrollPaneWindow(const oPane* view) {
  const auto* window = static_cast<const oWindow*>(view->parent);
  return window && (window->flags & kScrollPaneWindow);
}

// The panorama the laid-out main theory needs: its extent and the margin
// on every side.
oPoint panoramaOf(const oMeasurePort* port, const Notebook* notebook) {
  const oZone& theory = (*notebook->theory)->where;
  const oCoord margin = marginOf(port);
  return {widthOf(theory) + 2 * margin, heightOf(theory) + 2 * margin};
}

int paintingNotebooks = 0;
}  // namespace

PaintingNotebook::PaintingNotebook() { ++paintingNotebooks; }
PaintingNotebook::~PaintingNotebook() { --paintingNotebooks; }

bool FitPanorama(oScrollPane* pane, Notebook* notebook) {
  if (paintingNotebooks || !(*notebook->theory)->sized) return false;
  const oPoint wanted = panoramaOf(pane, notebook);
  if (pane->panorama.x == wanted.x && pane->panorama.y == wanted.y) return false;
  pane->setPanorama(wanted.x, wanted.y, nullptr, false);
  return true;
}

void FitPanoramas(Notebook* notebook) {
  if (!notebook) return;
  for (int32_t i = 0; i < notebook->nviews; ++i)
    if (isScrollPaneWindow(notebook->views[i])) FitPanorama(static_cast<oScrollPane*>(notebook->views[i]), notebook);
}

void ResizeToPort(oMeasurePort* port, Notebook* notebook) {
  SetSizePort(port);
  SetUpdatePrefs(&notebook->prefs);
  SizeTree(notebook->theory, 0);
  const oCoord margin = marginOf(port);
  OffsetObj(notebook->theory, margin, margin);
}

void ResizeToScrollPort(oScrollPane* pane, Notebook* notebook, Obj** wannasee, int32_t wholesee,
                        const oZone* zonesee) {
  ResizeToPort(pane, notebook);
  const oPoint panorama = panoramaOf(pane, notebook);
  oPoint point = {};
  const bool scrolls = wannasee && scrollPoint(pane, wannasee, wantedZone(wannasee, wholesee, zonesee), &point);
  pane->setPanorama(panorama.x, panorama.y, scrolls ? &point : nullptr, false);
}

void ResizeToBirddog(Obj** obj, int32_t whole, oZone* zone) {
  if (!ActiveNBView || !ActiveNotebook) return;
  for (int32_t i = 0; i < ActiveNotebook->nviews; ++i) {
    oPane* view = ActiveNotebook->views[i];
    if (!isScrollPaneWindow(view)) {
      ResizeToPort(view, ActiveNotebook);
      continue;
    }
    auto* pane = static_cast<oScrollPane*>(view);
    if (view == ActiveView) ResizeToScrollPort(pane, ActiveNotebook, obj, whole, zone);
    else ResizeToScrollPort(pane, ActiveNotebook, nullptr, kSelWhole, nullptr);
  }
}

// Without an active notebook view nothing was laid out, so nothing is
// repainted either.
void ScrollToSel(Obj** obj, int32_t whole) {
  ResizeToBirddog(obj, whole, nullptr);
  if (!ActiveNBView || !ActiveNotebook) return;
  for (int32_t i = 0; i < ActiveNotebook->nviews; ++i) ActiveNotebook->views[i]->invalidate(nullptr);
}
