// Plot coordinates: every plot keeps its points as 16-bit fixed-point
// coordinates in a space where the graph's plotting box spans -1 to 1, and
// projects them to pixels in integer arithmetic when it is drawn. The
// projection state below belongs to the current graph (SetLimits).
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/zone.h"

struct Obj;
struct RealVectorProgram;

// 12 fraction bits: 4096 is 1.0; kNoSFixed stands for no value.
using SFixed = int16_t;
constexpr SFixed kNoSFixed = -32768;
constexpr SFixed kSFixedOne = 4096;

struct PointFlags {
  uint8_t red, green, blue;
  uint8_t locOK : 1;        // the position has been computed
  uint8_t colorOK : 1;
  uint8_t transparent : 1;
  uint8_t outofbounds : 1;  // computed, and some coordinate has no value
};

struct FieldData {
  uint8_t dx, dy, dz, flags;
  int16_t xx, yy, zz;
};

// Per-point data, read as the plot kind needs; the flags share the byte a
// colour keeps its alpha in. An empty initializer clears every byte (the
// largest member's), not only the first member's two.
union PointData {
  uint16_t elevation;
  oColor color;
  PointFlags pdata;
  FieldData fdata = {};
};
static_assert(sizeof(PointData) == sizeof(FieldData));

struct Point3D {
  PointData data;
  SFixed x, y, z;
};

// A point of a curve cache: value is its place along the plot's range,
// 0 at the start, 65535 at the end.
struct CurvePoint {
  uint16_t value;
  Point3D point;
};

// Projection state of the current graph.
extern bool threeD;
extern oZone gbounds;  // the plotting box in device units
extern double hmin, hspan, vmin, vspan, hperpixel, vperpixel;
extern double xcenter, ycenter, zcenter, xratio, yratio, zratio;
extern double mxx, mxy, mxz, myx, myy, myz, mzx, mzy, mzz;
extern SFixed sfmxx, sfmxy, sfmxz, sfmyx, sfmyy, sfmyz, sfmzx, sfmzy, sfmzz;
extern int32_t iDistance;  // perspective distance times 4096; 0 for none
extern double rDistance;
extern int32_t iMagnification;
extern double rMagnification;
extern int32_t iFactor;  // a quarter of the width plus the height of gbounds

// The last projection: offsets from the box's centre xnum / xydenom and
// -ynum / xydenom; the rotated right, up and depth coordinates of the last
// point projected with each corner number (3D).
extern int64_t xnum, ynum;
extern int32_t xydenom;
extern SFixed corners[3][4];

// Vectors CalcToP3D has evaluated since the program started.
extern uint64_t P3DEvaluationCount;

SFixed MultSFixed(SFixed a, SFixed b);
// kNoSFixed for a value that is not finite or lies beyond +-7.99975.
SFixed RealToSFixed(double v);
// The value when it lies in -3 to 3, else kNoSFixed.
SFixed BoundSFixed(SFixed v);
double SFixedToReal(SFixed v);

// Stores the normalised position of a point of plot values.
void ValuesToP3D(double x, double y, double z, Point3D* p);
// Evaluates the vector into a point not computed yet, then lets events
// through; evaluation errors and 13091 pass to the caller.
void CalcToP3D(Obj** vector, Point3D* p);
// The same through the vector's compiled program at the range variable's
// value; false, nothing done, where the program gives no values there
// (then CalcToP3D evaluates the tree).
bool RunToP3D(const RealVectorProgram& program, double value, Point3D* p);
// The pixel of a point; false when it has none (no position, or behind
// the eye). corner numbers the rotated coordinates kept in corners.
bool P3DToPix(const Point3D* p, oPoint* pixel, int corner);
// Depth for sorting: 0 in 2D.
int32_t GetPDZ(const Point3D* p);
// Real-valued projections of a normalised point and of a point in range
// units; NaN behind the eye.
void Norm3DToPix(double x, double y, double z, double* h, double* v);
void ThreeDToPix(double x, double y, double z, double* h, double* v);
// The depth of a 3D vector in fixed-point units.
void VectorToZ(Obj** vector, int32_t* z);
// Shades the colour of a 3D pane whose corners 0 to 3 were just projected,
// by its orientation: scheme 4 one white light, others three coloured ones.
void IlluminateColor(oColor* color, int scheme);
