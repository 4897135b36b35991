// The 3D graph the scene and motion benchmarks image: z = sin x cos y over
// x, y = -3:3 with mesh and lighting 5, two grids on the floor and three
// axes, in a 600 x 400 frame; and their anchor, Cairo filling and framing
// the graph's panes as its scene draws them.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

struct Obj;

struct Quad {
  double x[4], y[4];
  double r, g, b;
  int32_t z;
};

Obj** SurfaceGraph(int resolution);
// Turns the view about the screen's vertical.
void TurnAboutVertical(Obj** graph, double angle);
// The panes as the scene draws them: projected, lit colours, far first.
std::vector<Quad> PaneQuads(Obj** graph);
// The panes filled and framed on the image, white first.
void DrawQuads(cairo_surface_t* image, const std::vector<Quad>& quads);
