// Vector field plots 'F': an arrow at every point of a grid laid over one
// to three range variables, showing a vector expression there, scaled from
// the typical size of the vectors; or one true vector from the origin. Each
// arrow is one point of a curve cache: its position the base, its field
// data the scaled vector and the tip.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "graphs/curvecache.h"

struct FieldP {
  cch** cache;
  Obj** location;  // the base of an arrow in the range variables
  Obj** arrow;     // the vector drawn there
  Obj** range;     // the bases' range, a product of up to three, or empty
  popm armspopup;     // 1 one arm, 2 two; 5, 6 the same unit length; menu 207
  popm headpopup;     // 0 no head, 1 head; menu 208
  popm densitypopup;  // 1 to 5, each halving the grid step; menu 209
  popm sizepopup;     // 0 to 4 the arrows' size, 5 a true vector; menu 210
  popm colorpopup;    // menu 212
  oColor color;
  LineStart lines[8];
};

inline FieldP* FieldPOf(Obj** plot) { return reinterpret_cast<FieldP*>(&(*plot)->data); }

constexpr int32_t kTrueVectorSize = 5;

Obj** NewFieldP(Obj** location, Obj** arrow, Obj** range, int32_t resolution);
void PrepFieldP(Obj** plot);
void PlotFieldP(Obj** plot);
void DrawAllArrows(Obj** plot);
void DrawArrow(Obj** plot, int32_t index);

// The byte coding of a component: 0 no value, else 1 to 255 around 128.
uint8_t FloatToByte(double v, double scale);
// The component of a byte; false for no value.
bool ByteToPix(uint8_t b, int32_t* component);
// Halved, rounded towards plus infinity.
int64_t half(int64_t a);
// The grid step of a field over ranges of the mean span and the number of
// them at the density.
double FieldGridStep(double span, int32_t dimensions, int32_t density);
// The scale of the collected components: 2 to the mean exponent of the
// largest after the outliers.
void ResetAutoscale();
void collectAutoscale(double v);
double AutoscaleOf(int32_t count);
