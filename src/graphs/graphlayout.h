// The layout of graph props as their rows see it: until graphs are drawn,
// a graph is an empty framed box of a fixed size.
#pragma once

#include <cstdint>

struct Obj;

// Drawing goes through the PDF path (icons are stroked there).
extern uint8_t screenDrawingWithPDF;

// The size of a graph prop in units of the current measuring port.
void SizeGraph(Obj** graph, int32_t* width, int32_t* height, int32_t* math);
// Draws the graph at tWhere.
void DrawGraph(Obj** graph);
