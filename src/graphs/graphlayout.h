// Graphs in the notebook's layout: the size and draw handlers of graph
// props, and the imaging of a graph: its plots drawn in passes (grids,
// then axes, then data), its frame with icons, and errors shown inside it.
#pragma once

#include <cstdint>

struct Obj;
class oGraphPort;

// Drawing goes through the PDF path (icons are stroked there).
extern uint8_t screenDrawingWithPDF;
// General message 300, shown in a graph in animation mode.
constexpr int32_t kAnimatedMessage = 300;
// Set while a graph is being computed: nothing dequalifies a graph then.
extern bool gPrecalculating;

// The size of a graph prop in units of the current measuring port: its
// frame, with the animation and details rows below when shown.
void SizeGraph(Obj** graph, int32_t* width, int32_t* height, int32_t* math);
// The height of the graph's animation row.
void GetAnimBounds(Obj** graph, int32_t* height);
// Draws the graph at tWhere: its picture (cached, queued or crossed out)
// and its rows.
void DrawGraph(Obj** graph);
// Computes and draws the graph's picture and frame into DrawPort; errors
// are shown inside the frame and go no further.
void DrawGraphNFrame(Obj** graph);
void DrawToScreen(oGraphPort* port, Obj** graph);
// The plots only: grids, then axes, then the data plots.
void DrawGraphImage(Obj** graph);
void DrawGraphFrame(Obj** graph);
// A one-line italic message at the bottom left ('b') or the middle ('c').
void DrawGraphMessage(const char* text, char position);
void CrossOutGraph(Obj** graph);
// The error inside the current graph's frame.
void gDrawError(int16_t code);
