// Colour maps: the colour of one sample point of a surface plot from the
// plot's colouring mode and expression. Every routine writes red, green and
// blue only; the fourth byte of a point's colour holds its flags.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "numeric/complex.h"

struct Obj;
struct Point3D;

// value kept to 0...1: below 0 gives 0, above 1, infinite or NaN gives 1.
double Limit01(double value);
// The colour at value between low (0) and high (1).
void MapGradient(double value, const oColor* low, const oColor* high, oColor* out);
// The fully saturated hue of an angle in radians; an infinite or NaN angle
// has no hue (false, the result untouched).
bool GetHueColor(double angle, oColor* result);
// The colour at value of the fixed map 0 to 6.
void CustomColorMap(double value, int mapid, uint8_t* red, uint8_t* green, uint8_t* blue);
// The colour of a complex value: its direction's colour, dark towards 0 and
// pale towards large moduli.
void ComplexColorMap(cx value, oColor* out);
// The colour of three values in the colour space 1 to 5; false when the
// values give no colour (an infinite hue), the colour then untouched.
bool MapDirect(int id, double a, double b, double c, oColor* color);
// Sets the point's colour, transparent and colorOK flags by the colouring
// mode of the surface plot; the expression's variables hold their values.
void CalcColor(Obj** plot, Obj** shade, Point3D* pnt, bool scaled, double mini, double maxi);
