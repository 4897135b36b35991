// Laying a notebook out for its views and scrolling them to what is to be
// seen.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;
class oMeasurePort;
class oScrollPane;
class Notebook;

// Lays the notebook's main theory out for the measuring port, 8 points in
// from the top left corner.
void ResizeToPort(oMeasurePort* port, Notebook* notebook);
// Lays the notebook out for the pane and sets the pane's panorama to the
// main theory's extent plus 8 points; with a wanted node (and a zone
// relative to it, or the node's selection zone for the code whole) the
// pane scrolls so that it shows, unless it is in view already.
void ResizeToScrollPort(oScrollPane* pane, Notebook* notebook, Obj** wannasee, int32_t wholesee,
                        const oZone* zonesee);
// A notebook laid out afresh without its views (a change below a line, the
// layout its paint or its page markers make) gives a scrolling view the
// panorama ResizeToScrollPort would, the view keeping its place; true when
// the panorama changed. Nothing while the theory waits to be laid out, or
// while a notebook paints: moving the view then would tear the picture,
// and the view's next repaint fits it.
bool FitPanorama(oScrollPane* pane, Notebook* notebook);
// FitPanorama for each scrolling view of the notebook (none: nothing).
void FitPanoramas(Notebook* notebook);
// While one lives a notebook paints, and panoramas wait.
class PaintingNotebook {
 public:
  PaintingNotebook();
  ~PaintingNotebook();
  PaintingNotebook(const PaintingNotebook&) = delete;
  PaintingNotebook& operator=(const PaintingNotebook&) = delete;
};
// Resizes every view of the active notebook; the active one scrolls to
// show the node (or the zone).
void ResizeToBirddog(Obj** obj, int32_t whole, oZone* zone);
// Resizes every view, scrolls the active one to the node and repaints
// them all (nothing without an active notebook view).
void ScrollToSel(Obj** obj, int32_t whole);
