// The click handlers of props: assumptions and conclusions, theories, page
// breaks, comments, and the props that carry popups, graphs and tables.
#pragma once

#include <cstdint>

#include "layout/clicks.h"

struct Obj;
struct oColor;
struct oPoint;
struct oZone;
struct popm;
struct Sel;
class oPane;

// Assumptions and conclusions: the equation, also for a press right of it
// on its row; the icon column selects the prop. A press right of the icon
// of a conclusion waiting for a new derivation queues that derivation.
void cEquation(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);
// A conclusion that a press right of its icon derives again: unfounded, or
// not derived when its notebook was saved.
bool WaitsForDerivation(Obj** prop);
// Theories: their props in order, then the icon column of a case.
void cTheory(Obj** theory, oPoint* downpt, oPoint* uppt, Sel* sel);
void cPageBreak(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);
// The icon column selects a comment; a press on its text goes to the
// comment editor.
void cComment(Obj** comment, oPoint* downpt, oPoint* uppt, Sel* sel);
// Definitions, declarations, rules, plots and tables: their expression
// slots, then their popups in a fixed order; a press on none of them
// selects the prop whole. A popup hit but left unchanged selects nothing.
void cSlottedProp(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);
// The same walk for a right click (its slots offered right clicks): true
// when a slot or popup took the press.
bool RClickSlotsAndPopups(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel);

// A graph's plots (shown with its details or animation), then the popups
// of its animation and range rows, each as a press of the hit test has
// it; true when one took the press.
bool GraphPlotsAndPopups(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel, HitTest isIn);
// The press lies in the icon square of the graph at tWhere.
bool InGraphIcon(const oPoint* downpt);

// The item a popup showed before the press, kept for the colour read.
extern int32_t savemenuid;
// Tracks a popup of the prop at tWhere: false when the press is not on it;
// *retval tells whether the setting changed (choosing the colour menu's
// other colour again counts, so the colour dialog opens again).
bool ClickPropPopup(popm* pop, oPoint* downpt, uint8_t* retval);
// The same for a right click and for the context menu (its zone in view
// coordinates when atProp is false): the other colour chosen again is no
// change.
bool RClickPropPopup(popm* pop, oPoint* downpt, uint8_t* retval, bool atProp);
// The colour of a colour-menu popup's item; for the other-colour item the
// colour dialog, whose Cancel puts the popup back on the item it showed.
void GetMenuColor(popm* pop, oColor* pcolor);
// The steps of a contour's resolution when its popup goes from oldValue to
// newValue in a graph of resolution g (value 1 stands for 11 - g):
// positive halves, negative doubles.
int32_t ContourResolutionSteps(int32_t g, int32_t oldValue, int32_t newValue);
// A contour's resolution popup changed from the value before: its sheet
// resized a step at a time to the resolution the popup now asks.
void ContourResolutionChanged(Obj** contour, int32_t before);
// The popups of a surface plot: mesh and fill redraw its graph, a new
// colouring sets the colour popups up again, the colours are read; true
// when one took the press.
bool TrySurfacePopups(Obj** surface, oPoint* downpt, bool right);
// A button drawn as the zone of the pane: inverted while the mouse is over
// it with the button held; released over it, proc(arg, pane) runs.
void TrackRectButton(const oZone* prect, oPane* pane, void (*proc)(uint8_t* arg, oPane* pane), uint8_t* arg);
// The end of a press on a prop that none of its parts took: the prop
// selected whole when wholepropok or the press was in the icon column.
void cAllProps(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, bool wholepropok);
// Graphs: their plots and popups, the icon square selecting the graph,
// then the buttons, the resize corner and the drags (ClickGraph).
void cGraph(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel);
