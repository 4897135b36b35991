// Changes of a graph's ranges: the new ends are simplified, expanded and
// their numeric parts rounded to round units (1, 2 or 5 times a power of
// ten, about a thirtieth of the span) before they go into the range
// nodes; zooming out (in with Option) about the middle with its outline
// animation; the home command. The setters run inside the graph's theory.
#pragma once

struct Obj;
class oPane;
struct oZone;

// The four ends are the setters' to keep.
void ResetLimits2(Obj** graph, Obj** hmin, Obj** hmax, Obj** vmin, Obj** vmax);
void ResetLimits3(Obj** graph, Obj** xmin, Obj** xmax, Obj** ymin, Obj** ymax, Obj** zmin, Obj** zmax);
// Simplifies and rounds the two ends into the range node.
void checknSetRange(Obj** low, Obj** high, Obj** range);
double FindRoundUnits(double low, double high);
// Rounds the numeric parts of a bound (consumed) to the units; units that
// are not finite and above 0 leave it as it is.
Obj** DoRoundify(Obj** node, double units);
bool isNumber(Obj** node);
void ZoomOut(Obj** graph);
// A range doubled (or halved when contracting) about its middle.
Obj** expandRange(Obj** range, bool contract);
// Six inverting outlines from zone1 toward zone2 (outward: shrinking onto
// zone2 from beyond it) in the active view.
void ZIOAnimate(const oZone* zone1, const oZone* zone2, bool outward);
void HomeRange(Obj** graph);
// The home handle of a 3D graph: an undo step, then HomeRange.
void orienthandle(Obj** graph, oPane* pane);
