// The graph commands of the menus: new graphs and plots from the selection
// (newgraph.h); the animation commands are in animation.h.
#pragma once

#include <cstdint>

// The colours of the plots a new graph adds, in turn (0xRRGGBB).
extern const int32_t curvePlotLineColors[10];
// Plots of each kind the new-graph command counted in its graph; they
// choose the colours of plots it adds.
extern int32_t nFieldPlots, nContourPlots;

// Kind 2 makes a new graph of the type from the selection; any other kind
// adds a plot of that kind to the graph nearest the selection.
void DoNewGraphStuff(int32_t kind, int32_t type);
