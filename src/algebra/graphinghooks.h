// What the graphing macros and Find Root need of the graphs: each macro's
// graph, built once the lines it refers to are grabbed, and the root of
// the nearest graph written into the notebook as a case theory. The graphs
// install their own at start-up; until then each reports that it is not
// available yet (13134).
#pragma once

struct Obj;

// A region of the plane: the equation of its grabbed line (GrabExp_n = the
// inequality) and the variables of its horizontal and vertical axes.
struct GraphedRegion {
  Obj** grabbed;
  Obj** h;
  Obj** v;
};

class GraphingHooks {
 public:
  virtual ~GraphingHooks() = default;

  // The dots of the inequality on the axis of v, the graph after the
  // inequality's line; grabbed is the equation GrabExp_n = the inequality.
  virtual void graphInequality1D(Obj** inequality, Obj** grabbed, Obj** v);
  // The region filled with a grid, the graph after the inequality's line.
  virtual void graphInequality2D(Obj** inequality, const GraphedRegion& region);
  // Both regions on one pair of axes, the graph after the second's line.
  virtual void graphDoubleInequality2D(const GraphedRegion& first, const GraphedRegion& second);
  // The curves of both sides with their crossings marked; sideA and sideB
  // are the equations y_n = the left side and y_(n+1) = the right side
  // (the latter selected), p the variable the sides are functions of.
  virtual void graphIntersection2D(Obj** sideA, Obj** sideB, Obj** p);
  // Find Root on the nearest graph.
  virtual void findRoot();
};

GraphingHooks& GraphHooks();
// Null puts the defaults back.
void InstallGraphingHooks(GraphingHooks* hooks);
