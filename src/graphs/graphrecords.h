// Graph props: a 2D graph 'G' or a 3D graph 'Z' is a theory whose data
// begins with its record, then the child slots of its axis ranges and its
// animation settings, then its plots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "base/objmem.h"
#include "base/zone.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"

// The fields a 2D and a 3D graph share, in this order at the start of both
// records; knowledge and contings are the words where every theory keeps
// its knowledge and every conclusion its contingencies.
struct GraphCommon {
  ObjHandle knowledge;  // compiled knowledge of the graph's theory
  void* contings;       // the props its contents were computed from
  oZone vbounds;        // the frame in points, relative to the graph's origin
  uint8_t showdetails : 1;
  uint8_t knifemode : 1;
  uint8_t redrawme : 1;
  uint8_t superknifemode : 1;
  uint8_t animated : 1;
  uint8_t smoothDrag : 1;
  uint8_t resolution;  // sampling resolution of the plots, 0 to 10
  popm speedpopup;     // ticks per animation frame, menu 198
  popm uptopopup;      // 1: the end of the animation range is no frame, menu 199
  LineStart linea[5];  // the lines of the animation row
  popm aspectpopup;    // 2: the same scale on every axis, menu 186
  popm viewpopup;      // row of the margins (2D) or magnifications (3D), menu 185
};

struct Graph : GraphCommon {
  LineStart line1[3];
  LineStart line2[3];
};

struct G3D : GraphCommon {
  popm persppopup;     // row of the perspective distances, menu 184
  float matrix[3][3];  // the view matrix: screen right, screen down, depth
  LineStart line1[3];
  LineStart line2[3];
  LineStart line3[3];
};

// Child slots: the first after the record, and the first plot.
constexpr int32_t kGraphFirstSlot = 82;
constexpr int32_t kGraphFirstPlot = 87;
constexpr int32_t kG3DFirstSlot = 110;
constexpr int32_t kG3DFirstPlot = 116;

static_assert(sizeof(Graph) <= kGraphFirstSlot * kSlotSize, "the 2D record fits before its slots");
static_assert(sizeof(G3D) <= kG3DFirstSlot * kSlotSize, "the 3D record fits before its slots");

// The record of a graph; valid until the graph's block moves.
inline GraphCommon* GraphRecord(Obj** graph) { return reinterpret_cast<GraphCommon*>(&(*graph)->data); }
inline Graph* GraphOf(Obj** graph) { return reinterpret_cast<Graph*>(&(*graph)->data); }
inline G3D* G3DOf(Obj** graph) { return reinterpret_cast<G3D*>(&(*graph)->data); }

// A new 2D graph over the ranges, which it takes: an empty contingency
// list, the default animation, a frame of 22 by 10 units of 16 points from
// one point in (units of the measuring port), to be imaged, resolution 5.
Obj** NewGraph(Obj** xrange, Obj** yrange);
// A new 3D graph over the ranges, which it takes: a frame of 208 by 208
// points and the default view matrix.
Obj** NewG3D(Obj** xrange, Obj** yrange, Obj** zrange);
void ResetG3DMatrix(Obj** graph);
// The default animation: ? = 0:2 pi, in steps of pi / 5.
Obj** nAnimationRange();
Obj** nAnimationStep();
// A plot node of the type with its record of the size cleared and the
// expressions, which it takes, in the slots from 1 on; they are disposed
// when it cannot be made.
Obj** NewPlotNode(uint8_t type, size_t recordBytes, std::initializer_list<Obj**> slots);
// Slot 0 of a new plot gets a curve cache of the points; the plot is
// disposed when it cannot.
void GiveCurveCache(Obj** plot, int32_t points);
// The resolution of the graph around a node, kept to 0...10; 8 when no
// graph holds it.
int32_t GetGraphResolution(Obj** obj);
