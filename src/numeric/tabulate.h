// The value of a table prop at an argument, by interpolation between the
// tabulated values around it: a cubic through four points where they are
// all usable, a parabola through three near the ends of the usable values,
// a straight line between two otherwise.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrTableNotCalled = 13293,
};

// Pushes the table's value at args, one real (or complex for a complex
// table). With args null the table is evaluated by its variable's name and
// its argument is that of its name y(x); 13293 when the name is no call,
// 13228 when the argument is no scalar. Every other bad case gives NaN: an
// argument off the grid, a zero or NaN step, an empty table, a NaN at
// either point around the argument.
void CalcTabulation(Obj** args, Obj** table);

// The state the interpolators read, set by CalcTabulation: the fraction t
// of the way from the base value to the next, and the count of doubles in
// the value area.
extern double xx;
extern int32_t itcount;

// The formulas at the fraction xx (0 at y0, 1 at y1).
double LinearInterpolate(double y0, double y1);
double QuadLeftInterpolate(double ym1, double y0, double y1);
double QuadRightInterpolate(double y0, double y1, double y2);
double CubicInterpolate(double ym1, double y0, double y1, double y2);

// Whether the double at index from yy (the base point, at baseindex) lies
// in the value area and is finite.
bool IsCool(int32_t index, int32_t baseindex, const double* yy);

// Choose the formula from the usable neighbours of the base point at yy
// (index baseindex in doubles) and push the result. A complex table's
// neighbour serves only when both its parts do.
void RealInterp(const double* yy, int32_t baseindex);
void ComplexInterp(const double* yy, int32_t baseindex);
