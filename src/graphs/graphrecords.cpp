/*
 * Allocates and fills the blocks of graphs and plots. A 2D and a 3D graph go through the same
 * allocation and the same defaults, and differ in their ranges, frame and view. A block is cleared
 * before its slots are filled. The node builders take over the expressions passed to them, so a
 * failed allocation disposes these before the error travels on.
 */
#include "graphs/graphrecords.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "graphs/curvecache.h"
#include "layout/ports.h"

namespace {
constexpr char kPiName[] = "\xB9";
constexpr int32_t kDefaultResolution = 5;
constexpr int32_t kResolutionOutsideGraphs = 8;
constexpr int32_t kMaxResolution = 10;
constexpr int32_t kDefaultFrameCount = 10;
constexpr int32_t kG3DFrameSide = 208;

// The rows are unit vectors at right angles to each other, so the view turns without stretching.
// The zero in the first row keeps z out of the screen's horizontal direction.
constexpr float kDefaultMatrix[3][3] = {
    {0.9073061f, 0.4204796f, 0.0f},
    {0.0428826f, -0.09253023f, -0.9947823f},
    {-0.4182852f, 0.9025714f, -0.1019805f},
};

// A graph node of the type with its record and slots cleared, the ranges
// in the first slots and the default animation after them; the ranges are
// disposed when it cannot be made.
Obj** newGraphNode(uint8_t type, int32_t words, std::initializer_list<Obj**> ranges) {
  Obj** graph = nullptr;
  try {
    graph = NewObj(type, words * kSlotSize);
  } catch (...) {
    for (Obj** r : ranges) DispObj(r);
    throw;
  }
  std::memset(&(*graph)->data, 0, words * kSlotSize);
  (*graph)->count = words;
  // For 'G' the ranges take slots 82 and 83 and the animation 84 to 86, just before
  // kGraphFirstPlot, 87; for 'Z' they take 110 to 112 and 113 to 115, before 116.
  int32_t slot = FirstSubObj(graph);
  for (Obj** r : ranges) SetObj(graph, slot++, r);
  // The ranges hang in the graph by now, so disposing the graph is enough; disposing them too
  // would free them twice.
  try {
    GraphRecord(graph)->contings = NewContings(0);
    SetObj(graph, slot, nAnimationRange());
    SetObj(graph, slot + 1, nAnimationStep());
    SetObj(graph, slot + 2, NewInt(kDefaultFrameCount));
  } catch (...) {
    DispObj(graph);
    throw;
  }
  return graph;
}

void setDefaults(GraphCommon* g) {
  g->redrawme = 1;
  g->resolution = kDefaultResolution;
  oInitPopup(&g->speedpopup, 198, MenuItemCode(198, 4));
  oInitPopup(&g->uptopopup, 199, MenuItemCode(199, 2));
  oInitPopup(&g->aspectpopup, 186, MenuItemCode(186, 1));
  oInitPopup(&g->viewpopup, 185, MenuItemCode(185, 4));
}
}  // namespace

Obj** NewGraph(Obj** xrange, Obj** yrange) {
  Obj** graph = newGraphNode('G', kGraphFirstPlot, {xrange, yrange});
  GraphCommon* g = GraphRecord(graph);
  g->vbounds = {dOne, dOne, 22 * dSixteen, 10 * dSixteen, 0, 0};
  setDefaults(g);
  return graph;
}

Obj** NewG3D(Obj** xrange, Obj** yrange, Obj** zrange) {
  Obj** graph = newGraphNode('Z', kG3DFirstPlot, {xrange, yrange, zrange});
  G3D* g = G3DOf(graph);
  g->vbounds = {1, 1, kG3DFrameSide, kG3DFrameSide, 0, 0};
  setDefaults(g);
  oInitPopup(&g->persppopup, 184, MenuItemCode(184, 4));
  ResetG3DMatrix(graph);
  return graph;
}

void ResetG3DMatrix(Obj** graph) { std::memcpy(G3DOf(graph)->matrix, kDefaultMatrix, sizeof kDefaultMatrix); }

Obj** nAnimationRange() { return nEqual(NewUnk(), nRange(nZero(), nTimes(nTwo(), NewSym(kPiName)))); }

// The default range of 2 pi holds ten such steps, which agrees with kDefaultFrameCount.
Obj** nAnimationStep() { return nDiv(NewSym(kPiName), NewInt(5)); }

Obj** NewPlotNode(uint8_t type, size_t recordBytes, std::initializer_list<Obj**> slots) {
  Obj** plot = nullptr;
  try {
    plot = NewObj(type, static_cast<int32_t>(recordBytes));
  } catch (...) {
    for (Obj** s : slots) DispObj(s);
    throw;
  }
  std::memset(&(*plot)->data, 0, recordBytes);
  (*plot)->count = static_cast<int32_t>(slots.size()) + 1;
  // Slot 0 is counted but stays cleared: three expressions sit in slots 1 to 3 and give a count of
  // 4, for which recordBytes must have room.
  int32_t slot = 1;
  for (Obj** s : slots) SetObj(plot, slot++, s);
  return plot;
}

void GiveCurveCache(Obj** plot, int32_t points) {
  try {
    *reinterpret_cast<cch***>(&(*plot)->data) = NewCurveCache(points);
  } catch (...) {
    DispObj(plot);
    throw;
  }
}

int32_t GetGraphResolution(Obj** obj) {
  for (; obj; obj = (*obj)->parent) {
    // The nearest graph decides, the node itself included. The stored value is unsigned, so only
    // the upper end needs a limit.
    if (IsGraph(obj)) return std::min<int32_t>(GraphRecord(obj)->resolution, kMaxResolution);
  }
  return kResolutionOutsideGraphs;
}
