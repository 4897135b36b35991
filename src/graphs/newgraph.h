// The new-graph command: the selected equations and tables become
// definitions, and a new graph of a minor type is built from them, or one
// more plot, axis set, grid set or tag is added to the graph nearest the
// selection. Major types: 2 a new graph, 3 a curve, 4 a surface, 5 a
// contour, 6 a scatter plot, 7 the axes, 8 the grids, 9 a vector field,
// 10 a tag, 95 an implicit curve. Minor-type bits: 64 a 3D graph, 128 with
// grids, 256 and 512 a logarithmic x and y axis, 1024 polar-like
// coordinates; minor & 48 is 16 for two independents, 32 for scatter kinds.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrNoGraphToAddTo = 13358,
  kErrImplicitWithoutEquation = 13359,
  kErrUnusableTable = 13360,
  kErrNothingToScatter = 13361,
  kErrTooFewSpaces2D = 13362,
  kErrTooFewSpaces3D = 13363,
  kErrTooFewIndependents = 13364,
  kErrTooFewDependents = 13365,
  kErrComplexTablePlotted = 13366,
};

enum MinorBits : int32_t {
  kMinor3D = 64,
  kMinorGrids = 128,
  kMinorLogX = 256,
  kMinorLogY = 512,
  kMinorRadial = 1024,
};

// Whether the minor type has two independents, or is of the scatter kind.
inline bool IsTwoIndependentKind(int32_t minor) { return (minor & 48) == 16; }
inline bool IsScatterKind(int32_t minor) { return (minor & 48) == 32; }

enum CoordSystem { cartesian, polar, cylindrical, spherical };

// State of the command being run; every field is set afresh by
// DoNewGraphStuff before use.
extern Obj** TheNewGraph;
extern int32_t nCurvePlots, nSurfacePlots, nScatterPlots;
extern Obj** TypicalVector;
extern Obj** TypicalRange;
extern Obj** TypicalRange2;
extern bool BlankSlots;
extern CoordSystem coordsys;
extern bool xlog, ylog, threed;
// The letters of the space coordinates, then of the other variables, and
// whether each is dependent by default, for the current minor type.
extern const char* spacelabel;
extern const uint8_t* depdefaults;

// The first props of the new graph (TheNewGraph): the collapsed comment of
// message 601, the extra definitions of its minor type and the limits it
// refers to, declared in it.
void DeclarationProps(Obj** newgraph, int32_t minortype);
// The minor type of an addition, from the plots of TheNewGraph.
int32_t GetMinorType(int32_t majtype);
// Examines one plot of the graph being added to: the minor type it alone
// decides, or 0.
int32_t PickOverPlot(int32_t majtype, bool threedgraph, Obj** plot);
// Takes the new graph being built out of the notebook again, before it is
// recorded for undo: the earlier record stays, unless names were declared
// in the main theory meanwhile.
void WithdrawTheNewGraph();
// Sets the needed counts of the four variable lists.
void VarNeeds(int32_t majortype, int32_t minortype);
void setSpecifics(int32_t minortype);
